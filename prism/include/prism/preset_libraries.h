#pragma once
// The preset libraries the display-list state owns: lights, materials, scenes and draw calls, the
// matching of draw calls against the draw-call presets with its per-record cache, and the state
// of the preset editors with the debugger's hand-off of a draw call.

#include "prism/presets.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace Prism {

// The record of a draw call: its combiner, other-mode and geometry-mode words and the hashes of
// the (at most eight) texture tiles it samples; a tile copy or an unhashed tile gives 0.
DrawCallMod makeDrawCallMod(const DrawCall& drawCall, const std::vector<TextureTile>& textureTiles);
// XXH3-64 (seed 0) of the record's 88-byte little-endian image: the eight hashes, the five words,
// four zero bytes.
std::uint64_t drawCallModHash(const DrawCallMod& record);

using MaterialLibrary = std::map<std::string, PresetMaterial>;
using LightLibrary = std::map<std::string, PresetLight>;
using SceneLibrary = std::map<std::string, PresetScene>;

class DrawCallLibrary {
public:
    // The indices into `materials` of the material presets the matching draw-call presets name,
    // in the presets' name order. A record is matched once: later changes to the presets or the
    // material library do not reach a record already seen until clearMatches.
    std::span<const std::uint32_t> findMaterials(const DrawCallMod& record, const MaterialLibrary& materialLibrary);
    // Forgets every match and every material copy, so the next records are matched afresh.
    void clearMatches();

    std::map<std::string, PresetDrawCall> presets;
    std::vector<PresetMaterial> materials;  // copies, taken at a material's first match
    std::unordered_map<std::string, std::uint32_t> materialIndices;
    // A record hash's material indices, in the order they were added.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> keyMaterials;
    std::unordered_map<std::uint64_t, bool> matchedKeys;
};

// The editing state of one preset library's window.
struct PresetLibraryInspector {
    std::array<char, 32> newPresetName = text<32>("New preset name");
    std::array<char, 32> deletePresetName = text<32>("Delete preset");
    std::string selectedPreset;
    std::string renamedPreset;
    std::array<char, 256> presetText{};
    bool presetTextChanged = false;
    std::wstring path;

    template <std::size_t N>
    static constexpr std::array<char, N> text(const char* source) {
        std::array<char, N> buffer{};
        for (std::size_t i = 0; i + 1 < N && source[i] != '\0'; ++i) {
            buffer[i] = source[i];
        }
        return buffer;
    }
};

// The light library's window also picks one light of the selected preset.
struct LightLibraryInspector : PresetLibraryInspector {
    std::string selectedLight;
    bool showLightPositions = false;
};

struct DrawCallLibraryInspector : PresetLibraryInspector {
    static constexpr const char* kWindowTitle = "Draw call library";

    // The debugger's "Create draw call mod": the record becomes the edited preset's key with a
    // mask that selects every bit, and the window, when there is one, is uncollapsed and focused.
    void inspectDrawCall(const DrawCallMod& record);

    std::array<char, 32> windowTitle = text<32>(kWindowTitle);
    PresetDrawCall preset;
    bool drawCallReceived = false;
    bool presetNameTaken = false;
};

// Everything preset-related the display-list state owns, created and destroyed with it.
struct PresetLibraries {
    DrawCallLibrary drawCallLibrary;
    LightLibrary lightLibrary;
    MaterialLibrary materialLibrary;
    SceneLibrary sceneLibrary;
    DrawCallLibraryInspector drawCallLibraryInspector;
    LightLibraryInspector lightLibraryInspector;
    PresetLibraryInspector materialLibraryInspector;
    PresetLibraryInspector sceneLibraryInspector;

    // The debugger's "Create draw call mod": the record goes to the draw-call library's editor, and
    // until that editor saves presets itself, a preset of the record (every bit compared) joins
    // the library with a default material of its own, both named after the record's hash. Every
    // record is matched afresh, so the next frame's draw finds it.
    void createDrawCallMod(const DrawCallMod& record);
};

}  // namespace Prism
