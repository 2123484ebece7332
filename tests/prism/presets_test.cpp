// Scene, material and draw-call presets in their JSON forms, old and new, and the agreement test of
// a draw-call preset, with defaults and messages as the preset format fixes them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <bit>
#include <string>

#include "prism/presets.h"

namespace presets_test {

using nlohmann::json;

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

std::array<std::uint32_t, 3> bits3(const Prism::Float3& v) { return {bits(v[0]), bits(v[1]), bits(v[2])}; }

// The JSON library's message after its "[json.exception.type_error.302] " prefix.
template <typename Read>
std::string messageOf(Read read) {
    try {
        read();
    } catch (const json::exception& error) {
        const std::string text = error.what();
        return text.substr(text.find("] ") + 2);
    }
    return "no error";
}

TEST(PresetSceneTest, MissingKeysReadAsTheReadingDefaultsNotTheConstructors) {
    Prism::PresetScene scene;
    ASSERT_TRUE(scene.readJson(json::object()));
    EXPECT_FALSE(scene.enabled);
    EXPECT_TRUE(scene.estimateAmbientLight);
    EXPECT_EQ(bits(scene.ambientLightIntensity), 0x3CF5C28Fu);
    const std::array<std::uint32_t, 3> zero{};
    EXPECT_EQ(bits3(scene.ambientBaseColor), zero);
    EXPECT_EQ(bits3(scene.ambientNoGIColor), zero);
    EXPECT_EQ(bits3(scene.eyeLightDiffuseColor), zero);
    EXPECT_EQ(bits3(scene.eyeLightSpecularColor), zero);
    for (float value : {scene.giDiffuseStrength, scene.giBackgroundStrength, scene.tonemapExposure, scene.tonemapWhite,
                        scene.tonemapBlack, scene.minLuminance, scene.luminanceRange, scene.lumaUpdateTime}) {
        EXPECT_EQ(bits(value), 0u);
    }
}

TEST(PresetSceneTest, ConstructorDefaultsSurviveAWriteAndARead) {
    json written;
    ASSERT_TRUE(Prism::PresetScene().writeJson(written));
    EXPECT_EQ(written.size(), 15u);  // "enabled" and the fourteen values
    Prism::PresetScene scene;
    scene.enabled = false;
    scene.ambientLightIntensity = 9.0f;
    ASSERT_TRUE(scene.readJson(json::parse(written.dump())));
    EXPECT_TRUE(scene.enabled);
    EXPECT_TRUE(scene.estimateAmbientLight);
    EXPECT_EQ(bits(scene.ambientLightIntensity), 0x3CF5C28Fu);
    EXPECT_EQ(bits3(scene.ambientBaseColor), bits3({0.03f, 0.03f, 0.03f}));
    EXPECT_EQ(bits3(scene.ambientNoGIColor), bits3({0.03f, 0.03f, 0.03f}));
    EXPECT_EQ(bits3(scene.eyeLightDiffuseColor), (std::array<std::uint32_t, 3>{0x3C03126F, 0x3C03126F, 0x3C03126F}));
    EXPECT_EQ(bits3(scene.eyeLightSpecularColor), (std::array<std::uint32_t, 3>{0x3B83126F, 0x3B83126F, 0x3B83126F}));
    EXPECT_EQ(bits(scene.giDiffuseStrength), bits(1.5f));
    EXPECT_EQ(bits(scene.giBackgroundStrength), bits(0.5f));
    EXPECT_EQ(bits(scene.tonemapExposure), 0x3EB33333u);
    EXPECT_EQ(bits(scene.tonemapWhite), 0x3F866666u);
    EXPECT_EQ(bits(scene.tonemapBlack), 0u);
    EXPECT_EQ(bits(scene.minLuminance), 0x3E99999Au);
    EXPECT_EQ(bits(scene.luminanceRange), 0u);
    EXPECT_EQ(bits(scene.lumaUpdateTime), 0x3F8CCCCDu);
}

TEST(PresetMaterialTest, ADescriptionIsRequiredAndAnEmptyOneTakesTheReadingDefaults) {
    Prism::PresetMaterial refused;
    refused.enabled = false;
    EXPECT_FALSE(refused.readJson(json{{"enabled", true}}));
    EXPECT_TRUE(refused.enabled);  // read before the refusal

    Prism::PresetMaterial material;
    material.lightScale = 7.0f;
    material.interpolationEnabled = false;
    material.lightPresetName = "old";
    ASSERT_TRUE(material.readJson(json{{"description", json::object()}}));
    const Prism::MaterialDescription& d = material.description;
    EXPECT_EQ(bits3(d.specularColor), bits3({1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(bits(d.specularExponent), bits(1.0f));
    EXPECT_EQ(bits(d.solidAlphaMultiplier), bits(1.0f));
    EXPECT_EQ(bits(d.shadowAlphaMultiplier), bits(1.0f));
    for (float value :
         {d.rspLightDiffuseMix, d.ignoreNormalFactor, d.uvDetailScale, d.reflectionFactor, d.reflectionFresnelFactor,
          d.roughnessFactor, d.refractionFactor, d.shadowCatcherFactor, d.depthOrderBias, d.depthDecalBias,
          d.shadowRayBias, d.selfLight[0], d.selfLight[1], d.selfLight[2], d.diffuseColorMix[0], d.diffuseColorMix[1],
          d.diffuseColorMix[2], d.diffuseColorMix[3]}) {
        EXPECT_EQ(bits(value), 0u);
    }
    EXPECT_EQ(d.lightGroupMaskBits, 0u);
    EXPECT_EQ(d.enabledAttributes, 0u);
    EXPECT_EQ(material.lightPresetName, "");
    EXPECT_EQ(bits(material.lightScale), bits(1.0f));
    EXPECT_TRUE(material.interpolationEnabled);
    EXPECT_EQ(bits(material.lightPrimColorTint), 0u);
}

TEST(PresetMaterialTest, EveryFieldSurvivesAWriteAndARead) {
    Prism::PresetMaterial material;
    material.enabled = false;
    Prism::MaterialDescription& d = material.description;
    float next = 0.125f;
    for (float* field :
         {&d.rspLightDiffuseMix,      &d.ignoreNormalFactor,    &d.uvDetailScale,      &d.reflectionFactor,
          &d.reflectionFresnelFactor, &d.roughnessFactor,       &d.refractionFactor,   &d.shadowCatcherFactor,
          &d.specularColor[0],        &d.specularColor[1],      &d.specularColor[2],   &d.specularExponent,
          &d.solidAlphaMultiplier,    &d.shadowAlphaMultiplier, &d.depthOrderBias,     &d.depthDecalBias,
          &d.shadowRayBias,           &d.selfLight[0],          &d.selfLight[1],       &d.selfLight[2],
          &d.diffuseColorMix[0],      &d.diffuseColorMix[1],    &d.diffuseColorMix[2], &d.diffuseColorMix[3]}) {
        *field = next;
        next = next * 1.5f + 0.1f;  // distinct and not exact in decimal
    }
    d.lightGroupMaskBits = 0x80000001u;
    d.enabledAttributes = static_cast<std::uint32_t>(-2);  // written as 4294967294
    material.lightPresetName = "lamp";
    material.lightPrimColorTint = 0.3f;
    material.lightPrimAlphaAttenuation = 0.7f;
    material.lightEnvColorTint = 0.11f;
    material.lightEnvAlphaAttenuation = 0.13f;
    material.lightScale = 2.5f;
    material.interpolationEnabled = false;

    json written;
    ASSERT_TRUE(material.writeJson(written));
    EXPECT_EQ(written["description"].size(), 19u);
    EXPECT_EQ(written["description"]["enabledAttributes"].get<std::uint64_t>(), 4294967294u);
    Prism::PresetMaterial read;
    ASSERT_TRUE(read.readJson(json::parse(written.dump())));
    EXPECT_TRUE(read.description == material.description);  // Material compares every field bit-exactly here
    EXPECT_EQ(read.enabled, false);
    EXPECT_EQ(read.lightPresetName, "lamp");
    for (auto [a, b] : {std::pair{read.lightPrimColorTint, 0.3f}, std::pair{read.lightPrimAlphaAttenuation, 0.7f},
                        std::pair{read.lightEnvColorTint, 0.11f}, std::pair{read.lightEnvAlphaAttenuation, 0.13f},
                        std::pair{read.lightScale, 2.5f}}) {
        EXPECT_EQ(bits(a), bits(b));
    }
    EXPECT_FALSE(read.interpolationEnabled);
}

TEST(PresetMaterialTest, ADamagedDescriptionLeavesThePresetsOwn) {
    Prism::PresetMaterial material;
    material.description.roughnessFactor = 0.5f;
    material.description.enabledAttributes = 0x10;
    const json damaged = {{"description", {{"roughnessFactor", 0.9}, {"specularColor", {1.0, 2.0}}}}};
    EXPECT_EQ(messageOf([&] { material.readJson(damaged); }), "array index 2 is out of range");
    EXPECT_EQ(bits(material.description.roughnessFactor), bits(0.5f));
    EXPECT_EQ(material.description.enabledAttributes, 0x10u);
}

TEST(PresetReadErrorsTest, TheJsonLibrarysMessagesReachTheCaller) {
    const struct {
        const char* name;
        json object;
        const char* message;
    } cases[] = {
        {"a node that is not an object", json::array(), "cannot use value() with array"},
        {"a boolean of the wrong type", {{"enabled", "yes"}}, "type must be boolean, but is string"},
        {"a number of the wrong type", {{"tonemapWhite", "bright"}}, "type must be number, but is string"},
        {"a colour that is not an array", {{"ambientBaseColor", 3}}, "cannot use at() with number"},
        {"a colour one element short", {{"ambientBaseColor", {1, 2}}}, "array index 2 is out of range"},
    };
    for (const auto& c : cases) {
        Prism::PresetScene scene;
        EXPECT_EQ(messageOf([&] { scene.readJson(c.object); }), c.message) << c.name;
    }
    // Fields read before the error keep their new values, the rest keep theirs.
    Prism::PresetScene scene;
    EXPECT_ANY_THROW(scene.readJson(json{{"enabled", true}, {"ambientLightIntensity", 0.5}, {"tonemapWhite", "x"}}));
    EXPECT_EQ(bits(scene.ambientLightIntensity), bits(0.5f));
    EXPECT_EQ(bits3(scene.ambientBaseColor), bits3({}));  // read as missing before the error
    EXPECT_EQ(bits(scene.tonemapWhite), 0x3F866666u);
    EXPECT_EQ(bits(scene.lumaUpdateTime), 0x3F8CCCCDu);
}

Prism::DrawCallMod distinctRecord() {
    Prism::DrawCallMod record;
    for (std::size_t i = 0; i < 8; ++i) {
        record.tmemHashes[i] = 0x1000000000000001ull * (i + 1);
    }
    record.combineL = 0x11223344;
    record.combineH = 0x55667788;
    record.otherModeL = 0x0C184340;
    record.otherModeH = 0xEF082C30;
    record.geometryMode = 0x00220405;
    return record;
}

TEST(PresetDrawCallTest, CurrentFormSurvivesAWriteAndARead) {
    Prism::PresetDrawCall preset;
    preset.enabled = false;
    preset.key = distinctRecord();
    preset.mask = {0xFFFF0000, 0x0000FFFF, 0x00FF00FF, 0x8000000000000A80ull};
    preset.materialPresetName = "water";
    json written;
    ASSERT_TRUE(preset.writeJson(written));
    EXPECT_EQ(written["key"]["tmemHashes"].size(), 8u);
    Prism::PresetDrawCall read;
    ASSERT_TRUE(read.readJson(json::parse(written.dump())));
    EXPECT_FALSE(read.enabled);
    EXPECT_EQ(read.key, preset.key);
    EXPECT_EQ(read.mask, preset.mask);
    EXPECT_EQ(read.materialPresetName, "water");
}

TEST(PresetDrawCallTest, OlderFilterFormComparesEveryWordBitAndIsWrittenInTheCurrentForm) {
    const json old = json::parse(R"({"enabled": true, "materialPresetName": "m",
        "filter": {"combine": 4294967298, "otherModeL": 5, "otherModeH": 6, "geometryMode": 7,
                   "enabledAttributes": -1920}})");
    Prism::PresetDrawCall preset;
    ASSERT_TRUE(preset.readJson(old));
    EXPECT_EQ(preset.key.combineL, 2u);
    EXPECT_EQ(preset.key.combineH, 1u);
    EXPECT_EQ(preset.key.otherModeL, 5u);
    EXPECT_EQ(preset.key.geometryMode, 7u);
    EXPECT_EQ(preset.mask.otherModeL, 0xFFFFFFFFu);
    EXPECT_EQ(preset.mask.otherModeH, 0xFFFFFFFFu);
    EXPECT_EQ(preset.mask.geometryMode, 0xFFFFFFFFu);
    EXPECT_EQ(preset.mask.attribute, 0xFFFFFFFFFFFFF880ull);  // -1920 sign-extended
    json written;
    preset.writeJson(written);
    EXPECT_FALSE(written.contains("filter"));
    EXPECT_EQ(written["mask"]["attribute"].get<std::uint64_t>(), 0xFFFFFFFFFFFFF880ull);
    Prism::PresetDrawCall again;
    ASSERT_TRUE(again.readJson(written));
    EXPECT_EQ(again.key, preset.key);
    EXPECT_EQ(again.mask, preset.mask);
}

TEST(PresetDrawCallTest, RecordHashesInTheirOldAndNewForms) {
    const struct {
        const char* name;
        json record;
        std::array<std::uint64_t, 8> hashes;
    } cases[] = {
        {"old texture hashes never match",
         {{"textureHashes", {1, 2}}, {"tmemHashes", {3, 4}}},
         {~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull, ~0ull}},
        {"ten hashes keep the first eight",
         {{"tmemHashes", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"three hashes, the rest zero", {{"tmemHashes", {11, 12, 13}}}, {11, 12, 13, 0, 0, 0, 0, 0}},
        {"none", json::object(), {}},
    };
    for (const auto& c : cases) {
        Prism::DrawCallMod record = distinctRecord();
        record.readJson(c.record);
        EXPECT_EQ(record.tmemHashes, c.hashes) << c.name;
    }
}

TEST(PresetDrawCallTest, AgreementTable) {
    constexpr std::uint64_t kCombine = 0x80, kTexture = 0x100, kOtherMode = 0x200, kGeometry = 0x800;
    constexpr std::uint64_t A = 0xAAAA, B = 0xBBBB, C = 0xCCCC;
    const Prism::DrawCallMod base = distinctRecord();
    struct Case {
        const char* name;
        std::uint64_t attribute;
        std::array<std::uint64_t, 8> keyHashes, drawHashes;
        std::uint32_t drawCombineL, drawOtherModeH, drawGeometryMode;
        bool matches;
    };
    const std::array<std::uint64_t, 8> same = base.tmemHashes;
    const Case cases[] = {
        {"attribute 0 agrees with anything", 0, {A}, {B}, 1, 2, 3, true},
        {"same hashes", kTexture, same, same, base.combineL, base.otherModeH, base.geometryMode, true},
        {"same hashes in another order", kTexture, {A, B}, {B, A}, 1, 2, 3, true},
        {"a hash the preset lacks", kTexture, {A}, {A, B}, 1, 2, 3, false},
        {"a hash behind the draw's first zero", kTexture, {A}, {C, 0, A}, 1, 2, 3, false},
        {"a hash behind the preset's first zero", kTexture, {C, 0, A}, {A, C}, 1, 2, 3, false},
        {"hashes not compared", kCombine, {A}, {B}, base.combineL, 2, 3, true},
        {"combiner differs", kCombine, same, same, base.combineL ^ 1, base.otherModeH, base.geometryMode, false},
        // The masks below leave out bit 0 of other mode high and bit 16 of the geometry mode.
        {"other mode differs outside its mask", kOtherMode, same, same, 1, base.otherModeH ^ 1, 3, true},
        {"other mode differs inside its mask", kOtherMode, same, same, 1, base.otherModeH ^ 2, 3, false},
        {"geometry differs outside its mask", kGeometry, same, same, 1, 2, base.geometryMode ^ 0x10000, true},
        {"geometry differs inside its mask", kGeometry, same, same, 1, 2, base.geometryMode ^ 0x4, false},
        {"unselecting bits have no effect", 0x7F | 0x400 | 0x1000, {A}, {B}, 1, 2, 3, true},
    };
    for (const Case& c : cases) {
        Prism::PresetDrawCall preset;
        preset.key = base;
        preset.key.tmemHashes = c.keyHashes;
        preset.mask = {0xFFFFFFFF, 0xFFFFFFFE, 0xFFFEFFFF, c.attribute};
        Prism::DrawCallMod draw = base;
        draw.tmemHashes = c.drawHashes;
        draw.combineL = c.drawCombineL;
        draw.otherModeH = c.drawOtherModeH;
        draw.geometryMode = c.drawGeometryMode;
        EXPECT_EQ(preset.matches(draw), c.matches) << c.name;
    }
}

}  // namespace presets_test
