// The draw-call library: records built from draw calls, hashed as the library keys them, matched
// once per record against the presets in name order; the editor's hand-off from the debugger; and
// preset files, of which a damaged part costs only itself.

#include <gtest/gtest.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <fstream>

#include "prism/preset_file.h"
#include "prism/preset_libraries.h"
#include "test_support/temp_folder.h"

namespace preset_libraries_test {

constexpr std::uint64_t kTexture = 0x100, kCombine = 0x80;

Prism::DrawCallMod recordWithHashes(std::array<std::uint64_t, 8> hashes) {
    Prism::DrawCallMod record;
    record.tmemHashes = hashes;
    record.combineL = 0xFC121824;
    record.combineH = 0xFF33FFFF;
    return record;
}

TEST(MakeDrawCallModTest, TakesTheDrawsWordsAndItsFirstEightTileHashes) {
    std::vector<Prism::TextureTile> tiles(14);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].hash = 0x100 + i;
    }
    tiles[3].usesTileCopy = 1;  // the draw's tile 1
    tiles[4].hash = 0;          // its tile 2
    Prism::DrawCall draw;
    draw.combine = 0x0011223344556677ull;
    draw.otherModeLow = 0x0C184340;
    draw.otherModeHigh = 0xEF082C30;
    draw.geometryMode = 0x00220405;
    draw.firstTile = 2;
    draw.tileCount = 10;  // more than the record holds
    const Prism::DrawCallMod record = Prism::makeDrawCallMod(draw, tiles);
    EXPECT_EQ(record.tmemHashes, (std::array<std::uint64_t, 8>{0x102, 0, 0, 0x105, 0x106, 0x107, 0x108, 0x109}));
    EXPECT_EQ(record.combineL, 0x44556677u);
    EXPECT_EQ(record.combineH, 0x00112233u);
    EXPECT_EQ(record.otherModeL, 0x0C184340u);
    EXPECT_EQ(record.otherModeH, 0xEF082C30u);
    EXPECT_EQ(record.geometryMode, 0x00220405u);

    draw.firstTile = 11;  // tiles past the workload's are not read
    EXPECT_EQ(Prism::makeDrawCallMod(draw, tiles).tmemHashes,
              (std::array<std::uint64_t, 8>{0x10B, 0x10C, 0x10D, 0, 0, 0, 0, 0}));
}

TEST(DrawCallModHashTest, IsXXH3OfTheLittleEndian88ByteImage) {
    Prism::DrawCallMod record;
    for (std::size_t i = 0; i < 8; ++i) {
        record.tmemHashes[i] = 0x0102030405060708ull * (i + 1);
    }
    record.combineL = 0xFC121824;
    record.combineH = 0xFF33FFFF;
    record.otherModeL = 0x0C184340;
    record.otherModeH = 0xEF082C30;
    record.geometryMode = 0x00220405;
    // xxhsum -H3 over the same 88 bytes written out by hand.
    EXPECT_EQ(Prism::drawCallModHash(record), 0x5f37d1acfb03e49bull);
    EXPECT_EQ(Prism::drawCallModHash(Prism::DrawCallMod{}), 0xaf60304232a17df2ull);
}

class DrawCallLibraryTest : public testing::Test {
protected:
    Prism::PresetDrawCall& preset(const std::string& name, const std::string& material, std::uint64_t attribute,
                                  const Prism::DrawCallMod& key) {
        Prism::PresetDrawCall& p = library.presets[name];
        p.key = key;
        p.mask.attribute = attribute;
        p.materialPresetName = material;
        return p;
    }
    Prism::PresetMaterial& material(const std::string& name, float roughness) {
        Prism::PresetMaterial& m = materials[name];
        m.description.roughnessFactor = roughness;
        return m;
    }
    std::vector<std::uint32_t> found(const Prism::DrawCallMod& record) {
        const auto span = library.findMaterials(record, materials);
        return {span.begin(), span.end()};
    }
    std::vector<float> roughness(const std::vector<std::uint32_t>& indices) {
        std::vector<float> out;
        for (const std::uint32_t i : indices) {
            out.push_back(library.materials.at(i).description.roughnessFactor);
        }
        return out;
    }

    Prism::DrawCallLibrary library;
    Prism::MaterialLibrary materials;
    const Prism::DrawCallMod drawA = recordWithHashes({0xA1, 0xA2});
    const Prism::DrawCallMod drawB = recordWithHashes({0xB1});
};

TEST_F(DrawCallLibraryTest, EmptyLibrariesAndPresetsThatCannotApplyGiveNothing) {
    EXPECT_TRUE(found(drawA).empty());
    material("M1", 0.25f);
    preset("1 names a missing material", "absent", 0, drawA);
    preset("2 is disabled", "M1", 0, drawA).enabled = false;
    preset("3 does not match", "M1", kTexture, drawB);
    EXPECT_TRUE(found(drawA).empty());
    EXPECT_TRUE(library.materials.empty());
}

