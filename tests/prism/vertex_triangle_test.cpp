#include "prism_fixture.h"

#include <gmock/gmock.h>

namespace prism_test {
namespace {

using ::testing::ElementsAre;

constexpr std::uint32_t kViewport = 0x2000;
constexpr std::uint32_t kProjection = 0x2100;
constexpr std::uint32_t kModelView = 0x2200;
constexpr std::uint32_t kVertices = 0x30000;
constexpr std::uint32_t kLight = 0x2400;

constexpr std::uint32_t kCullFront = 0x200;
constexpr std::uint32_t kCullBack = 0x400;
constexpr std::uint32_t kLighting = 0x00020000;
constexpr std::uint32_t kTextureGen = 0x00040000;

// A 320x240 screen with an orthographic projection that maps +-128 model units to the clip planes.
class Geometry : public PrismTest {
protected:
    void SetUp() override {
        startTask();
        writeHalfwords(kViewport, {640, 480, 512, 0, 640, 480, 512, 0});
        Prism::Matrix4 projection = Prism::identityMatrix();
        projection[0][0] = projection[1][1] = projection[2][2] = 1.0f / 128;
        writeFixedMatrix(kProjection, projection);
        writeFixedMatrix(kModelView, Prism::identityMatrix());
        writeVertex(kVertices + 0, 0, 0, 0);
        writeVertex(kVertices + 16, 128, 0, 0);
        writeVertex(kVertices + 32, 0, 128, 0);
        writeVertex(kVertices + 48, 128, 128, 0);
    }

    Commands setupCommands() const {
        return {
            gSetCImg(0, 2, 320, 0x100000), {0xFE000000, 0x400}, {0xDC080008, kViewport},
            gMtx(0x07, kProjection),  // projection, load, no push (the push bit is inverted)
            gMtx(0x03, kModelView),
        };
    }

    void runWithSetup(Commands commands) {
        Commands list = setupCommands();
        list.insert(list.end(), commands.begin(), commands.end());
        list.push_back(gEndDL());
        run(list);
        state.flush();
    }

