// What every mode's match controller is, on the scene object "ControladorPartido": the table and the
// match screen that each scene wires (the football, the placement zones, the goals, the controls, the
// signs, the markers, the cameras, the sounds, the stadiums), and the operations that are the same in
// every mode: building and restoring the balls, halting the table, the kickoff, the signs (one at a
// time), the final board, the cue-turn buttons and the pause menu. A mode's controller adds its sides,
// its scoreboard and the steps its rules give it; the sides, balls and goals reach their controller
// through this class.
#pragma once

#include <string>
#include <vector>

#include "render/Material.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"
#include "settings/RegistroPartido.h"

class ControladorJuego;
class LadoPartido;
namespace tg {
class AudioSource;
class MeshRenderer;
class Text;
}  // namespace tg

class ControladorPartidoBase : public tg::Behaviour {
  public:
    ControladorPartidoBase();

    tg::Ref<ControladorJuego> CtrlJuego;
    int GolesParaGanar = 3;
    tg::ObjectRef BolaFutbol;
    std::string BolaPrefab;
    bool BolasPosicionadas = false;
    // The placement zones: the centre circle and the two halves. (The online scene names the first
    // CirculoCentralCollider.)
    tg::ObjectRef CirculoColliderPosicion, Pl1ColliderPosicion, Pl2ColliderPosicion;
    tg::ObjectRef Arco1, Arco2;
    bool pausa = false;
    tg::ObjectRef Handler;
    tg::ObjectRef SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, ColocarBolaBtn, BotonGuardar, MenuPausa;
    tg::ObjectRef GirarIzqBtn, GirarDrchBtn, PausaBtn;
    tg::ObjectRef VeloPausa;  // shown with the pause menu, over the whole match
    tg::Ref<tg::Text> player1Text, player2Text;
    tg::Color Blanco{1.f, 1.f, 1.f, 1.f};
    tg::Color Rojo{0.92f, 0.22f, 0.2f, 1.f};
    tg::Color Amarillo{1.f, 0.84f, 0.2f, 1.f};
    tg::Color Verde{0.3f, 0.85f, 0.35f, 1.f};
    tg::ObjectRef LineaDePuntos, FlechaEfectoIzq, FlechaEfectoDrch;
    tg::ObjectRef GolCartel;
    tg::Ref<tg::Text> GolPlayerText;
    tg::ObjectRef SilbatoCartel;
    tg::Ref<tg::Text> SilbatoText;
    tg::ObjectRef PartidoComenzadoCartel, FinalPartidoCartel, CalificanosCartel;
    tg::Ref<tg::AudioSource> audioSource1;
    std::string GolClip = "Gol", PitidoFalta = "PitidoFalta", PitidoInicial = "PitidoInicial",
                PitidoFinal = "PitidoFinal", ChoqueBorde = "ChoqueBorde";
    std::string BolaRayada = "striped";
    tg::Ref<tg::MeshRenderer> TacoRenderer;
    std::vector<tg::ObjectRef> EstadiosList;
    tg::ObjectRef Vista3DBttn, Cam1, Cam2, EfectoBola;
    tg::ObjectRef PaloTransform;
    float VelGirarPalo = 90.f;  // degrees per second
    bool InputGirarPaloIzq = false, InputGirarPaloDrch = false;

    // The set-up (a template: PrepararLados, PrepararMesa): the dump follows this controller, the game
    // controller is found, the sides and the table are made, then the ads and, 4 s later, the screen
    // blocker's removal. Nothing of the two last when a side is missing.
    void Awake() override;
    // Scene start of the offline modes: the goal markers in use and the side to move (the saved one of
    // a resumed match, which starts by itself 5 s later with nothing put down meanwhile; otherwise
    // side 1, which places first).
    void Start() override;
    void Update(float dt) override;

    // --- the sides, whatever their mode's classes ---
    virtual LadoPartido* Lado1() const = 0;  // the side that defends goal 1 (-x) and places first
    virtual LadoPartido* Lado2() const = 0;
    virtual LadoPartido* LadoActivo() const = 0;
    LadoPartido* Rival(const LadoPartido& lado) const;

    // The side to move becomes `lado` (each mode keeps it in a field of its own type).
    virtual void Activar(LadoPartido& lado) = 0;

