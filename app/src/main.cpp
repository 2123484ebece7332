// The program takes no arguments and runs the cartridge image placed beside it.
#include "app/cartridge_image.h"
#include "app/game_code.h"
#include "app/program_entry.h"
#include "platform/paths.h"

namespace {
// The XXH3-64 of the one supported image, a build setting.
constexpr std::uint64_t kSupportedRomHash = VELM_SUPPORTED_ROM_XXH3;
}  // namespace

int main(int argc, char**) {
    return app::run_program(argc, {platform::executable_folder, kSupportedRomHash}, app::translated_game());
}
