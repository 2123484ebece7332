#include "prism/presets.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace Prism {

namespace presets {

using json = nlohmann::json;

constexpr std::uint64_t kTextureBit = 1ull << kAttributeTexture;
constexpr std::uint64_t kCombineBit = 1ull << kAttributeCombine;
constexpr std::uint64_t kOtherModeBit = 1ull << kAttributeOtherMode;
constexpr std::uint64_t kGeometryModeBit = 1ull << kAttributeGeometryMode;

// A missing float array gets `fallback`; a present one must be an array long enough.
Float3 float3Or(const json& object, const char* key, Float3 fallback) {
    if (object.contains(key)) {
        floatArray3FromJson(object.at(key), fallback);
    }
    return fallback;
}

json float3Json(const Float3& values) {
    json array;
    floatArray3ToJson(array, values);
    return array;
}

// Every nonzero hash of `from` is found in `in` before the first zero there.
bool hashesFoundIn(const DrawCallMod::Array& from, const DrawCallMod::Array& in) {
    for (const std::uint64_t hash : from) {
        if (hash == 0) {
            continue;
        }
        bool found = false;
        for (const std::uint64_t candidate : in) {
            if (candidate == 0) {
                break;
            }
            if (candidate == hash) {
                found = true;
                break;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

}  // namespace presets

void floatArray3FromJson(const nlohmann::json& array, Float3& values) {
    for (std::size_t i = 0; i < 3; ++i) {
        values[i] = array.at(i).get<float>();
    }
}

void floatArray3ToJson(nlohmann::json& array, const Float3& values) { array = {values[0], values[1], values[2]}; }

void floatArray4FromJson(const nlohmann::json& array, std::array<float, 4>& values) {
    for (std::size_t i = 0; i < 4; ++i) {
        values[i] = array.at(i).get<float>();
    }
}

void floatArray4ToJson(nlohmann::json& array, const std::array<float, 4>& values) {
    array = {values[0], values[1], values[2], values[3]};
}

bool PresetBase::readJson(const nlohmann::json& json) {
    enabled = json.value("enabled", false);
    return true;
}

bool PresetBase::writeJson(nlohmann::json& json) const {
    json["enabled"] = enabled;
    return true;
}

bool PresetScene::readJson(const nlohmann::json& json) {
    if (!PresetBase::readJson(json)) {
        return false;
    }
    estimateAmbientLight = json.value("estimateAmbientLight", true);
    ambientLightIntensity = json.value("ambientLightIntensity", 0.03f);
    ambientBaseColor = presets::float3Or(json, "ambientBaseColor", {});
    ambientNoGIColor = presets::float3Or(json, "ambientNoGIColor", {});
    eyeLightDiffuseColor = presets::float3Or(json, "eyeLightDiffuseColor", {});
    eyeLightSpecularColor = presets::float3Or(json, "eyeLightSpecularColor", {});
    giDiffuseStrength = json.value("giDiffuseStrength", 0.0f);
    giBackgroundStrength = json.value("giBackgroundStrength", 0.0f);
    tonemapExposure = json.value("tonemapExposure", 0.0f);
    tonemapWhite = json.value("tonemapWhite", 0.0f);
    tonemapBlack = json.value("tonemapBlack", 0.0f);
    minLuminance = json.value("minLuminance", 0.0f);
    luminanceRange = json.value("luminanceRange", 0.0f);
    lumaUpdateTime = json.value("lumaUpdateTime", 0.0f);
    return true;
}

bool PresetScene::writeJson(nlohmann::json& json) const {
    PresetBase::writeJson(json);
    json["estimateAmbientLight"] = estimateAmbientLight;
    json["ambientLightIntensity"] = ambientLightIntensity;
    json["ambientBaseColor"] = presets::float3Json(ambientBaseColor);
    json["ambientNoGIColor"] = presets::float3Json(ambientNoGIColor);
    json["eyeLightDiffuseColor"] = presets::float3Json(eyeLightDiffuseColor);
    json["eyeLightSpecularColor"] = presets::float3Json(eyeLightSpecularColor);
    json["giDiffuseStrength"] = giDiffuseStrength;
    json["giBackgroundStrength"] = giBackgroundStrength;
    json["tonemapExposure"] = tonemapExposure;
    json["tonemapWhite"] = tonemapWhite;
    json["tonemapBlack"] = tonemapBlack;
    json["minLuminance"] = minLuminance;
    json["luminanceRange"] = luminanceRange;
    json["lumaUpdateTime"] = lumaUpdateTime;
    return true;
}

MaterialDescription materialDescriptionFromJson(const nlohmann::json& json) {
    MaterialDescription d;
    d.reserved = 0.0f;
    d.rspLightDiffuseMix = json.value("rspLightDiffuseMix", 0.0f);
    d.ignoreNormalFactor = json.value("ignoreNormalFactor", 0.0f);
    d.uvDetailScale = json.value("uvDetailScale", 0.0f);
    d.reflectionFactor = json.value("reflectionFactor", 0.0f);
    d.reflectionFresnelFactor = json.value("reflectionFresnelFactor", 0.0f);
    d.roughnessFactor = json.value("roughnessFactor", 0.0f);
    d.refractionFactor = json.value("refractionFactor", 0.0f);
    d.shadowCatcherFactor = json.value("shadowCatcherFactor", 0.0f);
    d.specularColor = presets::float3Or(json, "specularColor", {1.0f, 1.0f, 1.0f});
    d.specularExponent = json.value("specularExponent", 1.0f);
    d.solidAlphaMultiplier = json.value("solidAlphaMultiplier", 1.0f);
    d.shadowAlphaMultiplier = json.value("shadowAlphaMultiplier", 1.0f);
    d.depthOrderBias = json.value("depthOrderBias", 0.0f);
    d.depthDecalBias = json.value("depthDecalBias", 0.0f);
    d.shadowRayBias = json.value("shadowRayBias", 0.0f);
    d.selfLight = presets::float3Or(json, "selfLight", {});
    d.lightGroupMaskBits = json.value("lightGroupMaskBits", std::uint32_t(0));
    d.diffuseColorMix = {};
    if (json.contains("diffuseColorMix")) {
        floatArray4FromJson(json.at("diffuseColorMix"), d.diffuseColorMix);
    }
    // Signed in the file's older writers; an unsigned number wraps back to the same bits.
    d.enabledAttributes = static_cast<std::uint32_t>(json.value("enabledAttributes", std::int32_t(0)));
    return d;
}

void materialDescriptionToJson(nlohmann::json& json, const MaterialDescription& d) {
    json["rspLightDiffuseMix"] = d.rspLightDiffuseMix;
    json["ignoreNormalFactor"] = d.ignoreNormalFactor;
    json["uvDetailScale"] = d.uvDetailScale;
    json["reflectionFactor"] = d.reflectionFactor;
    json["reflectionFresnelFactor"] = d.reflectionFresnelFactor;
    json["roughnessFactor"] = d.roughnessFactor;
    json["refractionFactor"] = d.refractionFactor;
    json["shadowCatcherFactor"] = d.shadowCatcherFactor;
    json["specularColor"] = presets::float3Json(d.specularColor);
    json["specularExponent"] = d.specularExponent;
    json["solidAlphaMultiplier"] = d.solidAlphaMultiplier;
    json["shadowAlphaMultiplier"] = d.shadowAlphaMultiplier;
    json["depthOrderBias"] = d.depthOrderBias;
    json["depthDecalBias"] = d.depthDecalBias;
    json["shadowRayBias"] = d.shadowRayBias;
    json["selfLight"] = presets::float3Json(d.selfLight);
    json["lightGroupMaskBits"] = d.lightGroupMaskBits;
    floatArray4ToJson(json["diffuseColorMix"], d.diffuseColorMix);
    json["enabledAttributes"] = d.enabledAttributes;
}

bool PresetMaterial::readJson(const nlohmann::json& json) {
    if (!PresetBase::readJson(json)) {
        return false;
    }
    if (!json.contains("description")) {
        return false;
    }
    description = materialDescriptionFromJson(json.at("description"));
    lightPresetName = json.value("lightPresetName", std::string());
    lightPrimColorTint = json.value("lightPrimColorTint", 0.0f);
    lightPrimAlphaAttenuation = json.value("lightPrimAlphaAttenuation", 0.0f);
    lightEnvColorTint = json.value("lightEnvColorTint", 0.0f);
    lightEnvAlphaAttenuation = json.value("lightEnvAlphaAttenuation", 0.0f);
    lightScale = json.value("lightScale", 1.0f);
    interpolationEnabled = json.value("interpolationEnabled", true);
    return true;
}

bool PresetMaterial::writeJson(nlohmann::json& json) const {
    PresetBase::writeJson(json);
    materialDescriptionToJson(json["description"], description);
    json["lightPresetName"] = lightPresetName;
    json["lightPrimColorTint"] = lightPrimColorTint;
    json["lightPrimAlphaAttenuation"] = lightPrimAlphaAttenuation;
    json["lightEnvColorTint"] = lightEnvColorTint;
    json["lightEnvAlphaAttenuation"] = lightEnvAlphaAttenuation;
    json["lightScale"] = lightScale;
    json["interpolationEnabled"] = interpolationEnabled;
    return true;
}

void DrawCallMod::readJson(const nlohmann::json& json) {
    if (json.contains("textureHashes")) {
        tmemHashes.fill(~0ull);
    } else {
        const auto hashes = json.value("tmemHashes", std::vector<std::uint64_t>());
        tmemHashes = {};
        for (std::size_t i = 0; i < kTileHashes && i < hashes.size(); ++i) {
            tmemHashes[i] = hashes[i];
        }
    }
    if (json.contains("combine")) {
        const auto combine = json.value("combine", std::uint64_t(0));
        combineL = static_cast<std::uint32_t>(combine);
        combineH = static_cast<std::uint32_t>(combine >> 32);
    } else {
        combineL = json.value("combineL", std::uint32_t(0));
        combineH = json.value("combineH", std::uint32_t(0));
    }
    otherModeL = json.value("otherModeL", std::uint32_t(0));
    otherModeH = json.value("otherModeH", std::uint32_t(0));
    geometryMode = json.value("geometryMode", std::uint32_t(0));
}

void DrawCallMod::writeJson(nlohmann::json& json) const {
    json["tmemHashes"] = tmemHashes;
    json["combineL"] = combineL;
    json["combineH"] = combineH;
    json["otherModeL"] = otherModeL;
    json["otherModeH"] = otherModeH;
    json["geometryMode"] = geometryMode;
}

void DrawCallMask::readJson(const nlohmann::json& json) {
    otherModeL = json.value("otherModeL", std::uint32_t(0));
    otherModeH = json.value("otherModeH", std::uint32_t(0));
    geometryMode = json.value("geometryMode", std::uint32_t(0));
    attribute = json.value("attribute", std::uint64_t(0));
}

void DrawCallMask::writeJson(nlohmann::json& json) const {
    json["otherModeL"] = otherModeL;
    json["otherModeH"] = otherModeH;
    json["geometryMode"] = geometryMode;
    json["attribute"] = attribute;
}

bool PresetDrawCall::readJson(const nlohmann::json& json) {
    if (!PresetBase::readJson(json)) {
        return false;
    }
    if (json.contains("filter")) {
        const nlohmann::json& filter = json.at("filter");
        key.readJson(filter);
        mask.otherModeL = mask.otherModeH = mask.geometryMode = 0xFFFFFFFFu;
        mask.attribute = static_cast<std::uint64_t>(std::int64_t(filter.value("enabledAttributes", std::int32_t(0))));
    } else {
        key = {};
        if (json.contains("key")) {
            key.readJson(json.at("key"));
        }
        mask = {};
        if (json.contains("mask")) {
            mask.readJson(json.at("mask"));
        }
    }
    materialPresetName = json.value("materialPresetName", std::string());
    return true;
}

bool PresetDrawCall::writeJson(nlohmann::json& json) const {
    PresetBase::writeJson(json);
    key.writeJson(json["key"]);
    mask.writeJson(json["mask"]);
    json["materialPresetName"] = materialPresetName;
    return true;
}

bool PresetDrawCall::matches(const DrawCallMod& d) const {
    if ((mask.attribute & presets::kTextureBit) != 0 && (!presets::hashesFoundIn(key.tmemHashes, d.tmemHashes) ||
                                                         !presets::hashesFoundIn(d.tmemHashes, key.tmemHashes))) {
        return false;
    }
    if ((mask.attribute & presets::kCombineBit) != 0 && (key.combineL != d.combineL || key.combineH != d.combineH)) {
        return false;
    }
    if ((mask.attribute & presets::kOtherModeBit) != 0 &&
        ((key.otherModeL & mask.otherModeL) != (d.otherModeL & mask.otherModeL) ||
         (key.otherModeH & mask.otherModeH) != (d.otherModeH & mask.otherModeH))) {
        return false;
    }
    if ((mask.attribute & presets::kGeometryModeBit) != 0 &&
        (key.geometryMode & mask.geometryMode) != (d.geometryMode & mask.geometryMode)) {
        return false;
    }
    return true;
}

bool PresetLight::readJson(const nlohmann::json& json) {
    if (!PresetBase::readJson(json)) {
        return false;
    }
    std::map<std::string, Light> read;
    if (json.contains("lights")) {
        for (const auto& [name, entry] : json.at("lights").items()) {
            Light light;
            light.enabled = entry.value("enabled", true);
            light.light.position = presets::float3Or(entry, "position", {});
            light.light.color = presets::float3Or(entry, "color", {});
            light.light.secondColor = presets::float3Or(entry, "secondColor", {});
            light.light.radius = entry.value("radius", 0.0f);
            read[name] = light;
        }
    }
    lights = std::move(read);
    return true;
}

bool PresetLight::writeJson(nlohmann::json& json) const {
    PresetBase::writeJson(json);
    nlohmann::json& entries = json["lights"] = nlohmann::json::object();
    for (const auto& [name, light] : lights) {
        nlohmann::json& entry = entries[name];
        entry["enabled"] = light.enabled;
        entry["position"] = presets::float3Json(light.light.position);
        entry["color"] = presets::float3Json(light.light.color);
        entry["secondColor"] = presets::float3Json(light.light.secondColor);
        entry["radius"] = light.light.radius;
    }
    return true;
}

}  // namespace Prism
