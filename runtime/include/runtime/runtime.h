#pragma once
// The top of the runtime: the registry of games, the runtime start, the Game Start Thread that
// boots the selected game, and the state machine between waiting, running, resetting and quitting.

#include "osemu/callbacks.h"
#include "osemu/os_records.h"
#include "osemu/renderer_context.h"
#include "runtime/guest_context.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

struct Version {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t patch = 0;
    std::string suffix;
};
bool parse_version(std::string_view text, Version& out);

enum class SaveType : std::int32_t { None = 0, Eep4k = 1, Eep16k = 2, Sram = 3, Flashram = 4, AllowAll = 5 };

struct GameEntry {
    std::uint64_t rom_hash = 0;
    std::string internal_name;
    std::string display_name;
    std::string game_id;
    std::string mod_game_id;  // empty: the game takes no mods
    SaveType save_type = SaveType::None;
    std::uint64_t reserved[2] = {0, 0};
    bool reserved_flag = true;
    std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)> decompression_routine;
    bool is_compressed = false;
    std::uint64_t entry_addr = 0;  // sign-extended guest address
    guest_func entrypoint = nullptr;
    guest_func thread_create_callback = nullptr;
    guest_func on_init_callback = nullptr;
    std::filesystem::path stored_rom_path;  // empty: <game id>.z64 in the program folder
};

// A host microcode function: (rdram, microcode address) -> exit reason, 1 on a normal end.
using RspUcodeFunc = int (*)(std::uint8_t* rdram, std::uint32_t ucode_addr);
using RspMicrocodeLookup = std::function<RspUcodeFunc(const osemu::OSTask& task)>;

struct RuntimeConfiguration {
    Version version;
    osemu::renderer::WindowHandle window;
    RspMicrocodeLookup rsp_microcode_lookup;
    osemu::RendererCallbacks renderer;
    osemu::AudioCallbacks audio;
    osemu::InputCallbacks input;
    osemu::GraphicsCallbacks graphics;
    osemu::EventCallbacks events;
    osemu::ErrorCallback error;
    osemu::ThreadNameCallback thread_name;
    // Which kinds of host-posted messages are kept and retried when their queue is full:
    // timer, SP, SI, AI, VI, PI, DP.
    std::array<bool, 7> message_requeue_flags{};
};

bool register_game(const GameEntry& entry);
void set_program_folder(const std::filesystem::path& folder);
std::filesystem::path get_program_folder();
std::filesystem::path get_mods_folder();
// The mods list and the folder of the mods' configurations the runtime has the mod system write,
// in the program folder.
inline constexpr const char* kModsListName = "mods.json";
inline constexpr const char* kModConfigFolderName = "mod_config";
Version get_project_version();

// Runs the whole runtime on the calling (main) thread until the exit flag is set; once every guest
// thread has ended, it resets the runtime (reset_runtime).
void start_runtime(const RuntimeConfiguration& config);
// The runtime back as before the first registration, so that a process may register and start it
// again: no game registered or selected, no exit or reset requested, no program folder, no
// callbacks or posted messages left in the OS emulation. The last running game is kept (a quit does
// not clear it). Nothing of the runtime may be running.
void reset_runtime();
void launch_game(const std::string& game_id, const std::string& game_mode);
void request_exit();
[[noreturn]] void request_reset(std::uint8_t* rdram);
// Fills the native-hook registry's slots of the runtime's services (runtime/native_hooks.h) and
// registers the runtime's per-boot resets (runtime/boot_resets.h); program start calls it with the
// other subsystems' installers.
void install_native_services();
bool is_game_started();
bool exit_requested();
SaveType get_save_type();
std::string current_game_id();
// The id of the game the Game Start Thread booted (empty before the first boot); unlike the
// selection, a quit does not clear it.
std::string running_game_id();

void run_guest_thread_function(std::uint8_t* rdram, std::uint32_t address, std::uint32_t sp, std::uint32_t arg);

// The stored cartridge image of the running game (big-endian bytes as in the file).
std::span<const std::uint8_t> get_rom();

constexpr std::uint32_t kBootRomOffset = 0x1000;
constexpr std::uint32_t kBootCopySize = 0x100000;
constexpr std::uint32_t kModCodeAddress = 0x81000000;

}  // namespace runtime
