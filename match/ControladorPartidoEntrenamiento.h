// The match controller of the local two-player mode, on the scene object "ControladorPartido". It builds
// the table from the match settings (or from the saved local match), runs the placement phase, starts
// the match, carries out kickoffs, turn changes and kept turns that the player controllers decide, keeps
// the names and score on screen, declares the winner, and owns the match screen's widgets.
//
// The phase of the match follows from BolasPosicionadas, the players' flags and the pending delayed
// calls: setting up -> placement (or waiting to resume) -> aiming -> ball in motion -> judging -> ...
// -> finished.
#pragma once

#include <string>
#include <vector>

#include "render/Material.h"
#include "runtime/Behaviour.h"
#include "runtime/Ref.h"

class ControladorJuego;
class PlayerCtrlEntrenamiento;
namespace tg {
class AudioSource;
class Image;
class MeshRenderer;
class Text;
}  // namespace tg

class ControladorPartidoEntrenamiento : public tg::Behaviour {
public:
    ControladorPartidoEntrenamiento();

    tg::Ref<ControladorJuego> CtrlJuego;
    tg::Ref<PlayerCtrlEntrenamiento> player1, player2;
    tg::Ref<PlayerCtrlEntrenamiento> playerActivo;
    int GolesParaGanar = 3;
    tg::ObjectRef BolaFutbol;
    std::string BolaPrefab = "BolaEntrenamiento";
    bool BolasPosicionadas = false;
    tg::ObjectRef CirculoColliderPosicion, Pl1ColliderPosicion, Pl2ColliderPosicion;
    tg::ObjectRef Arco1, Arco2;
    bool pausa = false;
    tg::ObjectRef Handler;
    tg::ObjectRef SliderPotencia, GolpearBolaBtn, CambiarBolaBtn, ColocarBolaBtn, MenuPausa;
    tg::ObjectRef GirarIzqBtn, GirarDrchBtn, PausaBtn;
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
    tg::ObjectRef BotonGuardar;
    tg::Ref<tg::AudioSource> audioSource1;
    std::string GolClip = "Gol", PitidoFalta = "PitidoFalta", PitidoInicial = "PitidoInicial",
                PitidoFinal = "PitidoFinal", ChoqueBorde = "ChoqueBorde";
    std::string BolaRayada = "striped";
    tg::Ref<tg::MeshRenderer> TacoRenderer;
    std::vector<tg::ObjectRef> EstadiosList;
    tg::ObjectRef Vista3DBttn, Cam1, Cam2;
    tg::ObjectRef EfectoBola;
    tg::ObjectRef PaloTransform;
    float VelGirarPalo = 90.f;  // degrees per second
    bool InputGirarPaloIzq = false, InputGirarPaloDrch = false;

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void destruirBloqueo();
    void InvokeComenzarPartido();
    void ComenzarPartido(PlayerCtrlEntrenamiento* playerActivoAtr);
    void SaqueDelMedio();
    void PasarTurno();
    void ConservarTurno();
    void ActualizarUI();
    void ComprobarGanador();
    void SoltarBola();
    void CambiarCamara();
    void InputGirarPaloIzqOn() { InputGirarPaloIzq = true; }
    void InputGirarPaloIzqOff() { InputGirarPaloIzq = false; }
    void InputGirarPaloDrchOn() { InputGirarPaloDrch = true; }
    void InputGirarPaloDrchOff() { InputGirarPaloDrch = false; }
    void GirarPalo(float dt);
    void AsignarEfectoBola(float x, float y);
    void Pausa();
    void AbrirGooglePlay();
    void SalirDeModoLocal();

    // The active player has no ball left on the table: the rival plays on (2 s later, as after a
    // foul); when neither has a ball the match ends with the score as it stands.
    void TurnoSinBolas(PlayerCtrlEntrenamiento& sinBolas);
    // Every active ball and the football stop dead.
    void DetenerMesa();
    // Plays a clip on the table's audio source.
    void Sonar(const std::string& clip, float volume = 1.f);
    // Shows the whistle sign with this text (it replaces any other sign).
    void MostrarFalta(const std::string& texto);
    // Shows the goal sign (it replaces any other sign).
    void MostrarGol();
    // The kick-off sign goes as soon as the player starts to aim.
    void QuitarCartelSaque();
    // Play has started: before the first kick-off (placement, or a saved match waiting to resume)
    // nothing that enters a goal counts.
    bool juegoComenzado() const { return comenzado_; }
    // Where a ball of `owner` waits beside the pitch until it is put down.
    tg::Vec3 PuntoDeEspera(const PlayerCtrlEntrenamiento& owner);
    // A placement turn of `siguiente` begins: the rival's half is forbidden in the first placement; a
    // ball placed again after a foul may go on either half but not in the centre circle.
    void ZonasDeColocacion(const PlayerCtrlEntrenamiento& siguiente);
    bool partidoTerminado() const { return terminado_; }
    void DumpMatch(nlohmann::json& out) const;

private:
    void CrearBola(PlayerCtrlEntrenamiento& owner, const tg::Material* material, bool rayada,
                   const tg::Vec3* restoredAt);
    void RestaurarBolas(PlayerCtrlEntrenamiento& owner, const char* countKey, const char* prefix, int color,
                        bool rayada);
    void Declarar(PlayerCtrlEntrenamiento& ganador, const char* laurel, const char* nombreGanador,
                  PlayerCtrlEntrenamiento& perdedor, const char* nombrePerdedor, bool empate = false);
    bool terminado_ = false;
    bool comenzado_ = false;
    int esperando_[2] = {0, 0};  // balls waiting beside the pitch, per player
};
