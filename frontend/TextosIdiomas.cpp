/*
 * Loads one JSON file per interface language into an array indexed like kIdiomasInterfaz, then
 * answers lookups from memory without going back to disk. A file that fails leaves its slot
 * unloaded and loading moves on to the next language. Lookups check the index range first, and
 * Lista also needs the loaded flag. Problems go to the log callback kept from loading, which may
 * be empty.
 */
#include "TextosIdiomas.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "app/DataFolder.h"

namespace {

// A text file larger than this is not one of ours.
constexpr std::uintmax_t kTamanoMaximo = 1 << 20;
// No interface text is longer than this (bytes of UTF-8).
constexpr size_t kTextoMaximo = 400;

void Emitir(const TextosIdiomas::Log& log, const std::string& line) {
    if (log) log(line);
}

}  // namespace

TextosIdiomas TextosIdiomas::Cargar(const std::filesystem::path& carpeta, Log log) {
    TextosIdiomas t;
    t.log_ = std::move(log);
    for (int i = 0; i < kNumeroIdiomas; ++i) {
        const std::string archivo = std::string(kIdiomasInterfaz[size_t(i)].codigo) + ".json";
        const std::filesystem::path ruta = carpeta / archivo;
        // The error_code overload reports a missing file through ec instead of throwing, and the
        // size is checked before any content is read into memory.
        std::error_code ec;
        const std::uintmax_t tamano = std::filesystem::file_size(ruta, ec);
        if (ec || tamano > kTamanoMaximo) {
            Emitir(t.log_, "textos: no se puede leer " + ruta.string());
            continue;
        }
        std::ifstream in(ruta, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions off, malformed text gives a discarded value, which fails is_object()
        // below and is logged like a file with the wrong layout.
        const nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
        if (!j.is_object() || !j.contains("paneles") || !j["paneles"].is_object()) {
            Emitir(t.log_, "textos: " + archivo + " no es un archivo de textos valido");
            continue;
        }
        Idioma& idioma = t.idiomas_[size_t(i)];
        // Set before the entries are read, so a file with an empty "paneles" still counts as
        // loaded. Entries of the wrong type or over kTextoMaximo bytes are dropped one by one
        // without a log line, and Lista later treats them as absent.
        idioma.cargado = true;
        if (auto n = j.find("nombre");
            n != j.end() && n->is_string() && n->get_ref<const std::string&>().size() <= kTextoMaximo)
            idioma.nombre = n->get<std::string>();
        for (const auto& [panel, widgets] : j["paneles"].items()) {
            if (!widgets.is_object()) continue;
            auto& textos = idioma.paneles[panel];
            for (const auto& [widget, texto] : widgets.items())
                if (texto.is_string() && texto.get_ref<const std::string&>().size() <= kTextoMaximo)
                    textos[widget] = texto.get<std::string>();
        }
    }
    return t;
}

std::filesystem::path TextosIdiomas::CarpetaPorDefecto() {
    return tg::DataFolder::Find() / "lang";
}

bool TextosIdiomas::Cargado(int idioma) const {
    return idioma >= 0 && idioma < kNumeroIdiomas && idiomas_[size_t(idioma)].cargado;
}

std::string TextosIdiomas::Nombre(int idioma) const {
    if (idioma < 0 || idioma >= kNumeroIdiomas) return {};
    const Idioma& i = idiomas_[size_t(idioma)];
    return i.nombre.empty() ? kIdiomasInterfaz[size_t(idioma)].valor : i.nombre;
}

std::vector<std::string> TextosIdiomas::Lista(int idioma, std::string_view panel,
                                              const std::vector<std::string>& widgets) const {
    std::vector<std::string> out;
    if (!Cargado(idioma)) return out;
    const Idioma& i = idiomas_[size_t(idioma)];
    const auto p = i.paneles.find(panel);
    const std::string codigo = kIdiomasInterfaz[size_t(idioma)].codigo;
    if (p == i.paneles.end()) {
        Emitir(log_, "textos: " + codigo + ".json no tiene el panel " + std::string(panel));
        return out;
    }
    for (const std::string& w : widgets) {
        const auto t = p->second.find(w);
        if (t == p->second.end()) {
            Emitir(log_, "textos: " + codigo + ".json no tiene " + std::string(panel) + "/" + w);
            // Stopping instead of skipping keeps each text at the same position as its widget: if
            // the second of three widgets is absent, the result holds just the first text, never
            // the third in second place.
            break;
        }
        out.push_back(t->second);
    }
    return out;
}
