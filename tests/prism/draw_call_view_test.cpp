// What the draw-call view writes of a call, read back from ImGui's log of the frame with every
// tree node open: the signed texture steps of a rectangle, the blender's cycle count and its
// division line, the texture tile's coordinate bounds, the tile copy it samples and the names of
// unknown fields; and the shader dumps, clicked with the scripted mouse into scripted save dialogs.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "debugger_workload.h"
#include "imgui_script.h"
#include "prism/framebuffers/tile_copy_records.h"
#include "prism/inspector/debugger_state.h"
#include "prism/wide_text.h"
#include "scripted_file_dialogs.h"
#include "test_support/temp_folder.h"

namespace {

using namespace Prism;

class DrawCallView : public testing::Test {
protected:
    DrawCallView() : script(folder.path(), "[Window][View]\nPos=0,0\nSize=900,900\n", ImVec2(900, 900)) {}

    // The text of the view of call `call` of projection `projection`, with every node open.
    std::string viewText(uint32_t projection, uint32_t call) {
        std::string text;
        script.frame([&] {
            ImGui::Begin("View");
            ImGui::LogToBuffer(16);
            drawDrawCallView(workload, 0, projection, call, debugger, sources, key, requested);
            text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
        });
        return text;
    }
    static bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }
    // The view alone in its window, its tree nodes as ImGui keeps them.
    std::function<void()> drawer(uint32_t projection, uint32_t call) {
        return [this, projection, call] {
            ImGui::Begin("View");
            drawDrawCallView(workload, 0, projection, call, debugger, sources, key, requested);
            ImGui::End();
        };
    }
    void clickButton(uint32_t projection, uint32_t call, const char* label) {
        const auto place =
            script.find("View", prism_test::ImGuiScript::idOf(prism_test::ImGuiScript::windowId("View"), {label}),
                        drawer(projection, call));
        ASSERT_TRUE(place) << label;
        script.click(*place, drawer(projection, call));
    }
    static std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    test_support::TempFolder folder;
    prism_test::ImGuiScript script;
    Workload workload = prism_test::debuggerWorkload();
    DebuggerState debugger;
    DebuggerSources sources;
    DrawCallMod key{};
    bool requested = false;
};

TEST_F(DrawCallView, ARectanglesNegativeStepShowsSignExtendedAndAsANegativeFactor) {
    DrawCall& call = workload.framebufferPairs[0].projections[1].drawCalls[0];
    call.rectDsdx = 0xFC00;  // -1.0 in 5.10
    call.rectDtdy = 0x0200;  // 0.5
    call.rect = {4, 8, 40, 48};
    const std::string text = viewText(1, 0);
    EXPECT_TRUE(has(text, "Rect: 4 8 40 48 (1.00 2.00 10.00 12.00)")) << text;
    EXPECT_TRUE(has(text, "Dsdx: 4294966272 (-1.000000)")) << text;
    EXPECT_TRUE(has(text, "Dtdy: 512 (0.500000)")) << text;
}

TEST_F(DrawCallView, TheBlenderDividesInTheLastComputedCycleOnly) {
    DrawCall& call = workload.framebufferPairs[0].projections[0].drawCalls[0];
    const struct {
        const char* name;
        uint32_t high, low;
        const char* computed;
        size_t divisions;
    } cases[] = {
        {"one cycle, blender not forced", 0x000000, 0x00000000, "Blender cycles computed: 0", 0},
        {"two cycles, blender forced", 0x100000, 0x00004000, "Blender cycles computed: 2", 1},
        {"two cycles, blender not forced", 0x100000, 0x00000000, "Blender cycles computed: 1", 1},
    };
    for (const auto& c : cases) {
        call.otherModeHigh = c.high;
        call.otherModeLow = c.low;
        const std::string text = viewText(0, 0);
        EXPECT_TRUE(has(text, c.computed)) << c.name << "\n" << text;
        size_t divisions = 0;
        for (size_t at = text.find(" / ("); at != std::string::npos; at = text.find(" / (", at + 1)) {
            ++divisions;
        }
        EXPECT_EQ(divisions, c.divisions) << c.name;
    }
}

TEST_F(DrawCallView, ATilesTexcoordLinesNeedMinimaNotAboveTheMaxima) {
    DrawCall& call = workload.framebufferPairs[0].projections[0].drawCalls[0];
    call.firstTile = 0;
    call.tileCount = 1;
    TextureTile tile;
    tile.tile.fmt = 1;  // not a format of the console's
    tile.tile.siz = 2;
    tile.minS = 3, tile.maxS = 9, tile.minT = 5, tile.maxT = 4;
    workload.textureTiles = {tile};
    std::string text = viewText(0, 0);
    EXPECT_FALSE(has(text, "Min Texcoord")) << text;
    EXPECT_TRUE(has(text, "Unknown (1)")) << text;
    EXPECT_TRUE(has(text, "G_IM_SIZ_16b")) << text;
    workload.textureTiles[0].maxT = 5;
    text = viewText(0, 0);
    EXPECT_TRUE(has(text, "Min Texcoord: 3 5")) << text;
    EXPECT_TRUE(has(text, "Max Texcoord: 9 5")) << text;
}

