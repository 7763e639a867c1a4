// The match controller of the single-player mode (scene 2), on the scene object "ControladorPartido":
// the human (PlayerCtrlUnJugador on "Player1") against the computer (PlayerBot on "PlayerBot"). It lays
// out the table from the match settings or the saved single-player match, runs the placement phase in
// which the two sides put one ball down in turn, starts play, passes or keeps the turn, runs kick-offs,
// keeps the scoreboard, declares the winner and serves the match screen's buttons.
//
// playerActivo is the scene object of the side to move; every test of the active side compares it with
// the human's or the computer's object. Only the active side's object is on during play.
#pragma once

#include <string>
#include <vector>

#include "render/Material.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class LadoUnJugador;
class PlayerBot;
class PlayerCtrlUnJugador;
namespace tg {
class AudioSource;
class MeshRenderer;
class Text;
}  // namespace tg

class CtrlPartidoUnJugador : public tg::Behaviour {
  public:
    CtrlPartidoUnJugador();

    tg::Ref<ControladorJuego> CtrlJuego;
    tg::Ref<PlayerCtrlUnJugador> player1;
    tg::Ref<PlayerBot> playerBot;
    tg::ObjectRef playerActivo;
    bool pausa = false;
    int GolesParaGanar = 3;
    tg::ObjectRef BolaFutbol;
    std::string BolaPrefab = "BolaUnJugador";
    bool BolasPosicionadas = false;
    tg::ObjectRef CirculoColliderPosicion, Pl1ColliderPosicion, Pl2ColliderPosicion;
    tg::ObjectRef Arco1, Arco2;
    tg::ObjectRef HandlerTouch;
    tg::ObjectRef Handler;
    tg::ObjectRef SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, ColocarBolaBtn, BotonGuardar;
    tg::ObjectRef GirarIzqBtn, GirarDrchBtn, PausaBtn;
    tg::Ref<tg::Text> player1Text, player2Text;
    tg::Color Blanco{1.f, 1.f, 1.f, 1.f};
    tg::Color Verde{0.3f, 0.85f, 0.35f, 1.f};
    tg::Color Rojo{0.92f, 0.22f, 0.2f, 1.f};
    tg::Color Amarillo{1.f, 0.84f, 0.2f, 1.f};
    tg::ObjectRef LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch;
    tg::ObjectRef GolCartel;
    tg::Ref<tg::Text> GolPlayerText;
    tg::ObjectRef SilbatoCartel;
    tg::Ref<tg::Text> SilbatoText;
    tg::ObjectRef PartidoComenzadoCartel, FinalPartidoCartel, CalificanosCartel, MenuPausa;
    tg::Ref<tg::AudioSource> audioSource1;
    std::string GolClip = "Gol", PitidoFalta = "PitidoFalta", PitidoInicial = "PitidoInicial",
                PitidoFinal = "PitidoFinal", ChoqueBorde = "ChoqueBorde";
    std::string BolaRayada = "striped";
    tg::Ref<tg::MeshRenderer> TacoRenderer;
    std::vector<tg::ObjectRef> EstadiosList;
    tg::ObjectRef Vista3DBttn, Cam1, Cam2, Hud3D, EfectoBola;
    tg::ObjectRef PaloTransform;
    float VelGirarPalo = 90.f;  // degrees per second
    bool InputGirarPaloIzq = false, InputGirarPaloDrch = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void ComenzarPartido(tg::GameObject* playerInicial);
    void InvokeComenzarPartido();
    void SaqueDelMedio();
    void PasarTurno();
    void ConservarTurno();
    void SoltarBola();
    void ActualizarUI();
    void ComprobarGanador();
    void CambiarCamara();
    void InputGirarPaloIzqOn() { InputGirarPaloIzq = true; }
    void InputGirarPaloIzqOff() { InputGirarPaloIzq = false; }
    void InputGirarPaloDrchOn() { InputGirarPaloDrch = true; }
    void InputGirarPaloDrchOff() { InputGirarPaloDrch = false; }
    void GirarPalo(float dt);
    void AsignarEfectoBola(float x, float y);
    void Pausa();
    void AbrirGooglePlay();
    void SalirDeModo1Jugador();
    void destruirBloqueo();

    // The two sides through their common interface, and the side a scene object carries (or null).
    LadoUnJugador* Humano() const;
    LadoUnJugador* Bot() const;
    LadoUnJugador* LadoDe(const tg::GameObject* o) const;
    LadoUnJugador* Activo() const { return LadoDe(playerActivo.get()); }
    bool HumanoActivo() const;
    // The active side has no ball left on the table: the rival plays on 2 s later (as after a foul);
    // when neither side has a ball the match ends with the score as it stands.
    void TurnoSinBolas(LadoUnJugador& sinBolas);
    void DetenerMesa();
    // A ball that left the table (through a goal switched off while it rolled) comes back: the football
    // to the centre spot, a player ball to its kick-off spot. Run before every shot is prepared.
    void RecogerBolasFuera();
    void Sonar(const std::string& clip, float volume = 1.f);
    // The whistle sign with this text, or the goal sign: each replaces any other sign.
    void MostrarFalta(const std::string& texto);
    void MostrarGol();
    // The kick-off sign goes as soon as the player starts to aim.
    void QuitarCartelSaque();
    // While the computer aims, nothing of the human's turns its cue: the turn buttons go and any held
    // turn is let go.
    void BloquearGiroPalo();
    // Play has started: before the first kick-off (placement, or a saved match waiting to resume)
    // nothing that enters a goal counts.
    bool juegoComenzado() const { return comenzado_; }
    // Where a ball of `owner` waits beside the pitch until it is put down.
    tg::Vec3 PuntoDeEspera(const LadoUnJugador& owner) const;
    // A ball placed again after a foul may go on either half, but not in the centre circle.
    void ZonasDeColocacion(const LadoUnJugador& siguiente);
    bool partidoTerminado() const { return terminado_; }
    // 1 the human won, 2 the computer, 3 a drawn end (no ball left on either side), 0 still playing.
    int ganador() const { return ganador_; }
    void DumpMatch(nlohmann::json& out) const;

  private:
    void CrearBola(LadoUnJugador& owner, const tg::Material* material, bool rayada,
                   const tg::Vec3* restoredAt);
    void RestaurarBolas(LadoUnJugador& owner, const char* countKey, const char* prefix, int color,
                        bool rayada);
    void Declarar(LadoUnJugador& ganador, const char* laurel, const char* nombreGanador,
                  LadoUnJugador& perdedor, const char* nombrePerdedor, bool empate = false);
    void PedirInterstitial();
    bool terminado_ = false;
    bool comenzado_ = false;
    int ganador_ = 0;
    int esperando_[2] = {0, 0};  // balls waiting beside the pitch, per side
};
