#include "runtime/runtime.h"

#include "hardware_runtime/events.h"
#include "osemu/errors.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "osemu/runtime_services.h"
#include "osemu/threads.h"
#include "osemu/timers.h"
#include "platform/files.h"
#include "platform/thread_name.h"
#include "platform/virtual_memory.h"
#include "runtime/boot_resets.h"
#include "runtime/fatal_signal_report.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_ram_reservation.h"
#include "runtime/heap.h"
#include "runtime/mods.h"
#include "runtime/rom.h"
#include "runtime/rsp.h"
#include "runtime/save.h"
#include "runtime/sections.h"

#include <xxhash.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace runtime {

namespace {

enum class GameState : std::uint32_t { Waiting = 0, Running = 1, Resetting = 2, Quitting = 3 };

struct RuntimeState {
    std::mutex registry_mutex;
    std::map<std::string, GameEntry> registry;

    std::mutex selection_mutex;
    std::optional<std::string> selected_game;
    std::optional<GameEntry> running_game;
    std::string game_mode;

    std::atomic<GameState> game_state{GameState::Waiting};
    std::atomic<bool> reset_requested{false};
    std::atomic<bool> exit_requested{false};
    std::mutex reset_mutex;
    std::condition_variable reset_cv;

    std::mutex mods_mutex;
    // The program's mod system (register_mod_system), none until it hands one over.
    std::optional<ModSystem> mod_system;

    std::mutex folder_mutex;
    std::filesystem::path program_folder;
    Version version;
    std::atomic<SaveType> save_type{SaveType::None};
};

RuntimeState& runtime_state() {
    // Immortal: guest threads that outlive the quit may still look at the flags.
    static auto* instance = new RuntimeState;
    return *instance;
}

void set_game_state(GameState value) {
    runtime_state().game_state.store(value);
    runtime_state().game_state.notify_all();
}

std::optional<GameEntry> find_game(const std::string& game_id) {
    auto& s = runtime_state();
    std::lock_guard lock(s.registry_mutex);
    const auto it = s.registry.find(game_id);
    if (it == s.registry.end()) {
        return std::nullopt;
    }
    return it->second;
}

// The game the Game Start Thread took up. A quit clears the selection at any moment, also while
// the game still boots; what runs keeps knowing which game it is.
std::optional<GameEntry> take_up_selected_game() {
    auto& s = runtime_state();
    std::optional<std::string> selected;
    {
        std::lock_guard lock(s.selection_mutex);
        selected = s.selected_game;
    }
    std::optional<GameEntry> entry = selected ? find_game(*selected) : std::nullopt;
    std::lock_guard lock(s.selection_mutex);
    s.running_game = entry;
    return entry;
}

std::optional<GameEntry> running_game() {
    auto& s = runtime_state();
    std::lock_guard lock(s.selection_mutex);
    return s.running_game;
}

bool load_stored_rom(const GameEntry& entry) {
    const auto path =
        entry.stored_rom_path.empty() ? get_program_folder() / (entry.game_id + ".z64") : entry.stored_rom_path;
    // Unreadable (missing, a folder, an I/O error, too large): counts as a missing image.
    std::vector<std::uint8_t> bytes =
        platform::read_file(path, kMaxCartridgeImageBytes).value_or(std::vector<std::uint8_t>{});
    if (XXH3_64bits(bytes.data(), bytes.size()) != entry.rom_hash) {
        return false;
    }
    set_rom(std::move(bytes));
    return true;
}

void boot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t entry_address) {
    reset_sections();
    load_sections_in_rom_range(kBootRomOffset, entry_address, kBootCopySize);
    read_rom_to_ram(rdram, entry_address, kCartridgeBusBase + kBootRomOffset, kBootCopySize);
    guest_context_set_fr_mode(ctx, false);
    const GuestMemory mem{rdram};
    mem.set_u32(osemu::kTvType, osemu::kTvTypeNtsc);
    mem.set_u32(osemu::kRomBase, 0xB0000000);  // the cartridge, uncached
    mem.set_u32(osemu::kResetType, osemu::kColdReset);
    mem.set_u32(osemu::kMemorySize, 0x800000);  // 8 MiB
}

