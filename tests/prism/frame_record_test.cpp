// The frame record: projections grouped into cameras, the pairing of one frame's cameras with the
// previous frame's, and what a set-up leaves in the workloads.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "frame_fixture.h"

namespace prism_test {
namespace {

using Prism::FrameRecord;
using Prism::ProjectionType;
using Prism::Workload;

constexpr uint32_t kDefaultGroup = 0;  // index of the default group record in each workload

// Two pairs of one workload, each with one projection, and a change applied to the second.
struct GroupingCase {
    const char* name;
    std::function<void(Workload&)> change;  // on the workload after both pairs were added
    size_t perspectiveGroups;
    size_t orthographicGroups;
};

class GroupingTest : public testing::TestWithParam<GroupingCase> {};

TEST_P(GroupingTest, ProjectionsShareACameraOnlyWithTheSameImageAndTransforms) {
    FrameFixture f;
    Workload& w = f.workloads[0];
    FrameFixture::addGroup(w, Prism::kDefaultTransformGroup);
    const Matrix4 view = distinctMatrix(1.0f);
    const Matrix4 projection = distinctMatrix(-3.0f);
    for (int pair = 0; pair < 2; pair++) {
        FrameFixture::addPair(w);
        FrameFixture::addProjection(w, ProjectionType::Perspective,
                                    FrameFixture::addViewport(w, view, projection, kDefaultGroup));
    }
    GetParam().change(w);
    FrameRecord record;
    record.set(f.slots(), std::vector<uint32_t>{0});
    EXPECT_EQ(record.perspectiveGroups.size(), GetParam().perspectiveGroups);
    EXPECT_EQ(record.orthographicGroups.size(), GetParam().orthographicGroups);
    size_t references = 0;
    for (const auto& group : record.perspectiveGroups) {
        references += group.size();
    }
    for (const auto& group : record.orthographicGroups) {
        references += group.size();
    }
    const bool rectangle = w.framebufferPairs[1].projections[0].type == ProjectionType::Rectangle;
    EXPECT_EQ(references, rectangle ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupingTest,
    testing::Values(
        GroupingCase{"SameImageAndTransforms", [](Workload&) {}, 1, 0},
        GroupingCase{"OtherColorWidth", [](Workload& w) { w.framebufferPairs[1].colorWidth = 640; }, 2, 0},
        GroupingCase{"OtherColorAddress", [](Workload& w) { w.framebufferPairs[1].colorAddress += 0x1000; }, 2, 0},
        GroupingCase{"OtherColorSiz", [](Workload& w) { w.framebufferPairs[1].colorSiz = 3; }, 2, 0},
        GroupingCase{"OnlyOnePairTouchesDepth",
                     [](Workload& w) {
                         w.framebufferPairs[0].depthWrite = true;
                         w.framebufferPairs[1].depthAddress = 0x300000;
                     },
                     1, 0},
        GroupingCase{"BothTouchOtherDepthImages",
                     [](Workload& w) {
                         w.framebufferPairs[0].depthWrite = true;
                         w.framebufferPairs[1].depthRead = true;
                         w.framebufferPairs[1].depthAddress = 0x300000;
                     },
                     2, 0},
        GroupingCase{"ViewDiffersBeyondTheTolerance", [](Workload& w) { w.projectionTransforms[0][1][3][0] += 1e-5f; },
                     2, 0},
        GroupingCase{"ProjectionDiffersBeyondTheTolerance",
                     [](Workload& w) { w.projectionTransforms[1][1][2][2] += 1e-5f; }, 2, 0},
        GroupingCase{"OrthographicBesidePerspective",
                     [](Workload& w) { w.framebufferPairs[1].projections[0].type = ProjectionType::Orthographic; }, 1,
                     1},
        GroupingCase{"RectangleBelongsToNoGroup",
                     [](Workload& w) { w.framebufferPairs[1].projections[0].type = ProjectionType::Rectangle; }, 1, 0}),
    [](const testing::TestParamInfo<GroupingCase>& info) { return std::string(info.param.name); });

// Each group gets its own colour image, so that groups with equal matrices stay apart; the view
// is a translation by x. The group's position in the previous frame shows in the state of the
// view transform: its previous index is the previous viewport.
struct GroupFrame {
    FrameFixture fixture;
    FrameRecord previous;
    FrameRecord current;

    void addGroups(Workload& w, const std::vector<float>& xs) {
        FrameFixture::addGroup(w, Prism::kDefaultTransformGroup, kPartsGroupSettings);
        for (size_t i = 0; i < xs.size(); i++) {
            FrameFixture::addPair(w, 0x100000 + 0x10000 * static_cast<uint32_t>(i));
            FrameFixture::addProjection(
                w, ProjectionType::Perspective,
                FrameFixture::addViewport(w, translated(xs[i], 0, 0), Prism::identityMatrix(), kDefaultGroup));
        }
    }

    // The previous viewport each current viewport was paired with.
    std::vector<uint32_t> pairing(const std::vector<float>& previousXs, const std::vector<float>& currentXs) {
        addGroups(fixture.workloads[0], previousXs);
        addGroups(fixture.workloads[1], currentXs);
        fixture.matchFrames(previous, {0}, current, {1});
        std::vector<uint32_t> result;
        for (const auto& state : current.workloadMatches[1].viewProjStates) {
            EXPECT_TRUE(state.matched);
            result.push_back(state.previousIndex);
        }
        return result;
    }
};

TEST(GroupPairingTest, TheLowerScoreWinsAndTheOtherGroupTakesWhatIsLeftHoweverFar) {
    // Current 0 is 1 from previous 1, current 1 is 2 from it; previous 0 is far from both.
    GroupFrame frame;
    EXPECT_EQ(frame.pairing({-100.0f, 10.0f}, {11.0f, 12.0f}), (std::vector<uint32_t>{1, 0}));
    GroupFrame swapped;
    EXPECT_EQ(swapped.pairing({-100.0f, 10.0f}, {12.0f, 11.0f}), (std::vector<uint32_t>{0, 1}));
}

// All scores equal: the pairs are taken current-major, previous-minor, also past the size at which
// the sort changes its method.
class EqualScoreTest : public testing::TestWithParam<size_t> {};

TEST_P(EqualScoreTest, EqualScoresPairInCurrentMajorOrder) {
    const size_t groups = GetParam();
    std::vector<float> previousXs(groups, 1.0f);
    std::vector<float> currentXs;
    for (size_t i = 0; i < groups; i++) {
        currentXs.push_back(i % 2 == 0 ? 0.0f : 2.0f);
    }
    GroupFrame frame;
    std::vector<uint32_t> diagonal;
    for (uint32_t i = 0; i < groups; i++) {
        diagonal.push_back(i);
    }
    EXPECT_EQ(frame.pairing(previousXs, currentXs), diagonal);
}

INSTANTIATE_TEST_SUITE_P(Sizes, EqualScoreTest, testing::Values(2, 7));

TEST(SortByScoreTest, StableAscendingWithNaNLast) {
    struct Scored {
        int tag;
        float score;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Scored> list{{0, 3.0f}, {1, nan}, {2, 1.0f}, {3, 3.0f}, {4, nan}, {5, 1.0f}, {6, 0.5f}};
    Prism::sortByScore(list);
    std::vector<int> order;
    for (const Scored& s : list) {
        order.push_back(s.tag);
    }
    EXPECT_EQ(order, (std::vector<int>{6, 2, 5, 0, 3, 1, 4}));
}

TEST(FrameRecordTest, OnlyTheLeadingPositionsOfAShorterPreviousFrameAreMatched) {
    FrameFixture f;
    for (Workload& w : f.workloads) {
        FrameFixture::addGroup(w, Prism::kDefaultTransformGroup);
        FrameFixture::addWorld(w, Prism::identityMatrix(), kDefaultGroup);
    }
    FrameRecord previous;
    FrameRecord current;
    f.matchFrames(previous, {3}, current, {1, 2});
    EXPECT_TRUE(current.matched);
    EXPECT_FALSE(previous.matched);
    ASSERT_EQ(current.workloadMatches.size(), 4u);
    EXPECT_TRUE(current.workloadMatches[1].hasPrevious);
    EXPECT_EQ(current.workloadMatches[1].previousWorkload, 3u);
    EXPECT_EQ(current.workloadMatches[1].worldStates.size(), 1u);
    EXPECT_FALSE(current.workloadMatches[2].hasPrevious);
    EXPECT_TRUE(current.workloadMatches[2].worldStates.empty());

    // A new set-up forgets the matching.
    current.set(f.slots(), std::vector<uint32_t>{1});
    EXPECT_FALSE(current.matched);
    EXPECT_FALSE(current.workloadMatches[1].hasPrevious);
    EXPECT_TRUE(current.workloadMatches[1].worldStates.empty());
}

TEST(FrameRecordTest, ARepeatedSetUpHandsEachPerspectiveProjectionTheLightsOnce) {
    FrameFixture f;
    Workload& w = f.workloads[2];
    FrameFixture::addGroup(w, Prism::kDefaultTransformGroup);
    FrameFixture::addPair(w);
    FrameFixture::addProjection(
        w, ProjectionType::Perspective,
        FrameFixture::addViewport(w, Prism::identityMatrix(), Prism::identityMatrix(), kDefaultGroup));
    FrameFixture::addProjection(
        w, ProjectionType::Orthographic,
        FrameFixture::addViewport(w, Prism::identityMatrix(), translated(0, 0, 1), kDefaultGroup));
    for (int i = 0; i < 3; i++) {
        Prism::PointLight light;
        light.position = {static_cast<float>(i), 2.0f * i, 3.0f * i};
        light.radius = 100.0f + i;
        w.pointLights.push_back(light);
    }
    FrameRecord record;
    for (int setUp = 0; setUp < 3; setUp++) {
        record.set(f.slots(), std::vector<uint32_t>{2});
        const auto& lights = w.framebufferPairs[0].projections[0].pointLights;
        ASSERT_EQ(lights.size(), 3u) << "set-up " << setUp;
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(lights[i].radius, 100.0f + i);
        }
        EXPECT_TRUE(w.framebufferPairs[0].projections[1].pointLights.empty());
    }
}

TEST(FrameRecordTest, AnyFreeCameraLooksAtTheRecordsWorkloadsOnly) {
    FrameFixture f;
    f.workloads[3].freeCamera.enabled = true;
    FrameRecord record;
    record.set(f.slots(), std::vector<uint32_t>{0, 1});
    EXPECT_FALSE(record.anyFreeCamera(f.slots()));
    record.set(f.slots(), std::vector<uint32_t>{0, 3});
    EXPECT_TRUE(record.anyFreeCamera(f.slots()));
}

}  // namespace
}  // namespace prism_test