    const Prism::Workload& workload() { return state.workload(); }
    std::vector<std::uint32_t> triangleCounts() {
        std::vector<std::uint32_t> counts;
        for (const auto& pair : workload().framebufferPairs) {
            for (const auto& projection : pair.projections) {
                for (const auto& drawCall : projection.drawCalls) {
                    counts.push_back(drawCall.triangleCount);
                }
            }
        }
        return counts;
    }
};

TEST_F(Geometry, TrianglesUnderOneStateShareADrawCallUntilAnAttributeChanges) {
    runWithSetup({gVtx(4, 0, kVertices), gTri1(0, 1, 2), gTri2(0, 1, 3, 0, 3, 2), gGeometryMode(~0u, kCullBack),
                  gTri1(0, 1, 2), gTri1(1, 3, 2)});
    ASSERT_EQ(workload().framebufferPairs.size(), 1u);
    EXPECT_EQ(workload().framebufferPairs[0].projections.size(), 1u);
    EXPECT_THAT(triangleCounts(), ElementsAre(3, 2));
    EXPECT_THAT(workload().faceIndices, ElementsAre(0, 1, 2, 0, 1, 3, 0, 3, 2, 0, 1, 2, 1, 3, 2));
    const auto& drawCalls = workload().framebufferPairs[0].projections[0].drawCalls;
    EXPECT_EQ(drawCalls[1].geometryMode & kCullBack, kCullBack);
    EXPECT_EQ(drawCalls[0].index, 0);
    EXPECT_EQ(drawCalls[1].index, 1);
    EXPECT_EQ(drawCalls[0].cullBothMask, 0x600u);
}

TEST_F(Geometry, CullModesDecideWhatATriangleAppends) {
    struct Case {
        std::uint32_t mode;
        std::vector<std::uint32_t> indices;
        std::vector<std::uint32_t> counts;
    };
    const Case cases[] = {
        {0, {1, 2, 3}, {1}},
        {kCullBack, {1, 2, 3}, {1}},
        {kCullFront, {3, 2, 1}, {1}},
        {kCullFront | kCullBack, {}, {}},
    };
    for (const Case& c : cases) {
        state.startWorkload(1);
        runWithSetup({gVtx(4, 0, kVertices), gGeometryMode(~(kCullFront | kCullBack), c.mode), gTri1(1, 2, 3)});
        EXPECT_EQ(workload().faceIndices, c.indices) << c.mode;
        EXPECT_EQ(triangleCounts(), c.counts) << c.mode;
    }
}

TEST_F(Geometry, BackFacingTriangleCountsButDoesNotGrowTheDrawnArea) {
    runWithSetup({{0xE2001E01, 0}, gVtx(4, 0, kVertices), gGeometryMode(~0u, kCullBack), gTri1(0, 2, 1)});
    const Prism::FramebufferPair& pair = workload().framebufferPairs[0];
    EXPECT_THAT(triangleCounts(), ElementsAre(1));
    EXPECT_TRUE(pair.drawColorRect.isNull());

    state.startWorkload(2);
    runWithSetup({gVtx(4, 0, kVertices), gGeometryMode(~0u, kCullBack), gTri1(0, 1, 2)});
    // Screen (160, 120), (320, 120), (160, 0) in quarter pixels.
    EXPECT_EQ(workload().framebufferPairs[0].drawColorRect, (Prism::SubpixelRect{640, 0, 1280, 480}));
    EXPECT_TRUE(workload().framebufferPairs[0].drawDepthRect.isNull());  // no Z update
}

TEST_F(Geometry, DepthAreaGrowsOnlyWithZUpdate) {
    runWithSetup({{0xEF000000, Prism::kOtherModeZUpdate}, gVtx(4, 0, kVertices), gTri1(0, 1, 2)});
    EXPECT_EQ(workload().framebufferPairs[0].drawDepthRect, (Prism::SubpixelRect{640, 0, 1280, 480}));
    EXPECT_TRUE(workload().framebufferPairs[0].depthWrite);
}

TEST_F(Geometry, ClipAndScreenPositionsAtAndBeyondTheClipPlanes) {
    struct Case {
        std::int16_t x, y, z;
        Prism::Vector4 clip;
        Prism::Vector4 screen;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 0, 0, 1}, {160, 120, 0.5f, 0}},
        {128, 128, 128, {1, 1, 1, 1}, {320, 0, 1.0f, 0}},
        {-128, -128, -128, {-1, -1, -1, 1}, {0, 240, 0.0f, 0}},
        {256, -384, 0, {2, -3, 0, 1}, {480, 480, 0.5f, 0}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        writeVertex(kVertices + 16 * static_cast<std::uint32_t>(i), cases[i].x, cases[i].y, cases[i].z);
    }
    runWithSetup({gVtx(4, 0, kVertices)});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(workload().clipPositions[i][k], cases[i].clip[k], 1e-4) << i << " " << k;
            EXPECT_NEAR(workload().screenPositions[i][k], cases[i].screen[k], 1e-3) << i << " " << k;
        }
    }
}

TEST_F(Geometry, PerspectiveDivideUsesTheClipW) {
    Prism::Matrix4 perspective = Prism::zeroMatrix();
    perspective[0][0] = perspective[1][1] = 1.0f;
    perspective[2][2] = 1.0f;
    perspective[2][3] = 1.0f;  // w = z
    writeFixedMatrix(kProjection, perspective);
    writeVertex(kVertices, 100, 50, 200);
    runWithSetup({gVtx(1, 0, kVertices)});
    EXPECT_EQ(workload().clipPositions[0], (Prism::Vector4{100, 50, 200, 200}));
    EXPECT_EQ(workload().screenPositions[0][0], 0.5f * 160 + 160);
    EXPECT_EQ(workload().screenPositions[0][1], -0.25f * 120 + 120);
    EXPECT_EQ(workload().framebufferPairs[0].projections[0].type, Prism::ProjectionType::Perspective);
}

