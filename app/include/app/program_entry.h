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

// Settings, saves and the log live beside the executable.
constexpr int kExitFolderNotWritable = 1;
constexpr const char* kFolderNotWritableTitle = "Velmarch-3: the program folder cannot be written";
constexpr const char* kFolderNotWritableText =
    "Velmarch-3 keeps its settings, saves and log (velmarch3.log) next to this EXE. Move it to a folder you can "
    "write to.";

// The lock that keeps one copy per folder cannot be taken (a folder gone, a file system without
// locks): the program does not start, since it could not tell whether another copy writes there.
constexpr const char* kFolderNotLockedTitle = "Velmarch-3: the program folder cannot be locked";
constexpr const char* kFolderNotLockedText =
    "Velmarch-3 keeps its settings and saves next to this EXE and locks that folder while it runs, so that a "
    "second copy cannot write the same files. The lock cannot be taken there. Move it to a local folder you can "
    "write to.";

// One copy per program folder: a second would write the same settings, saves and log.
constexpr int kExitAlreadyRunning = 3;
constexpr const char* kAlreadyRunningTitle = "Velmarch-3 is already running";
constexpr const char* kAlreadyRunningText =
    "Another copy of Velmarch-3 is running from this folder. Close it before starting a new one.";

struct ProgramLocation {
    // Asked only once the arguments were accepted; an empty path means the host could not tell.
    std::function<std::filesystem::path()> executable_folder;
    std::uint64_t supported_rom_hash;
};

// The whole run of `game`: 0 after the game ended normally, 2 for every refusal at start, 1 for a
// program folder that cannot be written or locked, 3 when another copy runs from the folder, 84 and 87 when
// no window or no sound can be had.
int run_program(int argc, const ProgramLocation& location, const GameCode& game);

// The asset folder: assets/localization in the program folder, or in SDL's base path when the
// first has no "languages.json".
std::filesystem::path localization_folder(const std::filesystem::path& program_folder);

// Every subsystem's installer of its native-hook slots (runtime/native_hooks.h), as the program
// runs them at start.
void install_hooks();
// Undoes install_hooks: every slot at its default, no per-boot resets, no presentation services
// (for tests that start the program's parts several times in one process).
void uninstall_hooks();

}  // namespace app
