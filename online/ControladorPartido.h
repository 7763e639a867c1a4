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
#pragma once

#include <string>

#include "match/ControladorPartidoBase.h"
#include "net/protocol/NetValue.h"

class EnlaceRed;
class PlayerCtrl;
namespace tg {
class RectTransform;
class Text;
}  // namespace tg

class ControladorPartido : public ControladorPartidoBase {
  public:
    ControladorPartido();

    tg::Ref<PlayerCtrl> player1, player2;
    tg::Ref<PlayerCtrl> playerActivo;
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
    tg::ObjectRef AvisoEsperaBotones;  // take the win / back to the menu, after the grace period

    void Awake() override;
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
    void PasarTurno() override;
    void ConservarTurno() override;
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

    // --- local operations ---
    void SoltarBola();
    void ComprobarInicio();
    void invokeMaterials();
    void ActualizarUI() override;
    void AbandonarPartidaOnline();
    void InvokeLoadScene();
    void CambiarCamara();
    void AsignarEfectoBola(float x, float y);
    // After the grace period, the remaining player takes the match.
    void TomarVictoria();

    // Sends a call to this controller on every client.
    bool Enviar(std::string_view method, std::vector<tg::net::NetValue> args = {}) const;
    EnlaceRed* enlace() const;
    // This client plays the side to move.
    bool Activo() const;
    PlayerCtrl* LadoDe(const tg::GameObject& ball) const;
    // Both goals' triggers judge again (a goal switches its own off on the judging client).
    void AbrirArcos();

    LadoPartido* Lado1() const override;
    LadoPartido* Lado2() const override;
    LadoPartido* LadoActivo() const override;

    // The other member left or lost its connection, and came back.
    void MiembroFuera(const std::string& nombre);
    void MiembroVuelve();
    // The connection of this client ended.
    void SinConexion();

  protected:
    const char* NombreModo() const override { return "online"; }
    void DumpModo(nlohmann::json& out) const override;
    // Only the client whose side is to move turns the cue.
    bool PuedeGirarPalo() const override { return Activo(); }

  private:
    // Side choice and names from the room's members and the toss winner g; false when g names no
    // current member.
    bool ElegirLado(int g);
    void EnviarAjustesDelAnfitrion();
    // The host's restore of a saved online match (the online record).
    void EnviarPartidoGuardado();
    void VolverALaSala(const std::string& motivo);
    void FinDeEspera();
    bool sinLado_ = false;
    bool esperando_ = false;
};
