// The match controller of the online mode, on the scene object "ControladorPartido" of scene 1, one on
// each of the two clients. It chooses the side this client plays (side 1 belongs to the member who won
// the coin toss), takes the stadium, the goal target, the ball count, the scores and the colours from
// the room's host, and keeps placement, kick-offs, turns, goals, fouls and double turns in step by
// handling the remote calls that both clients apply in the server's order. Only the client whose side
// is to move takes input, strikes and judges; the other applies what it is sent.
//
// Differences from the local controller, each a method or hook below: the side to move changes only
// by PasarTurno and the first ComenzarPartido; the end of placement is tested 2 s after each ball is
// put down (ComprobarInicio); a kick-off also marks every ball placed and turns the football's
// collider back on; a ball that goes into a goal is removed (one's own) or handed back to its owner
// (the rival's); the goal and foul signs are English; the winner check runs once per relayed
// ComprobarGanador. Where the rules leave a fault the controller mends it: a toss winner who is no
// member of the room sends both players back to the room, a member who drops is waited for.
//
// A member whose line drops comes back within the grace period: the client that stayed keeps the
// match (its own shot is judged as usual) and, once its table is at rest with nothing of its own in
// flight, sends the match as it stands on the call channel (EstadoPartido, EstadoFutbol, one
// EstadoBola per ball, FinEstado). The client that came back rebuilds its table from it; a turn of
// its own that the drop cut short (a shot or a placement not yet passed) is void and played again
// from the snapshot, since the calls it could not send never reached the other client.
#pragma once

#include <string>

#include "PlayerCtrl.h"
#include "match/ControladorConLados.h"
#include "net/RemoteCall.h"
#include "net/protocol/NetValue.h"

class Arco;
class EnlaceRed;
namespace tg {
class RectTransform;
class Text;
}  // namespace tg

class ControladorPartido : public ControladorConLados<PlayerCtrl> {
  public:
    ControladorPartido();

    tg::Ref<PlayerCtrl> playerCtrlID;  // the side this client plays
    int NumeroBolas = 0;
    bool PartidoIniciado = false;
    bool Player1BolasPos = false, Player2BolasPos = false;
    // The centre-circle blocker of the placement phase, under the name this mode gives it.
    tg::ObjectRef& CirculoCentralCollider = CirculoColliderPosicion;
    tg::ObjectRef HandlerTouch;
    tg::ObjectRef SliderEfectoBola;
    tg::Ref<tg::Text> ColocaJugadorText;
    int MaterialPl1 = 0, MaterialPl2 = 0;
    tg::ObjectRef Hud3D;
    // The notice over the table while the other member is away, and its text.
    tg::ObjectRef AvisoEspera;
    tg::Ref<tg::Text> AvisoEsperaText;
    tg::Ref<tg::Text> AvisoEsperaCuenta;  // the seconds left of the wait, under the text
    tg::ObjectRef AvisoEsperaBotones;     // take the win / back to the menu, after the grace period
    tg::ObjectRef AvisoReconexion;        // this client's own line dropped: it is coming back

    void Start() override;
    void Update(float dt) override;

    // --- remote calls, handled on both clients in the server's order ---
    void SetEstadio(int i);
    void SetGolesParaGanar(int i);
    void SetNumBolas(int i);
    void SetGolesActuales(int i, int e);
    void SetDatosBolas(int i, float x, float z, float xx, float zz);
    void SetMaterials(int i, int e);
    void ComenzarPartido(bool primerTiro);
    void SaqueDelMedio();
    // PasarTurno and ConservarTurno as the striker's calls come: the core's turn change and keep.
    void PasarTurnoRecibido() { PasarTurno(); }
    void ConservarTurnoRecibido() { ConservarTurno(); }
    void Gol();
    void AnularGol();
    void GolEnContra();
    void Falta(int other);
    void Falta2(const std::string& faltaText);
    void ActiveFutbol(bool value);
    void ComprobarGanador();
    void Player1BolasPosM();
    void Player2BolasPosM();
    void DarDobleTurnoAP1();
    void DarDobleTurnoAP2();
    // The striker's rest spot of one body (a ball or the football, by identity), before the judgement.
    void EstadoReposo(int cuerpo, const tg::net::NetVec3& posicion);
    // The snapshot of the match for a member who came back; only that member applies it.
    void EstadoPartido(int turno, bool iniciado, bool posicionadas, bool p1Pos, bool p2Pos, int goles1,
                       int goles2, int anteriores1, int anteriores2, bool doble1, bool doble2, bool favor1,
                       bool favor2, int numeroBolas);
    void EstadoFutbol(bool activo, const tg::net::NetVec3& posicion);
    void EstadoBola(int id, int lado, const tg::net::NetVec3& posicion, const tg::net::NetVec3& inicial,
                    bool posicionada, bool activa);
    void FinEstado(int bolas);

