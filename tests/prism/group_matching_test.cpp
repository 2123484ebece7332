// Matching inside paired cameras: draw-call keys, world transforms by draw-call order and by group
// id, vertex velocities and texture-coordinate deltas, view transforms, tiles and lookAts.

#include <gtest/gtest.h>

#include <cfloat>
#include <optional>

#include "frame_fixture.h"

namespace prism_test {
namespace {

using Prism::FrameRecord;
using Prism::ProjectionType;
using Prism::Workload;

// One workload per frame (previous in slot 0, current in slot 1), each with one perspective camera
// that stays where it is.
struct TwoFrames {
    FrameFixture f;
    FrameRecord previous;
    FrameRecord current;
    Workload& before = f.workloads[0];
    Workload& now = f.workloads[1];

    TwoFrames() {
        for (Workload* w : {&before, &now}) {
            FrameFixture::addGroup(*w, Prism::kDefaultTransformGroup);
            FrameFixture::addPair(*w);
            FrameFixture::addProjection(
                *w, ProjectionType::Perspective,
                FrameFixture::addViewport(*w, Prism::identityMatrix(), Prism::identityMatrix(), 0));
        }
    }

    static void addDraw(Workload& w, const Prism::DrawCall& d) { w.framebufferPairs[0].projections[0].addDrawCall(d); }

