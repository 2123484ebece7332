// Materials and light presets at full sync: defaults from the render mode, overridden by the
// matching presets, and point lights placed at each matched draw's world position.

#include "prism/presets.h"

#include "formats/other_mode.h"
#include "prism/state.h"

#include <cmath>
#include <cstddef>
#include <cstring>

namespace Prism {

namespace {

struct MaterialField {
    std::uint32_t bit;
    std::size_t offset;
    std::size_t size;
};

#define VELM_MATERIAL_FIELD(bit, name) \
    { bit, offsetof(Material, name), sizeof(Material::name) }
constexpr MaterialField kMaterialFields[] = {
    VELM_MATERIAL_FIELD(0x20000, rspLightDiffuseMix),  VELM_MATERIAL_FIELD(0x1, ignoreNormalFactor),
    VELM_MATERIAL_FIELD(0x2, uvDetailScale),           VELM_MATERIAL_FIELD(0x4, reflectionFactor),
    VELM_MATERIAL_FIELD(0x8, reflectionFresnelFactor), VELM_MATERIAL_FIELD(0x10, roughnessFactor),
    VELM_MATERIAL_FIELD(0x20, refractionFactor),       VELM_MATERIAL_FIELD(0x40, shadowCatcherFactor),
    VELM_MATERIAL_FIELD(0x80, specularColor),          VELM_MATERIAL_FIELD(0x100, specularExponent),
    VELM_MATERIAL_FIELD(0x200, solidAlphaMultiplier),  VELM_MATERIAL_FIELD(0x400, shadowAlphaMultiplier),
    VELM_MATERIAL_FIELD(0x800, depthOrderBias),        VELM_MATERIAL_FIELD(0x40000, depthDecalBias),
    VELM_MATERIAL_FIELD(0x2000, shadowRayBias),        VELM_MATERIAL_FIELD(0x4000, selfLight),
    VELM_MATERIAL_FIELD(0x8000, lightGroupMaskBits),   VELM_MATERIAL_FIELD(0x10000, diffuseColorMix),
};
#undef VELM_MATERIAL_FIELD

void applyPreset(Material& target, const Material& preset) {
    auto* to = reinterpret_cast<std::byte*>(&target);
    const auto* from = reinterpret_cast<const std::byte*>(&preset);
    for (const MaterialField& field : kMaterialFields) {
        if ((preset.enabledAttributes & field.bit) != 0) {
            std::memcpy(to + field.offset, from + field.offset, field.size);
        }
    }
}

// (c - 1) x tint + 1: a tint of 1 takes the colour fully, 0 not at all.
float tinted(float c, float tint) { return (c - 1.0f) * tint + 1.0f; }

}  // namespace

LightSummary estimateSceneLight(const std::vector<LightSum>& sums, float intensity, float distance) {
    const LightSum* strongest = nullptr;
    for (const LightSum& sum : sums) {
        if (sum.weightSum > 0 && (strongest == nullptr || sum.weightSum > strongest->weightSum)) {
            strongest = &sum;
        }
    }
    std::array<float, 3> d{0.5f, 1.0f, 0.0f};
    std::array<float, 3> c{0.8f, 0.7f, 0.6f};
    if (strongest != nullptr) {
        d = strongest->direction;
        for (int k = 0; k < 3; ++k) {
            c[k] = strongest->colorSum[k] / strongest->weightSum;
        }
    }
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    LightSummary summary;
    for (int k = 0; k < 3; ++k) {
        summary.position[k] = distance * d[k] / length;
        summary.direction[k] = d[k];
        summary.color[k] = intensity * c[k];
        summary.secondColor[k] = 0.5f * intensity * c[k];
    }
    summary.range = 1.0e11f;
    summary.attenuation = 0.01f * distance;
    summary.factor0 = summary.factor1 = summary.factor2 = 1.0f;
    summary.enabled = 1;
    return summary;
}

void State::placePresetLights(Workload& w, const DrawCall& d, const PresetMaterial& preset) {
    const auto found = presets_.lightLibrary.find(preset.lightPresetName);
    // A rectangle-only frame records no world transforms: there is no place to put the lights.
    if (found == presets_.lightLibrary.end() || d.maxWorldIndex >= w.worldMatrices.size()) {
        return;
    }
    const Matrix4& world = w.worldMatrices[d.maxWorldIndex];
    for (const auto& [name, entry] : found->second.lights) {
        if (!entry.enabled) {
            continue;
        }
        PointLight light = entry.light;
        for (int k = 0; k < 3; ++k) {
            light.position[k] = preset.lightScale * entry.light.position[k] + world[3][k];
        }
        light.radius = preset.lightScale * entry.light.radius;
        auto tint = [&](const Color4& source, float colorTint, float alphaAttenuation) {
            if (colorTint > 0) {
                for (int k = 0; k < 3; ++k) {
                    light.color[k] *= tinted(source[k], colorTint);
                    light.secondColor[k] *= tinted(source[k], colorTint);
                }
            }
            if (alphaAttenuation > 0) {
                light.radius *= tinted(source[3], alphaAttenuation);
            }
        };
        tint(d.primColor, preset.lightPrimColorTint, preset.lightPrimAlphaAttenuation);
        tint(d.envColor, preset.lightEnvColorTint, preset.lightEnvAlphaAttenuation);
        w.pointLights.push_back(light);
    }
}

void State::applyMaterialsAndLights(Workload& w) {
    for (const auto& [name, preset] : presets_.lightLibrary) {
        if (!preset.enabled) {
            continue;
        }
        for (const auto& [lightName, entry] : preset.lights) {
            if (entry.enabled) {
                w.pointLights.push_back(entry.light);
            }
        }
    }
    for (FramebufferPair& pair : w.framebufferPairs) {
        for (Projection& projection : pair.projections) {
            for (DrawCall& d : projection.drawCalls) {
                Material m;
                m.rspLightDiffuseMix = sceneLights_.rspLightDiffuseMixOn ? sceneLights_.rspLightDiffuseMix : 0.0f;
                const formats::gbi::OtherModeLow low{d.otherModeLow};
                if (low.depth_mode() == formats::gbi::other_mode_l::kDepthDecal) {
                    m.depthOrderBias = m.depthDecalBias = 0.02f;
                }
                if (low.depth_compare() == 0 && low.depth_update() == 0) {
                    m.selfLight = {1.0f, 1.0f, 1.0f};
                    m.lightGroupMaskBits = 0;
                }
                DrawCallLibrary& library = presets_.drawCallLibrary;
                const DrawCallMod record = makeDrawCallMod(d, w.textureTiles);
                for (const std::uint32_t index : library.findMaterials(record, presets_.materialLibrary)) {
                    const PresetMaterial& preset = library.materials[index];
                    applyPreset(m, preset.description);
                    d.interpolationEnabled = preset.interpolationEnabled ? 1 : 0;
                    if (!preset.lightPresetName.empty()) {
                        placePresetLights(w, d, preset);
                    }
                }
                w.materials.push_back(m);
            }
            if (sceneLights_.estimate && projection.type == ProjectionType::Perspective) {
                projection.lightSummaries.push_back(
                    estimateSceneLight(projection.lightSums, sceneLights_.intensity, sceneLights_.distance));
            }
        }
    }
}

}  // namespace Prism