void clear_guest_ram_range(std::uint8_t* start, std::size_t size) {
    if (size != 0 && !platform::discard_read_write(start, size)) {
        std::memset(start, 0, size);
    }
}

// A range of guest RAM as offsets into the window.
struct WindowRange {
    std::size_t start;
    std::size_t end;
};

std::size_t window_offset(std::uint32_t address) {
    return std::min<std::size_t>(static_cast<std::uint32_t>(address - kGuestRamBase), kGuestRamWindow);
}

WindowRange window_range(std::uint32_t address, std::size_t size) {
    const std::size_t start = window_offset(address);
    return {start, std::min(start + size, kGuestRamWindow)};
}

// Clears guest RAM for the next boot. The blocks the boot writes into at once (its copy of the
// cartridge, the OS words, the heap's header) are zeroed in place, but for the copy's own range,
// which it overwrites whole: discarded, each of their pages would cost the boot a page fault to take
// back what it writes anyway. All else is discarded.
void clear_guest_ram_for_boot(std::uint8_t* rdram, std::uint32_t entry_address, std::uint32_t heap_start) {
    // A whole number of pages on every host the program runs on.
    constexpr std::size_t kAlignment = 0x10000;
    const WindowRange copy = window_range(entry_address, kBootCopySize);
    std::array<WindowRange, 6> blocks{{copy, window_range(osemu::kTvType, 4), window_range(osemu::kRomBase, 4),
                                       window_range(osemu::kResetType, 4), window_range(osemu::kMemorySize, 4),
                                       window_range(heap_start, kHeapAlignment - 1 + kHeapFormattedSize)}};
    for (WindowRange& block : blocks) {
        block = {block.start & ~(kAlignment - 1),
                 std::min((block.end + kAlignment - 1) & ~(kAlignment - 1), kGuestRamWindow)};
    }
    std::sort(blocks.begin(), blocks.end(),
              [](const WindowRange& a, const WindowRange& b) { return a.start < b.start; });
    std::size_t cleared = 0;  // everything below is cleared
    for (const WindowRange& block : blocks) {
        const std::size_t start = std::max(block.start, cleared);
        if (start >= block.end) {
            continue;  // empty, or inside a block already cleared
        }
        clear_guest_ram_range(rdram + cleared, start - cleared);
        const std::size_t copy_start = std::clamp(copy.start, start, block.end);
        const std::size_t copy_end = std::clamp(copy.end, copy_start, block.end);
        std::memset(rdram + start, 0, copy_start - start);
        std::memset(rdram + copy_end, 0, block.end - copy_end);
        cleared = block.end;
    }
    clear_guest_ram_range(rdram + cleared, kGuestRamWindow - cleared);
}

void call_init_callback(const GameEntry& entry, std::uint8_t* rdram, guest_context* ctx) {
    run_boot_resets(rdram, ctx);
    if (entry.on_init_callback != nullptr) {
        entry.on_init_callback(rdram, ctx);
    }
}

std::string mod_load_message(const ModSystem& mods, const std::vector<ModLoadError>& errors) {
    std::string message = "Error loading mods:\n\n";
    for (const auto& error : errors) {
        const std::string name = mods.display_name(error.mod_id);
        message += name.empty() ? error.mod_id : name;
        message += ": ";
        message += mods.load_error_text(error.error);
        if (!error.parameter.empty()) {
            message += " (" + error.parameter + ")";
        }
        message += "\n";
    }
    return message;
}

