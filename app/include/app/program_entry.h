#pragma once
// Program entry: from a bare executable to a running game.

#include "app/game_code.h"
#include "runtime/guest_context.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace app {

constexpr int kExitRefused = 2;
constexpr int kExitFatalError = 80;

constexpr const char* kGameId = "velm.n64.jp";
constexpr const char* kRomNotFoundTitle = "Velmarch-3: supported ROM not found";
constexpr const char* kRomNotFoundText =
    "Place the original Japanese Tibbelo 3 ROM (.z64) next to this EXE. Any filename is accepted; contents must "
    "match the supported ROM.";

struct ProgramLocation {
    // Asked only once the arguments were accepted; an empty path means the host could not tell.
    std::function<std::filesystem::path()> executable_folder;
    std::uint64_t supported_rom_hash;
};

// The whole run of `game`: 0 after the game ended normally, 2 for every refusal at start.
int run_program(int argc, const ProgramLocation& location, const GameCode& game);

// The asset folder: assets/localization in the program folder, or in SDL's base path when the
// first has no "languages.json".
std::filesystem::path localization_folder(const std::filesystem::path& program_folder);

// Run at every boot of the game, before its entry: every per-boot state starts from zero.
void native_game_init(std::uint8_t* rdram, guest_context* ctx);

}  // namespace app
