// The processors of a frame drawn between two game frames: view, projection and view-projection
// transforms with the aspect correction and the free camera, world transforms with their inverse
// transposes, tiles and lookAts. Expected bits come from frame_interpolation_expectations.py.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "frame_fixture.h"
#include "frame_interpolation_expectations.h"
#include "prism/render/frame_interpolation.h"

namespace prism_test {
namespace {

using Prism::FrameInterpolationParams;
using Prism::FrameRecord;
using Prism::ProjectionType;
using Prism::Workload;

Matrix4 fromBits(const expected::MatrixBits& bits) {
    Matrix4 m;
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            m[r][c] = std::bit_cast<float>(bits[r][c]);
        }
    }
    return m;
}

void expectBits(const Matrix4& actual, const Matrix4& expected, const char* what) {
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            EXPECT_EQ(std::bit_cast<uint32_t>(actual[r][c]), std::bit_cast<uint32_t>(expected[r][c]))
                << what << " (" << r << ", " << c << "): " << actual[r][c] << " against " << expected[r][c];
        }
    }
}

// The inputs of frame_interpolation_expectations.py.
constexpr Matrix4 kInverseInput0{
    {{1.5f, 0.25f, -0.5f, 0.0f}, {0.75f, 2.0f, 0.5f, 0.0f}, {-1.0f, 0.25f, 1.25f, 0.0f}, {3.0f, -2.0f, 4.0f, 1.0f}}};
constexpr Matrix4 kInverseInput1{
    {{1.25f, 0.0f, 0.5f, 0.25f}, {-0.5f, 1.75f, 0.0f, -0.75f}, {0.25f, -1.0f, 2.5f, 0.5f}, {1.0f, 3.5f, -2.25f, 1.5f}}};
constexpr Matrix4 kWorldPrevious{
    {{1.0f, 0.5f, 0.0f, 0.0f}, {-0.5f, 1.5f, 0.5f, 0.0f}, {0.0f, -1.0f, 2.0f, 0.0f}, {2.0f, -3.0f, 1.5f, 1.0f}}};
constexpr Matrix4 kWorldCurrent{
    {{1.5f, 0.5f, -1.0f, 0.25f}, {0.5f, 2.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 2.5f, 0.0f}, {4.0f, -2.0f, 3.5f, 1.0f}}};
constexpr Matrix4 kViewPrevious{
    {{0.9f, 0.1f, -0.3f, 0.0f}, {-0.2f, 1.1f, 0.4f, 0.0f}, {0.3f, -0.35f, 0.95f, 0.0f}, {12.5f, -7.25f, -40.1f, 1.0f}}};
constexpr Matrix4 kViewCurrent{
    {{0.8f, 0.3f, -0.4f, 0.0f}, {-0.1f, 0.9f, 0.6f, 0.0f}, {0.45f, -0.5f, 0.7f, 0.0f}, {13.7f, -6.9f, -38.3f, 1.0f}}};
constexpr Matrix4 kProjPrevious{
    {{1.6f, 0.0f, 0.0f, 0.0f}, {0.0f, 2.1f, 0.0f, 0.0f}, {0.05f, -0.02f, -1.01f, -1.0f}, {0.0f, 0.0f, -2.3f, 0.0f}}};
constexpr Matrix4 kProjCurrent{
    {{1.7f, 0.0f, 0.0f, 0.0f}, {0.0f, 2.2f, 0.0f, 0.0f}, {-0.04f, 0.03f, -1.02f, -1.0f}, {0.0f, 0.0f, -2.4f, 0.0f}}};

TEST(InverseTransposeTest, CofactorsOverTheDeterminantTransposed) {
    expectBits(Prism::inverseTranspose(kInverseInput0), fromBits(expected::kInverseTranspose0), "affine");
    expectBits(Prism::inverseTranspose(kInverseInput1), fromBits(expected::kInverseTranspose1), "projective");
    Matrix4 singular = kInverseInput0;
    singular[2] = singular[0];
    const Matrix4 r = Prism::inverseTranspose(singular);
    EXPECT_FALSE(std::isfinite(r[0][0]) && std::isfinite(r[1][1]) && std::isfinite(r[2][2]));
}

