#include "prism_fixture.h"

#include <gmock/gmock.h>

namespace prism_test {
namespace {

class StateTest : public PrismTest {
protected:
    void SetUp() override { startTask(); }

    // A pending draw call with one triangle, ready to flush into the current pair.
    void drawOneTriangle() {
        state.rdp().ensureFramebufferPair();
        state.workload().currentFramebufferPair().addProjection(0, Prism::ProjectionType::Orthographic);
        state.drawCall().triangleCount = 1;
    }
};

TEST_F(StateTest, InterruptsAreOredInAndReported) {
    miInterrupt = 0x04;
    state.signalDPInterrupt();
    EXPECT_EQ(miInterrupt, 0x24u);
    state.signalSPInterrupt();
    EXPECT_EQ(miInterrupt, 0x25u);
    EXPECT_EQ(interruptChecks, 2);
}

TEST_F(StateTest, ReferencePointIsStoredInPixels) {
    state.setReferencePoint(-4, 8);
    EXPECT_EQ(state.frameState().referencePoint, (std::array<float, 2>{-1.0f, 2.0f}));
}

TEST_F(StateTest, ResetReturnsPerFrameStateAndMarksEveryAttribute) {
    state.updateDrawCall();
    state.setDirectAddressing(true);
    state.setRendererScale(2.0f);
    state.setExtendedOpcode(0x64);
    state.pushReturnAddress(0x100);
    state.reset();
    EXPECT_FALSE(state.directAddressing());
    EXPECT_EQ(state.frameState().rendererScale, 1.0f);
    EXPECT_EQ(state.frameState().referencePoint[0], 8092.0f);
    EXPECT_EQ(manager.extendedOpcode(), 0);
    EXPECT_EQ(state.displayListDepth(), 0u);
    EXPECT_EQ(state.changedAttributes(), Prism::kAllDrawAttributes);
    EXPECT_TRUE(state.pendingRAMCheck());
}

TEST_F(StateTest, FlushWithoutTrianglesKeepsTheMarks) {
    state.flush();
    EXPECT_EQ(state.workload().drawCallCounter, 0u);
    EXPECT_EQ(state.changedAttributes(), Prism::kAllDrawAttributes);
}

TEST_F(StateTest, FlushClosesTheDrawCallWithItsMaskAndKeepsAttributes) {
    state.updateDrawCall();
    state.rdp().setEnvColor(0xFF0000FF);
    state.updateDrawCall();
    state.setChangedAttribute(Prism::kAttributeFogColor);
    drawOneTriangle();
    state.drawCall().rectDsdx = 7;
    state.flush();
    const auto& projection = state.workload().currentFramebufferPair().projections.back();
    ASSERT_EQ(projection.drawCalls.size(), 1u);
    const std::uint32_t closedMask = projection.drawCalls[0].changedAttributes;
    EXPECT_NE(closedMask & (1u << Prism::kAttributeFogColor), 0u);
    EXPECT_EQ(closedMask & (1u << Prism::kAttributeEnvColor), 0u);
    EXPECT_EQ(projection.drawCalls[0].envColor[0], 1.0f);
    EXPECT_EQ(state.drawCall().triangleCount, 0u);
    EXPECT_EQ(state.drawCall().rectDsdx, 0u);
    EXPECT_EQ(state.drawCall().envColor[0], 1.0f);
}

TEST_F(StateTest, UpdateLoadsOnlyMarkedAttributes) {
    state.updateDrawCall();
    state.rdp().setEnvColor(0xFFFFFFFF);
    state.rdp().setBlendColor(0xFFFFFFFF);
    const std::uint32_t mask = state.changedAttributes();
    state.setChangedAttribute(Prism::kAttributeZero);
    state.updateDrawCall();
    EXPECT_EQ(state.drawCall().envColor[0], 1.0f);
    EXPECT_EQ(state.drawCall().blendColor[0], 1.0f);
    EXPECT_EQ(mask, (1u << Prism::kAttributeEnvColor) | (1u << Prism::kAttributeBlendColor));
    EXPECT_EQ(state.changedAttributes(), 0u);
}

TEST_F(StateTest, TextureTilesFollowTheCombinerAndLod) {
    auto tileWithLine = [](std::uint16_t line) {
        Prism::TileDescriptor d;
        d.line = line;
        return d;
    };
    for (std::uint8_t t = 0; t < 8; ++t) {
        state.rdp().setTile(t, tileWithLine(static_cast<std::uint16_t>(t + 1)));
    }
    struct Case {
        std::uint64_t combine;
        std::uint32_t otherModeHigh;
        std::uint8_t firstTile;
        std::uint8_t levels;
        std::vector<std::uint16_t> lines;
    };
    const Case cases[] = {
        {0, 0, 0, 1, {}},
        {1ull << 5, 0, 2, 1, {3}},             // one cycle: colour a of cycle 1 reads texel 0
        {2ull << 20, 0x100000, 2, 1, {3, 4}},  // two cycles: colour a of cycle 0 reads texel 1
        {2ull << 5, 0, 2, 1, {3}},             // one cycle: texel 1 of the only cycle counts as one tile
        {0, 0x10000, 6, 3, {7, 8, 1}},         // LOD on: levels tiles, wrapping
    };
    for (const Case& c : cases) {
        state.rdp().setCombine(c.combine);
        state.rsp().setOtherMode(c.otherModeHigh, 0);
        state.drawCall().textureTile = c.firstTile;
        state.drawCall().textureLevels = c.levels;
        state.setChangedAttribute(Prism::kAttributeTexture);
        state.updateDrawCall();
        const Prism::DrawCall& dc = state.drawCall();
        ASSERT_EQ(dc.tileCount, c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(state.workload().textureTiles[dc.firstTile + i].tile.line, c.lines[i]);
            EXPECT_EQ(state.workload().textureTiles[dc.firstTile + i].valid, 1);
        }
    }
}

TEST_F(StateTest, TileRecordsDescribeWhatTheTileSamples) {
    struct Case {
        Prism::TileDescriptor tile;
        std::uint16_t sampledWidth;
        std::uint8_t exceedsTMEM;
        std::uint32_t nativeSampler;
    };
    Prism::TileDescriptor wrapUnmasked;  // masks 0 counts as clamped
    wrapUnmasked.line = 2;
    wrapUnmasked.lrs = 60;
    Prism::TileDescriptor clampExact;  // 32 texels clamped under a 32-texel mask repeat exactly
    clampExact.line = 4;
    clampExact.masks = 5;
    clampExact.cms = 2;
    clampExact.lrs = 124;
    clampExact.maskt = 5;
    clampExact.lrt = 124;
    Prism::TileDescriptor rgba32;
    rgba32.fmt = 0;
    rgba32.siz = 3;
    rgba32.line = 16;
    rgba32.lrs = 63 * 4;
    rgba32.lrt = 31 * 4;
    const Case cases[] = {
        {wrapUnmasked, 16, 0, 9},
        {clampExact, 32, 0, 7},
        {rgba32, 64, 1, 9},
    };
    state.rdp().setCombine(1ull << 5);  // one cycle, colour a of cycle 1 reads texel 0
    for (const Case& c : cases) {
        state.rdp().setTile(0, c.tile);
        state.rdp().setTileSize(0, c.tile.uls, c.tile.ult, c.tile.lrs, c.tile.lrt);
        state.drawCall().textureOn = 1;
        state.updateDrawCall();
        const Prism::DrawCall& dc = state.drawCall();
        const Prism::TextureTile& record = state.workload().textureTiles[dc.firstTile];
        EXPECT_EQ(record.sampledWidth, c.sampledWidth);
        EXPECT_EQ(record.exceedsTMEM, c.exceedsTMEM);
        EXPECT_EQ(state.workload().tileParams[dc.firstTile].nativeSampler, c.nativeSampler);
    }
}

TEST_F(StateTest, LitDrawCallsSumLightsBySharedDirection) {
    ram.write_bytes(guest(0x2000), {255, 0, 0, 0, 255, 0, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0});
    ram.write_bytes(guest(0x2010), {0, 255, 0, 0, 0, 255, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0});
    ram.write_bytes(guest(0x2020), {51, 51, 51, 0, 51, 51, 51, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    state.rsp().setLight(0, 0x2000);
    state.rsp().setLight(1, 0x2010);
    state.rsp().setLight(2, 0x2020);
    state.rsp().setLightCount(2);
    state.setChangedAttribute(Prism::kAttributeLights);
    state.updateDrawCall();
    ASSERT_TRUE(state.usesLights());
    drawOneTriangle();
    state.flush();
    const auto& projection = state.workload().currentFramebufferPair().projections.back();
    ASSERT_EQ(projection.lightSums.size(), 1u);
    EXPECT_EQ(projection.lightSums[0].weightSum, 2.0f);
    EXPECT_EQ(projection.lightSums[0].colorSum, (std::array<float, 3>{1.0f, 1.0f, 0.0f}));
    EXPECT_EQ(projection.ambientCounter, 1u);
    EXPECT_FLOAT_EQ(projection.ambientSum[0], 0.2f);
}

TEST_F(StateTest, FastPathGroupCollectsTheDrawCallsBetweenItsEnds) {
    state.beginFastPathGroup(0x55);
    drawOneTriangle();
    state.flush();
    state.drawCall().triangleCount = 1;
    state.flush();
    state.endFastPathGroup();
    drawOneTriangle();
    state.flush();
    ASSERT_EQ(state.workload().fastPathGroups.size(), 1u);
    const Prism::FastPathGroup& group = state.workload().fastPathGroups[0];
    EXPECT_EQ(group.texture, 0x55u);
    EXPECT_EQ(group.drawCallCount, 2u);
    EXPECT_EQ(group.firstDrawCall, 0u);
    state.beginFastPathGroup(0x66);
    state.endFastPathGroup();  // no draw calls: nothing recorded
    EXPECT_EQ(state.workload().fastPathGroups.size(), 1u);
}

// A workload's projections reuse the draw-call storage of the frame before: each frame hands on
// exactly its own draw calls, the frame with fewer draws after one with more included.
TEST_F(StateTest, EachFrameHandsOnOnlyItsOwnDrawCalls) {
    std::vector<std::vector<std::uint32_t>> handed;
    state.setWorkloadConsumer([&](Prism::Workload& w) {
        std::vector<std::uint32_t>& colors = handed.emplace_back();
        for (const Prism::FramebufferPair& pair : w.framebufferPairs) {
            for (const Prism::Projection& projection : pair.projections) {
                for (const Prism::DrawCall& drawCall : projection.drawCalls) {
                    colors.push_back(drawCall.fillColor);
                }
            }
        }
    });
    const auto frame = [&](std::initializer_list<std::uint32_t> colors) {
        Commands list{gSetCImg(0, 2, 320, 0x100000)};
        for (std::uint32_t color : colors) {
            list.push_back({0xF7000000, color});
            list.push_back({0xF6014014, 0x00000000});
        }
        list.push_back({0xE9000000, 0});
        list.push_back(gEndDL());
        run(list);
    };
    frame({0x11112222, 0x33334444, 0x55556666});
    frame({0x77778888});
    frame({0x9999AAAA, 0xBBBBCCCC});
    using ::testing::ElementsAre;
    EXPECT_THAT(handed, ElementsAre(ElementsAre(0x11112222u, 0x33334444u, 0x55556666u), ElementsAre(0x77778888u),
                                    ElementsAre(0x9999AAAAu, 0xBBBBCCCCu)));
}

TEST_F(StateTest, AttributeNamesForTheDebugger) {
    EXPECT_EQ(Prism::drawAttributeName(7), "Combine");
    EXPECT_EQ(Prism::drawAttributeName(26), "Extended");
    EXPECT_EQ(Prism::drawAttributeName(22), "Unknown");
    EXPECT_EQ(Prism::drawAttributeName(99), "Unknown");
}

}  // namespace
}  // namespace prism_test
