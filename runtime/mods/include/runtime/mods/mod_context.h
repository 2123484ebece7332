#pragma once
// The whole state of the mod system: the kinds of content and containers it knows, the mod game
// ids of the registered games, the opened mods with their order and enabled sets, what is loaded,
// and the thread that saves configuration files and mods.json.
//
// Locks, in this order: the runtime's mods mutex (held by every caller from the runtime), the
// context mutex (opened mods, order, enabled sets, latest game mode), the configuration mutex
// (the mods' configuration values). Files are written with no lock held.

#include "recompiler/live_generator.h"
#include "recompiler/mod_symbols.h"
#include "recompiler/recompiler_context.h"
#include "runtime/mods/code_handle.h"
#include "runtime/mods/config.h"
#include "runtime/mods/errors.h"
#include "runtime/mods/jump_patch.h"
#include "runtime/mods/live_recompiler_code_handle.h"
#include "runtime/mods/manifest.h"
#include "runtime/mods/native_library.h"
#include "runtime/mods/versions.h"

#include <blockingconcurrentqueue.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

namespace runtime::mods {

class ModContext;
struct OpenedMod;

using ContentKindAction = void (*)(ModContext& context, const OpenedMod& mod);

// A kind of content, recognised by the presence of one file inside a mod.
struct ContentKind {
    std::string file_name;
    bool allow_runtime_toggle = false;
    ContentKindAction on_enabled = nullptr;
    ContentKindAction on_disabled = nullptr;
};

// A kind of mod file, recognised by its extension. No content kinds listed: every kind accepted.
struct ContainerKind {
    std::vector<std::size_t> content_kinds;
    bool manifest_required = true;
};

struct OpenedMod {
    ModManifest manifest;
    config::Config config;
    std::vector<std::size_t> content_kinds;
    std::vector<std::uint8_t> thumbnail;
    std::vector<std::size_t> game_indices;
    bool runtime_toggleable = true;
    // Filled while the mod's code loads.
    std::unique_ptr<ModCodeHandle> code_handle;
    mipsgen::RecompilerContext symbols;
    std::vector<std::int32_t> section_load_addresses;
    std::map<std::string, std::size_t> exports_by_name;  // name -> function index
    std::map<std::string, guest_func> native_exports;
    std::map<std::string, std::size_t> events_by_name;  // name -> the mod's own event index
    std::vector<std::unique_ptr<NativeLibrary>> native_libraries;

    bool is_for_game(std::size_t game_index) const;
    // A host function the mod exports under `name`: its own code first, then its native libraries.
    bool find_export(const std::string& name, guest_func& out) const;
    // Loads one library the manifest lists beside the mod and takes its exports over.
    CodeModLoadError open_native_library(const NativeLibraryEntry& entry, std::string& text);
};

// A hook point: a game function's entry or its return.
struct HookKey {
    std::uint32_t section_rom = 0;
    std::uint32_t vram = 0;
    bool at_return = false;
    bool operator==(const HookKey&) const = default;
};
struct HookKeyHash {
    // Function addresses are multiples of 4, so the flag fits into the address's lowest bit.
    std::size_t operator()(const HookKey& key) const {
        return static_cast<std::size_t>((std::uint64_t{key.section_rom} << 32) | key.vram | (key.at_return ? 1 : 0));
    }
};
using HookSlotMap = std::unordered_map<HookKey, std::uint64_t, HookKeyHash>;

// A game function a mod replaced, with what its host code held before.
struct PatchedFunction {
    HostCodeBytes original{};
    std::string mod_id;
};

// Game functions recompiled with their hook calls, and the translated host code that jumps to
// them, with what each start held before: the jumps are undone before the code is released.
struct RegeneratedFunctions {
    std::unique_ptr<LiveRecompilerCodeHandle> code;
    std::vector<std::pair<guest_func, HostCodeBytes>> originals;
};

// One hook slot that no replacement calls, for the regeneration of its game function.
struct UnprocessedHook {
    HookKey key;
    std::uint64_t slot = 0;
};

struct ImportNames {
    std::string dependency_id;
    std::string function_name;
};

// An import of an optional dependency that is not loaded: what the stand-in for it reports.
struct UnmetImport {
    const ModContext* context = nullptr;
    std::size_t mod_index = 0;
    std::size_t import_index = 0;
};

struct ModSummary {
    std::string mod_id;
    std::string display_name;
    std::string description;
    std::string short_description;
    Version version;
    std::vector<std::string> authors;
    std::vector<ModDependency> dependencies;
    bool runtime_toggleable = false;
    bool enabled_by_default = false;
    bool custom_gamemode = false;
};

struct ModOpenFailure {
    std::filesystem::path path;
    ModOpenError error = ModOpenError::Good;
    std::string error_text;
};

// Items of the saver thread's queue.
struct ModConfigQueueSaveMod {
    std::string mod_id;
};
struct ModConfigQueueSave {};
struct ModConfigQueueEnd {};
struct ModConfigSetLatestGamemode {};
using ModConfigQueueItem =
    std::variant<ModConfigQueueSaveMod, ModConfigQueueSave, ModConfigQueueEnd, ModConfigSetLatestGamemode>;

enum class DependencyStatus : int { Met = 0, NotDeclared = 1, NotLoaded = 2, TooOld = 3 };

constexpr std::size_t kNoOrderPosition = static_cast<std::size_t>(-1);
constexpr std::chrono::milliseconds kConfigSaveQuietPeriod{1000};

class ModContext {
public:
    // Starts the saver thread, which collects requests until `quiet_period` passes without one.
    explicit ModContext(std::chrono::milliseconds quiet_period = kConfigSaveQuietPeriod);
    // Unloads what is loaded, so that no game function jumps into code it releases, and ends the
    // saver thread after it has written everything it was asked to.
    ~ModContext();
    ModContext(const ModContext&) = delete;
    ModContext& operator=(const ModContext&) = delete;