    // --- the turn flow, the same in every mode; the hooks below give the steps a mode's rules change ---
    // The turn passes to the rival: the signs go, the goals are hidden and the table stops; the next
    // side wakes on the screen that plays it, then places (a placement turn) or prepares its shot, and
    // a screen that does not play it hides its cue controls. Nothing more after the final whistle.
    void PasarTurno();
    // The side to move keeps the turn: the table stops and, on the screen that plays it, it prepares
    // its next shot.
    void ConservarTurno();
    // The names and score on screen, the side to move highlighted.
    void ActualizarUI();
    // Play starts with `primero` to move (null: the side to move stays): every side's object off, the
    // side to move on and preparing its shot on the screen that plays it (the first shot of a resumed
    // match when `primerTiro`).
    void ComenzarCon(LadoPartido* primero, bool primerTiro = false);
    // The delayed start of a resumed match, with the side to move.
    void InvokeComenzarPartido();
    // The place button: in a placement turn of a running match the side to move puts its ball down
    // where it stands, with the knock of the cushion; then the mode's next step (TrasSoltarBola).
    void SoltarBola();
    // The 3D-view button: the top and the 3D cameras swap.
    void CambiarCamara();
    // The spin joystick: the spin of the next shot of the side to move, on the screen that aims it,
    // and the spin indicator.
    void AsignarEfectoBola(float x, float y);
    // The scoreboard is refreshed, and the first side at GolesParaGanar wins at once.
    void ComprobarGanador();
    // The side to move has no ball left on the table: the rival plays on 2 s later (as after a foul);
    // when neither side has a ball the match ends with the score as it stands.
    void TurnoSinBolas(LadoPartido& sinBolas);
    // The kickoff: both goals live again, the football on the centre spot and every ball back where it
    // was put down, all stopped; the goal sign goes.
    void SaqueDelMedio();
    // Every active ball and the football stop dead.
    void DetenerMesa();
    // The player balls at rest in a switched-off goal are judged with the shot under way, goal by goal
    // (ArcoPartido::JuzgarBolasDentro): run when a foul is carried out. True when a ball was judged.
    bool JuzgarBolasEnArcos();
    // Plays a clip on the table's audio source.
    void Sonar(const std::string& clip, float volume = 1.f);
    // The whistle sign with this text, or the goal sign: each replaces any other sign; after the final
    // whistle nothing more is called.
    void MostrarFalta(const std::string& texto);
    void MostrarGol();
    // The kick-off sign goes as soon as the player starts to aim.
    void QuitarCartelSaque();
    // Shows `cartel` and hides the other signs of the middle of the screen (null: hides them all).
    void MostrarCartel(const tg::ObjectRef& cartel);
    // Play has started: before the first kick-off (placement, or a saved match waiting to resume)
    // nothing that enters a goal counts.
    bool juegoComenzado() const { return comenzado_; }
    bool partidoTerminado() const { return terminado_; }
    // A ball is being placed by the player of this screen: its place button is up, the table is in a
    // placement turn and no shot is still under way (a ball sent back by a foul waits for the judgement).
    bool ColocacionEnPantalla() const;
    // Whether the side to move is aiming on this screen now: play under way and not paused, its shot
    // ready here (the strike button up, the cue on its ball, not yet struck), in the top view. The aim
    // guide shows only then: never while the computer aims, on the online rival's screen, during a
    // placement or a rolling shot.
    bool ApuntaEnEstaPantalla() const;
    // Where a ball of `lado` waits beside the pitch until it is put down: place `n` of the row beside
    // its side's end of the pitch.
    tg::Vec3 PuntoDeEspera(const LadoPartido& lado, int n = 0) const;

    // The match state every mode dumps in one shape: the mode, the side to move (1 or 2, 0 for none),
    // the phase, the sides by number (name, score, flags, balls on the table) and every ball with the
    // number of the side that owns it; a mode adds only its own fields (DumpModo).
    void DumpMatch(nlohmann::json& out) const;

    // --- buttons ---
    void destruirBloqueo();
    void Pausa();
    void AbrirGooglePlay();
    void InputGirarPaloIzqOn() { InputGirarPaloIzq = true; }
    void InputGirarPaloIzqOff() { InputGirarPaloIzq = false; }
    void InputGirarPaloDrchOn() { InputGirarPaloDrch = true; }
    void InputGirarPaloDrchOff() { InputGirarPaloDrch = false; }
    void GirarPalo(float dt);

  protected:
    // New balls from the mode's template under "BolasEnMesa", in the side's colour; a restored ball is
    // put down at its saved spot, a new one waits in a row beside its side's end of the pitch.
    void CrearBola(LadoPartido& owner, const tg::Material* material, bool rayada, const tg::Vec3* restoredAt);
    // A resumed match: the mode's record is read once (into registro_), both sides' balls are put at
    // their saved spots in their colours (side 2's striped when `rayada`), and a saved ball on the
    // centre spot, where it would sit on the football at the kick-off, moves out of the circle.
    void RestaurarBolas(const claves::ClavesRegistro& claves, int color1, int color2, bool rayada);
    // Then, at scene start, both scores.
    void RestaurarMarcador();

  public:
    // What a saver keeps of the match now: the side to move, both scores, and each side's balls on the
    // table in their creation order.
    RegistroPartido EstadoGuardable() const;

