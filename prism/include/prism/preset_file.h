#pragma once
// A preset file: one JSON document with the four libraries, each an object from preset name to
// preset ("lights", "materials", "scenes", "drawCalls"). Loading keeps every preset that reads
// and reports each one that does not, so one damaged preset costs only itself.

#include "prism/preset_libraries.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Prism {

struct PresetFileLoad {
    std::size_t loaded = 0;             // presets added or replaced
    std::vector<std::string> messages;  // one per preset refused, or one for a file refused whole
};

// Presets of the file replace those of the same name; the draw-call matches are forgotten so the
// new presets reach every draw call.
PresetFileLoad loadPresetFile(const std::filesystem::path& path, PresetLibraries& libraries);
// Written durably; false with the reason in `error` when it cannot be.
bool savePresetFile(const std::filesystem::path& path, const PresetLibraries& libraries, std::string& error);

}  // namespace Prism
