#include "runtime/mods/config.h"

#include "runtime/guest_arith.h"
#include "runtime/mods/bounded_input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace runtime::config {

using mods::is_string_array;
using mods::ModOpenError;
using nlohmann::json;

namespace {

constexpr std::array<std::pair<const char*, ConfigOptionType>, 4> kTypeNames = {{
    {"Enum", ConfigOptionType::Enum},
    {"Number", ConfigOptionType::Number},
    {"String", ConfigOptionType::String},
    {"Bool", ConfigOptionType::Bool},
}};

std::optional<ConfigOptionType> type_named(const std::string& text) {
    for (const auto& [name, type] : kTypeNames) {
        if (text == name) {
            return type;
        }
    }
    return std::nullopt;
}

char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upper_case_ascii(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), upper_ascii);
    return result;
}

const json* member(const json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A key that must be a string when present. False (with the key reported) for another type.
bool read_optional_string(const json& element, const char* key, std::string& out, std::string& error_key) {
    if (const json* value = member(element, key)) {
        if (!value->is_string()) {
            error_key = key;
            return false;
        }
        out = value->get<std::string>();
    }
    return true;
}

ModOpenError parse_enum(const json& element, ConfigOptionEnum& settings, std::string& error_key) {
    if (const json* options = member(element, "options")) {
        if (!is_string_array(*options)) {
            error_key = "options";
            return ModOpenError::ConfigSchemaFieldWrongType;
        }
        for (const auto& choice : *options) {
            if (!add_enum_choice(settings, choice.get_ref<const std::string&>())) {
                error_key = "options";
                return ModOpenError::DuplicateEnumStrings;
            }
        }
    }
    if (const json* default_value = member(element, "default")) {
        if (!default_value->is_string()) {
            error_key = "default";
            return ModOpenError::ConfigSchemaFieldWrongType;
        }
        if (const auto value = enum_choice_value(settings, default_value->get_ref<const std::string&>())) {
            settings.default_value = *value;
            return ModOpenError::Good;
        }
        error_key = "default";
        return ModOpenError::ConfigSchemaDefaultInvalid;
    }
    return ModOpenError::Good;
}

ModOpenError parse_number(const json& element, ConfigOptionNumber& settings, std::string& error_key) {
    const std::array<std::pair<const char*, double*>, 5> numbers = {{
        {"min", &settings.min},
        {"max", &settings.max},
        {"step", &settings.step},
        {"default", &settings.default_value},
        {"precision", nullptr},
    }};
    for (const auto& [key, target] : numbers) {
        if (const json* value = member(element, key)) {
            if (!value->is_number()) {
                error_key = key;
                return ModOpenError::ConfigSchemaFieldWrongType;
            }
            if (target != nullptr) {
                *target = value->get<double>();
            } else {
                settings.precision = guest_trunc_w(value->get<double>());
            }
        }
    }
    if (const json* percent = member(element, "percent")) {
        if (!percent->is_boolean()) {
            error_key = "percent";
            return ModOpenError::ConfigSchemaFieldWrongType;
        }
        settings.percent = percent->get<bool>();
    }
    return ModOpenError::Good;
}

template <typename T>
ModOpenError parse_simple_default(const json& element, bool (json::*is_kind)() const noexcept, T& out,
                                  std::string& error_key) {
    if (const json* value = member(element, "default")) {
        if (!(value->*is_kind)()) {
            error_key = "default";
            return ModOpenError::ConfigSchemaFieldWrongType;
        }
        out = value->get<T>();
    }
    return ModOpenError::Good;
}

// The matching values of one dependency, or nothing when the dependency is invalid.
std::optional<std::vector<ConfigValue>> read_matches(const json& matches, const ConfigOption& source) {
    std::vector<ConfigValue> values;
    if (source.type == ConfigOptionType::Enum) {
        if (!is_string_array(matches)) {
            return std::nullopt;
        }
        const auto& settings = std::get<ConfigOptionEnum>(source.settings);
        for (const auto& match : matches) {
            const auto value = enum_choice_value(settings, match.get_ref<const std::string&>());
            if (!value) {
                break;
            }
            values.emplace_back(*value);
        }
    } else if (source.type == ConfigOptionType::Bool) {
        if (!matches.is_boolean()) {
            return std::nullopt;
        }
        values.emplace_back(matches.get<bool>());
    }
    if (values.empty()) {
        return std::nullopt;
    }
    return values;
}

bool read_dependency(const json& element, const char* key, std::size_t dependent, Config& config,
                     OptionDependencies& dependencies) {
    const json* dependency = member(element, key);
    if (dependency == nullptr) {
        return true;
    }
    const json* id = member(*dependency, "id");
    const json* matches = member(*dependency, "matches");
    if (id == nullptr || !id->is_string() || matches == nullptr) {
        return false;
    }
    const auto source = config.option_index(id->get<std::string>());
    if (!source) {
        return false;
    }
    auto values = read_matches(*matches, config.options()[*source]);
    if (!values) {
        return false;
    }
    dependencies.sources[*source].insert(dependent);
    dependencies.matches[dependent] = std::move(*values);
    return true;
}

}  // namespace