    Prism::MatchResult match() { return f.matchFrames(previous, {0}, current, {1}); }
    const Prism::WorkloadMatch& matches() const { return current.workloadMatches[1]; }
};

TEST(DrawCallKeyTest, KeyHashesModesTrianglesAndGroupIdsAndPacksPositionAndFlags) {
    FrameFixture f;
    Workload& w = f.workloads[0];
    GroupSettings tiledOrdered{};
    tiledOrdered[Prism::GroupSetting::Order] = 1;
    tiledOrdered[Prism::GroupSetting::Tile] = 1;
    const uint32_t group5 = FrameFixture::addGroup(w, 5, tiledOrdered);
    const uint32_t group7 = FrameFixture::addGroup(w, 7, tiledOrdered);
    const uint32_t ungrouped = FrameFixture::addGroup(w, 0, tiledOrdered);
    FrameFixture::addWorld(w, Prism::identityMatrix(), group5);
    FrameFixture::addWorld(w, Prism::identityMatrix(), group7);
    FrameFixture::addWorld(w, Prism::identityMatrix(), ungrouped);
    FrameFixture::addPair(w);
    Prism::Projection& projection = FrameFixture::addProjection(w, ProjectionType::Perspective, 0);
    Prism::DrawCall d = FrameFixture::drawCall(0, 1, 2);
    d.geometryMode = 0x00220405;
    projection.addDrawCall(d);
    d.triangleCount = 3;
    projection.addDrawCall(d);
    Prism::DrawCall idZero = FrameFixture::drawCall(2, 2);
    idZero.otherModeLow = 0;  // a key of its own
    projection.addDrawCall(idZero);
    Prism::DrawCall noWorld = FrameFixture::drawCall(0xFFFF, 0);
    noWorld.otherModeHigh = 0;
    projection.addDrawCall(noWorld);

    Prism::DrawCallKeyMap keys;
    FrameRecord::addDrawCallKeys(f.slots(), 2, {0, 0, 0}, keys);
    ASSERT_EQ(keys.size(), 4u);
    // idHash = 7 ^ ((5 ^ 0) x 33) = 162; the keys are xxhsum -H3 of the 28 bytes combine, other
    // mode (low word first), geometry mode, triangle count and idHash.
    const auto first = keys.find(0x27e739648b61f8e6ull);
    ASSERT_NE(first, keys.end());
    EXPECT_EQ(first->second.packed, 0xC0000002u);  // tiled, ordered, draw 0, position 2
    EXPECT_FALSE(first->second.automaticTiles);
    const auto second = keys.find(0xb530ef8727a3190cull);
    ASSERT_NE(second, keys.end());
    EXPECT_EQ(second->second.packed, 0xC0000402u);  // draw 1
    for (const auto& [key, entry] : keys) {
        if (entry.drawCallIndex() == 2) {
            EXPECT_EQ(entry.packed, 0x80000802u) << "id 0 is tiled but not ordered";
        } else if (entry.drawCallIndex() == 3) {
            EXPECT_EQ(entry.packed, 0x00000C02u) << "no world transforms: neither";
        }
    }
}

TEST(WorldMatchingTest, IdenticalDrawCallsAreResolvedByScoreEachPreviousTransformUsedOnce) {
    TwoFrames t;
    const float previousX[3] = {0.0f, 10.0f, 20.0f};
    const float currentX[3] = {21.0f, 1.0f, 11.0f};
    for (uint32_t i = 0; i < 3; i++) {
        FrameFixture::addWorld(t.before, translated(previousX[i], 0, 0), 0);
        FrameFixture::addWorld(t.now, translated(currentX[i], 0, 0), 0);
        TwoFrames::addDraw(t.before, FrameFixture::drawCall(i, i));
        TwoFrames::addDraw(t.now, FrameFixture::drawCall(i, i));
    }
    t.match();
    const uint32_t expected[3] = {2, 0, 1};
    for (uint32_t i = 0; i < 3; i++) {
        const Prism::TransformState& s = t.matches().worldStates[i];
        EXPECT_TRUE(s.matched) << i;
        EXPECT_EQ(s.previousIndex, expected[i]) << i;
        // The default group's own modes: decomposed, rotation, scale and skew automatic (so on),
        // perspective 2 (off); a first step after rest is no interpolated move.
        EXPECT_TRUE(s.useDecomposition);
        EXPECT_TRUE(s.interpolateRotation && s.interpolateScale && s.interpolateSkew);
        EXPECT_FALSE(s.interpolatePerspective);
        EXPECT_FALSE(s.interpolatePosition);
    }
}

// One camera drawn by two workloads in each frame: each workload's draw calls pair with those of
// the workload at its position in the previous frame, and their indices stay in that workload's
// arrays (the second workloads hold more transforms than the first).
TEST(WorldMatchingTest, ACameraSpanningWorkloadsMatchesEachWorkloadWithItsOwnPredecessor) {
    FrameFixture f;
    const uint32_t slots[2][2] = {{0, 3}, {1, 2}};  // previous, current
    for (const auto& frame : slots) {
        for (uint32_t position = 0; position < 2; position++) {
            Workload& w = f.workloads[frame[position]];
            FrameFixture::addGroup(w, Prism::kDefaultTransformGroup);
            FrameFixture::addPair(w);
            FrameFixture::addProjection(
                w, ProjectionType::Perspective,
                FrameFixture::addViewport(w, Prism::identityMatrix(), Prism::identityMatrix(), 0));
            const uint32_t transforms = position == 0 ? 1 : 3;
            for (uint32_t i = 0; i < transforms; i++) {
                FrameFixture::addWorld(w, translated(static_cast<float>(i), 0, 0), 0);
            }
            Prism::DrawCall d = FrameFixture::drawCall(transforms - 1, transforms - 1);
            d.combine += position;
            w.framebufferPairs[0].projections[0].addDrawCall(d);
        }
    }
    FrameRecord previous;
    FrameRecord current;
    f.matchFrames(previous, {0, 3}, current, {1, 2});
    ASSERT_EQ(current.perspectiveGroups.size(), 1u);
    ASSERT_EQ(current.perspectiveGroups[0].size(), 2u);
    const Prism::WorkloadMatch& first = current.workloadMatches[1];
    const Prism::WorkloadMatch& second = current.workloadMatches[2];
    EXPECT_TRUE(first.worldStates[0].matched);
    EXPECT_EQ(first.worldStates[0].previousIndex, 0u);
    EXPECT_FALSE(second.worldStates[0].matched);
    EXPECT_TRUE(second.worldStates[2].matched);
    EXPECT_EQ(second.worldStates[2].previousIndex, 2u);
    EXPECT_TRUE(second.usedPreviousWorld[2]);
    EXPECT_TRUE(second.viewProjStates[0].matched);
}

TEST(WorldMatchingTest, DrawCallsThatDifferOnlyInTriangleCountOrUseUngroupedTransformsPairNothing) {
    TwoFrames t;
    const uint32_t ungrouped = FrameFixture::addGroup(t.now, 0);
    FrameFixture::addGroup(t.before, 0);
    for (Workload* w : {&t.before, &t.now}) {
        FrameFixture::addWorld(*w, Prism::identityMatrix(), 0);
        FrameFixture::addWorld(*w, Prism::identityMatrix(), ungrouped);
    }
    TwoFrames::addDraw(t.before, FrameFixture::drawCall(0, 0, 4));
    TwoFrames::addDraw(t.now, FrameFixture::drawCall(0, 0, 5));
    TwoFrames::addDraw(t.before, FrameFixture::drawCall(1, 1));
    TwoFrames::addDraw(t.now, FrameFixture::drawCall(1, 1));
    t.match();
    EXPECT_FALSE(t.matches().worldStates[0].matched);
    EXPECT_FALSE(t.matches().worldStates[1].matched);
}

TEST(WorldMatchingTest, GroupIdsPairInAscendingOrderEqualIdsInInsertionOrder) {
    TwoFrames t;
    GroupSettings byId = kPartsGroupSettings;
    byId[Prism::GroupSetting::Order] = 0;
    auto addIds = [&](Workload& w, std::initializer_list<uint32_t> ids) {
        for (uint32_t id : ids) {
            FrameFixture::addWorld(w, translated(static_cast<float>(id), 0, 0), FrameFixture::addGroup(w, id, byId));
        }
    };
    addIds(t.before, {4, 9, 4, 7, 0});
    addIds(t.now, {9, 4, 4, 0, 8});
    t.match();
    const std::optional<uint32_t> expected[5] = {1, 0, 2, std::nullopt, std::nullopt};
    for (uint32_t i = 0; i < 5; i++) {
        const Prism::TransformState& s = t.matches().worldStates[i];
        EXPECT_EQ(s.matched != 0, expected[i].has_value()) << i;
        if (expected[i]) {
            EXPECT_EQ(s.previousIndex, *expected[i]) << i;
            EXPECT_TRUE(s.interpolatePosition && s.interpolateRotation) << i;
            EXPECT_FALSE(s.useDecomposition) << i;
        }
    }
    EXPECT_EQ(t.now.ungroupedWorldTransforms, (std::vector<uint32_t>{3}));
}

// One id-matched world transform of two vertices in each frame.
struct VertexCase {
    const char* name;
    uint8_t vert;
    uint8_t tc;
    bool positionsMove;
    bool extraVertex;  // the current transform has a third vertex
    bool expectVelocities;
    bool expectTexcoordDeltas;
    bool velocitiesChanged;
    bool texcoordDeltasChanged;
};

class VertexChangeTest : public testing::TestWithParam<VertexCase> {};

TEST_P(VertexChangeTest, MatchedTransformsCarryVelocitiesAndWrappedTexcoordDeltas) {
    const VertexCase& c = GetParam();
    TwoFrames t;
    GroupSettings settings = kPartsGroupSettings;
    settings[Prism::GroupSetting::Order] = 0;
    settings[Prism::GroupSetting::Vert] = c.vert;
    settings[Prism::GroupSetting::Tc] = c.tc;
    // Texture coordinates from 10 to 8010 moved -92 the short way round the period of 8092, from
    // 5000 to 900 moved 3992; from 100 to 4100 (under half a period) 4000; 3 to 3.5 moved 0.5.
    FrameFixture::addWorld(t.before, Prism::identityMatrix(), FrameFixture::addGroup(t.before, 0x51, settings),
                           {{1.0f, 2.0f, 3.0f}, {-4.0f, 5.0f, -6.0f}}, {{10.0f, 5000.0f}, {100.0f, 3.0f}});
    std::vector<std::array<float, 3>> positions{{1.0f, 2.0f, 3.0f}, {-4.0f, 5.0f, -6.0f}};
    if (c.positionsMove) {
        positions = {{1.5f, 1.75f, 3.0f}, {-4.0f, 7.0f, -6.125f}};
    }
    std::vector<std::array<float, 2>> texcoords{{8010.0f, 900.0f}, {4100.0f, 3.5f}};
    if (c.extraVertex) {
        positions.push_back({9.0f, 9.0f, 9.0f});
        texcoords.push_back({0.0f, 0.0f});
    }
    FrameFixture::addWorld(t.now, Prism::identityMatrix(), FrameFixture::addGroup(t.now, 0x51, settings), positions,
                           texcoords);
    const Prism::MatchResult result = t.match();
    ASSERT_TRUE(t.matches().worldStates[0].matched);

    using Vec3 = std::array<float, 3>;
    using Vec2 = std::array<float, 2>;
    if (c.expectVelocities) {
        EXPECT_EQ(t.now.positionDeltas[0], (Vec3{0.5f, -0.25f, 0.0f}));
        EXPECT_EQ(t.now.positionDeltas[1], (Vec3{0.0f, 2.0f, -0.125f}));
    } else {
        EXPECT_EQ(t.now.positionDeltas[0], (Vec3{}));
        EXPECT_EQ(t.now.positionDeltas[1], (Vec3{}));
    }
    if (c.expectTexcoordDeltas) {
        EXPECT_EQ(t.now.texcoordDeltas[0], (Vec2{-92.0f, 3992.0f}));
        EXPECT_EQ(t.now.texcoordDeltas[1], (Vec2{4000.0f, 0.5f}));
    } else {
        EXPECT_EQ(t.now.texcoordDeltas[0], (Vec2{}));
        EXPECT_EQ(t.now.texcoordDeltas[1], (Vec2{}));
    }
    const auto changes = result.vertexChanges.find(1);
    const bool any = c.velocitiesChanged || c.texcoordDeltasChanged;
    ASSERT_EQ(changes != result.vertexChanges.end(), any);
    if (any) {
        EXPECT_EQ(changes->second.velocitiesChanged, c.velocitiesChanged);
        EXPECT_EQ(changes->second.texcoordDeltasChanged, c.texcoordDeltasChanged);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, VertexChangeTest,
    testing::Values(VertexCase{"Off", 0, 0, true, false, false, false, false, false},
                    VertexCase{"VelocitiesOfMovedVertices", 1, 0, true, false, true, false, true, false},
                    VertexCase{"NoVelocitiesAtRest", 1, 0, false, false, false, false, false, false},
                    VertexCase{"TexcoordDeltas", 0, 1, true, false, false, true, false, true},
                    VertexCase{"TexcoordDeltasOnlyAtRestStillAtRest", 0, 2, false, false, false, true, false, true},
                    VertexCase{"TexcoordDeltasOnlyAtRestWhileMoving", 0, 2, true, false, false, false, false, true},
                    VertexCase{"BothWithVelocities", 1, 1, true, false, true, true, true, true},
                    VertexCase{"VertexCountChanged", 1, 1, true, true, false, false, false, false}),
    [](const testing::TestParamInfo<VertexCase>& info) { return std::string(info.param.name); });

// The view of the camera in both frames, under groups of the given ids.
struct ViewCase {
    const char* name;
    uint32_t previousId;
    uint32_t currentId;
    bool matched;
    bool partsDefaults;  // decompose off, position and rotation on
};

class ViewMatchingTest : public testing::TestWithParam<ViewCase> {};

TEST_P(ViewMatchingTest, ViewTransformsMatchByTheirGroup) {
    const ViewCase& c = GetParam();
    TwoFrames t;
    // A named group decomposes and keeps positions still; the defaults do the opposite.
    GroupSettings named = kDefaultGroupSettings;
    named[Prism::GroupSetting::Pos] = 0;
    named[Prism::GroupSetting::Rot] = 1;
    t.before.transformGroups[0] = {c.previousId, named};
    t.now.transformGroups[0] = {c.currentId, named};
    t.now.projectionTransforms[0][0] = translated(0.5f, 0, 0);
    t.match();
    const Prism::TransformState& s = t.matches().viewProjStates[0];
    EXPECT_EQ(s.matched != 0, c.matched);
    if (c.matched) {
        EXPECT_EQ(s.useDecomposition != 0, !c.partsDefaults);
        EXPECT_EQ(s.interpolatePosition != 0, c.partsDefaults);
        EXPECT_TRUE(s.interpolateRotation);
    } else {
        EXPECT_FALSE(s.interpolatePosition || s.interpolateRotation);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, ViewMatchingTest,
                         testing::Values(ViewCase{"NoGroupNeverMatches", 0, 0, false, false},
                                         ViewCase{"DefaultGroupAlwaysMatches", 0x33, 0xFFFFFFFF, true, true},
                                         ViewCase{"EqualIdsMatchWithTheirModes", 0x33, 0x33, true, false},
                                         ViewCase{"OtherIdsDoNotMatch", 0x34, 0x33, false, false}),
                         [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(ViewMatchingTest, AllProjectionsOfAGroupShareTheFirstMatchedState) {
    TwoFrames t;
    // A second projection of the same camera in the current frame only.
    FrameFixture::addProjection(t.now, ProjectionType::Perspective,
                                FrameFixture::addViewport(t.now, Prism::identityMatrix(), Prism::identityMatrix(), 0));
    t.match();
    ASSERT_EQ(t.current.perspectiveGroups.size(), 1u);
    EXPECT_TRUE(t.matches().viewProjStates[1].matched);
    EXPECT_EQ(t.matches().viewProjStates[1].previousIndex, 0u);
}

TEST(TransformScoreTest, DistancesAxisErrorAndMirroring) {
    const Matrix4 identity = Prism::identityMatrix();
    Matrix4 mirrored = identity;
    mirrored[0][0] = -1.0f;
    EXPECT_FALSE(Prism::scoreTransformPair(mirrored, identity, identity, identity, nullptr).valid);
    const Prism::TransformPairScore invalid =
        Prism::scoreTransformPair(identity, identity, mirrored, identity, nullptr);
    EXPECT_EQ(invalid.positionDistance, FLT_MAX);

    // A 3-4-5 step, a quarter turn about z (two axes at right angles: error 2), and a view-
    // projection that doubles and divides by w = 2 (so the screen step is 5 again).
    Matrix4 current = translated(3.0f, 4.0f, 0.0f);
    current[0] = {0.0f, 1.0f, 0.0f, 0.0f};
    current[1] = {-1.0f, 0.0f, 0.0f, 0.0f};
    Matrix4 viewProj = identity;
    viewProj[0][0] = viewProj[1][1] = viewProj[2][2] = 2.0f;
    viewProj[3][3] = 2.0f;
    const Prism::TransformPairScore r = Prism::scoreTransformPair(current, viewProj, identity, viewProj, nullptr);
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.positionDistance, 5.0f);
    EXPECT_EQ(r.axisError, 2.0f);
    EXPECT_EQ(r.screenDistance, 5.0f);

    // The last step (3, 0, 0) predicts (3, 0, 0): what is left is 4.
    Prism::TransformState last;
    last.lastTranslationDelta = {3.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(Prism::scoreTransformPair(current, viewProj, identity, viewProj, &last).positionDistance, 4.0f);
}

// A tile of one draw call per frame, with the previous frame's state already carrying a delta.
struct TileCase {
    const char* name;
    float previousUls;
    float currentUls;
    float expectedDelta;
};

struct TileFrames : TwoFrames {
    explicit TileFrames(uint8_t tileMode) {
        for (Workload* w : {&before, &now}) {
            GroupSettings settings = kDefaultGroupSettings;
            settings[Prism::GroupSetting::Tile] = tileMode;
            w->transformGroups[0].settings = settings;
            FrameFixture::addWorld(*w, Prism::identityMatrix(), 0);
            Prism::DrawCall d = FrameFixture::drawCall(0, 0);
            d.firstTile = 0;
            d.tileCount = 1;
            addDraw(*w, d);
            Prism::RDPTile tile;
            tile.fmt = 2;
            tile.siz = 1;
            tile.stride = 64;
            tile.masks = 64;
            tile.maskt = 32;
            tile.shifts = 1.0f;
            tile.shiftt = 0.5f;
            tile.ult = 40.0f;
            tile.lrs = 300.0f;
            tile.lrt = 168.0f;
            w->tileParams.push_back(tile);
            w->textureTiles.emplace_back().hash = 0xABCDEF;
        }
    }

    // The previous frame was itself matched, and its tile moved by `lastDelta` then.
    Prism::MatchResult matchAfter(float lastDelta) {
        previous.set(f.slots(), std::vector<uint32_t>{0});
        previous.matched = true;
        previous.workloadMatches[0].hasPrevious = true;
        previous.workloadMatches[0].tileStates.resize(1);
        previous.workloadMatches[0].tileStates[0].delta = {lastDelta, 2.0f, 3.0f, 4.0f};
        current.set(f.slots(), std::vector<uint32_t>{1});
        return current.matchWith(f.slots(), previous);
    }
};

class TileMatchingTest : public testing::TestWithParam<TileCase> {};

TEST_P(TileMatchingTest, WrapsAndJumpsContinueWithTheLastDelta) {
    const TileCase& c = GetParam();
    TileFrames t(1);
    t.before.tileParams[0].uls = c.previousUls;
    t.now.tileParams[0].uls = c.currentUls;
    const Prism::MatchResult result = t.matchAfter(8.0f);
    const Prism::TileState& s = t.matches().tileStates[0];
    EXPECT_TRUE(s.matched);
    EXPECT_TRUE(result.tilesChanged);
    EXPECT_EQ(s.delta[0], c.expectedDelta);
    // The other coordinates stood still: diff 0 is not a wrap, so the delta becomes 0.
    EXPECT_EQ(s.delta[1], 0.0f);
    EXPECT_EQ(s.delta[3], 0.0f);
    // Interpolation starts from the current coordinates less the delta from before the update.
    EXPECT_EQ(s.previous[0], c.currentUls - 8.0f);
    EXPECT_EQ(s.previous[1], 40.0f - 2.0f);
    EXPECT_EQ(s.previous[2], 300.0f - 3.0f);
    EXPECT_EQ(s.previous[3], 168.0f - 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Coordinates, TileMatchingTest,
                         testing::Values(TileCase{"WrapAsPredicted", 250.0f, 2.0f, 8.0f},
                                         TileCase{"UnderHalfAPeriod", 250.0f, 130.0f, -120.0f},
                                         TileCase{"JumpOfHalfAPeriodOrMore", 250.0f, 6.0f, 8.0f},
                                         TileCase{"PlainStep", 100.0f, 104.0f, 4.0f}),
                         [](const testing::TestParamInfo<TileCase>& info) { return std::string(info.param.name); });

struct TilePairingCase {
    const char* name;
    uint8_t tileMode;
    bool sameHash;
    bool sameFormat;
    bool matched;
};

class TilePairingTest : public testing::TestWithParam<TilePairingCase> {};

TEST_P(TilePairingTest, TilesPairThroughTiledDrawCallsOfTheSameLayout) {
    const TilePairingCase& c = GetParam();
    TileFrames t(c.tileMode);
    if (!c.sameHash) {
        t.now.textureTiles[0].hash = 0x123456;
    }
    if (!c.sameFormat) {
        t.now.tileParams[0].fmt = 0;
    }
    t.now.tileParams[0].uls = 12.0f;
    const Prism::MatchResult result = t.match();
    EXPECT_EQ(t.matches().tileStates[0].matched != 0, c.matched);
    EXPECT_EQ(result.tilesChanged, c.matched);
}

INSTANTIATE_TEST_SUITE_P(Cases, TilePairingTest,
                         testing::Values(TilePairingCase{"Tiled", 1, true, true, true},
                                         TilePairingCase{"TiledOtherTexture", 1, false, true, true},
                                         TilePairingCase{"AutomaticSameTexture", 2, true, true, true},
                                         TilePairingCase{"AutomaticOtherTexture", 2, false, true, false},
                                         TilePairingCase{"NotTiled", 0, true, true, false},
                                         TilePairingCase{"OtherFormat", 1, true, false, false}),
                         [](const testing::TestParamInfo<TilePairingCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LookAtMatchingTest, LitTextureGeneratingDrawCallsPairTheLookAtsOfTheirFirstVertex) {
    TwoFrames t;
    const Prism::LookAtRecord before[2] = {{{9, 9, 9, 9}, {9, 9, 9, 9}},
                                           {{1.0f, 2.0f, 3.0f, 0.0f}, {4.0f, 5.0f, 6.0f, 0.0f}}};
    const Prism::LookAtRecord now = {{1.5f, 1.75f, 3.5f, 0.0f}, {3.0f, 5.25f, 7.0f, 0.0f}};
    t.before.lookAts = {before[0], before[1]};
    t.now.lookAts = {now, now};
    for (Workload* w : {&t.before, &t.now}) {
        FrameFixture::addWorld(*w, Prism::identityMatrix(), 0, {{0, 0, 0}, {1, 1, 1}});
        w->lookAtWords = {0, 0};
        w->faceIndices = {1, 0, 0};
    }
    t.before.lookAtWords[1] = 1 << 2;  // previous lookAt 1
    t.now.lookAtWords[1] = 0;          // current lookAt 0
    Prism::DrawCall lit = FrameFixture::drawCall(0, 0, 1);
    lit.geometryMode = 0x00060000;
    TwoFrames::addDraw(t.before, lit);
    TwoFrames::addDraw(t.now, lit);
    const Prism::MatchResult result = t.match();
    EXPECT_TRUE(result.lookAtsChanged);
    const Prism::LookAtState& s = t.matches().lookAtStates[0];
    EXPECT_TRUE(s.matched);
    EXPECT_EQ(s.deltaX, (Prism::Vector4{0.5f, -0.25f, 0.5f, 0.0f}));
    EXPECT_EQ(s.deltaY, (Prism::Vector4{-1.0f, 0.25f, 1.0f, 0.0f}));
    EXPECT_FALSE(t.matches().lookAtStates[1].matched);

    // Lighting without texture generation has no lookAts.
    TwoFrames unlit;
    unlit.before.lookAts = t.before.lookAts;
    unlit.now.lookAts = t.now.lookAts;
    for (Workload* w : {&unlit.before, &unlit.now}) {
        FrameFixture::addWorld(*w, Prism::identityMatrix(), 0, {{0, 0, 0}});
        w->lookAtWords = {0};
        w->faceIndices = {0, 0, 0};
        Prism::DrawCall d = lit;
        d.geometryMode = 0x00020000;
        TwoFrames::addDraw(*w, d);
    }
    EXPECT_FALSE(unlit.match().lookAtsChanged);
}

}  // namespace
}  // namespace prism_test