// One camera and the given world transforms in both frames (previous in slot 0, current in 1), the
// camera under the default group with the given ASPECT mode.
struct InterpolationFrames {
    FrameFixture f;
    FrameRecord previous;
    FrameRecord current;
    Workload& before = f.workloads[0];
    Workload& now = f.workloads[1];

    InterpolationFrames(const Matrix4& viewBefore, const Matrix4& projBefore, const Matrix4& viewNow,
                        const Matrix4& projNow, uint8_t aspect = 1) {
        GroupSettings settings = kDefaultGroupSettings;
        settings[Prism::GroupSetting::Aspect] = aspect;
        for (Workload* w : {&before, &now}) {
            FrameFixture::addGroup(*w, Prism::kDefaultTransformGroup, settings);
            FrameFixture::addPair(*w);
        }
        FrameFixture::addProjection(before, ProjectionType::Perspective,
                                    FrameFixture::addViewport(before, viewBefore, projBefore, 0));
        FrameFixture::addProjection(now, ProjectionType::Perspective,
                                    FrameFixture::addViewport(now, viewNow, projNow, 0));
    }

    // A world transform drawn by one draw call in each frame, in a group of its own.
    void addWorld(const Matrix4& m0, const Matrix4& m1, uint32_t id, const GroupSettings& settings) {
        for (auto [w, m] : {std::pair{&before, m0}, std::pair{&now, m1}}) {
            const uint32_t index = FrameFixture::addWorld(*w, m, FrameFixture::addGroup(*w, id, settings));
            w->framebufferPairs[0].projections[0].addDrawCall(FrameFixture::drawCall(index, index));
        }
    }

    Prism::MatchResult match() { return f.matchFrames(previous, {0}, current, {1}); }

    FrameInterpolationParams params(float weight, float previousWeight, float aspectScale = 1.0f) {
        return {f.slots(), &current, &previous, weight, previousWeight, aspectScale};
    }
};

TEST(ViewProjectionInterpolationTest, ViewsByPartsProjectionsLinearlyBothCorrectedForTheAspect) {
    InterpolationFrames t(kViewPrevious, kProjPrevious, kViewCurrent, kProjCurrent, 2);
    t.match();
    Prism::interpolateViewProjections(t.params(0.3f, 0.1f, 1.25f));
    expectBits(t.now.interpProjectionTransforms[0][0], fromBits(expected::kViewAtWeight), "view");
    expectBits(t.now.interpProjectionTransforms[1][0], fromBits(expected::kProjAtWeight), "projection");
    expectBits(t.now.interpProjectionTransforms[2][0], fromBits(expected::kViewProjAtWeight), "view-projection");
    expectBits(t.now.prevProjectionTransforms[0][0], fromBits(expected::kViewAtPreviousWeight), "previous view");
    expectBits(t.now.prevProjectionTransforms[1][0], fromBits(expected::kProjAtPreviousWeight), "previous proj");
    expectBits(t.now.prevProjectionTransforms[2][0], fromBits(expected::kViewProjAtPreviousWeight),
               "previous view-projection");

    // Unmatched, the current frame's transforms are used, still corrected.
    InterpolationFrames alone(kViewPrevious, kProjPrevious, kViewCurrent, kProjCurrent, 2);
    alone.previous.set(alone.f.slots(), std::vector<uint32_t>{0});
    alone.current.set(alone.f.slots(), std::vector<uint32_t>{1});
    Prism::interpolateViewProjections(alone.params(0.3f, 0.1f, 1.25f));
    for (const auto* arrays : {&alone.now.interpProjectionTransforms, &alone.now.prevProjectionTransforms}) {
        expectBits((*arrays)[0][0], kViewCurrent, "unmatched view");
        expectBits((*arrays)[1][0], fromBits(expected::kCurrentProjCorrected), "unmatched projection");
        expectBits((*arrays)[2][0], fromBits(expected::kCurrentViewProjCorrected), "unmatched view-projection");
    }
}

