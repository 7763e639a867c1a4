// The whole-match scripts of the online mode (tests/e2e/scripts/online_host.txt and online_guest.txt,
// and the short match with an own goal, online_own_goal_*.txt) and the variants the save-and-resume
// test cuts from the first pair at their "# == NAME" lines: the host plays the lobby, the start and
// the placement, then saves from the pause panel and quits; a new host with that store resumes from
// the room's "load saved match" button and plays the rest of the match, which starts from the same
// table as the whole match after its placement.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace tg::test::guiones {

inline std::string Leer(const std::string& nombre) {
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/tests/e2e/scripts/" + nombre);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::string Anfitrion() {
    return Leer("online_host.txt");
}
inline std::string Invitado() {
    return Leer("online_guest.txt");
}

// A short whole match on the way to which side 1 scores an own goal with no ball of its own on the
// football (tests/e2e/scripts/online_own_goal_*.txt).
inline std::string AnfitrionGolEnContra() {
    return Leer("online_own_goal_host.txt");
}
inline std::string InvitadoGolEnContra() {
    return Leer("online_own_goal_guest.txt");
}

// The text before the line "# == seccion", and the text from it on.
inline std::string Hasta(const std::string& texto, const std::string& seccion) {
    return texto.substr(0, texto.find("# == " + seccion + "\n"));
}
inline std::string Desde(const std::string& texto, const std::string& seccion) {
    const size_t i = texto.find("# == " + seccion + "\n");
    return i == std::string::npos ? std::string() : texto.substr(i);
}

// The host saves the placed match as its first turn begins.
inline std::string AnfitrionGuarda() {
    return Hasta(Anfitrion(), "play") + R"(expect 10 Preparar Tiro
click PausaBtn
click GuardarOnlineBtn
expect 5 Datos Guardados
click ContinuarBtn
dump
quit
)";
}
inline std::string InvitadoHastaGuardar() {
    return Hasta(Invitado(), "play") + "wait 8\nquit\n";
}

// A line added after the first line that starts with `marca`.
inline std::string Tras(std::string texto, const std::string& marca, const std::string& linea) {
    const size_t i = texto.find(marca);
    if (i == std::string::npos) return texto;
    return texto.insert(texto.find('\n', i) + 1, linea);
}

// The host resumes the saved match in a new room: the scene loads at once, side 1 shoots first once
// the screen blocker has lifted. A resumed side's next shot selects its last ball (the index stands
// past the balls it made), so each side turns to its first ball with the change-ball button.
inline std::string AnfitrionReanuda() {
    return Tras(Hasta(Anfitrion(), "start") + "click CargarSalaBtn\nwait 6\n" + Desde(Anfitrion(), "play"),
                "# through side 2's ball", "click CambiarBolaBtn\n");
}
inline std::string InvitadoReanuda() {
    return Tras(Hasta(Invitado(), "placement") + Desde(Invitado(), "play"), "# its first ball",
                "click CambiarBolaBtn\n");
}

}  // namespace tg::test::guiones
