// Bundle animation: key tracks (key pairs, fractions, the whole-frame end, cached slots), weight
// curves, angle interpolation, the state's length, track order, releasing and an exhausted heap.
#include "bundle_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section00;
using section00_test::BundleTest;
using section00_test::fbits;
using section00_test::kBundle;
using section00_test::WordStream;

constexpr std::uint32_t kPoseStream = 0xB00;
constexpr std::uint32_t kAnimStream = 0xA00;

class BundleAnimationTest : public BundleTest {
protected:
    // Pose sets 0, 1, 2 move the root to x = 0, 10, 20; set 1 also moves node 2 to x = 100.
    void plant_stepping_poses() const {
        WordStream poses;
        for (std::int32_t p = 0; p < 3; ++p) {
            poses.add(p).add(p == 1 ? 2 : 1);
            poses.add(1).add(0).add(std::array<float, 9>{10.0f * static_cast<float>(p), 0, 0, 0, 0, 0, 1, 1, 1});
            if (p == 1) {
                poses.add(2).add(0).add(1).add(std::array<float, 9>{100, 2, 1, 0, 0, 0, 0.5f, 0.5f, 0.5f});
            }
        }
        write(kBundle + kPoseStream, poses);
        set_stream(3, 3, kPoseStream);
    }
    // The animation stream of one animation with the given tracks.
    void plant_animation(std::int32_t track_count, const WordStream& tracks) const {
        WordStream anim;
        anim.add(1).add(track_count).add(0u);
        anim.words.insert(anim.words.end(), tracks.words.begin(), tracks.words.end());
        write(kBundle + kAnimStream, anim);
        set_stream(4, 1, kAnimStream);
    }
    static WordStream key_track(std::int32_t start, const std::vector<std::pair<std::int32_t, std::int32_t>>& keys) {
        WordStream w;
        w.add(0x2Fu).add(static_cast<std::int32_t>(keys.size())).add(start);
        for (const auto& [pose, duration] : keys) {
            w.add(pose).add(duration);
        }
        return w;
    }
    void set_stream(std::uint32_t entry, std::uint32_t count, std::uint32_t offset) const {
        mem.set_u32(kBundle + 0x10 + 12 * entry, count);
        mem.set_u32(kBundle + 0x14 + 12 * entry, offset);
    }

    // Prepared, instanced and given animation 0.
    void start() {
        info = prepare();
        inst = instance();
        anim = call(velm_bundle_anim_create, {inst, 0}).v0();
        nodes = tree_nodes(inst);
    }
    void apply(float t) { call(velm_bundle_anim_apply, {anim, fbits(t)}); }
    float x_of(std::size_t node) const { return mem.f32(nodes[node] + 0x14); }

    std::uint32_t info = 0, inst = 0, anim = 0;
    std::array<std::uint32_t, 4> nodes{};
};

// Durations (10, 10, 0) from frame 0: root x interpolates the key pair's pose sets; node 2 is
// flagged in pose set 1 only and blends against its rest pose (x = -3) in the other slot.
TEST_F(BundleAnimationTest, AKeyTrackBlendsThePairAroundTheTime) {
    plant_stepping_poses();
    plant_animation(1, key_track(0, {{0, 10}, {1, 10}, {2, 0}}));
    start();
    struct Case {
        float t;
        std::uint32_t root_x, node2_x;
    };
    const Case cases[] = {
        {0.0f, fbits(0.0f), fbits(-3.0f)},     // keys 0, 1, f = 0
        {10.0f, fbits(10.0f), fbits(100.0f)},  // keys 1, 2, f = 0
        {15.0f, fbits(15.0f), fbits(48.5f)},   // f = 0.5
        {15.5f, fbits(15.5f), 0x422D6666},     // the whole frame picks the pair, the exact time the fraction
        {20.0f, fbits(20.0f), fbits(-3.0f)},   // the end, a whole frame: keys 1, 2 with f = 1
    };
    for (const Case& c : cases) {
        apply(c.t);
        EXPECT_EQ(fbits(x_of(0)), c.root_x) << c.t;
        EXPECT_EQ(fbits(x_of(2)), c.node2_x) << c.t;
        EXPECT_EQ(x_of(1), 4.0f) << "an unflagged node keeps its rest pose";
        EXPECT_EQ(mem.f32(anim + 4), c.t);
    }
}

