#include "prism/preset_file.h"

#include "platform/files.h"
#include "prism/bounded_json.h"

#include <fstream>
#include <span>

namespace Prism {

namespace preset_file {

// Far beyond any hand-made library: a preset is a few hundred bytes and four levels deep.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxDepth = 8;
constexpr std::size_t kMaxPresetsPerLibrary = 65536;

template <typename Preset>
void loadLibrary(const nlohmann::json& document, const char* key, std::map<std::string, Preset>& library,
                 const std::string& file, PresetFileLoad& load) {
    const auto section = document.find(key);
    if (section == document.end()) {
        return;
    }
    if (!section->is_object()) {
        load.messages.push_back(file + ": \"" + key + "\" is not an object of presets");
        return;
    }
    std::size_t count = 0;
    for (const auto& [name, object] : section->items()) {
        if (++count > kMaxPresetsPerLibrary) {
            load.messages.push_back(file + ": \"" + key + "\" holds more than " +
                                    std::to_string(kMaxPresetsPerLibrary) + " presets; the rest are skipped");
            return;
        }
        Preset preset;
        std::string reason;
        try {
            if (!preset.readJson(object)) {
                reason = "refused (a material preset needs a \"description\")";
            }
        } catch (const std::exception& error) {
            reason = error.what();
        }
        if (!reason.empty()) {
            load.messages.push_back(file + ": " + key + " preset \"" + name + "\": " + reason);
            continue;
        }
        library[name] = std::move(preset);
        ++load.loaded;
    }
}

template <typename Preset>
nlohmann::json libraryJson(const std::map<std::string, Preset>& library) {
    nlohmann::json section = nlohmann::json::object();
    for (const auto& [name, preset] : library) {
        preset.writeJson(section[name]);
    }
    return section;
}

}  // namespace preset_file

PresetFileLoad loadPresetFile(const std::filesystem::path& path, PresetLibraries& libraries) {
    PresetFileLoad load;
    const std::string file = path.string();
    nlohmann::json document;
    try {
        std::ifstream stream(path, std::ios::binary);
        if (!stream.is_open()) {
            load.messages.push_back(file + ": cannot be opened");
            return load;
        }
        document = parseBoundedJson(stream, preset_file::kMaxFileBytes, preset_file::kMaxDepth);
    } catch (const std::exception& error) {
        load.messages.push_back(file + ": " + error.what());
        return load;
    }
    if (!document.is_object()) {
        load.messages.push_back(file + ": the document is not an object");
        return load;
    }
    preset_file::loadLibrary(document, "lights", libraries.lightLibrary, file, load);
    preset_file::loadLibrary(document, "materials", libraries.materialLibrary, file, load);
    preset_file::loadLibrary(document, "scenes", libraries.sceneLibrary, file, load);
    preset_file::loadLibrary(document, "drawCalls", libraries.drawCallLibrary.presets, file, load);
    if (load.loaded != 0) {
        libraries.drawCallLibrary.clearMatches();
    }
    return load;
}

bool savePresetFile(const std::filesystem::path& path, const PresetLibraries& libraries, std::string& error) {
    nlohmann::json document;
    document["lights"] = preset_file::libraryJson(libraries.lightLibrary);
    document["materials"] = preset_file::libraryJson(libraries.materialLibrary);
    document["scenes"] = preset_file::libraryJson(libraries.sceneLibrary);
    document["drawCalls"] = preset_file::libraryJson(libraries.drawCallLibrary.presets);
    const std::string text = document.dump(2);
    const auto written = platform::write_file_durably(path, std::as_bytes(std::span{text.data(), text.size()}));
    if (!written) {
        error = path.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace Prism
