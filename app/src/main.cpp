// The program takes no arguments and runs the cartridge image placed beside it.
#include "app/cartridge_image.h"
#include "app/game_code.h"
#include "app/program_entry.h"
#include "platform/paths.h"

int main(int argc, char**) {
    return app::run_program(argc, {platform::executable_folder, app::kSupportedRomHash}, app::translated_game());
}
