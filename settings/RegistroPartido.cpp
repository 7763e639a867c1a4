/*
 * Writes and reads the state of a match in progress under whichever mode's keys are passed in.
 * Both functions walk the two sides in the same order and build the ball keys alike, so what one
 * writes the other finds; only the reader limits the values.
 */
#include "RegistroPartido.h"

#include <algorithm>

#include "prefs/PreferencesStore.h"
#include "prefs/RecordWriter.h"

void EscribirRegistro(tg::RecordWriter& w, const claves::ClavesRegistro& k, const RegistroPartido& r) {
    w.SetInt(k.activo, r.activo);
    for (int i = 0; i < 2; ++i) {
        const auto& claves = k.lados[i];
        const RegistroPartido::Lado& lado = r.lados[i];
        w.SetInt(claves.goles, lado.goles);
        w.SetInt(claves.cuenta, int(lado.bolas.size()));
        for (size_t j = 0; j < lado.bolas.size(); ++j) {
            w.SetFloat(claves::ClaveBola(claves.prefijo, int(j), 'x'), lado.bolas[j].x);
            // The 2D point's y holds the table's z.
            w.SetFloat(claves::ClaveBola(claves.prefijo, int(j), 'z'), lado.bolas[j].y);
        }
    }
}

RegistroPartido LeerRegistro(const tg::PreferencesStore& prefs, const claves::ClavesRegistro& k,
                             int golesParaGanar, const cargado::Mesa& mesa) {
    RegistroPartido r;
    r.activo = prefs.GetInt(k.activo, 0) == 1 ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        const auto& claves = k.lados[i];
        RegistroPartido::Lado& lado = r.lados[i];
        lado.goles = cargado::Goles(prefs, claves.goles, golesParaGanar);
        // Limits the loop below whatever was stored: 50 reads as 7 balls, -1 as none.
        const int cuenta = std::clamp(prefs.GetInt(claves.cuenta, 0), 0, kMaxBolasPorLado);
        for (int j = 0; j < cuenta; ++j) {
            const tg::Vec3 p = cargado::PosicionBola(prefs, claves.prefijo, j, mesa);
            // Height is dropped, since a spot is only x and z.
            lado.bolas.emplace_back(p.x, p.z);
        }
    }
    return r;
}
