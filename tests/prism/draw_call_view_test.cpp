// What the draw-call view writes of a call, read back from ImGui's log of the frame with every
// tree node open: the signed texture steps of a rectangle, the blender's cycle count and its
// division line, the texture tile's coordinate bounds and the names of unknown fields.

#include <gtest/gtest.h>

#include <string>

#include "debugger_workload.h"
#include "imgui_script.h"
#include "prism/inspector/debugger_state.h"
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
            drawDrawCallView(workload, 0, projection, call, debugger, key, requested);
            text = ImGui::GetCurrentContext()->LogBuffer.c_str();
            ImGui::LogFinish();
            ImGui::End();
        });
        return text;
    }
    static bool has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

    test_support::TempFolder folder;
    prism_test::ImGuiScript script;
    Workload workload = prism_test::debuggerWorkload();
    DebuggerState debugger;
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

TEST_F(DrawCallView, ACallWithoutTrianglesShowsACountOfZero) {
    workload.framebufferPairs[0].projections[2].drawCalls[0].triangleCount = 0;
    const std::string text = viewText(2, 0);
    EXPECT_TRUE(has(text, "Triangle count: 0")) << text;
    EXPECT_FALSE(has(text, "#0: POS")) << text;
}

}  // namespace