    // Registration.
    std::size_t register_content_kind(ContentKind kind);
    bool register_container_kind(const std::string& extension, const std::vector<std::size_t>& content_kinds,
                                 bool manifest_required);
    void register_mod_game_id(const std::string& mod_game_id);
    std::optional<std::size_t> game_index_of(const std::string& mod_game_id) const;
    void set_mod_list_path(std::filesystem::path path);
    void set_config_folder(std::filesystem::path path);
    void set_latest_game_mode(const std::string& mode);
    std::size_t code_content_kind() const { return code_kind_; }
    std::size_t rom_patch_content_kind() const { return rom_patch_kind_; }

    // Discovery. Throws std::filesystem::filesystem_error when the folder cannot be listed.
    std::vector<ModOpenFailure> scan_mods_folder(const std::filesystem::path& folder);
    ModOpenError open_mod_at_path(const std::filesystem::path& path, std::string& error_text,
                                  const std::vector<std::size_t>& content_kinds, bool manifest_required);

    // The mod list.
    void load_mods_config();
    void enable_mod(const std::string& mod_id, bool enabled, bool trigger_save);
    void rebuild_mod_positions();

    // Loading. Mod code and data are placed in guest RAM from `code_base` up.
    std::vector<ModLoadErrorDetails> load_mods(const GameEntry& game, const std::string& game_mode, std::uint8_t* rdram,
                                               std::uint32_t code_base, std::uint32_t& ram_used);
    // Puts every game function's own host code back and releases the mods' hooks and events.
    void unload_mods();

    // The three code steps of loading, each run over every code mod before the next; `text` is
    // the detail of a failure, empty when the error says all.
    CodeModLoadError load_code_image(std::uint8_t* rdram, const mipsgen::SectionRomMap& section_rom_map, OpenedMod& mod,
                                     std::int32_t load_address, bool hooks_available, std::uint32_t& ram_used,
                                     std::string& text);
    CodeModLoadError create_code_handle(OpenedMod& mod, std::uint32_t base_event_index, std::string& text);
    CodeModLoadError link_mod_code(OpenedMod& mod, std::size_t mod_index, std::string& text);
    // Recompiles the hooked game functions no replacement covers, from the cartridge image, and
    // points their host code at the new code.
    std::vector<ModLoadErrorDetails> regenerate_hooked_functions(const std::vector<UnprocessedHook>& hooks,
                                                                 std::span<const std::uint8_t> rom);

    // Configuration saving: queues a write of the mod's configuration file.
    void queue_mod_config_save(const std::string& mod_id);

