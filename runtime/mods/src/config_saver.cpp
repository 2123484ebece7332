#include "runtime/mods/mod_context.h"
#include "runtime/mods/mod_list.h"

#include "platform/thread_name.h"

namespace runtime::mods {

namespace {

// Adds one item to what the saver has collected; false for the end item.
bool collect(const ModConfigQueueItem& item, std::set<std::string>& mod_ids, bool& save_mod_list) {
    if (std::holds_alternative<ModConfigQueueEnd>(item)) {
        return false;
    }
    if (const auto* save_mod = std::get_if<ModConfigQueueSaveMod>(&item)) {
        mod_ids.insert(save_mod->mod_id);
    } else {
        save_mod_list = true;
    }
    return true;
}

}  // namespace

void ModContext::saver_thread_main(std::chrono::milliseconds quiet_period) {
    platform::set_current_thread_name("Mod Config Saver");
    std::set<std::string> mod_ids;
    bool save_mod_list = false;
    ModConfigQueueItem item;
    for (;;) {
        config_queue_.wait_dequeue(item);
        bool running = collect(item, mod_ids, save_mod_list);
        // A burst of requests becomes one write per file once the burst has been quiet for the
        // whole period.
        while (running && config_queue_.wait_dequeue_timed(item, quiet_period)) {
            running = collect(item, mod_ids, save_mod_list);
        }
        // What was asked for before the end is written all the same: nothing is lost at exit.
        write_collected(mod_ids, save_mod_list);
        if (!running) {
            return;
        }
    }
}

void ModContext::write_collected(std::set<std::string>& mod_ids, bool& save_mod_list) {
    // Paths, not the configurations themselves: the files are written with no lock held.
    std::vector<std::pair<std::filesystem::path, nlohmann::json>> documents;
    std::filesystem::path mod_list_path;
    std::string game_mode;
    std::set<std::string> enabled;
    std::vector<std::string> order;
    {
        std::lock_guard lock(context_mutex_);
        for (const auto& id : mod_ids) {
            if (const OpenedMod* mod = find_opened_locked(id)) {
                std::lock_guard config_lock(config_mutex_);
                documents.emplace_back(mod->config.file_path(), mod->config.make_storage_document());
            }
        }
        if (save_mod_list) {
            mod_list_path = mod_list_path_;
            game_mode = latest_game_mode_;
            enabled = enabled_ids_;
            for (const std::size_t index : mod_order_) {
                order.push_back(opened_mods_[index].manifest.mod_id);
            }
        }
    }
    for (const auto& [path, document] : documents) {
        config::save_storage_document(path, document);
    }
    if (save_mod_list && !mod_list_path.empty()) {
        save_mods_config(mod_list_path, game_mode, enabled, order);
    }
    mod_ids.clear();
    save_mod_list = false;
}

}  // namespace runtime::mods