TEST_F(DrawCallLibraryTest, MatchesComeInPresetNameOrderAndShareOneCopyPerMaterial) {
    material("M1", 0.25f);
    material("M2", 0.5f).enabled = false;  // a disabled material still applies
    preset("B", "M2", kTexture, drawA);
    preset("A", "M1", kTexture | kCombine, drawA);
    EXPECT_EQ(roughness(found(drawA)), (std::vector<float>{0.25f, 0.5f}));

    library.presets["B"].materialPresetName = "M1";
    const Prism::DrawCallMod other = recordWithHashes({0xA2, 0xA1});  // same hashes, another record
    const std::vector<std::uint32_t> both = found(other);
    EXPECT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0], both[1]);
    EXPECT_EQ(library.materials.size(), 2u);  // M1 was copied once, at its first match
}

TEST_F(DrawCallLibraryTest, ARecordIsMatchedOnceAndMaterialsAreCopiedAtTheirFirstMatch) {
    EXPECT_TRUE(found(drawA).empty());
    material("M1", 0.25f);
    preset("A", "M1", kTexture, drawA);
    preset("B", "M1", kTexture, drawB);
    EXPECT_TRUE(found(drawA).empty());  // seen before the preset came
    EXPECT_EQ(roughness(found(drawB)), (std::vector<float>{0.25f}));
    materials["M1"].description.roughnessFactor = 0.75f;
    EXPECT_EQ(roughness(found(drawB)), (std::vector<float>{0.25f}));  // the copy, not the library's

    library.clearMatches();
    EXPECT_EQ(roughness(found(drawA)), (std::vector<float>{0.75f}));
}

TEST_F(DrawCallLibraryTest, RecordsThatDifferOnlyInATileHashAreMatchedApart) {
    material("M1", 0.25f);
    preset("A", "M1", kTexture, drawA);
    Prism::DrawCallMod copied = drawA;
    copied.tmemHashes[1] = 0;  // its second tile was a tile copy
    EXPECT_NE(Prism::drawCallModHash(copied), Prism::drawCallModHash(drawA));
    EXPECT_TRUE(found(copied).empty());
    EXPECT_EQ(found(drawA).size(), 1u);
}

TEST(DrawCallLibraryInspectorTest, StartsWithItsTextsAndTakesTheDebuggersDrawCall) {
    Prism::DrawCallLibraryInspector inspector;
    EXPECT_STREQ(inspector.newPresetName.data(), "New preset name");
    EXPECT_STREQ(inspector.deletePresetName.data(), "Delete preset");
    EXPECT_STREQ(inspector.windowTitle.data(), "Draw call library");
    EXPECT_FALSE(inspector.drawCallReceived);
    EXPECT_TRUE(inspector.preset.enabled);
    EXPECT_EQ(inspector.preset.key, Prism::DrawCallMod{});

    const Prism::DrawCallMod record = recordWithHashes({0xA1, 0xA2, 0xA3});
    inspector.inspectDrawCall(record);  // no inspector: nothing to bring forward
    EXPECT_EQ(inspector.preset.key, record);
    EXPECT_EQ(inspector.preset.mask, (Prism::DrawCallMask{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, ~0ull}));
    EXPECT_TRUE(inspector.drawCallReceived);
    EXPECT_TRUE(inspector.preset.matches(record));
}

// A headless frame: the window is collapsed and another one has the focus until the hand-off.
TEST(DrawCallLibraryInspectorTest, HandOffUncollapsesAndFocusesTheLibraryWindow) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(640, 480);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    const auto frame = [](bool collapse) {
        ImGui::NewFrame();
        ImGui::SetNextWindowCollapsed(collapse, ImGuiCond_Always);
        ImGui::Begin("Draw call library");
        ImGui::End();
        ImGui::Begin("Debugger");
        ImGui::End();
        ImGui::Render();
    };
    frame(true);
    ImGuiWindow* window = ImGui::FindWindowByName("Draw call library");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Collapsed);
    EXPECT_NE(GImGui->NavWindow, window);

    Prism::DrawCallLibraryInspector inspector;
    inspector.inspectDrawCall(recordWithHashes({0xA1}));
    EXPECT_FALSE(window->Collapsed);
    EXPECT_EQ(GImGui->NavWindow, window);
    ImGui::DestroyContext(context);
}

class PresetFileTest : public testing::Test {
protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    test_support::TempFolder folder;
    Prism::PresetLibraries libraries;
};

