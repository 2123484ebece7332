#include "platform/files.h"
#include "runtime/guest_arith.h"
#include "runtime/mods/bounded_input.h"
#include "runtime/mods/config.h"
#include "runtime/mods/safe_file.h"
#include "runtime/mods/versions.h"
#include "runtime/runtime.h"

namespace runtime::config {

using nlohmann::json;

namespace {

// A file that is missing, a folder, unreadable, too large or not JSON: the backup, then nothing.
std::optional<json> read_document_or_backup(const std::filesystem::path& path) {
    for (const auto& candidate : {path, backup_path_of(path)}) {
        if (const auto text = platform::read_file(candidate, mods::kMaxSettingsFileSize)) {
            if (json document = mods::parse_bounded_json(*text); !document.is_discarded()) {
                return document;
            }
        }
    }
    return std::nullopt;
}

std::optional<json> stored_json_of(const ConfigOption& option, const ConfigValue& value) {
    if (const auto* choice = std::get_if<std::uint32_t>(&value)) {
        for (const auto& entry : std::get<ConfigOptionEnum>(option.settings).options) {
            if (entry.value == *choice) {
                return json(entry.key);
            }
        }
        return std::nullopt;
    }
    if (const auto* number = std::get_if<double>(&value)) {
        if (std::get<ConfigOptionNumber>(option.settings).precision == 0) {
            return json(guest_trunc_w(*number));
        }
        return json(*number);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return json(*text);
    }
    if (const auto* flag = std::get_if<bool>(&value)) {
        return json(*flag);
    }
    return std::nullopt;
}

}  // namespace

void Config::set_mod_id(std::string id) {
    mod_id_ = std::move(id);
    file_name_ = mod_id_ + ".json";
}

void Config::set_mod_version(std::string version_text) { mod_version_ = std::move(version_text); }

void Config::add_option(ConfigOption option) {
    const std::size_t index = options_.size();
    index_by_id_[option.id] = index;
    stored_values_[option.id] = default_value_of(option);
    options_.push_back(std::move(option));
}

std::optional<std::size_t> Config::option_index(const std::string& id) const {
    const auto it = index_by_id_.find(id);
    if (it == index_by_id_.end()) {
        return std::nullopt;
    }
    return it->second;
}

ConfigValue Config::get_option_value(const std::string& id) const {
    if (const auto it = stored_values_.find(id); it != stored_values_.end()) {
        return it->second;
    }
    if (const auto index = option_index(id)) {
        return default_value_of(options_[*index]);
    }
    return std::monostate{};
}

ConfigValue Config::parse_option_value(const json& value, const ConfigOption& option) const {
    switch (option.type) {
        case ConfigOptionType::Enum:
            if (value.is_string()) {
                if (const auto choice = enum_choice_value(std::get<ConfigOptionEnum>(option.settings),
                                                          value.get_ref<const std::string&>())) {
                    return *choice;
                }
            }
            break;
        case ConfigOptionType::Number:
            if (value.is_number()) {
                return value.get<double>();
            }
            break;
        case ConfigOptionType::String:
            if (value.is_string()) {
                return value.get<std::string>();
            }
            break;
        case ConfigOptionType::Bool:
            if (value.is_boolean()) {
                return value.get<bool>();
            }
            break;
        default:
            return std::monostate{};
    }
    return default_value_of(option);
}

bool Config::load_storage(const DocumentCheck& check) {
    // Without a configuration folder there is no stored document (and none is looked for in the
    // current folder).
    const auto document = folder_.empty() ? std::nullopt : read_document_or_backup(file_path());
    if (document) {
        if (!check(*document)) {
            return false;
        }
        const auto found = document->find("storage");
        const json storage = found != document->end() && found->is_object() ? *found : json::object();
        for (std::size_t i = 0; i < options_.size(); ++i) {
            const auto& option = options_[i];
            const auto entry = storage.find(option.id);
            stored_values_[option.id] = parse_option_value(entry == storage.end() ? json() : *entry, option);
            notify_option_change(i);
        }
    }
    for (std::size_t i = 0; i < options_.size(); ++i) {
        update_dependents(i);
    }
    pending_changes_.clear();
    pending_position_.clear();
    loaded_ = true;
    return true;
}

json Config::make_storage_object() const {
    json storage;  // null for a mod without options
    for (const auto& option : options_) {
        if (auto value = stored_json_of(option, get_option_value(option.id))) {
            storage[option.id] = std::move(*value);
        }
    }
    return storage;
}

json Config::make_storage_document() const {
    json document;
    document["mod_id"] = mod_id_;
    document["mod_version"] = mod_version_;
    document["runtime_version"] = mods::version_text(get_project_version());
    document["storage"] = make_storage_object();
    return document;
}

bool save_storage_document(const std::filesystem::path& file, const json& document) {
    if (file.parent_path().empty()) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    return write_file_safely(file, document.dump(4));
}

bool Config::save_storage(const json& document) const { return save_storage_document(file_path(), document); }

void Config::update_dependents(std::size_t source) {
    const ConfigValue value = get_option_value(options_[source].id);
    const auto matches = [&](const OptionDependencies& dependencies, std::size_t dependent) {
        const auto it = dependencies.matches.find(dependent);
        return it != dependencies.matches.end() &&
               std::find(it->second.begin(), it->second.end(), value) != it->second.end();
    };
    if (const auto it = disabled_dependencies_.sources.find(source); it != disabled_dependencies_.sources.end()) {
        for (const std::size_t dependent : it->second) {
            const bool disabled = matches(disabled_dependencies_, dependent);
            if (disabled != disabled_options_.contains(dependent)) {
                disabled ? (void)disabled_options_.insert(dependent) : (void)disabled_options_.erase(dependent);
                queue_option_change(dependent, OptionChange::Disabled);
            }
        }
    }
    if (const auto it = hidden_dependencies_.sources.find(source); it != hidden_dependencies_.sources.end()) {
        for (const std::size_t dependent : it->second) {
            set_option_hidden(dependent, matches(hidden_dependencies_, dependent));
        }
    }
}

void Config::set_option_hidden(std::size_t option, bool hidden) {
    if (options_[option].hidden || hidden == hidden_options_.contains(option)) {
        return;
    }
    hidden ? (void)hidden_options_.insert(option) : (void)hidden_options_.erase(option);
    queue_option_change(option, OptionChange::Hidden);
}

void Config::queue_option_change(std::size_t option, OptionChange kind) {
    const auto [at, added] = pending_position_.emplace(option, pending_changes_.size());
    if (added) {
        pending_changes_.push_back({option, {kind}});
    } else {
        pending_changes_[at->second].kinds.push_back(kind);
    }
}

void Config::notify_option_change(std::size_t option) {
    queue_option_change(option, OptionChange::Value);
    update_dependents(option);
}

}  // namespace runtime::config