  protected:
    // The placement turn of `siguiente` as the turn passes: TurnoDeColocacion, the halves closed
    // (CierraMitades) for a first placement, and the drag handle back at its rest spot.
    void ColocacionAlPasar(const LadoPartido& siguiente);
    RegistroPartido registro_;
    // Play starts: the placement zones go, every ball turns solid and the football comes on.
    void EmpezarJuego();
    // A placement turn begins for `siguiente`: nothing can be aimed; a ball placed again after a foul
    // may go on either half but not in the centre circle (true then; the first placement's zones are
    // the mode's).
    bool TurnoDeColocacion(const LadoPartido& siguiente);
    // Nothing to turn or spin on this screen: the cue-turn buttons, the spin line and its arrows hidden,
    // no turn held.
    void OcultarControlesDelPalo();
    // The final whistle: the sides' pending calls go, the final board stands over everything (no sign,
    // no pause menu, and of the controls only its own buttons) with the winner in green and the loser
    // in red (both white in a drawn end), then the rate-us sign and an interstitial.
    void Declarar(LadoPartido& ganador, LadoPartido& perdedor, bool empate = false);
    // What else the mode does at the final whistle.
    virtual void AlTerminar(LadoPartido& /*ganador*/, bool /*empate*/) {}
    // The cue turns only while the side to move may aim (every side of the local mode; the human's in
    // single-player).
    virtual bool PuedeGirarPalo() const { return true; }
    // The pause menu stops the match (the world is paused under it) unless the other side plays on
    // elsewhere: the online match keeps running under its leave menu.
    virtual bool PausaDetieneElPartido() const { return true; }
    // The mode's name in the dump, and the fields only it has.
    virtual const char* NombreModo() const = 0;
    virtual void DumpModo(nlohmann::json&) const {}
    // The dump's section "match" follows this controller while it lives.
    void PublicarEstado();
    // Whether balls turned solid at the start of play become targets of ray casts.
    virtual bool BolasVisiblesParaRayos() const { return false; }

    // --- the hooks of the set-up ---
    // The sides are found on their scene objects (and named); false, with its line, when one is missing.
    virtual bool PrepararLados() = 0;
    // The table of the match: by default the offline one (PrepararMesaOffline).
    virtual void PrepararMesa() { PrepararMesaOffline(); }
    // The offline table: with a game controller the stadium, the goals to win and every ball (new ones
    // from the settings, or the mode's saved match), the cue and the flags in the sides' colours;
    // without one (the scene opened on its own) the first stadium and 5 + 5 plain balls.
    void PrepararMesaOffline();
    // The mode's saved match (the offline modes).
    virtual const claves::ClavesRegistro* RegistroDelModo() const { return nullptr; }
    // Whether the cue takes side 1's colour (always, but a new single-player match keeps the scene's).
    virtual bool TacoDelColor() const { return true; }
    // What else the mode does once a saved match's balls are on the table.
    virtual void AlRestaurarBolas() {}
    // The four flags in the sides' materials; by default only their colour, over the flag's own look.
    void ColorearBanderas(const tg::Material& lado1, const tg::Material& lado2);
    virtual bool BanderasConMaterial() const { return false; }

    // --- the hooks of the turn flow ---
    // Whether the side's turn is played on this screen (every side offline; online only this
    // client's, while it is connected and the match runs).
    virtual bool JuegaEnEstaPantalla(const LadoPartido& /*lado*/) const { return true; }
    // What else the mode does as the turn passes to `siguiente`, before it wakes.
    virtual void AlPasarTurno(LadoPartido& /*siguiente*/) {}
    // Whether a first placement closes the half of the side that does not place (the other zones are
    // the scene's otherwise).
    virtual bool CierraMitades() const { return true; }
    // Whether the 3D-view button comes up as the turn passes to `siguiente` in play.
    virtual bool Vista3DAlPasar(const LadoPartido& /*siguiente*/) const { return true; }
    // The buttons that come up as a kept turn's shot is prepared.
    virtual void BotonesAlConservar();
    // The line written once the turn has passed (null: none).
    virtual const char* LineaCambioDeTurno() const { return "Cambio de player"; }
    // The names the scoreboard shows; false keeps its labels as they are. By default the settings'
    // names ("Player1", "Player2" without them).
    virtual bool NombresEnMarcador(std::string& uno, std::string& dos) const;
    // The colour of the name of the side to move.
    virtual tg::Color ColorDelTurno() const { return Amarillo; }
    // Whether the place button acts now, in a placement turn: not while a saved match waits to start.
    virtual bool PuedeSoltarBola() const;
    // After a ball is put down: once both sides have placed, play starts with PrimeroTrasColocar.
    virtual void TrasSoltarBola();
    virtual LadoPartido* PrimeroTrasColocar() const { return Lado1(); }
    // What else a camera swap does.
    virtual void AlCambiarCamara() {}

    bool terminado_ = false;
    bool comenzado_ = false;

  private:
    int esperando_[2] = {0, 0};  // balls waiting beside the pitch, per side
};