// One pass of the Game Start Thread's state machine; true ends the thread.
bool game_state_step(std::uint8_t* rdram, guest_context* ctx) {
    auto& s = runtime_state();
    s.game_state.wait(GameState::Waiting);
    if (s.game_state.load() != GameState::Running) {
        return true;
    }
    const std::optional<GameEntry> entry = take_up_selected_game();
    if (!entry && s.exit_requested.load()) {
        return true;  // the selection was withdrawn by a quit before the boot began
    }
    if (!entry || !load_stored_rom(*entry)) {
        osemu::report_error("Error opening stored ROM! Please restart this program.");
        request_exit();
        return true;
    }
    const auto entry_address = static_cast<std::uint32_t>(entry->entry_addr);
    boot(rdram, ctx, entry_address);
    call_init_callback(*entry, rdram, ctx);

    std::uint32_t mod_ram_used = 0;
    if (!entry->mod_game_id.empty()) {
        std::string game_mode;
        {
            std::lock_guard lock(s.selection_mutex);
            game_mode = s.game_mode;
        }
        std::lock_guard lock(s.mods_mutex);
        if (s.mod_system) {
            const auto errors = s.mod_system->load(*entry, game_mode, rdram, ctx, kModCodeAddress, mod_ram_used);
            if (!errors.empty()) {
                osemu::report_error(mod_load_message(*s.mod_system, errors));
                set_game_state(GameState::Waiting);
                return false;
            }
        }
    }
    const std::uint32_t heap_start = kModCodeAddress + mod_ram_used;
    init_guest_heap(rdram, heap_start);
    s.save_type.store(entry->save_type);
    open_save_file(rdram);

    for (;;) {
        try {
            entry->entrypoint(rdram, ctx);
        } catch (const osemu::thread_terminated&) {
        }
        {
            std::unique_lock lock(s.reset_mutex);
            s.reset_cv.wait(lock, [&] { return s.reset_requested.load() || s.exit_requested.load(); });
            if (s.exit_requested.load()) {
                return true;
            }
        }
        osemu::wait_all_guest_threads_gone();
        // The user quit while the reset ended the threads: nothing is booted again, and the reset's
        // barrier would wait for a Gfx Thread the quit shuts down.
        if (s.exit_requested.load()) {
            return true;
        }
        osemu::reset_timers([rdram] { osemu::reset_barrier(rdram); });
        osemu::discard_posted_messages();
        {
            std::lock_guard lock(osemu::get_events_context().renderer_mutex);
            clear_guest_ram_for_boot(rdram, entry_address, heap_start);
            guest_context_clear(ctx);
            boot(rdram, ctx, entry_address);
            call_init_callback(*entry, rdram, ctx);
            init_guest_heap(rdram, heap_start);
        }
        s.reset_requested.store(false);
        set_game_state(GameState::Running);
        osemu::end_reset_barrier();
        std::printf("Game soft reset complete: cold boot restarted\n");
        std::fflush(stdout);
    }
}

void game_start_thread_main(std::uint8_t* rdram, osemu::renderer::WindowHandle window) {
    osemu::name_host_thread("Game Start Thread");
    osemu::run_logging_escapes("Game Start Thread", [&] {
        osemu::start_os_emulation(rdram, window);
        guest_context ctx;
        guest_context_clear(&ctx);
        while (!game_state_step(rdram, &ctx)) {
        }
    });
}

void prepare_mod_folders(const ModSystem& mods) {
    mods.clear_recompiler_state();
    const auto folder = get_program_folder();
    std::error_code ec;
    std::filesystem::create_directories(folder / "mods", ec);
    std::filesystem::create_directories(folder / kModConfigFolderName, ec);
    mods.set_mods_list_path(folder / kModsListName);
    mods.set_config_folder(folder / kModConfigFolderName);
}

// The OS emulation reaches the runtime only through these; handed down as soon as the program
// folder is known (the fatal log lives there) and again at the start.
void hand_down_runtime_services() {
    osemu::install_runtime_services({get_program_folder, run_guest_thread_function, exit_requested, is_game_started});
}

