#include "language_files.h"

#include "json_file.h"
#include "localization/localization_tables.h"
#include "localization/text_compiler.h"

#include <stdexcept>
#include <string>

namespace velm::localization {

namespace language_files {

constexpr std::uint32_t kChoiceMarkers = 8;
constexpr std::uint32_t kPairCellBase = 0x3F00;  // pair code 0x4000 + i is cell 0x100 + i

// The eight choice markers, each one cell of the font.
void read_choice_cells(const std::filesystem::path& file, LocalizationTranslations& record) {
    const nlohmann::json document = native_read_json_file(file);
    const std::string cells = document.at("cells").get<std::string>();
    LocalizationTextEntry stand_alone;
    stand_alone.max_cells = kChoiceMarkers;
    const auto compiled = native_text_compile(cells, stand_alone);
    if (!compiled || compiled->size() != 2 * kChoiceMarkers)
        return;
    for (std::uint32_t i = 0; i < kChoiceMarkers; ++i) {
        record.choice_cells[i] = (std::uint32_t{(*compiled)[2 * i]} << 8 | (*compiled)[2 * i + 1]) - kPairCellBase;
    }
    record.has_choice_cells = true;
}

const LocalizationTextEntry* first_entry_with_id(const std::string& id) {
    for (const auto& entry : localization_tables().text_entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

void read_translations(const std::filesystem::path& file, LocalizationTranslations& record) {
    const nlohmann::json document = native_read_json_file(file);
    const nlohmann::json& entries = document.at("entries");
    if (!entries.is_array())
        throw std::runtime_error(file.filename().string() + ": \"entries\" must be an array");
    if (entries.size() > kMaxTranslationsPerFile)
        throw std::runtime_error(file.filename().string() + ": too many entries");
    for (const auto& element : entries) {
        if (!element.is_object())
            continue;
        const auto id = element.find("id");
        const auto translation = element.find("translation");
        if (id == element.end() || !id->is_string() || translation == element.end() || !translation->is_string()) {
            continue;
        }
        const auto& text = translation->get_ref<const std::string&>();
        if (text.empty())
            continue;
        const LocalizationTextEntry* entry = first_entry_with_id(id->get_ref<const std::string&>());
        if (entry == nullptr || record.translations.contains(entry->key))
            continue;
        if (auto compiled = native_text_compile(text, *entry)) {
            record.translations.emplace(entry->key, std::move(*compiled));
        }
    }
}

// False for "ja", which is built in.
bool read_language(const std::filesystem::path& folder, const nlohmann::json& element) {
    const std::string code = element.at("code").get<std::string>();
    if (code == "ja")
        return false;
    if (!language_code_is_valid(code)) {
        throw std::runtime_error("language code \"" + code.substr(0, 32) + "\" is not allowed");
    }
    const std::filesystem::path sub_folder = folder / code;
    LocalizationTranslations record;
    // exists() throws for any answer but "not found": that drops the language.
    const auto read_if_present = [&](const char* name,
                                     void (*read)(const std::filesystem::path&, LocalizationTranslations&)) {
        const std::filesystem::path file = sub_folder / name;
        if (!std::filesystem::exists(file))
            return;
        try {
            read(file, record);
        } catch (const nlohmann::json::exception& error) {
            throw std::runtime_error(code + "/" + name + ": " + error.what());
        }
    };
    read_if_present("choices.json", read_choice_cells);
    read_if_present("dialogue.json", read_translations);
    read_if_present("game_text.json", read_translations);
    std::vector<LocalizedTextureImage> images = native_localized_textures_load(sub_folder);
    const std::string name = element.at("name").get<std::string>();
    auto& tables = localization_tables();
    tables.languages.push_back({code, name});
    tables.translations.push_back(std::move(record));
    tables.texture_tables.push_back(std::move(images));
    return true;
}

// A dropped language takes back the glyph pairs its translations added.
void forget_pairs_from(LocalizationTables& tables, std::size_t first) {
    for (std::size_t i = first; i < tables.glyph_pairs.size(); ++i)
        tables.glyph_pair_index.erase(tables.glyph_pairs[i]);
    tables.glyph_pairs.resize(first);
}

}  // namespace language_files

bool language_code_is_valid(std::string_view code) {
    if (code.empty())
        return false;
    for (const char c : code) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

std::vector<std::string> read_languages(const std::filesystem::path& folder) {
    const nlohmann::json document = native_read_json_file(folder / "languages.json");
    const nlohmann::json& languages = document.at("languages");
    if (!languages.is_array())
        throw std::runtime_error("languages.json: \"languages\" must be an array");
    if (languages.size() > kMaxLanguages)
        throw std::runtime_error("languages.json: too many languages");
    std::vector<std::string> dropped;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const nlohmann::json& element = languages[i];
        auto& tables = localization_tables();
        const std::size_t pairs_before = tables.glyph_pairs.size();
        try {
            language_files::read_language(folder, element);
        } catch (const std::exception& error) {
            language_files::forget_pairs_from(tables, pairs_before);
            dropped.push_back("languages.json: language " + std::to_string(i) + " left out: " + error.what());
        }
    }
    return dropped;
}

}  // namespace velm::localization