    // Queries.
    std::size_t opened_mod_count() const;
    std::optional<ModSummary> find_mod_summary(const std::string& mod_id) const;
    std::optional<std::size_t> find_mod_index(const std::string& mod_id) const;
    ConfigValue config_value(std::size_t mod_index, const std::string& option_id) const;
    std::string display_name_of(std::size_t mod_index) const;
    std::string id_of(std::size_t mod_index) const;
    std::filesystem::path path_of(std::size_t mod_index) const;
    Version version_of(std::size_t mod_index) const;
    std::size_t order_position_of(std::size_t mod_index) const;
    DependencyStatus dependency_status(std::size_t mod_index, const std::string& dependency_id) const;
    const std::vector<std::uint8_t>& thumbnail_of(std::size_t mod_index) const;
    bool is_runtime_toggleable(std::size_t mod_index) const;
    std::vector<std::string> ordered_mod_ids() const;
    std::set<std::string> enabled_mod_ids() const;
    std::set<std::string> auto_enabled_mod_ids() const;
    std::string latest_game_mode() const;
    // The mod a symbol-file import comes from and the imported function's name.
    ImportNames import_names_of(std::size_t mod_index, std::size_t import_index) const;
    std::size_t hook_slot_count_of_load() const { return hook_slots_.size(); }
    std::int64_t active_game() const;
    const std::vector<std::size_t>& loaded_code_mods() const { return loaded_code_mods_; }
    ModSummary summary(const OpenedMod& mod) const;

private:
    ModOpenError finish_opening_mod(ModManifest manifest, std::string& error_text,
                                    const std::vector<std::size_t>& content_kinds, bool manifest_required);
    void add_opened_mod(ModManifest manifest, config::Config config, std::vector<std::size_t> game_indices,
                        std::vector<std::size_t> content_kinds, std::vector<std::uint8_t> thumbnail);
    const OpenedMod* find_opened_locked(const std::string& mod_id) const;
    const OpenedMod* mod_at(std::size_t mod_index) const;
    void run_content_actions(const OpenedMod& mod, bool enabled);
    void add_requirements_locked(const std::string& mod_id, std::set<std::string>& auto_enabled, bool run_actions);
    bool may_toggle_locked(const OpenedMod& mod) const;

    ModLoadError load_mod(OpenedMod& mod, std::string& error_param);
    void check_dependencies(OpenedMod& mod, std::vector<std::pair<ModLoadError, std::string>>& problems);

    void saver_thread_main(std::chrono::milliseconds quiet_period);
    void write_collected(std::set<std::string>& mod_ids, bool& save_mod_list);

    static void on_code_mod_enabled(ModContext& context, const OpenedMod& mod);

    std::vector<ContentKind> content_kinds_;
    std::map<std::string, ContainerKind> container_kinds_;
    std::map<std::string, std::size_t> mod_game_ids_;
    std::vector<OpenedMod> opened_mods_;
    std::map<std::string, std::size_t> opened_by_id_;
    std::vector<std::size_t> mod_order_;
    std::vector<std::size_t> order_positions_;
    mutable std::mutex context_mutex_;
    std::set<std::string> opened_ids_;
    std::set<std::string> enabled_ids_;
    std::set<std::string> auto_enabled_ids_;
    std::map<std::string, std::size_t> loaded_by_id_;
    std::filesystem::path mod_list_path_;
    std::filesystem::path config_folder_;
    mutable std::mutex config_mutex_;
    std::vector<std::size_t> loaded_code_mods_;
    std::unordered_map<guest_func, PatchedFunction> patched_functions_;
    HookSlotMap hook_slots_;
    std::vector<bool> processed_hook_slots_;
    // A load's code is written here and sealed after each stage that writes it, before anything
    // can reach it: one mapping and one protection change per stage instead of per body.
    mipsgen::CodeArena code_arena_;
    std::vector<mipsgen::ArgumentStub> argument_stubs_;
    std::deque<UnmetImport> unmet_imports_;  // stable addresses: argument stubs point at them
    std::vector<RegeneratedFunctions> regenerated_;
    std::size_t event_count_ = 0;
    std::uint64_t recompiled_instructions_ = 0;  // of this load, against kMaxRecompiledInstructions
    std::size_t code_kind_ = 0;
    std::size_t rom_patch_kind_ = 0;
    std::int64_t active_game_ = -1;
    std::string latest_game_mode_;

    moodycamel::BlockingConcurrentQueue<ModConfigQueueItem> config_queue_;
    std::thread saver_thread_;
};

// Accepts a stored configuration document only when it belongs to the mod and holds values.
bool stored_config_belongs_to_mod(const nlohmann::json& document, const std::string& mod_id);

// The one context of the program.
ModContext& mod_context();

}  // namespace runtime::mods