// A tile sampling a copy shows the region the workload's operation copied, a reinterpreted copy
// its source's; an id no operation made shows nothing.
TEST_F(DrawCallView, ATileCopyShowsTheRegionItsWorkloadCopied) {
    Prism::TileCopyRegion region;
    region.address = 0x12340;
    region.left = 3;
    region.top = 5;
    region.right = 27;
    region.bottom = 21;
    Prism::FramebufferOperation reinterpretation;
    reinterpretation.type = Prism::FramebufferOperation::Reinterpret;
    reinterpretation.tileCopyId = 4;
    reinterpretation.reinterpret.destinationId = 9;
    workload.framebufferPairs[0].startOperations = {Prism::FramebufferOperation::makeTileCopy(4, region)};
    workload.framebufferPairs[0].endOperations = {reinterpretation};
    DrawCall& call = workload.framebufferPairs[0].projections[0].drawCalls[0];
    call.firstTile = 0;
    call.tileCount = 1;
    workload.textureTiles = {TextureTile{}};
    workload.textureTiles[0].usesTileCopy = 1;
    const struct {
        uint64_t id;
        bool shown;
    } cases[] = {{4, true}, {9, true}, {5, false}};
    for (const auto& c : cases) {
        workload.textureTiles[0].hash = c.id;
        const std::string text = viewText(0, 0);
        EXPECT_EQ(has(text, "Tile Copy ID " + std::to_string(c.id)), c.shown) << c.id << "\n" << text;
        EXPECT_EQ(has(text, "Address 74560 / 0x12340"), c.shown) << c.id;
        if (c.shown) {
            EXPECT_TRUE(has(text, "Left 3") && has(text, "Top 5")) << text;
            EXPECT_TRUE(has(text, "Width 24") && has(text, "Height 16")) << text;
        }
    }
}

TEST_F(DrawCallView, TheShaderDumpsWriteTheCallsProgramWordsIntoTheChosenFile) {
    DrawCall& call = workload.framebufferPairs[0].projections[0].drawCalls[0];
    call.shaderCombine = 0x1111222233334444ull;
    call.otherModeLow = 0x0C184F50;
    call.otherModeHigh = 0x00102CF0;
    call.shaderFlags = 0x8000000Bu;
    ShaderDescription asked{};
    sources.shaderPrograms = [&](const ShaderDescription& description, std::vector<uint32_t>& vertex,
                                 std::vector<uint32_t>& pixel) {
        asked = description;
        vertex = {0x07230203u, 0x11223344u};
        pixel = {0x07230203u, 0xA1B2C3D4u, 0x00000005u};
        return true;
    };
    prism_test::ScopedScriptedFileDialogs dialogs;
    // The words as they lie in memory, lowest byte first.
    const struct {
        const char* button;
        const char* file;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"Dump Pixel Shader", "pixel.spv", {0x03, 0x02, 0x23, 0x07, 0xD4, 0xC3, 0xB2, 0xA1, 0x05, 0x00, 0x00, 0x00}},
        {"Dump Vertex Shader", "vertex.spv", {0x03, 0x02, 0x23, 0x07, 0x44, 0x33, 0x22, 0x11}},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = folder.path() / c.file;
        { std::ofstream(path) << "an older file, longer than the dump that replaces it"; }
        dialogs.dialogs->answers = {Prism::wideFromPath(path)};
        dialogs.dialogs->asked.clear();
        clickButton(0, 0, c.button);
        ASSERT_EQ(dialogs.dialogs->asked.size(), 1u) << c.button;
        EXPECT_EQ(dialogs.dialogs->asked[0].kind, "save");
        ASSERT_EQ(dialogs.dialogs->asked[0].filters.size(), 1u);
        EXPECT_EQ(dialogs.dialogs->asked[0].filters[0].name, L"SPIR-V");
        EXPECT_EQ(dialogs.dialogs->asked[0].filters[0].extensions, L"spv");
        EXPECT_EQ(fileBytes(path), c.bytes) << c.button;
        EXPECT_EQ(asked, (ShaderDescription{0x33334444u, 0x11112222u, 0x0C184F50u, 0x00102CF0u, 0x8000000Bu}));
    }
}

TEST_F(DrawCallView, ACancelledOrFailedShaderDumpWritesNothing) {
    bool made = true;
    sources.shaderPrograms = [&](const ShaderDescription&, std::vector<uint32_t>& vertex, std::vector<uint32_t>&) {
        vertex = {1, 2};
        return made;
    };
    prism_test::ScopedScriptedFileDialogs dialogs;
    clickButton(0, 0, "Dump Vertex Shader");  // no answer: cancelled
    EXPECT_EQ(dialogs.dialogs->asked.size(), 1u);
    made = false;
    const std::filesystem::path path = folder.path() / "never.spv";
    dialogs.dialogs->answers = {Prism::wideFromPath(path)};
    clickButton(0, 0, "Dump Vertex Shader");
    EXPECT_EQ(dialogs.dialogs->asked.size(), 1u) << "no programs: no dialog";
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DrawCallView, ACallWithoutTrianglesShowsACountOfZero) {
    workload.framebufferPairs[0].projections[2].drawCalls[0].triangleCount = 0;
    const std::string text = viewText(2, 0);
    EXPECT_TRUE(has(text, "Triangle count: 0")) << text;
    EXPECT_FALSE(has(text, "#0: POS")) << text;
}

}  // namespace