    // --- local operations ---
    void ComprobarInicio();
    void invokeMaterials();
    void AbandonarPartidaOnline();
    void InvokeLoadScene();
    // After the grace period, the remaining player takes the match.
    void TomarVictoria();

    // Sends a call of LlamadasPartido.h to this controller on every client (this one included); false
    // when nothing was sent.
    template <auto M, tg::net::Caller R, class... V>
    bool Enviar(const tg::net::RemoteCall<M, R>& llamada, V&&... args) const {
        tg::net::NetClient* c = ClienteEnlazado();
        return c && llamada.Send(*c, std::forward<V>(args)...);
    }
    // The network client, when this controller has its link to the room service.
    tg::net::NetClient* ClienteEnlazado() const;
    EnlaceRed* enlace() const;
    // This client plays the side to move.
    bool Activo() const;
    PlayerCtrl* LadoDe(const tg::GameObject& ball) const;
    // Both goals' triggers judge again (a goal switches its own off on the judging client).
    void AbrirArcos();

    // The other member left or lost its connection, and came back.
    void MiembroFuera(const std::string& nombre);
    void MiembroVuelve();
    // The member whose seat was held is back (it is owed the snapshot), or its seat was freed.
    void MiembroDeVuelta();
    void AsientoLiberado();
    // This client's own line dropped during the match, and it is back in the room.
    void Reconectando();
    void Reincorporado();
    bool reconectando() const { return reconectando_; }
    // The connection of this client ended.
    void SinConexion();

  protected:
    const char* NombreModo() const override { return "online"; }
    void DumpModo(nlohmann::json& out) const override;
    // Only the client whose side is to move turns the cue.
    bool PuedeGirarPalo() const override { return Activo(); }
    // The other client goes on: the leave menu pauses nothing.
    bool PausaDetieneElPartido() const override { return false; }

    // The sides on "Player1" and "Player2" (side 1 to move, the side that places first) and the link
    // to the room; then the side this client plays, from the coin toss.
    bool PrepararLados() override;
    // The table comes from the host: the toss winner's client sends the match settings.
    void PrepararMesa() override;
    // Only this client's side, while its line is up and the match runs.
    bool JuegaEnEstaPantalla(const LadoPartido& lado) const override;
    // The change-ball and 3D buttons go with the turn; the next side may place its ball.
    void AlPasarTurno(LadoPartido& siguiente) override;
    bool Vista3DAlPasar(const LadoPartido&) const override { return false; }
    void BotonesAlConservar() override;
    // The names come from the room's members (ElegirLado).
    bool NombresEnMarcador(std::string&, std::string&) const override { return false; }
    // A ball is put down only by this client's side, with a ball to place, once the last one's turn
    // has been checked; the end of placement is tested 2 s later (ComprobarInicio).
    bool PuedeSoltarBola() const override;
    void TrasSoltarBola() override;

  private:
    // This client's side is to move and still has a ball to put down.
    bool ColocaEsteCliente() const;
    // Side choice and names from the room's members and the toss winner g; false when g names no
    // current member.
    bool ElegirLado(int g);
    void EnviarAjustesDelAnfitrion();
    // The host's restore of a saved online match (the online record).
    void EnviarPartidoGuardado();
    void VolverALaSala(const std::string& motivo);
    void FinDeEspera();
    // Nothing of this client's turn is pending or in flight and the table stands still.
    bool MesaEnReposo() const;
    void EnviarEstado();
    // The buttons under the waiting notice; taking the win is offered to the player who stayed.
    void BotonesDeEspera(bool mostrar, bool tomarVictoria);
    void MostrarCuentaDeEspera();
    // After the snapshot: this client carries on with the turn it holds.
    void Retomar(bool colocadaReportada);
    PlayerCtrl* LadoNumero(int lado) const;
    // The goal that `defensor` defends (any goal of the scene when none is its).
    Arco* ArcoDe(const LadoPartido* defensor) const;
    bool sinLado_ = false;
    bool ganadorEsAnfitrion_ = true;  // the toss winner, who plays side 1, is the room's host
    bool esperando_ = false;
    double finDeEspera_ = 0.0;     // game time the wait for the other member ends (0: no count shown)
    bool reconectando_ = false;    // this client's line is down, or it waits for the snapshot
    bool estadoEsperado_ = false;  // back in the room: the snapshot is to be applied
    bool estadoDebido_ = false;    // the other member came back: it is owed the snapshot
    double estadoDebidoDesde_ = 0.0;
    int bolasEstado_ = 0;
    bool favorPropio_ = false;  // the snapshot hands one of this client's balls back for placing
};
