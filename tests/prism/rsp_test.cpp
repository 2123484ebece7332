#include "prism_fixture.h"

#include <gmock/gmock.h>

namespace prism_test {
namespace {

using Prism::Matrix4;

class RspState : public PrismTest {
protected:
    void SetUp() override { startTask(); }
    Prism::RSP& rsp() { return state.rsp(); }

    static Matrix4 translation(float x) {
        Matrix4 m = Prism::identityMatrix();
        m[3][0] = x;
        return m;
    }
    static constexpr std::uint8_t kPush = 1, kLoad = 2, kProjection = 4;
};

TEST_F(RspState, ModelViewPushPastTheDepthOverwritesTheTop) {
    for (int i = 1; i <= 40; ++i) {
        rsp().setMatrix(translation(static_cast<float>(i)), 0, kPush | kLoad);
    }
    EXPECT_EQ(rsp().modelViewSize(), 32u);
    EXPECT_EQ(rsp().modelView().matrix[3][0], 40.0f);
    rsp().popMatrix(1);
    EXPECT_EQ(rsp().modelView().matrix[3][0], 30.0f);  // the 31st push went to the slot below the top
    rsp().popMatrix(40);
    EXPECT_EQ(rsp().modelViewSize(), 1u);
    EXPECT_EQ(rsp().modelView().matrix, Prism::zeroMatrix());
}

TEST_F(RspState, ModelViewMultiplyPutsTheNewMatrixOnTheLeft) {
    Matrix4 scale = Prism::identityMatrix();
    scale[0][0] = 2.0f;
    rsp().setMatrix(translation(3.0f), 0, kLoad);
    rsp().setMatrix(scale, 0, 0);
    EXPECT_EQ(rsp().modelView().matrix[3][0], 3.0f);  // scale x translate: the translation stays
    EXPECT_EQ(rsp().modelView().matrix[0][0], 2.0f);
    EXPECT_TRUE(rsp().combinedStale());
}

TEST_F(RspState, ProjectionStackSaturatesAndPopRaisesChanges) {
    rsp().setMatrix(translation(1.0f), 0x1000, kProjection | kLoad);
    EXPECT_TRUE(rsp().projectionChanged());
    for (int i = 0; i < 20; ++i) {
        rsp().pushProjection();
    }
    EXPECT_EQ(rsp().projectionSize(), 16u);
    EXPECT_EQ(rsp().projection().projection[3][0], 1.0f);
    EXPECT_EQ(rsp().projection().physical, 0x1000u);
    for (int i = 0; i < 20; ++i) {
        rsp().popProjection();
    }
    EXPECT_EQ(rsp().projectionSize(), 1u);
}

TEST_F(RspState, ProjectiveLoadIsSplitIntoViewAndProjectionEstimates) {
    Matrix4 perspective = Prism::zeroMatrix();
    perspective[0][0] = 1.5f;
    perspective[1][1] = 2.0f;
    perspective[2][2] = -1.0f;
    perspective[2][3] = -1.0f;
    perspective[3][2] = -2.0f;
    Matrix4 view = translation(10.0f);
    view[3][2] = -10.0f;  // gives the product a w term, so it is split
    rsp().setMatrix(Prism::multiply(view, perspective), 0, kProjection | kLoad);
    EXPECT_EQ(rsp().projectionType(), Prism::ProjectionType::Perspective);
    EXPECT_EQ(rsp().projection().projectionEstimate, perspective);
    EXPECT_EQ(rsp().projection().viewEstimate, view);

    rsp().setMatrix(perspective, 0, kProjection | kLoad);  // w term 0: taken whole as the projection
    EXPECT_EQ(rsp().projection().projectionEstimate, perspective);
    EXPECT_EQ(rsp().projection().viewEstimate, Prism::identityMatrix());
    EXPECT_EQ(rsp().projectionType(), Prism::ProjectionType::Perspective);

    rsp().setMatrix(Prism::identityMatrix(), 0, kProjection | kLoad);
    EXPECT_EQ(rsp().projectionType(), Prism::ProjectionType::Orthographic);
}

TEST_F(RspState, InsertMatrixEditsHalvesOfTwoElements) {
    enum class Target { Combined, ModelView, Projection, None };
    struct Case {
        std::uint16_t offset;
        std::uint32_t value;
        Target target;
        float first;
        float second;
    };
    const Case cases[] = {
        {0x0000, 0x00010000, Target::Combined, 1.0f, 0.0f},  {0x0020, 0x80004000, Target::Combined, 0.5f, 0.25f},
        {0x0006, 0x00020003, Target::Combined, 2.0f, 3.0f},  // row 0, columns 3 and 4 -> [0][3] and [1][0]
        {0xFF80, 0x00050006, Target::ModelView, 5.0f, 6.0f}, {0xFFC0, 0x00070008, Target::Projection, 7.0f, 8.0f},
        {0x0040, 0x00010001, Target::None, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        state.reset();
        startTask();
        rsp().insertMatrix(c.offset, c.value);
        const Matrix4* m = c.target == Target::ModelView    ? &rsp().modelView().matrix
                           : c.target == Target::Projection ? &rsp().projection().projection
                                                            : &rsp().combined();
        if (c.offset == 0x0006) {
            EXPECT_EQ((*m)[0][3], c.first);
            EXPECT_EQ((*m)[1][0], c.second);
        } else {
            EXPECT_EQ((*m)[0][0], c.first) << std::hex << c.offset;
            EXPECT_EQ((*m)[0][1], c.second) << std::hex << c.offset;
        }
        EXPECT_EQ(rsp().combinedForced(), c.target == Target::Combined) << std::hex << c.offset;
        EXPECT_EQ(rsp().projectionChanged(), c.target == Target::Projection) << std::hex << c.offset;
    }
}

TEST_F(RspState, ForcedMatrixComesFromGuestRam) {
    writeFixedMatrix(0x3000, translation(-2.5f));
    rsp().forceMatrix(0x3000);
    EXPECT_EQ(rsp().combined(), translation(-2.5f));
    EXPECT_TRUE(rsp().combinedForced());
    EXPECT_FALSE(rsp().combinedStale());
}

TEST_F(RspState, ViewportTranslationFollowsItsOrigin) {
    struct Case {
        std::uint16_t origin;
        float translateX;
    };
    const Case cases[] = {{2048, 160.0f}, {0, 160.0f}, {1024, 480.0f}};
    state.rdp().setColorImage(0, 2, 320, 0x100000);
    writeHalfwords(0x2000, {640, 480, 511, 0, 640, 480, 511, 0});
    for (const Case& c : cases) {
        rsp().setViewportAlign(c.origin, 0, 0);
        rsp().setViewport(0x2000);
        const Prism::Viewport& v = rsp().viewport().viewport;
        EXPECT_EQ(v.scale, (std::array<float, 3>{160.0f, 120.0f, 0.4990234375f}));
        EXPECT_EQ(v.translate, (std::array<float, 3>{c.translateX, 120.0f, 0.4990234375f})) << c.origin;
        EXPECT_EQ(rsp().viewport().origin, static_cast<std::int16_t>(c.origin));
        EXPECT_TRUE(rsp().viewportChanged());
    }
}

TEST_F(RspState, ViewportStackKeepsOriginsPerSlot) {
    writeHalfwords(0x2000, {640, 480, 511, 0, 640, 480, 511, 0});
    rsp().setViewport(0x2000);
    rsp().pushViewport();
    writeHalfwords(0x2000, {320, 240, 511, 0, 320, 240, 511, 0});
    rsp().setViewport(0x2000);
    EXPECT_EQ(rsp().viewport().viewport.scale[0], 80.0f);
    rsp().popViewport();
    EXPECT_EQ(rsp().viewport().viewport.scale[0], 160.0f);
    rsp().popViewport();
    EXPECT_EQ(rsp().viewportSize(), 1u);
}

TEST_F(RspState, LookAtDirectionIsNormalised) {
    struct Case {
        std::int8_t x, y, z;
        std::array<float, 3> expected;
    };
    const Case cases[] = {{0, 0, 0, {0, 0, 0}}, {0, 127, 0, {0, 1, 0}}, {-3, 0, 4, {-0.6f, 0, 0.8f}}};
    for (const Case& c : cases) {
        ram.mem().set_s8(guest(0x2008), c.x);
        ram.mem().set_s8(guest(0x2009), c.y);
        ram.mem().set_s8(guest(0x200A), c.z);
        rsp().setLookAt(1, 0x2000);
        EXPECT_EQ(rsp().lookAt(1), c.expected);
    }
}

TEST_F(RspState, LightsAreCopiedInConsoleByteOrder) {
    ram.write_bytes(guest(0x2000), {10, 20, 30, 0, 11, 21, 31, 0, 0x81, 0, 127, 0, 0, 0, 0, 0});
    rsp().setLight(2, 0x2000);
    EXPECT_EQ(rsp().light(2)[0], 10);
    EXPECT_EQ(rsp().light(2)[6], 31);
    EXPECT_EQ(rsp().light(2)[8], 0x81);
    rsp().setLightColor(2, 0xAABBCCDD);
    EXPECT_EQ(rsp().light(2)[0], 0xAA);
    EXPECT_EQ(rsp().light(2)[4], 0xAA);
    EXPECT_EQ(rsp().light(2)[7], 0xDD);
    EXPECT_EQ(rsp().light(2)[8], 0x81);
}

// The embedding application's copy of a light (words in host order, as guest RAM keeps them)
// stands in for guest RAM at the addresses it serves; other addresses read guest RAM.
TEST_F(RspState, ARedirectedLightIsReadFromTheApplicationsCopy) {
    const std::uint32_t copy[4] = {0x0A141E00, 0x0B151F00, 0x81007F00, 0x00000000};
    state.setAddressRedirect([&](std::uint32_t physical) {
        return physical == 0x6FB78 ? reinterpret_cast<const std::uint8_t*>(copy) : nullptr;
    });
    ram.write_bytes(guest(0x6FB78), {99, 99, 99, 0, 99, 99, 99, 0, 1, 2, 3, 0, 0, 0, 0, 0});
    ram.write_bytes(guest(0x2000), {40, 50, 60, 0, 41, 51, 61, 0, 0, 0x81, 0, 0, 0, 0, 0, 0});
    rsp().setLight(1, 0x6FB78);
    rsp().setLight(2, 0x2000);
    const std::uint8_t redirected[16] = {10, 20, 30, 0, 11, 21, 31, 0, 0x81, 0, 127, 0, 0, 0, 0, 0};
    for (std::uint32_t i = 0; i < 16; ++i) {
        EXPECT_EQ(rsp().light(1)[i], redirected[i]) << i;
    }
    EXPECT_EQ(rsp().light(2)[0], 40);
    EXPECT_EQ(rsp().light(2)[9], 0x81);
    state.setAddressRedirect(nullptr);
}

TEST_F(RspState, SegmentedAddressesResolve) {
    struct Case {
        bool direct;
        std::uint32_t address;
        std::uint32_t physical;
        std::uint32_t unaligned;
    };
    const Case cases[] = {
        {false, 0x01000010, 0x00100010, 0x00100010}, {false, 0x0100001C, 0x00100018, 0x0010001C},
        {false, 0x81000010, 0x00100010, 0x00100010},  // bits above the segment number are ignored
        {true, 0x80123457, 0x00123457, 0x80123457},  {true, 0x01000010, 0x00100010, 0x00100010},
    };
    rsp().setSegment(1, 0x00100000);
    for (const Case& c : cases) {
        state.setDirectAddressing(c.direct);
        EXPECT_EQ(rsp().fromSegmented(c.address), c.physical) << std::hex << c.address;
        EXPECT_EQ(rsp().fromSegmentedUnaligned(c.address), c.unaligned) << std::hex << c.address;
    }
}

TEST_F(RspState, OtherModeFieldReplaceForwardsBothWords) {
    rsp().setOtherMode(0x00FFFFFF, 0x12345678);
    rsp().setOtherModeH(2, 20, 0x00100000);
    EXPECT_EQ(rsp().otherMode().high, 0x00DFFFFFu);
    EXPECT_EQ(state.rdp().otherMode().high, 0x00DFFFFFu);
    EXPECT_EQ(state.rdp().otherMode().low, 0x12345678u);
    rsp().pushOtherMode();
    rsp().setOtherModeL(32, 0, 0);
    EXPECT_EQ(state.rdp().otherMode().low, 0u);
    rsp().popOtherMode();
    EXPECT_EQ(state.rdp().otherMode().low, 0x12345678u);
}

TEST_F(RspState, GeometryModeChangesMarkTheAttribute) {
    state.updateDrawCall();
    rsp().modifyGeometryMode(0, 0x00020000);
    EXPECT_EQ(rsp().geometryMode(), 0x00020000u);
    EXPECT_NE(state.changedAttributes() & (1u << Prism::kAttributeGeometryMode), 0u);
    rsp().pushGeometryMode();
    rsp().setGeometryMode(0x400);
    rsp().popGeometryMode();
    EXPECT_EQ(rsp().geometryMode(), 0x00020000u);
}

TEST_F(RspState, DepthImageAtItsCurrentAddressFlagsNothing) {
    rsp().setSegment(2, 0x300000);
    rsp().setDepthImage(0x02000400);
    EXPECT_TRUE(state.rdp().depthChanged());
    EXPECT_EQ(state.rdp().depthAddress(), 0x300400u);
    state.rdp().checkFramebufferPair();
    rsp().setDepthImage(0x02000400);
    EXPECT_FALSE(state.rdp().depthChanged());
}

TEST_F(RspState, ResetRestoresTheConsoleDefaults) {
    rsp().setSegment(3, 0x1234);
    rsp().setClipRatio(4);
    rsp().setOtherMode(0, 0x20);
    state.reset();
    EXPECT_EQ(rsp().segment(3), 0u);
    EXPECT_EQ(rsp().clipRatios(), (std::array<std::int16_t, 4>{1, 1, -1, -1}));
    EXPECT_EQ(rsp().otherMode().high, 0x00080CFFu);
    EXPECT_EQ(rsp().otherMode().low, 0u);
    EXPECT_EQ(rsp().geometryMode(), 0x00800000u);
    EXPECT_EQ(rsp().transformGroup(false).id, 0xFFFFFFFFu);
    EXPECT_EQ(rsp().transformGroup(false).settings[1], 2);  // POS
}

}  // namespace
}  // namespace prism_test
