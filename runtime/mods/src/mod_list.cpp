#include "runtime/mods/mod_list.h"

#include "platform/files.h"
#include "runtime/mods/bounded_input.h"

#include "runtime/mods/mod_context.h"
#include "runtime/mods/safe_file.h"

#include <algorithm>
#include <numeric>

namespace runtime::mods {

using nlohmann::json;

bool parse_mods_config_text(std::span<const std::uint8_t> text, std::string& latest_game_mode,
                            std::set<std::string>& enabled_ids, std::vector<std::string>& order_ids) {
    const json document = parse_bounded_json(text, JsonText::FirstValue);
    if (document.is_discarded()) {
        return false;
    }
    if (!document.is_object()) {
        return true;
    }
    if (const auto it = document.find("enabled_mods"); it != document.end() && is_string_array(*it)) {
        for (const auto& id : *it) {
            enabled_ids.insert(id.get<std::string>());
        }
    }
    if (const auto it = document.find("mod_order"); it != document.end() && it->is_array()) {
        order_ids = is_string_array(*it) ? it->get<std::vector<std::string>>() : std::vector<std::string>{};
    }
    if (const auto it = document.find("latest_game_mode"); it != document.end()) {
        latest_game_mode = it->is_string() ? it->get<std::string>() : std::string{};
    }
    return true;
}

bool parse_mods_config(const std::filesystem::path& path, std::string& latest_game_mode,
                       std::set<std::string>& enabled_ids, std::vector<std::string>& order_ids) {
    // A file that is missing, a folder, unreadable, too large or not JSON: the backup, then nothing.
    for (const auto& candidate : {path, backup_path_of(path)}) {
        const auto text = platform::read_file(candidate, kMaxSettingsFileSize);
        if (text && parse_mods_config_text(*text, latest_game_mode, enabled_ids, order_ids)) {
            return true;
        }
    }
    return false;
}

bool save_mods_config(const std::filesystem::path& path, const std::string& latest_game_mode,
                      const std::set<std::string>& enabled_ids, const std::vector<std::string>& order_ids) {
    json document;
    document["enabled_mods"] = json::array();
    for (const auto& id : enabled_ids) {
        document["enabled_mods"].push_back(id);
    }
    document["mod_order"] = order_ids;
    document["latest_game_mode"] = latest_game_mode;
    return write_file_safely(path, document.dump(4));
}

void ModContext::rebuild_mod_positions() {
    order_positions_.assign(opened_mods_.size(), kNoOrderPosition);
    for (std::size_t i = 0; i < mod_order_.size(); ++i) {
        order_positions_[mod_order_[i]] = i;
    }
}

void ModContext::load_mods_config() {
    std::filesystem::path path;
    std::string mode;
    {
        std::lock_guard lock(context_mutex_);
        path = mod_list_path_;
        mode = latest_game_mode_;
    }
    std::set<std::string> enabled;
    std::vector<std::string> order;
    parse_mods_config(path, mode, enabled, order);
    std::vector<std::string> ids;
    {
        std::lock_guard lock(context_mutex_);
        latest_game_mode_ = mode;
        const std::size_t count = opened_mods_.size();
        // Mods the file does not list keep their open order ahead of the listed ones.
        std::vector<std::size_t> keys(count);
        std::iota(keys.begin(), keys.end(), std::size_t{0});
        for (std::size_t position = 0; position < order.size(); ++position) {
            if (const auto it = opened_by_id_.find(order[position]); it != opened_by_id_.end()) {
                keys[it->second] = count + position;
            }
        }
        mod_order_.resize(count);
        std::iota(mod_order_.begin(), mod_order_.end(), std::size_t{0});
        std::sort(mod_order_.begin(), mod_order_.end(),
                  [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        rebuild_mod_positions();
        const std::set<std::string> listed(order.begin(), order.end());
        for (const auto& mod : opened_mods_) {
            const auto& id = mod.manifest.mod_id;
            if ((!listed.contains(id) && mod.manifest.enabled_by_default) || enabled.contains(id)) {
                ids.push_back(id);
            }
        }
    }
    for (const auto& id : ids) {
        enable_mod(id, true, false);
    }
}

bool ModContext::may_toggle_locked(const OpenedMod& mod) const {
    return active_game_ < 0 || (mod.runtime_toggleable && mod.is_for_game(static_cast<std::size_t>(active_game_)));
}

void ModContext::run_content_actions(const OpenedMod& mod, bool enabled) {
    for (const std::size_t kind : mod.content_kinds) {
        const auto action = enabled ? content_kinds_[kind].on_enabled : content_kinds_[kind].on_disabled;
        if (action != nullptr) {
            action(*this, mod);
        }
    }
}

// Adds to `auto_enabled` every mod that `mod_id` requires, directly or through others; optional
// dependencies are not followed. With `run_actions` each newly added opened mod's content kinds
// are told that it is enabled.
void ModContext::add_requirements_locked(const std::string& mod_id, std::set<std::string>& auto_enabled,
                                         bool run_actions) {
    std::vector<std::string> stack{mod_id};
    while (!stack.empty()) {
        const std::string id = std::move(stack.back());
        stack.pop_back();
        const OpenedMod* mod = find_opened_locked(id);
        if (mod == nullptr) {
            continue;
        }
        for (const auto& dependency : mod->manifest.dependencies) {
            if (dependency.optional || !auto_enabled.insert(dependency.mod_id).second) {
                continue;
            }
            stack.push_back(dependency.mod_id);
            const OpenedMod* required = find_opened_locked(dependency.mod_id);
            if (run_actions && required != nullptr) {
                run_content_actions(*required, true);
            }
        }
    }
}

void ModContext::enable_mod(const std::string& mod_id, bool enabled, bool trigger_save) {
    {
        std::lock_guard lock(context_mutex_);
        const OpenedMod* mod = find_opened_locked(mod_id);
        if (mod == nullptr || !may_toggle_locked(*mod)) {
            return;
        }
        const bool loaded = active_game_ >= 0;
        if (enabled) {
            if (enabled_ids_.insert(mod_id).second) {
                if (loaded) {
                    run_content_actions(*mod, true);
                }
                add_requirements_locked(mod_id, auto_enabled_ids_, loaded);
            }
        } else if (enabled_ids_.erase(mod_id) > 0) {
            if (loaded) {
                run_content_actions(*mod, false);
            }
            std::set<std::string> still_required;
            for (const auto& id : enabled_ids_) {
                add_requirements_locked(id, still_required, false);
            }
            if (loaded) {
                for (const auto& id : auto_enabled_ids_) {
                    const OpenedMod* dropped = still_required.contains(id) ? nullptr : find_opened_locked(id);
                    if (dropped != nullptr) {
                        run_content_actions(*dropped, false);
                    }
                }
            }
            auto_enabled_ids_ = std::move(still_required);
        }
    }
    if (trigger_save) {
        config_queue_.enqueue(ModConfigQueueSave{});
    }
}

}  // namespace runtime::mods