TEST_F(Geometry, ForcedCombinedMatrixGivesTheWorldMatrixWithoutTheProjection) {
    Prism::Matrix4 combined = Prism::identityMatrix();
    combined[0][0] = combined[1][1] = combined[2][2] = 1.0f / 128;
    combined[3][0] = 1.0f;  // a translation of 128 model units, already projected
    writeFixedMatrix(0x2300, combined);
    runWithSetup({gVtx(1, 0, kVertices), {0xDC08000E, 0x2300}, gVtx(1, 1, kVertices)});
    ASSERT_EQ(workload().worldMatrices.size(), 2u);
    Prism::Matrix4 translation = Prism::identityMatrix();
    translation[3][0] = 128.0f;
    EXPECT_EQ(workload().worldMatrices[1], translation);
    EXPECT_EQ(workload().worldIndices[1], 1);
    EXPECT_EQ(workload().clipPositions[1], (Prism::Vector4{1.0f, 0.0f, 0.0f, 1.0f}));  // the origin, moved
}

TEST_F(Geometry, ExtendedViewMatrixMovesWorldMatricesAndLightsForOneFrame) {
    constexpr std::uint32_t kFloatView = 0x2500;
    const float view[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};  // a quarter turn, then a move
    for (std::uint32_t n = 0; n < 16; ++n) {
        ram.mem().set_f32(guest(kFloatView + 4 * n), view[n]);
    }
    ram.write_bytes(guest(kLight), {255, 255, 255, 0, 255, 255, 255, 0, 127, 0, 0, 0, 0, 0, 0, 0});
    runWithSetup({gGeometryMode(~0u, kLighting), {0xDC08060A, kLight}, gMoveWord(2, 0, 24)});
    state.rsp().setViewMatrix(kFloatView);
    run({gVtx(1, 0, kVertices), gEndDL()});
    ASSERT_EQ(workload().worldMatrices.size(), 1u);
    EXPECT_EQ(workload().worldMatrices[0][3], (Prism::Vector4{5, 6, 7, 1}));
    EXPECT_EQ(workload().worldMatrices[0][0], (Prism::Vector4{0, 1, 0, 0}));
    EXPECT_EQ(workload().lights[0].dirPos, (std::array<float, 3>{0, 127, 0}));  // rotated, not moved

    state.startWorkload(2);  // the extended matrices last one frame
    run({gVtx(1, 0, kVertices), gEndDL()});
    EXPECT_EQ(workload().worldMatrices[0], Prism::identityMatrix());
}

TEST_F(Geometry, VertexLoadsPastTheBufferAreIgnored) {
    runWithSetup({});
    state.rsp().setVertex(kVertices, 8, 250);
    EXPECT_EQ(workload().vertexCount(), 0u);
    state.rsp().setVertex(kVertices, 8, 248);
    EXPECT_EQ(workload().vertexCount(), 8u);
    EXPECT_EQ(state.rsp().vertexIndex(255), 7u);
    run({gVtx(2, 125, kVertices), {0x01002002, kVertices}, gEndDL()});  // fits; count 2 ending at slot 1 does not
    EXPECT_EQ(workload().vertexCount(), 10u);
}

TEST_F(Geometry, CountAndEndOfThirtyTwoLoadSlotsZeroToThirtyOne) {
    runWithSetup({{0x01020040, kVertices}});
    EXPECT_EQ(workload().vertexCount(), 32u);
    EXPECT_EQ(state.rsp().vertexIndex(31), 31u);
}

