#pragma once
// Draw-call material presets and light presets: full sync gives every draw call the material of
// the presets that match it and places the lights they name at the draw's world position.

#include "prism/draw_call.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Prism {

// The lighting shaders' point light.
struct PointLight {
    std::array<float, 3> position{};
    float positionW = 0;
    std::array<std::uint32_t, 2> reserved0{};
    std::array<float, 3> color{};
    float radius = 0;
    std::array<std::uint32_t, 2> reserved1{};
    std::uint32_t reserved2 = 0;
    std::array<float, 3> secondColor{};
    std::array<std::uint32_t, 4> reserved3{};
};
static_assert(sizeof(PointLight) == 80);

struct PresetLight {
    bool enabled = true;
    PointLight light;
};

struct LightPreset {
    bool scene = false;
    std::map<std::string, PresetLight> lights;
};

struct PresetMaterial {
    Material material;  // enabledAttributes: the fields this preset overrides
    std::string lightPresetName;
    float lightPrimColorTint = 0;
    float lightPrimAlphaAttenuation = 0;
    float lightEnvColorTint = 0;
    float lightEnvAlphaAttenuation = 0;
    float lightScale = 1.0f;
    bool interpolationEnabled = true;
};

// Eight tile hashes, combine, other mode and geometry mode.
using DrawCallPresetKey = std::array<std::uint64_t, 12>;

class PresetLibrary {
public:
    struct DrawCallPreset {
        DrawCallPresetKey key{};
        std::size_t material = 0;
    };

    std::vector<PresetMaterial> materials;
    std::vector<DrawCallPreset> drawCallPresets;

    // Material indices of the presets whose key is `key`, in library order.
    std::vector<std::size_t> findDrawCallPresets(const DrawCallPresetKey& key) const;
};

// The light a perspective projection's light sums suggest (the scene's sun).
struct LightSummary {
    std::array<float, 3> position{};
    std::array<float, 3> direction{};
    std::array<float, 3> color{};
    float range = 0;
    float attenuation = 0;
    float factor0 = 0;
    float factor1 = 0;
    std::array<float, 3> secondColor{};
    std::uint32_t reserved0 = 0;
    float factor2 = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t enabled = 0;
};

}  // namespace Prism
