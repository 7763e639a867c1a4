// The panel texts of the sixteen interface languages, as translators keep them: one file per language,
// assets/lang/<code>.json (codes in Idiomas.h), each holding the language's own name and, per panel,
// the text of each widget under the widget's object name:
//
//   { "idioma": "Frances", "nombre": "Français",
//     "paneles": { "MenuPrincipal": { "Lema": "...", "LocalBtnTexto": "2 JOUEURS", ... }, ... } }
//
// The scene asks for a panel's list in its widget order. A missing, unreadable or malformed file, or a
// widget a file lacks, logs one line; the list then stops before that widget (the panel localiser gives
// such widgets the Spanish text).
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Idiomas.h"

class TextosIdiomas {
  public:
    using Log = std::function<void(std::string_view)>;

    // Reads the sixteen files from `carpeta`.
    static TextosIdiomas Cargar(const std::filesystem::path& carpeta, Log log);
    // Where the game's text files are: lang/ in the game's data folder (app/DataFolder.h), found
    // beside the program or on the desktop's data search path.
    static std::filesystem::path CarpetaPorDefecto();

    // The language's file was read.
    bool Cargado(int idioma) const;
    // The language's own name ("Français"); its stored value when its file gives none.
    std::string Nombre(int idioma) const;
    // The texts of `widgets` (object names) of `panel` in language `idioma`, in that order, up to the
    // first widget the file lacks.
    std::vector<std::string> Lista(int idioma, std::string_view panel,
                                   const std::vector<std::string>& widgets) const;

  private:
    struct Idioma {
        bool cargado = false;
        std::string nombre;
        std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> paneles;
    };
    std::array<Idioma, kNumeroIdiomas> idiomas_;
    Log log_;
};