TEST_F(PresetFileTest, SavedLibrariesLoadBackEqual) {
    Prism::PresetMaterial& water = libraries.materialLibrary["water"];
    water.description.reflectionFactor = 0.6f;
    water.description.enabledAttributes = 0x4;
    water.lightPresetName = "sun";
    Prism::PresetLight& sun = libraries.lightLibrary["sun"];
    sun.lights["key"].light.position = {1.5f, -2.25f, 3.0f};
    sun.lights["key"].light.color = {0.1f, 0.2f, 0.3f};
    sun.lights["key"].light.radius = 40.0f;
    sun.lights["fill"].enabled = false;
    libraries.sceneLibrary["night"].tonemapExposure = 0.2f;
    Prism::PresetDrawCall& pond = libraries.drawCallLibrary.presets["pond"];
    pond.key = recordWithHashes({0xA1, 0xA2});
    pond.mask.attribute = kTexture;
    pond.materialPresetName = "water";
    std::string error;
    ASSERT_TRUE(Prism::savePresetFile(folder / "presets.json", libraries, error)) << error;

    Prism::PresetLibraries read;
    const Prism::PresetFileLoad load = Prism::loadPresetFile(folder / "presets.json", read);
    EXPECT_TRUE(load.messages.empty());
    EXPECT_EQ(load.loaded, 4u);
    EXPECT_TRUE(read.materialLibrary.at("water").description == water.description);
    EXPECT_EQ(read.materialLibrary.at("water").lightPresetName, "sun");
    const auto& key = read.lightLibrary.at("sun").lights.at("key");
    EXPECT_EQ(key.light.position, sun.lights["key"].light.position);
    EXPECT_EQ(key.light.color, sun.lights["key"].light.color);
    EXPECT_EQ(key.light.radius, 40.0f);
    EXPECT_FALSE(read.lightLibrary.at("sun").lights.at("fill").enabled);
    EXPECT_EQ(read.sceneLibrary.at("night").tonemapExposure, 0.2f);
    EXPECT_EQ(read.drawCallLibrary.presets.at("pond").key, pond.key);
    EXPECT_EQ(read.drawCallLibrary.presets.at("pond").mask, pond.mask);
}

TEST_F(PresetFileTest, DamagedPresetsAreReportedAndTheRestLoaded) {
    const auto path = write("presets.json", R"({
        "materials": {"good": {"description": {"roughnessFactor": 0.5}},
                      "bare": {"enabled": true},
                      "broken": {"description": {"selfLight": "red"}}},
        "drawCalls": {"pond": {"enabled": true, "materialPresetName": "good"},
                      "odd": {"key": {"combineL": "high"}}},
        "scenes": [1, 2]
    })");
    // A match made before the load is forgotten, so the new presets reach every draw call.
    libraries.drawCallLibrary.findMaterials(Prism::DrawCallMod{}, libraries.materialLibrary);
    const Prism::PresetFileLoad load = Prism::loadPresetFile(path, libraries);
    EXPECT_EQ(load.loaded, 2u);
    ASSERT_EQ(load.messages.size(), 4u);
    const std::string file = path.string();
    EXPECT_EQ(load.messages[0],
              file + ": materials preset \"bare\": refused (a material preset needs a \"description\")");
    EXPECT_NE(load.messages[1].find("materials preset \"broken\": [json.exception.type_error.304] cannot use at() "
                                    "with string"),
              std::string::npos)
        << load.messages[1];
    EXPECT_EQ(load.messages[2], file + ": \"scenes\" is not an object of presets");
    EXPECT_NE(load.messages[3].find("drawCalls preset \"odd\": "), std::string::npos) << load.messages[3];
    EXPECT_EQ(libraries.materialLibrary.count("good"), 1u);
    EXPECT_EQ(libraries.materialLibrary.count("broken"), 0u);
    EXPECT_EQ(libraries.drawCallLibrary.presets.count("pond"), 1u);
    EXPECT_EQ(libraries.drawCallLibrary.findMaterials(Prism::DrawCallMod{}, libraries.materialLibrary).size(), 1u);
}

TEST_F(PresetFileTest, AFileThatIsNoPresetDocumentIsRefusedWhole) {
    libraries.materialLibrary["kept"].lightScale = 3.0f;
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"not JSON", "{\"materials\": ", "parse_error"},
        {"not an object", "[]", "the document is not an object"},
        {"nested too deep", std::string(40, '[') + std::string(40, ']'), "nested deeper than 8 levels"},
        {"too large", std::string(16 * 1024 * 1024 + 1, ' '), "larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        const Prism::PresetFileLoad load = Prism::loadPresetFile(write("damaged.json", c.text), libraries);
        EXPECT_EQ(load.loaded, 0u) << c.name;
        ASSERT_EQ(load.messages.size(), 1u) << c.name;
        EXPECT_NE(load.messages[0].find(c.message), std::string::npos) << c.name << ": " << load.messages[0];
    }
    const Prism::PresetFileLoad missing = Prism::loadPresetFile(folder / "absent.json", libraries);
    ASSERT_EQ(missing.messages.size(), 1u);
    EXPECT_NE(missing.messages[0].find("cannot be opened"), std::string::npos);
    EXPECT_EQ(libraries.materialLibrary.size(), 1u);
    EXPECT_EQ(libraries.materialLibrary.at("kept").lightScale, 3.0f);
}

}  // namespace preset_libraries_test
