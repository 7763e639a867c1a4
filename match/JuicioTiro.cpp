/*
 * Judges in order of precedence: a foul, raised or deduced from an untouched football, returns
 * before a goal is considered, and a goal returns before the turn is chosen.
 */
#include "JuicioTiro.h"

std::string TextoNoTocaBalon(const std::string& nombre, IdiomaMensaje idioma) {
    return nombre + Elegir(idioma, " no toca el balon", " não toca na bola", " does not touch the ball");
}

Veredicto JuzgarTiro(const HechosTiro& h) {
    Veredicto v;
    v.saqueAhora = h.golEnContra;
    v.falta = h.falta;
    // A foul raised earlier leaves textoFalta empty; this case alone supplies a text.
    if (!v.falta && !h.tocoBalon) {
        v.falta = true;
        v.textoFalta = TextoNoTocaBalon(h.nombre, h.idioma);
    }
    const bool marco = h.golesAhora > h.golesAntes;
    if (v.falta) {
        v.anularGol = marco;
        v.espera = kEsperaResolucion;
        return v;
    }
    if (marco) {
        v.saqueLuego = true;
        v.espera = kEsperaResolucion;
        return v;
    }
    // An own goal drops a pending double turn: the rival shoots at once.
    v.turno = h.dobleTurno && !h.golEnContra ? Veredicto::Turno::Conservar : Veredicto::Turno::Pasar;
    return v;
}
