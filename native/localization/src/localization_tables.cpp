#include "localization/localization_tables.h"

namespace velm::localization {

namespace {
LocalizationTables fresh_tables() {
    LocalizationTables tables;
    tables.languages.push_back(original_language());
    tables.translations.emplace_back();
    tables.texture_tables.emplace_back();
    return tables;
}
}  // namespace

LocalizationLanguage original_language() { return {"ja", "Original Japanese"}; }

LocalizationTables& localization_tables() {
    static LocalizationTables tables = fresh_tables();
    return tables;
}

void reset_localization_tables() {
    localization_tables() = fresh_tables();
    localized_texture_tables() = {};
    selected_language().store(0);
}

std::atomic<std::uint32_t>& selected_language() {
    static std::atomic<std::uint32_t> selected{0};
    return selected;
}

}  // namespace velm::localization