// Weight 1 is the current game frame and weight 0 the previous one, for views and for world
// transforms interpolated by parts, in every element (the world group interpolates perspective
// terms too).
struct EndpointCase {
    float weight;
    float previousWeight;
};

class EndpointTest : public testing::TestWithParam<EndpointCase> {};

TEST_P(EndpointTest, WeightOneIsTheCurrentFrameAndZeroThePrevious) {
    const EndpointCase& c = GetParam();
    const Matrix4 viewBefore = translated(-3.5f, 2.25f, 40.0f);
    Matrix4 viewNow = distinctMatrix(0.5f);
    viewNow[0][3] = viewNow[1][3] = viewNow[2][3] = 0.0f;
    viewNow[3][3] = 1.0f;
    InterpolationFrames t(viewBefore, Prism::identityMatrix(), viewNow, Prism::identityMatrix());
    GroupSettings everyPart = kPartsGroupSettings;
    everyPart[Prism::GroupSetting::Persp] = 1;
    t.addWorld(kWorldPrevious, kWorldCurrent, 0x77, everyPart);
    t.match();
    const FrameInterpolationParams params = t.params(c.weight, c.previousWeight);
    Prism::interpolateViewProjections(params);
    Prism::interpolateWorldTransforms(params);
    auto frameAt = [&](float weight, const Matrix4& previous, const Matrix4& current) {
        return weight == 1.0f ? current : previous;
    };
    expectBits(t.now.interpProjectionTransforms[0][0], frameAt(c.weight, viewBefore, viewNow), "view");
    expectBits(t.now.prevProjectionTransforms[0][0], frameAt(c.previousWeight, viewBefore, viewNow), "prev view");
    ASSERT_EQ(t.now.interpWorldMatrices.size(), 1u);
    expectBits(t.now.interpWorldMatrices[0], frameAt(c.weight, kWorldPrevious, kWorldCurrent), "world");
    expectBits(t.now.prevWorldMatrices[0], frameAt(c.previousWeight, kWorldPrevious, kWorldCurrent), "prev world");
}

INSTANTIATE_TEST_SUITE_P(Weights, EndpointTest,
                         testing::Values(EndpointCase{1.0f, 0.0f}, EndpointCase{0.0f, 1.0f}, EndpointCase{1.0f, 1.0f}));

// A projection over the picture with the given type, viewport and ASPECT mode, on an output twice
// the game's width: the correction halves column 0.
struct AspectCase {
    const char* name;
    uint8_t aspect;
    ProjectionType type;
    float viewportWidth;  // pixels, from the left edge
    float viewportHeight;
    std::int16_t origin;
    bool corrected;
};

class AspectTest : public testing::TestWithParam<AspectCase> {};

