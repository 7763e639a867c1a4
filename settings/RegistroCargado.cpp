/*
 * Turns stored values, which may be missing or damaged, into ones a match can start from.
 */
#include "RegistroCargado.h"

#include <algorithm>
#include <cmath>

#include "ClavesGuardado.h"
#include "prefs/PreferencesStore.h"

namespace cargado {

namespace {

float Acotar(float v, float limite) {
    // The finite test comes first because std::clamp would hand a NaN straight back; NaN and
    // infinities become 0, the centre line.
    return std::isfinite(v) ? std::clamp(v, -limite, limite) : 0.f;
}

}  // namespace

int Goles(const tg::PreferencesStore& prefs, const char* clave, int golesParaGanar) {
    // Playing to 5, a stored 9 reads as 4. The inner max keeps the upper bound from falling below
    // 0.
    return std::clamp(prefs.GetInt(clave, 0), 0, std::max(0, golesParaGanar - 1));
}

tg::Vec3 PosicionBola(const tg::PreferencesStore& prefs, std::string_view prefijo, int indice,
                      const Mesa& mesa) {
    return {Acotar(prefs.GetFloat(claves::ClaveBola(prefijo, indice, 'x'), 0.f), mesa.medioLargo), 0.f,
            Acotar(prefs.GetFloat(claves::ClaveBola(prefijo, indice, 'z'), 0.f), mesa.medioAncho)};
}

std::string Nombre(const tg::PreferencesStore& prefs, const char* clave, const char* porDefecto) {
    std::string nombre = prefs.GetString(clave, porDefecto);
    // Cut before the first byte of codepoint kLargoMaximoNombre + 1 (continuation bytes are 10xxxxxx).
    int codepoints = 0;
    for (size_t i = 0; i < nombre.size(); ++i) {
        // Counting only lead bytes keeps a UTF-8 character whole: fourteen "ñ" take 28 bytes and
        // pass uncut.
        if ((static_cast<unsigned char>(nombre[i]) & 0xc0) != 0x80 && ++codepoints > kLargoMaximoNombre) {
            nombre.resize(i);
            break;
        }
    }
    return nombre;
}

}  // namespace cargado
