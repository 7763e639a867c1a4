// The table's physical constants, shared by every match scene. Units are metres, kilograms and
// seconds of game time; the table lies in the x-z plane with the centre spot at the world origin, and
// ball centres sit at y = 0 (the cloth is at y = -kRadioBola).
//
// Power: a strike applies cue-forward x power for one 0.02 s physics step, so a ball of kMasaBola gains
// power x 0.02 / kMasaBola m/s: 300 (the computer's force) gives 6 m/s, which crosses the pitch; the
// slider's top, kPotenciaMaxima, gives 10 m/s. Damping brings every ball to rest within about 4 s,
// well before the 6-second judgement.
#pragma once

namespace mesa {

inline constexpr float kLargo = 8.0f;       // goal line to goal line (x)
inline constexpr float kAncho = 5.0f;       // touchline to touchline (z)
inline constexpr float kRadioBola = 0.16f;  // player balls and the football
inline constexpr float kMasaBola = 1.0f;
inline constexpr float kMasaFutbol = 0.8f;
inline constexpr float kAmortiguacion = 0.3f;      // linear damping per second
inline constexpr float kAmortiguacionGiro = 0.6f;  // angular damping
inline constexpr float kFriccion = 0.35f;
inline constexpr float kFriccionRodadura = 0.006f;
inline constexpr float kRebote = 0.72f;                 // balls and cushions
inline constexpr float kVelocidadAngularMaxima = 50.f;  // rad/s: lets side spin bend a shot
inline constexpr float kAltoBorde = 0.32f;
inline constexpr float kGrosorBorde = 0.25f;
inline constexpr float kAnchoArco = 1.3f;     // goal mouth (z)
inline constexpr float kFondoArco = 0.55f;    // depth behind the goal line (x)
inline constexpr float kRadioCirculo = 0.9f;  // centre circle: no ball may be put down inside it
inline constexpr float kPotenciaMaxima = 500.f;

}  // namespace mesa
