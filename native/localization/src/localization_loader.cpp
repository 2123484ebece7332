#include "localization/localization_loader.h"

#include "language_files.h"
#include "localization/dialogue_font.h"
#include "text_index.h"

#include <exception>

namespace velm::localization {

namespace localization_loader {

std::vector<std::string>& messages() {
    static std::vector<std::string> lines;
    return lines;
}

void report(const std::string& line) { messages().push_back(line); }

}  // namespace localization_loader

void native_localization_load(const std::filesystem::path& folder, std::span<const std::uint8_t> cartridge) {
    reset_localization_tables();
    localization_loader::messages().clear();
    auto& tables = localization_tables();
    // No languages file: no translations are installed, which is no damage worth a word.
    std::error_code ec;
    if (!std::filesystem::exists(folder / "languages.json", ec))
        return;
    try {
        native_dialogue_font_load(folder);
        try {
            native_texture_index_load(folder, cartridge);
        } catch (const std::exception& error) {
            localization_loader::report(std::string(error.what()) + "; no language shows translated pictures");
        }
        read_text_index(folder / "dialogue_index.json", cartridge);
        read_text_index(folder / "game_text_index.json", cartridge);
        read_script_list(folder / "scripts.json");
        for (const std::string& line : read_languages(folder))
            localization_loader::report(line);
    } catch (const std::exception& error) {
        localization_loader::report(std::string(error.what()) + "; only the original Japanese is offered");
        tables.languages.resize(1);
        tables.translations.resize(1);
        tables.texture_tables.resize(1);
        selected_language().store(0);
    }
}

const std::vector<std::string>& localization_load_messages() { return localization_loader::messages(); }

const std::vector<LocalizationLanguage>& native_localization_languages() { return localization_tables().languages; }

}  // namespace velm::localization
