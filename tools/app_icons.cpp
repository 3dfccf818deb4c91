// Writes the game's icon at the sizes desktops look for, in the icon theme's layout:
//   app_icons DIR NAME   →   DIR/48x48/apps/NAME.png, DIR/128x128/…, DIR/256x256/…
// The build runs it; `cmake --install` copies DIR under share/icons/hicolor.
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/art/Png.h"
#include "art/Sprites.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: app_icons DIR NAME\n");
        return 2;
    }
    for (int size : {48, 128, 256}) {
        const std::string side = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::filesystem::path file = dir / (std::string(argv[2]) + ".png");
        if (ec || !gg::art::WritePng(art::DrawAppIcon(size), file)) {
            std::fprintf(stderr, "app_icons: cannot write %s\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
