// Program entry: the program takes no arguments and runs the cartridge image placed beside it.
#include "app/rom_search.h"
#include "platform/paths.h"

#include <cstdio>

int main(int argc, char**) {
    if (argc > 1) {
        return 2;
    }
    const auto rom = app::find_supported_cartridge(platform::executable_folder(), app::kSupportedRomHash);
    if (!rom) {
        std::fprintf(stderr,
                     "Velmarch-3: supported ROM not found\n"
                     "Place the original Japanese Tibbelo 3 ROM (.z64) next to this EXE. Any filename is accepted; "
                     "contents must match the supported ROM.\n");
        return 2;
    }
    std::fprintf(stderr, "Velmarch-3: found %s; the game itself cannot run yet.\n", rom->string().c_str());
    return 0;
}
