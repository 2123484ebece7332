#include "runtime/mods/mod_context.h"

#include <algorithm>

namespace runtime::mods {

bool OpenedMod::is_for_game(std::size_t game_index) const {
    return std::find(game_indices.begin(), game_indices.end(), game_index) != game_indices.end();
}

ModContext::ModContext(std::chrono::milliseconds quiet_period) {
    code_kind_ = register_content_kind({"mod_syms.bin", false, &ModContext::on_code_mod_enabled, nullptr});
    rom_patch_kind_ = register_content_kind({"patch.bps", false, nullptr, nullptr});
    register_container_kind("nrm", {}, true);
    saver_thread_ = std::thread([this, quiet_period] { saver_thread_main(quiet_period); });
}

ModContext::~ModContext() {
    if (active_game_ >= 0) {
        unload_mods();
    }
    config_queue_.enqueue(ModConfigQueueEnd{});
    saver_thread_.join();
}

std::size_t ModContext::register_content_kind(ContentKind kind) {
    content_kinds_.push_back(std::move(kind));
    return content_kinds_.size() - 1;
}

bool ModContext::register_container_kind(const std::string& extension, const std::vector<std::size_t>& content_kinds,
                                         bool manifest_required) {
    const bool ids_known = std::all_of(content_kinds.begin(), content_kinds.end(),
                                       [&](std::size_t id) { return id < content_kinds_.size(); });
    if (!ids_known || extension.find('.') != std::string::npos) {
        return false;
    }
    return container_kinds_.emplace("." + extension, ContainerKind{content_kinds, manifest_required}).second;
}

void ModContext::register_mod_game_id(const std::string& mod_game_id) {
    mod_game_ids_.emplace(mod_game_id, mod_game_ids_.size());
}

std::optional<std::size_t> ModContext::game_index_of(const std::string& mod_game_id) const {
    const auto it = mod_game_ids_.find(mod_game_id);
    return it == mod_game_ids_.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

void ModContext::set_mod_list_path(std::filesystem::path path) {
    std::lock_guard lock(context_mutex_);
    mod_list_path_ = std::move(path);
}

void ModContext::set_config_folder(std::filesystem::path path) {
    std::lock_guard lock(context_mutex_);
    config_folder_ = std::move(path);
}

void ModContext::set_latest_game_mode(const std::string& mode) {
    {
        std::lock_guard lock(context_mutex_);
        latest_game_mode_ = mode;
    }
    config_queue_.enqueue(ModConfigSetLatestGamemode{});
}

void ModContext::queue_mod_config_save(const std::string& mod_id) {
    config_queue_.enqueue(ModConfigQueueSaveMod{mod_id});
}

std::size_t ModContext::opened_mod_count() const {
    std::lock_guard lock(context_mutex_);
    return opened_mods_.size();
}

const OpenedMod* ModContext::find_opened_locked(const std::string& mod_id) const {
    const auto it = opened_by_id_.find(mod_id);
    return it == opened_by_id_.end() ? nullptr : &opened_mods_[it->second];
}

std::optional<std::size_t> ModContext::find_mod_index(const std::string& mod_id) const {
    std::lock_guard lock(context_mutex_);
    const auto it = opened_by_id_.find(mod_id);
    return it == opened_by_id_.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

std::optional<ModSummary> ModContext::find_mod_summary(const std::string& mod_id) const {
    std::lock_guard lock(context_mutex_);
    const OpenedMod* mod = find_opened_locked(mod_id);
    return mod == nullptr ? std::nullopt : std::optional<ModSummary>(summary(*mod));
}

ConfigValue ModContext::config_value(std::size_t mod_index, const std::string& option_id) const {
    if (mod_index >= opened_mods_.size()) {
        return std::monostate{};
    }
    std::lock_guard lock(config_mutex_);
    return opened_mods_[mod_index].config.get_option_value(option_id);
}

const OpenedMod* ModContext::mod_at(std::size_t mod_index) const {
    return mod_index < opened_mods_.size() ? &opened_mods_[mod_index] : nullptr;
}

// The per-mod getters answer with empty values for an index that names no opened mod: the
// exports pass on whatever index they were bound with.
std::string ModContext::display_name_of(std::size_t mod_index) const {
    const OpenedMod* mod = mod_at(mod_index);
    return mod != nullptr ? mod->manifest.display_name : std::string{};
}
std::string ModContext::id_of(std::size_t mod_index) const {
    const OpenedMod* mod = mod_at(mod_index);
    return mod != nullptr ? mod->manifest.mod_id : std::string{};
}
std::filesystem::path ModContext::path_of(std::size_t mod_index) const {
    const OpenedMod* mod = mod_at(mod_index);
    return mod != nullptr ? mod->manifest.path : std::filesystem::path{};
}
Version ModContext::version_of(std::size_t mod_index) const {
    const OpenedMod* mod = mod_at(mod_index);
    return mod != nullptr ? mod->manifest.version : Version{};
}
const std::vector<std::uint8_t>& ModContext::thumbnail_of(std::size_t mod_index) const {
    return opened_mods_.at(mod_index).thumbnail;
}
bool ModContext::is_runtime_toggleable(std::size_t mod_index) const {
    const OpenedMod* mod = mod_at(mod_index);
    return mod != nullptr && mod->runtime_toggleable;
}

std::size_t ModContext::order_position_of(std::size_t mod_index) const {
    return mod_index < order_positions_.size() ? order_positions_[mod_index] : kNoOrderPosition;
}

DependencyStatus ModContext::dependency_status(std::size_t mod_index, const std::string& dependency_id) const {
    const OpenedMod* mod = mod_at(mod_index);
    if (mod == nullptr) {
        return DependencyStatus::NotDeclared;
    }
    const auto& manifest = mod->manifest;
    const auto declared = manifest.dependency_index.find(dependency_id);
    if (declared == manifest.dependency_index.end()) {
        return DependencyStatus::NotDeclared;
    }
    const auto loaded = loaded_by_id_.find(dependency_id);
    if (loaded == loaded_by_id_.end()) {
        return DependencyStatus::NotLoaded;
    }
    const Version& wanted = manifest.dependencies[declared->second].version;
    return compare_versions(opened_mods_[loaded->second].manifest.version, wanted) < 0 ? DependencyStatus::TooOld
                                                                                       : DependencyStatus::Met;
}

std::vector<std::string> ModContext::ordered_mod_ids() const {
    std::lock_guard lock(context_mutex_);
    std::vector<std::string> ids;
    ids.reserve(mod_order_.size());
    for (const std::size_t index : mod_order_) {
        ids.push_back(opened_mods_[index].manifest.mod_id);
    }
    return ids;
}

std::set<std::string> ModContext::enabled_mod_ids() const {
    std::lock_guard lock(context_mutex_);
    return enabled_ids_;
}

std::set<std::string> ModContext::auto_enabled_mod_ids() const {
    std::lock_guard lock(context_mutex_);
    return auto_enabled_ids_;
}

std::string ModContext::latest_game_mode() const {
    std::lock_guard lock(context_mutex_);
    return latest_game_mode_;
}

std::int64_t ModContext::active_game() const { return active_game_; }

ModSummary ModContext::summary(const OpenedMod& mod) const {
    const auto& m = mod.manifest;
    return ModSummary{m.mod_id,  m.display_name, m.description,          m.short_description,  m.version,
                      m.authors, m.dependencies, mod.runtime_toggleable, m.enabled_by_default, m.custom_gamemode};
}

ModContext& mod_context() {
    static ModContext context;
    return context;
}

}  // namespace runtime::mods
