#include "prism_fixture.h"

#include <gmock/gmock.h>

#include <climits>

namespace prism_test {
namespace {

class RdpState : public PrismTest {
protected:
    void SetUp() override {
        startTask();
        state.updateDrawCall();  // clears the marks of construction
    }
    Prism::RDP& rdp() { return state.rdp(); }
    bool marked(std::uint32_t bit) const { return (state.changedAttributes() & (1u << bit)) != 0; }
};

TEST_F(RdpState, ColorImageChangeIsFlaggedOnlyWhenSomethingDiffers) {
    rdp().setColorImage(0, 2, 320, 0x3B5000);
    EXPECT_TRUE(rdp().colorChanged());
    rdp().checkFramebufferPair();
    rdp().setColorImage(0, 2, 320, 0x3B5000);
    EXPECT_FALSE(rdp().colorChanged());
    rdp().setColorImage(0, 2, 640, 0x3B5000);
    EXPECT_TRUE(rdp().colorChanged());
}

TEST_F(RdpState, ImageChangesEndThePairWithTheirReasonAtTheNextPrimitive) {
    struct Case {
        bool colour;
        bool depth;
        Prism::PairEndReason reason;
    };
    const Case cases[] = {
        {true, false, Prism::PairEndReason::ColorImageChanged},
        {false, true, Prism::PairEndReason::DepthImageChanged},
        {true, true, Prism::PairEndReason::ColorImageChanged},
    };
    for (const Case& c : cases) {
        state.startWorkload(1);
        rdp().setColorImage(0, 2, 320, 0x100000);
        rdp().setDepthImage(0x400);
        rdp().checkFramebufferPair();
        ASSERT_EQ(state.workload().framebufferPairs.size(), 1u);
        state.workload().currentFramebufferPair().drawCallCount = 1;  // the pair drew something
        if (c.colour) {
            rdp().setColorImage(0, 2, 320, 0x200000);
        }
        if (c.depth) {
            rdp().setDepthImage(0x800);
        }
        EXPECT_EQ(state.workload().framebufferPairs.size(), 1u);  // nothing ends before the primitive
        rdp().checkFramebufferPair();
        const auto& pairs = state.workload().framebufferPairs;
        ASSERT_EQ(pairs.size(), 2u);
        EXPECT_EQ(state.workload().submittedPairCount, 1u);
        EXPECT_EQ(pairs[0].endReason, c.reason);
        EXPECT_EQ(pairs[1].colorAddress, c.colour ? 0x200000u : 0x100000u);
        EXPECT_EQ(pairs[1].depthAddress, c.depth ? 0x800u : 0x400u);
        EXPECT_FALSE(rdp().colorChanged() || rdp().depthChanged());
    }
}

// A pair drawn through the depth image (a depth clear) is marked, so that it gets no colour target;
// address 0 counts only once the display list set a depth image there.
TEST_F(RdpState, APairWhoseColourImageIsTheDepthImageIsMarked) {
    struct Case {
        bool depthSet;
        std::uint32_t depthAddress;
        std::uint32_t colorAddress;
        bool marked;
    };
    const Case cases[] = {
        {true, 0x140000, 0x140000, true},
        {true, 0x140000, 0x100000, false},
        {false, 0, 0, false},
        {true, 0, 0, true},
    };
    for (const Case& c : cases) {
        rdp().reset();
        state.startWorkload(1);
        if (c.depthSet) {
            rdp().setDepthImage(c.depthAddress);
        }
        rdp().setColorImage(0, 2, 320, c.colorAddress);
        rdp().checkFramebufferPair();
        const Prism::FramebufferPair& pair = state.workload().currentFramebufferPair();
        EXPECT_EQ(pair.colorIsDepth(), c.marked) << std::hex << c.colorAddress << " " << c.depthAddress;
        EXPECT_EQ(pair.usesDepth(), c.marked);
    }
}

TEST_F(RdpState, ImageAddressesAreMaskedUnlessDirect) {
    rdp().setColorImage(0, 2, 320, 0x803B5000);
    EXPECT_EQ(rdp().colorImage().address, 0x3B5000u);
    state.setDirectAddressing(true);
    rdp().setTextureImage(0, 2, 32, 0x81234567);
    EXPECT_EQ(rdp().textureImage().address, 0x01234567u);
    EXPECT_TRUE(marked(Prism::kAttributeTexture));
}

TEST_F(RdpState, ColourRegistersConvertToFractions) {
    rdp().setEnvColor(0xFF800000);
    EXPECT_EQ(rdp().envColor(), (Prism::Color4{1.0f, 128 / 255.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(marked(Prism::kAttributeEnvColor));
    rdp().setPrimColor(0x80, 0x10, 0x000000FF);
    EXPECT_EQ(rdp().primColor().lod, (std::array<float, 2>{0.5f, 0.5f}));
    EXPECT_EQ(rdp().primColor().color[3], 1.0f);
    rdp().setFillColor(0x12345678);
    EXPECT_EQ(rdp().fillColor(), 0x12345678u);
}

TEST_F(RdpState, PrimitiveDepthMasksAndScales) {
    struct Case {
        std::uint16_t z, dz;
        float expectedZ, expectedDz;
    };
    const Case cases[] = {
        {0x7FFF, 0xFFFF, 1.0f, 1.0f}, {0xFFFF, 0, 1.0f, 0.0f}, {0x0000, 0x0001, 0.0f, 0x10001 / 4294967296.0f}};
    for (const Case& c : cases) {
        rdp().setPrimDepth(c.z, c.dz);
        EXPECT_EQ(rdp().primDepth()[0], c.expectedZ);
        EXPECT_EQ(rdp().primDepth()[1], c.expectedDz);
    }
}

TEST_F(RdpState, CombineAndOtherModeMarkOnlyRealChanges) {
    rdp().setCombine(0);
    rdp().setOtherMode(0, 0);
    EXPECT_EQ(state.changedAttributes(), 0u);
    rdp().setCombine(0x00FFFFFF'FFFDF6FB);
    rdp().setOtherMode(0x00080CFF, 0x20);
    EXPECT_TRUE(marked(Prism::kAttributeCombine));
    EXPECT_TRUE(marked(Prism::kAttributeOtherMode));
}

TEST_F(RdpState, ScissorFollowsItsAlignmentRecord) {
    rdp().setColorImage(0, 2, 320, 0x100000);
    struct Case {
        Prism::AlignmentRecord align;
        Prism::SubpixelRect expected;
    };
    Prism::AlignmentRecord origins;
    origins.leftOrigin = 0;
    origins.rightOrigin = 1024;
    Prism::AlignmentRecord clamped;
    clamped.maxX = 1000;
    clamped.minY = 16;
    Prism::AlignmentRecord offsets;
    offsets.leftOffset = -4;
    offsets.bottomOffset = 8;
    const Case cases[] = {
        {Prism::AlignmentRecord{}, {0, 0, 1280, 960}},
        {origins, {0, 0, 1280 + 1280, 960}},
        {clamped, {0, 16, 1000, 960}},
        {offsets, {-4, 0, 1280, 968}},
    };
    for (const Case& c : cases) {
        rdp().setScissorAlign(c.align);
        rdp().setScissor(2, 0, 0, 1280, 960);
        EXPECT_EQ(rdp().scissor().rect, c.expected);
        EXPECT_EQ(rdp().scissor().mode, 2);
        EXPECT_EQ(rdp().scissor().leftOrigin, c.align.leftOrigin);
        EXPECT_TRUE(marked(Prism::kAttributeScissor));
    }
    rdp().resetExtendedAlignment();
    rdp().setScissor(0, 0, 0, 1280, 960);
    EXPECT_EQ(rdp().scissor().rect, (Prism::SubpixelRect{0, 0, 1280, 960}));
}

TEST_F(RdpState, StacksSaturateAtSixteenAndKeepOneEntry) {
    for (int i = 0; i < 7; ++i) {
        rdp().popCombine();
    }
    for (int i = 0; i < 8; ++i) {
        rdp().pushCombine();
    }
    EXPECT_EQ(rdp().combineStackSize(), 9u);
    for (int i = 0; i < 20; ++i) {
        rdp().pushCombine();
    }
    EXPECT_EQ(rdp().combineStackSize(), 16u);
    rdp().pushEnvColor();
    rdp().setEnvColor(0xFFFFFFFF);
    rdp().popEnvColor();
    EXPECT_EQ(rdp().envColor(), (Prism::Color4{}));
}

TEST_F(RdpState, TilesKeepTheirSizeAcrossSetTile) {
    rdp().setTileSize(3, 4, 8, 124, 60);
    Prism::TileDescriptor d;
    d.fmt = 2;
    d.siz = 1;
    d.line = 4;
    d.masks = 5;
    rdp().setTile(11, d);  // tile numbers wrap at 8
    EXPECT_EQ(rdp().tile(3).fmt, 2);
    EXPECT_EQ(rdp().tile(3).masks, 5);
    EXPECT_EQ(rdp().tile(3).lrs, 124);
    EXPECT_EQ(rdp().tile(3).lrt, 60);
}

TEST_F(RdpState, ExtendedFlagsShareOneWord) {
    rdp().setExtendedFlags1(3);
    rdp().setExtendedFlag0(true);
    rdp().setExtendedFlag3(true);
    rdp().setExtendedFlag0(false);
    EXPECT_EQ(rdp().extendedFlags(), 0xEu);
    state.updateDrawCall();
    EXPECT_EQ(state.drawCall().extendedFlags, 0xEu);
    rdp().resetExtendedAlignment();
    EXPECT_EQ(rdp().extendedFlags(), 0u);
}

TEST_F(RdpState, MovedFromOriginScalesByTheColourImageWidth) {
    rdp().setColorImage(0, 2, 320, 0x100000);
    EXPECT_EQ(rdp().movedFromOrigin(100, 2048), 100);
    EXPECT_EQ(rdp().movedFromOrigin(100, 1024), 100 + 1280);  // half of 320 pixels in quarter pixels
    EXPECT_EQ(rdp().movedFromOrigin(-100, 1), -100 + 1);
}

}  // namespace
}  // namespace prism_test