TEST_F(Geometry, ModifyingAUsedVertexGivesItANewRecord) {
    runWithSetup(
        {gVtx(4, 0, kVertices), gTri1(0, 1, 2), {0x02100002, 0x11223344}, gTri1(1, 2, 3), {0x02140004, 0x00400020}});
    EXPECT_THAT(workload().faceIndices, ElementsAre(0, 1, 2, 4, 2, 3));
    EXPECT_EQ(workload().colors[1], (std::array<std::uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(workload().colors[4], (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
    // Slot 2 was used by the second triangle, so its texture edit made a sixth record.
    EXPECT_EQ(workload().vertexCount(), 6u);
    EXPECT_EQ(workload().texcoords[5], (std::array<float, 2>{2.0f, 1.0f}));
}

// A vertex is read from its big-endian fields whether its address is word aligned or not: the same
// bytes at a word boundary and two bytes past one give the same record. A segmented address is
// aligned to 8 bytes as the console's DMA aligns it; a direct one (bit 31) is taken as it stands.
TEST_F(Geometry, AVertexReadsTheSameFieldsAlignedAndTwoBytesPastAWord) {
    constexpr std::uint32_t kAligned = kVertices + 0x100;
    constexpr std::uint32_t kUnaligned = kVertices + 0x202;
    // x -300, y 1234, z -5, flag 0x7788, s 320, t -96, colour 11 22 33 44.
    constexpr std::array<std::uint8_t, 16> kBytes{0xFE, 0xD4, 0x04, 0xD2, 0xFF, 0xFB, 0x77, 0x88,
                                                  0x01, 0x40, 0xFF, 0xA0, 0x11, 0x22, 0x33, 0x44};
    for (std::uint32_t i = 0; i < kBytes.size(); ++i) {
        ram.mem().set_u8(guest(kAligned + i), kBytes[i]);
        ram.mem().set_u8(guest(kUnaligned + i), kBytes[i]);
    }
    state.setDirectAddressing(true);
    runWithSetup({gVtx(1, 0, 0x80000000u | kAligned), gVtx(1, 1, 0x80000000u | kUnaligned)});
    ASSERT_EQ(workload().vertexCount(), 2u);
    for (std::size_t v = 0; v < 2; ++v) {
        EXPECT_EQ(workload().positions[v], (std::array<float, 3>{-300.0f, 1234.0f, -5.0f})) << v;
        EXPECT_EQ(workload().colors[v], (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44})) << v;
    }
}

TEST_F(Geometry, ScreenEditsAreRecorded) {
    runWithSetup({gVtx(1, 0, kVertices), {0x021C0000, 0x00010000}, {0x02180000, 0x00280014}});
    EXPECT_EQ(workload().screenPositions[0][2], 1.0f);
    EXPECT_EQ(workload().screenPositions[0][0], 10.0f);
    EXPECT_EQ(workload().screenPositions[0][1], 5.0f);
    ASSERT_EQ(workload().screenEdits.size(), 2u);
    EXPECT_EQ(workload().screenEdits[0].index, 1u);
    EXPECT_EQ(workload().screenEdits[1].index, 0u);
}

TEST_F(Geometry, LightsAreRecordedOnceWhileUnchanged) {
    ram.write_bytes(guest(kLight), {255, 0, 0, 0, 255, 0, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0});
    runWithSetup({gGeometryMode(~0u, kLighting),
                  {0xDC08060A, kLight},
                  {0xDC08090A, kLight},
                  gMoveWord(2, 0, 48),
                  gVtx(2, 0, kVertices),
                  gVtx(2, 2, kVertices)});
    EXPECT_EQ(workload().lights.size(), 3u);
    EXPECT_THAT(workload().lightCounts, ElementsAre(3, 3, 3, 3));
    EXPECT_THAT(workload().lightIndices, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(workload().lights[0].color, (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(workload().lights[1].dirPos, (std::array<float, 3>{0.0f, 127.0f, 0.0f}));
}

TEST_F(Geometry, LightCountBeyondTheLightRecordsUsesTheLastAsAmbient) {
    runWithSetup({gGeometryMode(~0u, kLighting), gMoveWord(2, 0, 24 * 12), gVtx(1, 0, kVertices)});
    EXPECT_EQ(workload().lights.size(), 8u);
    EXPECT_THAT(workload().lightCounts, ElementsAre(8));
}

TEST_F(Geometry, TextureCoordinatesAreScaledUnlessGenerated) {
    writeVertex(kVertices, 0, 0, 0, 32, 64);
    struct Case {
        std::uint32_t mode;
        std::array<float, 2> texcoord;
    };
    const Case cases[] = {
        {0, {0.5f, 0.5f}},
        {kTextureGen, {0.5f, 0.5f}},
        {kLighting | kTextureGen, {32768.0f, 16384.0f}},
    };
    for (const Case& c : cases) {
        state.startWorkload(1);
        runWithSetup({{0xD7000002, 0x80004000}, gGeometryMode(0, c.mode), gVtx(1, 0, kVertices)});
        EXPECT_EQ(workload().texcoords[0], c.texcoord) << c.mode;
        EXPECT_EQ(workload().lookAtWords[0] & 1u, (c.mode & kLighting) != 0 ? 1u : 0u);
    }
}

TEST_F(Geometry, NewWorkloadRecordsItsOwnTransformsAndLights) {
    ram.write_bytes(guest(kLight), {255, 255, 255, 0, 255, 255, 255, 0, 0, 127, 0, 0, 0, 0, 0, 0});
    runWithSetup({gGeometryMode(~0u, kLighting | 0x00010000),
                  {0xDC08060A, kLight},
                  gMoveWord(2, 0, 24),
                  gVtx(4, 0, kVertices),
                  gTri1(0, 1, 2)});
    state.startWorkload(2);
    run({gVtx(4, 0, kVertices), gTri1(0, 1, 2), gEndDL()});
    state.flush();
    const Prism::Workload& w = workload();
    EXPECT_EQ(w.worldMatrices.size(), 1u);
    EXPECT_EQ(w.projectionTransforms[2].size(), 1u);
    EXPECT_EQ(w.lights.size(), 2u);
    EXPECT_EQ(w.fogs.size(), 1u);
    EXPECT_EQ(w.viewports.size(), 1u);
    for (std::size_t i = 0; i < w.vertexCount(); ++i) {
        EXPECT_LT(w.worldIndices[i], w.worldMatrices.size());
        EXPECT_LT(w.projectionIndices[i], w.projectionTransforms[0].size());
        EXPECT_LT(w.lightIndices[i], w.lights.size());
        EXPECT_LE(w.fogIndices[i], w.fogs.size());
    }
    ASSERT_EQ(w.framebufferPairs.size(), 1u);
    EXPECT_EQ(w.framebufferPairs[0].colorAddress, 0x100000u);
    EXPECT_THAT(triangleCounts(), ElementsAre(1));
}

TEST_F(Geometry, DepthBranchIsTakenWhenTheValueLiesBeyondTheVertex) {
    // Vertex 0 lies at screen depth 0.5: the branch needs value x 2^-16 > 512.
    struct Case {
        std::uint32_t value;
        bool forced;
        std::uint32_t segmentSeven;
    };
    const Case cases[] = {{0x03000000, false, 0x1234}, {0x01000000, false, 0x9999}, {0x01000000, true, 0x1234}};
    writeList(0x50000, {gMoveWord(6, 7 * 4, 0x1234), gEndDL()});
    for (const Case& c : cases) {
        state.enhancement().forceBranch = c.forced;
        runWithSetup(
            {{0xE1000000, 0x50000}, gVtx(1, 0, kVertices), {0x04000000, c.value}, gMoveWord(6, 7 * 4, 0x9999)});
        EXPECT_EQ(state.rsp().segment(7), c.segmentSeven) << std::hex << c.value;
    }
}

TEST_F(Geometry, TransformGroupsAreRecordedAtTheNextLoadAndEditableByMatrixAddress) {
    std::array<std::uint8_t, 13> editable{1, 2, 2, 2, 2, 2, 0, 0, 2, 2, 1, 0, 1};
    state.rsp().matrixGroup(0xAB, true, false, editable, false);
    EXPECT_TRUE(state.rsp().transformGroupDirty(false));
    runWithSetup({gVtx(4, 0, kVertices)});
    ASSERT_EQ(workload().transformGroups.size(), 1u);
    EXPECT_EQ(workload().transformGroups[0].id, 0xABu);
    EXPECT_FALSE(state.rsp().transformGroupDirty(false));

    std::array<std::uint8_t, 13> edited{};
    edited[1] = 9;
    state.rsp().matrixGroup(kModelView, false, false, edited, true);
    EXPECT_EQ(workload().transformGroups[0].id, 0xABu);
    EXPECT_EQ(workload().transformGroups[0].settings, edited);
    // The edited record is no longer editable: a second edit leaves it.
    state.rsp().matrixGroup(kModelView, false, false, editable, true);
    EXPECT_EQ(workload().transformGroups[0].settings, edited);
}

TEST_F(Geometry, GroupPopsStopAtOneEntryAndMarkTheStackDirty) {
    const std::array<std::uint8_t, 13> settings{};
    state.rsp().matrixGroup(1, true, true, settings, false);
    state.rsp().matrixGroup(2, true, true, settings, false);
    ASSERT_EQ(state.rsp().transformGroupSize(true), 3u);
    state.rsp().popMatrixGroup(5, true);
    EXPECT_EQ(state.rsp().transformGroupSize(true), 1u);
    EXPECT_TRUE(state.rsp().transformGroupDirty(true));
}

TEST_F(Geometry, TextureLoadFromRowsAlreadyDrawnEndsThePair) {
    struct Case {
        std::uint32_t start;
        std::uint32_t length;
        bool ends;
        Prism::PairEndReason reason;
    };
    constexpr std::uint32_t kRow = 320 * 2;  // the triangle covers colour and depth rows 0 to 120
    const Case cases[] = {
        {0x100000 + 10 * kRow, kRow, true, Prism::PairEndReason::NextSamplesColor},
        {0x100000 + 200 * kRow, kRow, false, {}},
        {0x400 + 50 * kRow, 64, true, Prism::PairEndReason::NextSamplesDepth},
        {0x400 + 130 * kRow, 64, false, {}},
    };
    for (const Case& c : cases) {
        state.startWorkload(1);
        runWithSetup({{0xEF000000, 0x30}, gVtx(4, 0, kVertices), gTri1(0, 1, 2)});
        state.rdp().checkImageOverlap(c.start, c.start + c.length);
        const Prism::FramebufferPair& pair = workload().framebufferPairs[0];
        EXPECT_EQ(workload().submittedPairCount, c.ends ? 1u : 0u) << std::hex << c.start;
        if (c.ends) {
            EXPECT_EQ(pair.endReason, c.reason);
            EXPECT_TRUE(state.rdp().colorChanged());  // the next draw starts a new pair
        }
    }
}

TEST_F(Geometry, VerticesAfterAnExtendedMarkerAreCountedUntilTheRawMarker) {
    runWithSetup({gVtx(4, 0, kVertices)});
    state.rsp().drawExtendedTri(0);
    state.rsp().drawTri(0, 1, 2);
    state.rsp().drawTri(1, 3, 2);
    state.rsp().drawExtendedRawTri();
    state.rsp().drawTri(0, 1, 2);
    state.flush();
    EXPECT_EQ(workload().markedVertexCount, 6u);
    EXPECT_FALSE(state.markedVertices());
    EXPECT_THAT(triangleCounts(), ElementsAre(1, 2, 1, 1));
    EXPECT_EQ(workload().framebufferPairs[0].projections[0].drawCalls[0].extendedTriMode, 1);
}

TEST_F(Geometry, TriangleOnSlotsNeverLoadedIntoTheWorkloadIsDropped) {
    runWithSetup({gVtx(4, 0, kVertices)});
    state.startWorkload(2);
    run({gTri1(0, 1, 2), gEndDL()});
    state.flush();
    EXPECT_TRUE(workload().faceIndices.empty());
}

}  // namespace
}  // namespace prism_test
