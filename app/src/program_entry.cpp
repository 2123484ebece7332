#include "app/program_entry.h"

#include "app/audio_output.h"
#include "app/autosave.h"
#include "app/cartridge_image.h"
#include "app/enemy_motion.h"
#include "app/game_code.h"
#include "app/input_devices.h"
#include "app/native_presentation.h"
#include "app/pc_settings.h"
#include "app/renderer_context.h"
#include "app/rom_search.h"
#include "app/shell.h"
#include "app/shell_hooks.h"
#include "audio_rsp/dmem.h"
#include "audio_rsp/microcode.h"
#include "distance/distance_storage.h"
#include "distance/draw_distance.h"
#include "game/section00/boot.h"
#include "localization/language_selection.h"
#include "localization/localization_loader.h"
#include "native/material_builder_boundary.h"
#include "native/minigame_program.h"
#include "native/preview/preview_boundary.h"
#include "native/reset_request.h"
#include "native/simulation_scope.h"
#include "native/slice_effect_steps.h"
#include "native/sprite_frame_hooks.h"
#include "native/texture_frames.h"
#include "native/widescreen_layers.h"
#include "osemu/errors.h"
#include "pc_menu_state.h"
#include "platform/folder_lock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/stale_temporaries.h"
#include "prism/application/application_paths.h"
#include "runtime/boot_resets.h"
#include "runtime/fatal_signal_report.h"
#include "runtime/mods/runtime_api.h"
#include "runtime/native_hooks.h"
#include "runtime/native_hooks/localization.h"
#include "runtime/overlays.h"
#include "runtime/rsp.h"
#include "runtime/runtime.h"
#include "runtime/save.h"
#include "runtime/sections.h"
#include "runtime/si_pif_ops.h"
#include "startup_report.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