TEST_P(AspectTest, ColumnZeroIsNarrowedByTheGroupsAspectMode) {
    const AspectCase& c = GetParam();
    FrameFixture f;
    Workload& w = f.workloads[0];
    GroupSettings settings = kDefaultGroupSettings;
    settings[Prism::GroupSetting::Aspect] = c.aspect;
    FrameFixture::addGroup(w, Prism::kDefaultTransformGroup, settings);
    FrameFixture::addPair(w);
    const Matrix4 projection = distinctMatrix(-1.75f);
    const Prism::Viewport viewport{{c.viewportWidth / 2, c.viewportHeight / 2, 1},
                                   {c.viewportWidth / 2, c.viewportHeight / 2, 0}};
    Prism::Projection& p = FrameFixture::addProjection(
        w, c.type, FrameFixture::addViewport(w, distinctMatrix(3.0f), projection, 0, viewport, c.origin));
    p.rect = {0, 0, 320 * 4, 480 * 4};
    FrameRecord previous;
    FrameRecord current;
    previous.set(f.slots(), std::vector<uint32_t>{});
    current.set(f.slots(), std::vector<uint32_t>{0});
    Prism::interpolateViewProjections({f.slots(), &current, &previous, 1.0f, 1.0f, 2.0f});
    const Matrix4& interp = w.interpProjectionTransforms[1][0];
    for (int r = 0; r < 4; r++) {
        EXPECT_EQ(interp[r][0], c.corrected ? projection[r][0] * 0.5f : projection[r][0]) << r;
        for (int k = 1; k < 4; k++) {
            EXPECT_EQ(interp[r][k], projection[r][k]) << r << "," << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AspectTest,
    testing::Values(AspectCase{"OnKeepsTheGamesAspect", 1, ProjectionType::Perspective, 320, 240, 2048, false},
                    AspectCase{"StretchAlwaysCorrects", 2, ProjectionType::Orthographic, 80, 240, 2048, true},
                    AspectCase{"OtherModesKeep", 3, ProjectionType::Perspective, 320, 240, 2048, false},
                    AspectCase{"AutomaticPerspective", 0, ProjectionType::Perspective, 160, 240, 2048, true},
                    AspectCase{"AutomaticAnchoredViewport", 0, ProjectionType::Perspective, 320, 240, 1000, false},
                    AspectCase{"AutomaticFullWidthOrthographic", 0, ProjectionType::Orthographic, 320, 240, 2048, true},
                    AspectCase{"AutomaticHalfWidthOrthographic", 0, ProjectionType::Orthographic, 160, 240, 2048,
                               false},
                    AspectCase{"AutomaticTallOrthographic", 0, ProjectionType::Orthographic, 320, 400, 2048, false}),
    [](const testing::TestParamInfo<AspectCase>& info) { return std::string(info.param.name); });

TEST(ViewProjectionInterpolationTest, AProjectionWithoutScissorKeepsItsPlainCopies) {
    InterpolationFrames t(kViewPrevious, kProjPrevious, kViewCurrent, kProjCurrent, 2);
    t.now.framebufferPairs[0].projections[0].rect = {};
    const Matrix4 recorded = distinctMatrix(9.0f);  // not the product: nothing recomputes it
    t.now.projectionTransforms[2][0] = recorded;
    t.match();
    Prism::interpolateViewProjections(t.params(0.3f, 0.1f, 1.25f));
    expectBits(t.now.interpProjectionTransforms[1][0], kProjCurrent, "projection");
    expectBits(t.now.interpProjectionTransforms[2][0], recorded, "view-projection");
    expectBits(t.now.prevProjectionTransforms[0][0], kViewCurrent, "previous view");
}

TEST(ViewProjectionInterpolationTest, TheFreeCameraReplacesItsGroupAndStopsInterpolation) {
    FrameFixture f;
    const Matrix4 viewBefore[2] = {translated(1, 2, 3), translated(-4, 5, -6)};
    const Matrix4 viewNow[2] = {translated(1.5f, 2, 3), translated(-4, 5.5f, -6)};
    for (uint32_t slot = 0; slot < 2; slot++) {
        Workload& w = f.workloads[slot];
        FrameFixture::addGroup(w, Prism::kDefaultTransformGroup);
        for (uint32_t g = 0; g < 2; g++) {
            FrameFixture::addPair(w, 0x100000 + 0x20000 * g);
            FrameFixture::addProjection(
                w, ProjectionType::Perspective,
                FrameFixture::addViewport(w, slot == 0 ? viewBefore[g] : viewNow[g], distinctMatrix(2.0f * g), 0));
        }
    }
    Workload& now = f.workloads[1];
    now.freeCamera = {true, 0, distinctMatrix(-8.0f), distinctMatrix(20.0f)};
    FrameRecord previous;
    FrameRecord current;
    f.matchFrames(previous, {0}, current, {1});
    ASSERT_TRUE(current.workloadMatches[1].viewProjStates[0].matched);
    Prism::interpolateViewProjections({f.slots(), &current, &previous, 0.5f, 0.25f, 1.0f});
    for (const auto* arrays : {&now.interpProjectionTransforms, &now.prevProjectionTransforms}) {
        expectBits((*arrays)[0][0], now.freeCamera.view, "free view");
        expectBits((*arrays)[1][0], now.freeCamera.projection, "free projection");
        expectBits((*arrays)[2][0], Prism::multiply(now.freeCamera.view, now.freeCamera.projection), "free camera");
        expectBits((*arrays)[0][1], viewNow[1], "other group's view, not interpolated");
        expectBits((*arrays)[1][1], distinctMatrix(2.0f), "other group's projection");
    }
}

TEST(WorldInterpolationTest, MatchedTransformsAreInterpolatedWithInverseTransposesOfTheDrawnFrame) {
    InterpolationFrames t(Prism::identityMatrix(), Prism::identityMatrix(), Prism::identityMatrix(),
                          Prism::identityMatrix());
    t.addWorld(kWorldPrevious, kWorldCurrent, 0x10, kPartsGroupSettings);
    GroupSettings nothing{};
    nothing[Prism::GroupSetting::Order] = 1;
    t.addWorld(kInverseInput1, kInverseInput0, 0x11, nothing);
    // Unmatched: a draw call of another triangle count in the current frame only.
    const uint32_t lone = FrameFixture::addWorld(t.now, kInverseInput0, FrameFixture::addGroup(t.now, 0x12, nothing));
    t.now.framebufferPairs[0].projections[0].addDrawCall(FrameFixture::drawCall(lone, lone, 7));
    t.match();
    ASSERT_TRUE(t.current.workloadMatches[1].worldStates[1].matched);
    Prism::interpolateWorldTransforms(t.params(0.5f, 0.25f));
    ASSERT_EQ(t.now.interpWorldMatrices.size(), 3u);
    ASSERT_EQ(t.now.prevWorldMatrices.size(), 3u);
    ASSERT_EQ(t.now.invTWorldMatrices.size(), 3u);
    expectBits(t.now.interpWorldMatrices[0], fromBits(expected::kWorldAtWeight), "interpolated");
    expectBits(t.now.prevWorldMatrices[0], fromBits(expected::kWorldAtPreviousWeight), "previous");
    expectBits(t.now.invTWorldMatrices[0], fromBits(expected::kWorldInverseTransposeAtWeight), "inverse transpose");
    for (uint32_t i : {1u, 2u}) {
        expectBits(t.now.interpWorldMatrices[i], kInverseInput0, "interpolating nothing / unmatched");
        expectBits(t.now.prevWorldMatrices[i], kInverseInput0, "interpolating nothing / unmatched, previous");
        expectBits(t.now.invTWorldMatrices[i], fromBits(expected::kInverseTranspose0), "their inverse transposes");
    }

    // Without a previous frame only the inverse transposes are filled.
    t.current.set(t.f.slots(), std::vector<uint32_t>{1});
    Prism::interpolateWorldTransforms(t.params(0.5f, 0.25f));
    EXPECT_TRUE(t.now.interpWorldMatrices.empty());
    EXPECT_TRUE(t.now.prevWorldMatrices.empty());
    ASSERT_EQ(t.now.invTWorldMatrices.size(), 3u);
    expectBits(t.now.invTWorldMatrices[2], fromBits(expected::kInverseTranspose0), "without a previous frame");
}

TEST(TileAndLookAtInterpolationTest, MatchedOnesMoveFromTheirStatesPreviousValues) {
    FrameFixture f;
    Workload& w = f.workloads[1];
    Prism::RDPTile tile;
    tile.uls = 250.0f;
    tile.ult = 40.0f;
    tile.lrs = 300.0f;
    tile.lrt = 168.0f;
    tile.address = 0x123;
    w.tileParams = {tile, tile};
    w.lookAts = {{{1.5f, 1.75f, 3.5f, 7.0f}, {3.0f, 5.25f, 7.0f, 9.0f}}, {{1, 2, 3, 4}, {5, 6, 7, 8}}};
    FrameRecord previous;
    FrameRecord current;
    previous.set(f.slots(), std::vector<uint32_t>{});
    current.set(f.slots(), std::vector<uint32_t>{1});
    Prism::WorkloadMatch& match = current.workloadMatches[1];
    match.hasPrevious = true;
    match.tileStates.resize(2);
    match.tileStates[0] = {{8, 2, 3, 4}, {242.0f, 38.0f, 296.0f, 160.0f}, 1};
    match.tileStates[1] = {{8, 2, 3, 4}, {0, 0, 0, 0}, 0};
    match.lookAtStates.resize(2);
    match.lookAtStates[0] = {{0.5f, -0.25f, 1.0f, 100.0f}, {-1.0f, 0.25f, 2.0f, 100.0f}, 1};
    const FrameInterpolationParams params{f.slots(), &current, &previous, 0.25f, 0.0f, 1.0f};
    Prism::interpolateTiles(params);
    Prism::interpolateLookAts(params);

    ASSERT_EQ(w.interpTileParams.size(), 2u);
    const Prism::RDPTile& moved = w.interpTileParams[0];
    EXPECT_EQ(moved.uls, 244.0f);  // 242 + (250 - 242) x 0.25
    EXPECT_EQ(moved.ult, 38.5f);
    EXPECT_EQ(moved.lrs, 297.0f);
    EXPECT_EQ(moved.lrt, 162.0f);
    EXPECT_EQ(moved.address, 0x123u);
    EXPECT_EQ(w.interpTileParams[1].uls, 250.0f);

    ASSERT_EQ(w.interpLookAts.size(), 2u);
    // x - (1 - 0.25) x delta, the padding copied.
    EXPECT_EQ(w.interpLookAts[0].x, (Prism::Vector4{1.125f, 1.9375f, 2.75f, 7.0f}));
    EXPECT_EQ(w.interpLookAts[0].y, (Prism::Vector4{3.75f, 5.0625f, 5.5f, 9.0f}));
    EXPECT_EQ(w.interpLookAts[1].x, w.lookAts[1].x);
}

struct SelectionCase {
    float aspectScale;
    bool previousMatched;
    bool freeCamera;
    bool tilesChanged;
    bool lookAtsChanged;
    Prism::FrameProcessorSelection expected;
};

class ProcessorSelectionTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(ProcessorSelectionTest, AFrameRunsOnlyTheProcessorsItNeeds) {
    const SelectionCase& c = GetParam();
    FrameFixture f;
    f.workloads[1].freeCamera.enabled = c.freeCamera;
    FrameRecord previous;
    FrameRecord current;
    previous.set(f.slots(), std::vector<uint32_t>{0});
    previous.matched = c.previousMatched;
    current.set(f.slots(), std::vector<uint32_t>{1});
    Prism::MatchResult match;
    match.tilesChanged = c.tilesChanged;
    match.lookAtsChanged = c.lookAtsChanged;
    const Prism::FrameProcessorSelection s =
        Prism::interpolateFrame({f.slots(), &current, &previous, 0.5f, 0.0f, c.aspectScale}, match);
    EXPECT_EQ(s.viewProjections, c.expected.viewProjections);
    EXPECT_EQ(s.worldTransforms, c.expected.worldTransforms);
    EXPECT_EQ(s.tiles, c.expected.tiles);
    EXPECT_EQ(s.lookAts, c.expected.lookAts);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProcessorSelectionTest,
                         testing::Values(SelectionCase{1.0f, false, false, false, false, {false, false, false, false}},
                                         SelectionCase{
                                             1.0000005f, false, false, false, false, {false, false, false, false}},
                                         SelectionCase{1.25f, false, false, false, false, {true, false, false, false}},
                                         SelectionCase{1.0f, true, false, false, false, {true, true, false, false}},
                                         SelectionCase{1.0f, false, true, false, false, {true, false, false, false}},
                                         SelectionCase{1.0f, false, false, true, true, {false, false, true, true}}));

}  // namespace
}  // namespace prism_test
