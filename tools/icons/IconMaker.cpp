// tacogol-icons FOLDER SIZE...
//
// Draws the game's emblem (the same code the menu draws it with) at each SIZE and writes
// FOLDER/<SIZE>x<SIZE>/apps/tacogol.png, the layout of the desktop's hicolor icon theme. Run by the
// build, so the installed icons always match the emblem. Exit codes: 0 written; 1 a file could not be
// written; 2 bad arguments.
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "render/Pictures.h"
#include "render/PixelImage.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tacogol-icons FOLDER SIZE...\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int i = 2; i < argc; ++i) {
        char* end = nullptr;
        const long size = std::strtol(argv[i], &end, 10);
        if (!end || *end != '\0' || size < 8 || size > 1024) {
            std::fprintf(stderr, "tacogol-icons: bad size '%s' (8 to 1024)\n", argv[i]);
            return 2;
        }
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = folder / (n + "x" + n) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        tg::PixelImage logo;
        tg::Pictures::MakeLogo(int(size), logo);
        const std::string file = (dir / "tacogol.png").string();
        if (ec ||
            !stbi_write_png(file.c_str(), logo.width, logo.height, 4, logo.rgba.data(), logo.width * 4)) {
            std::fprintf(stderr, "tacogol-icons: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