namespace app {

namespace {
constexpr std::uint32_t kEntryAddress = game::section00::fn::velm_entry;
// Timer, SP, SI and DP messages are kept and retried when their queue is full; AI, VI and PI
// messages are dropped (a later one replaces them).
constexpr std::array<bool, 7> kRequeueKinds{true, true, true, false, false, false, true};

runtime::GameEntry game_entry(std::span<const std::uint8_t> image, const std::filesystem::path& image_path,
                              std::uint64_t hash, const GameCode& game) {
    runtime::GameEntry entry;
    entry.rom_hash = hash;
    entry.internal_name = cartridge_internal_name(image);
    entry.display_name = "Velmarch-3 startup research";
    entry.game_id = kGameId;
    entry.save_type = runtime::SaveType::Eep16k;
    entry.entry_addr = guest_sext32(kEntryAddress);
    entry.entrypoint = game.entry;
    entry.thread_create_callback = game.thread_start;
    entry.stored_rom_path = image_path;
    return entry;
}

void start_game_on_first_retrace() {
    static std::atomic<bool> started{false};
    if (!started.exchange(true)) {
        runtime::launch_game(kGameId, "");
    }
}

// The report is on standard error and in the log already (osemu::report_error).
[[noreturn]] void exit_on_fatal_error(const std::string& text) {
    show_fatal_message(text);
    platform::quick_exit(kExitFatalError);
}

runtime::RuntimeConfiguration runtime_configuration() {
    runtime::RuntimeConfiguration config;
    config.version = {0, 0, 1, ""};
    config.rsp_microcode_lookup = native_select_rsp_microcode;
    configure_shell(config);
    config.audio.queue_samples = [](const std::int16_t* samples, std::size_t count) {
        audio_queue_samples(samples, count);
    };
    config.audio.frames_remaining = [] { return static_cast<std::size_t>(audio_frames_remaining()); };
    config.audio.set_frequency = audio_set_frequency;
    config.events.vi = start_game_on_first_retrace;
    config.error = exit_on_fatal_error;
    config.message_requeue_flags = kRequeueKinds;
    return config;
}

void load_localization(std::span<const std::uint8_t> image) {
    // Broken translation files leave the game in its original Japanese rather than not starting.
    try {
        native_localization_load(localization_folder(runtime::get_program_folder()), image);
    } catch (const std::exception&) {
    }
    // What the files left out, and why, for whoever wonders where a translation went.
    for (const std::string& line : velm::localization::localization_load_messages()) {
        osemu::append_fatal_log("Localization: " + line);
    }
}

// The files the program's writers replace through temporaries, where they write them, by the
// names the writers take: the PC settings, the log, the renderer's configuration and the mods list
// (with its backup) in the program folder, the mods' configurations, and the saves with their
// backups (a mod's saves in folders of their own below the saves' folder).
constexpr std::string_view kProgramFolderFiles[] = {kPcSettingsFileName,    kInputSettingsFileName,
                                                    osemu::kFatalLogName,   Prism::kUserConfigFileName,
                                                    runtime::kModsListName, "mods.json.bak"};
constexpr std::string_view kModConfigEndings[] = {".json", ".json.bak"};
constexpr std::string_view kSaveEndings[] = {".bin", ".bin.bak"};
const platform::WrittenPlace kWrittenPlaces[] = {
    {"", kProgramFolderFiles, {}, 0},
    {runtime::kModConfigFolderName, {}, kModConfigEndings, 0},
    {runtime::kSavesFolderName, {}, kSaveEndings, platform::kStaleTemporaryDepth},
};

// Each frame's widescreen placement follows the settings as they stand when the frame begins.
velm::native_session::WidescreenSettings widescreen_settings() {
    const PcSettings settings = get_pc_settings();
    return {settings.aspect_ratio != 0, settings.hud_layout != 0};
}
}  // namespace

void install_hooks() {
    runtime::install_native_services();
    velm::native_time::install_simulation_hooks();
    velm::native_session::install_reset_request_hooks();
    velm::native_time::install_minigame_hooks();
    install_native_presentation();
    install_input_hooks();
    install_renderer_context_hooks();
    install_autosave();
    install_enemy_motion();
    velm::native_preview::install_gameplay_preview_hooks();
    velm::localization::install_localization_hooks();
    velm::distance::install_draw_distance_hooks();
    velm::distance::install_distance_storage_hooks(widescreen_settings);
    velm::native_session::install_widescreen_hooks();
    velm::native_session::install_slice_effect_steps();
    velm::native_session::install_texture_frame_hooks();
    velm::native_session::install_material_builder_boundary();
    velm::native_session::install_sprite_frame_hooks();
    menu::install_pc_menu();
}

void uninstall_hooks() {
    uninstall_native_hooks();
    uninstall_shell_hooks();
    runtime::clear_boot_resets();
    uninstall_native_presentation();
    uninstall_enemy_motion();
    velm::native_preview::uninstall_gameplay_preview_hooks();
}

int run_program(int argc, const ProgramLocation& location, const GameCode& game) {
    if (argc != 1) {
        return kExitRefused;
    }
    const std::filesystem::path folder = location.executable_folder();
    if (folder.empty()) {
        return kExitRefused;
    }
    // Set first, so that every reason not to start also reaches the log.
    runtime::set_program_folder(folder);
    runtime::install_fatal_signal_report(game.sections, folder / osemu::kFatalLogName, kExitFatalError);
    install_fatal_message();
    // Held until the process ends. Without it nothing could tell this copy from a second one
    // writing the same files, so no lock means no start, whatever the reason.
    int lock_error = 0;
    const std::optional<platform::FolderLock> lock = platform::FolderLock::take(folder, lock_error);
    if (!lock && lock_error == EWOULDBLOCK) {
        show_startup_error(kAlreadyRunningTitle, kAlreadyRunningText,
                           "The folder " + folder.string() + " is in use.\n");
        return kExitAlreadyRunning;
    }
    if (!lock) {
        show_startup_error(kFolderNotLockedTitle, kFolderNotLockedText,
                           "The folder " + folder.string() + " cannot be locked: " + std::strerror(lock_error) + "\n");
        return kExitFolderNotWritable;
    }
    // Only this copy writes here now: what its killed writes left behind is nobody's.
    platform::remove_stale_temporaries(folder, kWrittenPlaces);
    const CartridgeSearch search = search_cartridges(folder, location.supported_rom_hash);
    if (!search.found) {
        show_startup_error(kRomNotFoundTitle, kRomNotFoundText, describe_refusals(folder, search.refused));
        return kExitRefused;
    }
    const std::filesystem::path& rom = *search.found;
    if (const std::string problem = folder_write_problem(folder); !problem.empty()) {
        show_startup_error(kFolderNotWritableTitle, kFolderNotWritableText, problem);
        return kExitFolderNotWritable;
    }
    check_shell_devices();
    // What the game's code prints is not for the user; a fatal report on standard error is.
    if (!platform::redirect_standard_output(platform::null_device())) {
        return kExitRefused;
    }
    if (std::getenv("VELM_CAPTURE_GRAPHICS") != nullptr) {
        return kExitRefused;
    }
    {
        // Read and checked again: the file may have changed since the search looked at it.
        auto image = read_whole_file(rom);
        if (!image || !is_supported_image(*image, location.supported_rom_hash)) {
            return kExitRefused;
        }
        runtime::register_section_table(game.sections, {nullptr, 0});
        runtime::register_overlay_hooks(game.overlay_hooks);
        runtime::register_mod_system(runtime::mods::runtime_mod_system());
        // The localization loader and the settings read below reach the native systems through
        // their slots, so the slots are filled first.
        install_hooks();
        load_localization(*image);
        runtime::register_game(game_entry(*image, rom, location.supported_rom_hash, game));
    }
    runtime::RuntimeConfiguration config = runtime_configuration();
    // The audio microcode works on the runtime's data memory, where the task runner puts the task.
    audio_rsp::bind_dmem_image(runtime::rsp_dmem());
    runtime::install_si_pif_ops(config);
    runtime::start_runtime(config);
    shut_down_shell();
    return 0;
}

}  // namespace app
