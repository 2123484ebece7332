#pragma once
// A mod's configuration: the schema its mod.json declares, and the values stored for it in
// "mod_config/<mod id>.json".

#include "runtime/mods/errors.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace runtime::mods {

// none, an Enum choice value, a Number, a String, a Bool.
using ConfigValue = std::variant<std::monostate, std::uint32_t, double, std::string, bool>;

}  // namespace runtime::mods

namespace runtime::config {

using mods::ConfigValue;

enum class ConfigOptionType : std::uint32_t { None = 0, Enum = 1, Number = 2, String = 3, Bool = 4 };

struct ConfigOptionEnumOption {
    std::uint32_t value = 0;  // position in the "options" array
    std::string key;
    std::string name;
};

struct ConfigOptionEnum {
    std::vector<ConfigOptionEnumOption> options;
    std::uint32_t default_value = 0;
    // Each key with ASCII letters upper-cased -> its value: one lookup per text, however many
    // choices there are.
    std::unordered_map<std::string, std::uint32_t> value_by_folded_key;
};

struct ConfigOptionNumber {
    double min = 0.0;
    double max = 0.0;
    double step = 0.0;
    std::int32_t precision = 0;  // 0: stored as an integer
    bool percent = false;
    double default_value = 0.0;
};

struct ConfigOptionString {
    std::string default_value;
};

struct ConfigOptionBool {
    bool default_value = false;
};

using ConfigOptionSettings = std::variant<ConfigOptionEnum, ConfigOptionNumber, ConfigOptionString, ConfigOptionBool>;

struct ConfigOption {
    std::string id;
    std::string name;
    std::string description;
    bool hidden = false;
    ConfigOptionType type = ConfigOptionType::None;
    ConfigOptionSettings settings;
};

// One kind of dependency between options: a dependent is disabled (or hidden) while its source
// holds one of the dependent's matching values.
struct OptionDependencies {
    std::map<std::size_t, std::set<std::size_t>> sources;
    std::map<std::size_t, std::vector<ConfigValue>> matches;
};

enum class OptionChange : std::int32_t { Disabled = 0, Hidden = 1, Value = 4 };

struct PendingOptionChange {
    std::size_t option = 0;
    std::vector<OptionChange> kinds;
};

class Config {
public:
    // Accepts or refuses a stored document before any value is taken from it.
    using DocumentCheck = std::function<bool(const nlohmann::json&)>;

    void set_mod_id(std::string id);
    void set_mod_version(std::string version_text);
    void set_folder(std::filesystem::path folder) { folder_ = std::move(folder); }

    const std::string& mod_id() const { return mod_id_; }
    const std::string& file_name() const { return file_name_; }
    std::filesystem::path file_path() const { return folder_ / std::filesystem::u8path(file_name_); }

    // Schema.
    void add_option(ConfigOption option);
    const std::vector<ConfigOption>& options() const { return options_; }
    std::optional<std::size_t> option_index(const std::string& id) const;
    OptionDependencies& disabled_dependencies() { return disabled_dependencies_; }
    OptionDependencies& hidden_dependencies() { return hidden_dependencies_; }

    // Values.
    ConfigValue get_option_value(const std::string& id) const;
    ConfigValue parse_option_value(const nlohmann::json& value, const ConfigOption& option) const;
    bool load_storage(const DocumentCheck& check);
    nlohmann::json make_storage_document() const;
    nlohmann::json make_storage_object() const;
    bool save_storage(const nlohmann::json& document) const;
    bool loaded() const { return loaded_; }

    // Which options are disabled or hidden by the values of others.
    void update_dependents(std::size_t source);
    void set_option_hidden(std::size_t option, bool hidden);
    void queue_option_change(std::size_t option, OptionChange kind);
    void notify_option_change(std::size_t option);
    const std::set<std::size_t>& disabled_options() const { return disabled_options_; }
    const std::set<std::size_t>& hidden_options() const { return hidden_options_; }

private:
    std::string mod_id_;
    std::string file_name_;
    std::string mod_version_;
    std::filesystem::path folder_;
    bool loaded_ = false;

    std::vector<ConfigOption> options_;
    std::map<std::string, std::size_t> index_by_id_;
    OptionDependencies disabled_dependencies_;
    OptionDependencies hidden_dependencies_;

    std::map<std::string, ConfigValue> stored_values_;
    std::vector<PendingOptionChange> pending_changes_;
    std::unordered_map<std::size_t, std::size_t> pending_position_;  // option -> its pending change
    std::set<std::size_t> disabled_options_;
    std::set<std::size_t> hidden_options_;
};

// The value of the choice whose key equals `text` with ASCII letters compared without case
// (nothing else is folded).
std::optional<std::uint32_t> enum_choice_value(const ConfigOptionEnum& settings, std::string_view text);
// Appends a choice at the next value; false (nothing added) when its key, ignoring case, is taken.
bool add_enum_choice(ConfigOptionEnum& settings, const std::string& key);

// Checks one element of a schema's "options" and, when `config` is given, adds it. On failure
// `error_key` names the offending key.
mods::ModOpenError parse_config_option(const nlohmann::json& element, Config* config, std::string& error_key);

// Reads "disabled_from" and "hidden_from" of one element into the schema. Runs after every option
// is parsed, so a dependency may name an option declared later.
mods::ModOpenError read_option_dependencies(const nlohmann::json& element, Config& config);

// Writes a configuration document to its file through a safe write (creating the folder).
bool save_storage_document(const std::filesystem::path& file, const nlohmann::json& document);

// The value of an option's default.
ConfigValue default_value_of(const ConfigOption& option);

}  // namespace runtime::config