TEST_F(BundleAnimationTest, ATrackActsFromItsStartFrame) {
    plant_stepping_poses();
    plant_animation(1, key_track(5, {{0, 10}, {1, 0}}));
    start();
    apply(4.9f);
    EXPECT_EQ(x_of(0), 0.5f) << "before the start: the rest pose";
    apply(5.0f);
    EXPECT_EQ(x_of(0), 0.0f);
    apply(15.5f);
    EXPECT_EQ(x_of(0), 0.5f) << "after the end: the rest pose again";
}

TEST_F(BundleAnimationTest, SlotsAreReloadedOnlyWhenTheKeyPairChanges) {
    plant_stepping_poses();
    plant_animation(1, key_track(0, {{0, 10}, {1, 10}, {2, 0}}));
    start();
    apply(1.0f);
    // Pose set 0's copy now says 1000: the cached slot still holds 0 until the pair changes.
    const velm_bundle_pose set0{mem, mem.u32(bundle_state::kPoses)};
    mem.set_f32(velm_bundle_pose_entry{mem, set0.entries}.pose.translation.address(), 1000.0f);
    apply(2.0f);
    EXPECT_EQ(x_of(0), 2.0f);
    apply(12.0f);
    apply(2.0f);
    EXPECT_EQ(x_of(0), 802.0f);  // 1000 + (10 - 1000) x 0.2
}

TEST_F(BundleAnimationTest, TheLaterKeyTrackDecidesASharedNode) {
    plant_stepping_poses();
    WordStream tracks = key_track(0, {{0, 10}, {1, 0}});
    const WordStream second = key_track(0, {{2, 10}, {2, 0}});
    tracks.words.insert(tracks.words.end(), second.words.begin(), second.words.end());
    plant_animation(2, tracks);
    start();
    apply(5.0f);
    EXPECT_EQ(x_of(0), 20.0f);
    EXPECT_EQ(x_of(2), 48.5f) << "the first track alone moved node 2";
}

TEST_F(BundleAnimationTest, TheLengthIsTheLongestTrackWithoutItsStart) {
    plant_stepping_poses();
    WordStream tracks = key_track(50, {{0, 10}, {1, 10}, {2, 0}});
    tracks.add(0x30u).add(3).add(30).add(2).add(1).add(0).add(0.0f).add(30).add(1.0f);
    plant_animation(2, tracks);
    start();
    const velm_bundle_anim_state state{mem, anim};
    EXPECT_EQ(state.length, 30);
    EXPECT_EQ(state.track_count, 2);
    const velm_bundle_track_state key{mem, state.tracks};
    EXPECT_EQ(key.start, 50);
    EXPECT_EQ(key.end, 70);
    EXPECT_EQ(ram.read_words(key.key_times, 3), (std::vector<std::uint32_t>{0, 10, 20}));
    const velm_bundle_track_state weight{mem, state.tracks + 40};
    EXPECT_EQ(weight.start, 3);
    EXPECT_EQ(weight.end, 33);
}

TEST_F(BundleAnimationTest, AWeightTrackAddsItsPoseAsADifferenceFromTheRest) {
    plant_stepping_poses();
    // Pose set 1 along a curve of weight 0.25 at every frame from 2 on.
    WordStream tracks;
    tracks.add(0x30u).add(2).add(10).add(2).add(1).add(0).add(0.25f).add(10).add(0.25f);
    plant_animation(1, tracks);
    start();
    apply(1.0f);
    EXPECT_EQ(x_of(0), 0.5f) << "inactive before frame 2";
    apply(4.0f);
    EXPECT_EQ(x_of(0), 0.5f + (10.0f - 0.5f) * 0.25f);
    EXPECT_EQ(x_of(2), -3.0f + (100.0f + 3.0f) * 0.25f);
    EXPECT_EQ(mem.f32(nodes[2] + 0x2C), 0.5f) << "an unchanged scale adds nothing";
}