std::optional<std::uint32_t> enum_choice_value(const ConfigOptionEnum& settings, std::string_view text) {
    const auto found = settings.value_by_folded_key.find(upper_case_ascii(text));
    if (found == settings.value_by_folded_key.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool add_enum_choice(ConfigOptionEnum& settings, const std::string& key) {
    const auto value = static_cast<std::uint32_t>(settings.options.size());
    if (!settings.value_by_folded_key.emplace(upper_case_ascii(key), value).second) {
        return false;
    }
    settings.options.push_back({value, key, key});
    return true;
}

ModOpenError parse_config_option(const json& element, Config* config, std::string& error_key) {
    ConfigOption option;
    const std::array<std::pair<const char*, std::string*>, 2> required = {{{"id", &option.id}, {"name", &option.name}}};
    for (const auto& [key, target] : required) {
        const json* value = member(element, key);
        if (value == nullptr) {
            error_key = key;
            return ModOpenError::ConfigSchemaFieldMissing;
        }
        if (!value->is_string()) {
            error_key = key;
            return ModOpenError::ConfigSchemaFieldWrongType;
        }
        *target = value->get<std::string>();
    }
    if (!read_optional_string(element, "description", option.description, error_key)) {
        return ModOpenError::ConfigSchemaFieldWrongType;
    }
    const json* type = member(element, "type");
    if (type == nullptr) {
        error_key = "type";
        return ModOpenError::ConfigSchemaFieldMissing;
    }
    const auto kind = type->is_string() ? type_named(type->get<std::string>()) : std::nullopt;
    if (!kind) {
        error_key = "type";
        return ModOpenError::ConfigSchemaFieldWrongType;
    }
    option.type = *kind;

    ModOpenError result = ModOpenError::Good;
    switch (*kind) {
        case ConfigOptionType::Enum:
            result = parse_enum(element, option.settings.emplace<ConfigOptionEnum>(), error_key);
            break;
        case ConfigOptionType::Number:
            result = parse_number(element, option.settings.emplace<ConfigOptionNumber>(), error_key);
            break;
        case ConfigOptionType::String:
            result = parse_simple_default(element, &json::is_string,
                                          option.settings.emplace<ConfigOptionString>().default_value, error_key);
            break;
        default:
            result = parse_simple_default(element, &json::is_boolean,
                                          option.settings.emplace<ConfigOptionBool>().default_value, error_key);
            break;
    }
    if (result != ModOpenError::Good) {
        return result;
    }
    if (config != nullptr) {
        config->add_option(std::move(option));
    }
    return ModOpenError::Good;
}

ModOpenError read_option_dependencies(const json& element, Config& config) {
    const json* id = member(element, "id");
    if (id == nullptr || !id->is_string()) {
        return ModOpenError::Good;
    }
    const auto dependent = config.option_index(id->get<std::string>());
    if (!dependent) {
        return ModOpenError::Good;
    }
    if (!read_dependency(element, "disabled_from", *dependent, config, config.disabled_dependencies())) {
        return ModOpenError::DisableOptionDependencyInvalid;
    }
    if (!read_dependency(element, "hidden_from", *dependent, config, config.hidden_dependencies())) {
        return ModOpenError::HiddenOptionDependencyInvalid;
    }
    return ModOpenError::Good;
}

ConfigValue default_value_of(const ConfigOption& option) {
    switch (option.type) {
        case ConfigOptionType::Enum:
            return std::get<ConfigOptionEnum>(option.settings).default_value;
        case ConfigOptionType::Number:
            return std::get<ConfigOptionNumber>(option.settings).default_value;
        case ConfigOptionType::String:
            return std::get<ConfigOptionString>(option.settings).default_value;
        case ConfigOptionType::Bool:
            return std::get<ConfigOptionBool>(option.settings).default_value;
        default:
            return std::monostate{};
    }
}

}  // namespace runtime::config