bool any_game_takes_mods() {
    auto& s = runtime_state();
    std::lock_guard lock(s.registry_mutex);
    for (const auto& [id, entry] : s.registry) {
        if (!entry.mod_game_id.empty()) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool register_game(const GameEntry& entry) {
    if (entry.display_name.empty()) {
        osemu::report_error("Game display name was not set.");
        osemu::error_exit("runtime", __LINE__, "register_game", 1);
    }
    auto& s = runtime_state();
    {
        std::lock_guard lock(s.registry_mutex);
        s.registry.emplace(entry.game_id, entry);
    }
    std::lock_guard lock(s.mods_mutex);
    if (!entry.mod_game_id.empty() && s.mod_system) {
        s.mod_system->register_game(entry.mod_game_id);
    }
    return true;
}

void register_mod_system(const ModSystem& system) {
    auto& s = runtime_state();
    std::lock_guard registry_lock(s.registry_mutex);
    std::lock_guard lock(s.mods_mutex);
    s.mod_system = system;
    for (const auto& [id, entry] : s.registry) {
        if (!entry.mod_game_id.empty()) {
            system.register_game(entry.mod_game_id);
        }
    }
}

void set_program_folder(const std::filesystem::path& folder) {
    {
        std::lock_guard lock(runtime_state().folder_mutex);
        runtime_state().program_folder = folder;
    }
    hand_down_runtime_services();
}

std::filesystem::path get_program_folder() {
    std::lock_guard lock(runtime_state().folder_mutex);
    return runtime_state().program_folder;
}

std::filesystem::path get_mods_folder() { return get_program_folder() / "mods"; }

Version get_project_version() { return runtime_state().version; }

void start_runtime(const RuntimeConfiguration& config) {
    auto& s = runtime_state();
    hand_down_runtime_services();
    s.version = config.version;
    set_rsp_microcode_lookup(config.rsp_microcode_lookup);
    const osemu::RspCallbacks rsp{init_rsp_tables, run_rsp_task};
    osemu::install_callback_groups(rsp, config.renderer, config.audio, config.input, config.graphics, config.events,
                                   config.error, config.thread_name);
    void* graphics_data = config.graphics.create_graphics_data ? config.graphics.create_graphics_data() : nullptr;
    osemu::renderer::WindowHandle window = config.window;
    if (!window.exists() && config.graphics.create_window) {
        window = config.graphics.create_window(graphics_data);
    }
    osemu::set_message_requeue_kinds(config.message_requeue_flags);

    if (any_game_takes_mods()) {
        std::lock_guard lock(s.mods_mutex);
        if (s.mod_system) {
            prepare_mod_folders(*s.mod_system);
            for (const auto& error : s.mod_system->scan(get_mods_folder())) {
                std::printf("Error opening mod %s: %s (%s)\n", error.mod_path.string().c_str(),
                            s.mod_system->open_error_text(error.error).c_str(), error.parameter.c_str());
            }
            s.mod_system->finish_scan();
        }
    }

    std::uint8_t* rdram = reserve_guest_ram();
    if (rdram == nullptr) {
        osemu::report_error("Failed to allocate memory!");
        return;
    }
    set_fatal_report_guest_ram(rdram);
    register_heap_exports();
    {
        std::lock_guard lock(s.mods_mutex);
        if (s.mod_system) {
            s.mod_system->register_exports();
        }
    }

    std::thread game_start(game_start_thread_main, rdram, window);
    while (!s.exit_requested.load()) {
        if (config.graphics.wait_for_update) {
            config.graphics.wait_for_update(graphics_data);
        } else {
            osemu::sleep_milliseconds(1);
        }
        if (config.graphics.per_frame_update) {
            config.graphics.per_frame_update(graphics_data);
        }
    }
    osemu::signal_gfx_shutdown();
    game_start.join();
    // Guest threads still waiting on a queue or parked are ended, so that none of them touches
    // guest RAM after it is released.
    const bool guest_threads_gone = osemu::end_guest_threads_at_exit(rdram);
    osemu::join_graphics_threads();
    osemu::stop_timer_thread();
    osemu::join_thread_cleaner();
    close_save_file();
    if (!guest_threads_gone) {
        osemu::append_fatal_log("A guest thread did not end at quit; guest RAM is left mapped");
        return;
    }
    set_fatal_report_guest_ram(nullptr);
    if (!release_guest_ram(rdram)) {
        std::printf("Failed to free rdram\n");
    }
    reset_runtime();
}

void reset_runtime() {
    auto& s = runtime_state();
    {
        std::lock_guard lock(s.registry_mutex);
        s.registry.clear();
    }
    {
        std::lock_guard lock(s.selection_mutex);
        s.selected_game.reset();
        s.game_mode.clear();
    }
    {
        std::lock_guard lock(s.reset_mutex);
        s.reset_requested.store(false);
        s.exit_requested.store(false);
        set_game_state(GameState::Waiting);
    }
    {
        std::lock_guard lock(s.folder_mutex);
        s.program_folder.clear();
    }
    s.version = Version{};
    s.save_type.store(SaveType::None);
    set_rsp_microcode_lookup({});
    osemu::install_callback_groups({}, {}, {}, {}, {}, {}, {}, {});
    osemu::set_message_requeue_kinds({});
    osemu::discard_posted_messages();
}

void launch_game(const std::string& game_id, const std::string& game_mode) {
    auto& s = runtime_state();
    std::lock_guard lock(s.selection_mutex);
    s.game_mode = game_mode;
    s.selected_game = game_id;
    set_game_state(GameState::Running);
    const std::optional<GameEntry> entry = find_game(game_id);
    if (entry && !entry->mod_game_id.empty()) {
        std::lock_guard mods_lock(s.mods_mutex);
        if (s.mod_system) {
            s.mod_system->set_game_mode(game_mode);
        }
    }
}

void request_exit() {
    auto& s = runtime_state();
    {
        std::lock_guard lock(s.reset_mutex);
        s.exit_requested.store(true);
        GameState waiting = GameState::Waiting;
        s.game_state.compare_exchange_strong(waiting, GameState::Quitting);
    }
    s.game_state.notify_all();
    s.reset_cv.notify_all();
    std::lock_guard lock(s.selection_mutex);
    s.selected_game.reset();
}

void request_reset(std::uint8_t* rdram) {
    auto& s = runtime_state();
    {
        std::lock_guard lock(s.reset_mutex);
        s.reset_requested.store(true);
        s.game_state.store(GameState::Resetting);
    }
    s.reset_cv.notify_all();
    osemu::end_all_guest_threads(rdram);
}

bool is_game_started() { return runtime_state().game_state.load() == GameState::Running; }

bool exit_requested() { return runtime_state().exit_requested.load(); }

SaveType get_save_type() { return runtime_state().save_type.load(); }

std::string running_game_id() {
    const std::optional<GameEntry> entry = running_game();
    return entry ? entry->game_id : std::string{};
}

std::string current_game_id() {
    auto& s = runtime_state();
    std::lock_guard lock(s.selection_mutex);
    return s.selected_game.value();
}

void run_guest_thread_function(std::uint8_t* rdram, std::uint32_t address, std::uint32_t sp, std::uint32_t arg) {
    guest_context ctx;
    guest_context_clear(&ctx);
    ctx.r[reg::sp] = guest_sext32(sp);
    ctx.r[reg::a0] = guest_sext32(arg);
    const std::optional<GameEntry> entry = running_game();
    if (entry && entry->thread_create_callback != nullptr) {
        entry->thread_create_callback(rdram, &ctx);
    }
    get_function(address)(rdram, &ctx);
}

bool parse_version(std::string_view text, Version& out) {
    const auto first_dot = text.find('.');
    if (first_dot == std::string_view::npos) {
        return false;
    }
    const auto second_dot = text.find('.', first_dot + 1);
    if (second_dot == std::string_view::npos) {
        return false;
    }
    const auto parse_number = [](std::string_view piece, std::uint32_t& value) {
        if (piece.empty() || piece.size() > 5) {
            return false;
        }
        std::uint32_t number = 0;
        for (char c : piece) {
            if (c < '0' || c > '9') {
                return false;
            }
            number = number * 10 + static_cast<std::uint32_t>(c - '0');
        }
        if (number > 65535) {
            return false;
        }
        value = number;
        return true;
    };
    std::string_view third = text.substr(second_dot + 1);
    std::string_view suffix;
    const auto suffix_start = third.find_first_of("+-");
    if (suffix_start != std::string_view::npos) {
        suffix = third.substr(suffix_start);
        third = third.substr(0, suffix_start);
    }
    Version parsed;
    if (!parse_number(text.substr(0, first_dot), parsed.major) ||
        !parse_number(text.substr(first_dot + 1, second_dot - first_dot - 1), parsed.minor) ||
        !parse_number(third, parsed.patch)) {
        return false;
    }
    parsed.suffix = std::string(suffix);
    out = parsed;
    return true;
}

}  // namespace runtime
