#pragma once
// Scene, material, draw-call and light presets: named bundles of renderer parameters kept as JSON
// objects. A draw-call preset says which draw calls it stands for (texture-memory hashes, combiner,
// other-mode and geometry-mode words under a mask) and names the material preset they get.

#include "prism/draw_call.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace Prism {

using Float3 = std::array<float, 3>;

// Elements 0-2 (0-3) of a JSON array; a non-array or a short one raises the JSON library's error.
void floatArray3FromJson(const nlohmann::json& array, Float3& values);
void floatArray3ToJson(nlohmann::json& array, const Float3& values);
void floatArray4FromJson(const nlohmann::json& array, std::array<float, 4>& values);
void floatArray4ToJson(nlohmann::json& array, const std::array<float, 4>& values);

// Every read takes each key with its default when missing and raises the JSON library's error for
// a key of the wrong type; every write writes every key.
class PresetBase {
public:
    virtual ~PresetBase() = default;
    virtual bool readJson(const nlohmann::json& json);
    virtual bool writeJson(nlohmann::json& json) const;

    bool enabled = true;
};

class PresetScene : public PresetBase {
public:
    bool readJson(const nlohmann::json& json) override;
    bool writeJson(nlohmann::json& json) const override;

    // The renderer's scene defaults; reading uses other defaults for missing keys.
    bool estimateAmbientLight = true;
    float ambientLightIntensity = 0.03f;
    Float3 ambientBaseColor{0.03f, 0.03f, 0.03f};
    Float3 ambientNoGIColor{0.03f, 0.03f, 0.03f};
    Float3 eyeLightDiffuseColor{0.008f, 0.008f, 0.008f};
    Float3 eyeLightSpecularColor{0.004f, 0.004f, 0.004f};
    float giDiffuseStrength = 1.5f;
    float giBackgroundStrength = 0.5f;
    float tonemapExposure = 0.35f;
    float tonemapWhite = 1.05f;
    float tonemapBlack = 0.0f;
    float minLuminance = 0.3f;
    float luminanceRange = 0.0f;
    float lumaUpdateTime = 1.1f;
};

// The material description's nineteen keys; a read starts from an all-zero record, so a missing
// key gets its reading default whatever the record held.
MaterialDescription materialDescriptionFromJson(const nlohmann::json& json);
void materialDescriptionToJson(nlohmann::json& json, const MaterialDescription& description);

class PresetMaterial : public PresetBase {
public:
    // Refused (false) without a "description"; a description that fails to read leaves the
    // preset's own unchanged.
    bool readJson(const nlohmann::json& json) override;
    bool writeJson(nlohmann::json& json) const override;

    MaterialDescription description;  // enabledAttributes: the fields imposed on matched draws
    std::string lightPresetName;      // lights placed around each matched draw; empty for none
    float lightPrimColorTint = 0.0f;
    float lightPrimAlphaAttenuation = 0.0f;
    float lightEnvColorTint = 0.0f;
    float lightEnvAlphaAttenuation = 0.0f;
    float lightScale = 1.0f;
    bool interpolationEnabled = true;
};

// What identifies a draw call for matching.
struct DrawCallMod {
    static constexpr std::size_t kTileHashes = 8;
    using Array = std::array<std::uint64_t, kTileHashes>;
    Array tmemHashes{};  // in tile order, 0 for a tile without one
    std::uint32_t combineL = 0;
    std::uint32_t combineH = 0;
    std::uint32_t otherModeL = 0;
    std::uint32_t otherModeH = 0;
    std::uint32_t geometryMode = 0;

    // The older forms: "textureHashes" (whose hashes can never be matched: all eight become all
    // ones) and a 64-bit "combine".
    void readJson(const nlohmann::json& json);
    void writeJson(nlohmann::json& json) const;
    bool operator==(const DrawCallMod&) const = default;
};

// Which parts of a draw-call record must agree, as draw-attribute bits: kAttributeCombine,
// kAttributeTexture, kAttributeOtherMode and kAttributeGeometryMode (the two words under their
// masks); an attribute set of 0 agrees with every draw call.
struct DrawCallMask {
    std::uint32_t otherModeL = 0;
    std::uint32_t otherModeH = 0;
    std::uint32_t geometryMode = 0;
    std::uint64_t attribute = 0;

    void readJson(const nlohmann::json& json);
    void writeJson(nlohmann::json& json) const;
    bool operator==(const DrawCallMask&) const = default;
};

class PresetDrawCall : public PresetBase {
public:
    // Reads the older "filter" form too, which compares every other-mode and geometry-mode bit;
    // writes always the "key"/"mask" form.
    bool readJson(const nlohmann::json& json) override;
    bool writeJson(nlohmann::json& json) const override;
    // Does not look at `enabled`.
    bool matches(const DrawCallMod& drawCall) const;

    DrawCallMod key;
    DrawCallMask mask;
    std::string materialPresetName;
};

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

// A light preset: its enabled lights join every workload's point lights while it is enabled, and
// a matched material that names it places them around the draw call.
class PresetLight : public PresetBase {
public:
    struct Light {
        PointLight light;
        bool enabled = true;
    };

    bool readJson(const nlohmann::json& json) override;
    bool writeJson(nlohmann::json& json) const override;

    std::map<std::string, Light> lights;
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