struct CurveCase {
    std::vector<std::pair<std::int32_t, float>> points;
    float t;
    std::uint32_t weight;
};

TEST_F(BundleAnimationTest, AWeightCurveSearchesWholeFramesAndInterpolatesTheExactTime) {
    const std::vector<std::pair<std::int32_t, float>> ramp{{0, 0.0f}, {10, 1.0f}};
    const std::vector<std::pair<std::int32_t, float>> peak{{0, 0.0f}, {5, 1.0f}, {10, 0.0f}};
    const CurveCase cases[] = {
        {ramp, 0.0f, fbits(0.0f)}, {ramp, 0.75f, fbits(0.0f)}, {ramp, 1.0f, 0x3DCCCCCD},  {ramp, 1.5f, 0x3E19999A},
        {peak, 5.0f, fbits(1.0f)}, {peak, 5.9f, fbits(1.0f)},  {peak, 7.5f, fbits(0.5f)},
    };
    constexpr std::uint32_t kCurve = 0x80220000;
    for (const CurveCase& c : cases) {
        const auto n = static_cast<std::uint32_t>(c.points.size());
        ram.write_words(kCurve, {0x31, n, kCurve + 0x20, kCurve + 0x40});
        for (std::uint32_t k = 0; k < n; ++k) {
            mem.set_s32(kCurve + 0x20 + 4 * k, c.points[k].first);
            mem.set_f32(kCurve + 0x40 + 4 * k, c.points[k].second);
        }
        EXPECT_EQ(fbits(call().arg(kCurve).arg(fbits(c.t)).call(velm_bundle_curve_eval).f0()), c.weight) << c.t;
    }
    mem.set_u32(kCurve, 0x32);
    EXPECT_EQ(call().arg(kCurve).arg(fbits(5.0f)).call(velm_bundle_curve_eval).f0(), 0.0f) << "another curve type";
}

TEST_F(BundleAnimationTest, AnglesAboveTheThresholdWrapBeforeTheyAreInterpolated) {
    mem.set_f64(kAngleWrapEndAmount, 720.0);  // distinct from the start's 360
    struct Case {
        float a, b, f, result;
    };
    // The threshold (180) itself does not wrap, for either angle.
    for (const Case c :
         {Case{350, 10, 0.5f, 0}, Case{10, 350, 0.25f, -85}, Case{190, 200, 0.5f, -345}, Case{180, 181, 1.0f, -539},
          Case{-90, 45, 0.2f, -63}, Case{180, 0, 0.25f, 135}, Case{0, 180, 0.5f, 90}, Case{180, 180, 0.5f, 180}}) {
        EXPECT_EQ(call().f12(c.a).f14(c.b).arg(fbits(c.f)).call(velm_angle_lerp).f0(), c.result) << c.a << " " << c.b;
    }
}

TEST_F(BundleAnimationTest, OnlyANodeTreeCanBeAnimated) {
    prepare();
    const std::uint32_t mesh = instance(1);
    EXPECT_EQ(call(velm_bundle_anim_create, {mesh, 0}).v0(), 0u);
}

TEST_F(BundleAnimationTest, ReleasingTheStateTheInstanceAndTheInfoReturnsEveryBlock) {
    start();
    call(velm_bundle_anim_free, {anim});
    call(velm_bundle_instance_free, {inst});
    call(velm_bundle_info_free, {info});
    EXPECT_TRUE(heap_is_whole());
}

TEST_F(BundleAnimationTest, AnExhaustedHeapEndsTheProgramNamingTheRecord) {
    EXPECT_EXIT(
        {
            info = prepare();
            inst = instance();
            // Room for the state only: its two track states find no block.
            call(velm_heap_init, {0x80500000, 64});
            call(velm_bundle_anim_create, {inst, 0});
        },
        testing::ExitedWithCode(80), "Game heap exhausted: no block of 80 bytes for the track states of an animation");
}

}  // namespace
