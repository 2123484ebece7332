// Section 33's spinners and their trails: the held stretch of 14 frames, the release, and the
// segments that repeat their leader's ground path three frames late.
#include "game/section33/spinners.h"
#include "runtime/native_hooks/object_library.h"
#include "section33_world.h"

#include <cstdint>

namespace section33_test {
namespace {

using namespace game::section33;

class Section33Spinners : public Section33World {
protected:
    Section33Spinners() {
        leader.state = 2;
        leader.work = kLeaderWork;
        leader_work.child[0] = -1;
    }
    static constexpr std::uint32_t kLeaderWork = 0x80570000;
    const velm_object_record leader{mem, game::section03::object_record_address(45)};
    const velm_object_work leader_work{mem, kLeaderWork};
};

TEST_F(Section33Spinners, ASegmentRepeatsItsLeadersPathThreeFramesLate) {
    mem.set_f64(kTrailScaleFactor, 0.5);
    mem.set_f32(kLeaderWork + 0x78, 0.8f);
    work.parent = 45;
    work.counter[8] = 0;
    object.x = 7.0f;
    object.z = -7.0f;
    enter(trail_state::kFollowing);
    for (int f = 1; f <= 8; ++f) {
        leader.x = 10.0f * static_cast<float>(f);
        leader.z = -5.0f * static_cast<float>(f);
        leader.y = 3.0f * static_cast<float>(f);
        call().call_at(fn33::velm_s33_trail_update);
        const float x = f <= 3 ? 7.0f : 10.0f * static_cast<float>(f - 3);
        const float z = f <= 3 ? -7.0f : -5.0f * static_cast<float>(f - 3);
        EXPECT_EQ(object.x, x) << f;
        EXPECT_EQ(object.z, z) << f;
        EXPECT_EQ(object.y, leader.y) << "at the leader's present height, frame " << f;
    }
    EXPECT_EQ(mem.f32(kWork + 0x78), static_cast<float>(static_cast<double>(0.8f) * 0.5));
    // Segment 1 follows the segment before it in the spinner's list; with that entry empty it ends.
    work.counter[8] = 1;
    call().call_at(fn33::velm_s33_trail_update);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(Section33Spinners, ASpinnerWithoutParentRoamsAtOnceAtFullHeight) {
    work.parent = -1;
    enter(spinner_state::kHeld);
    call().call_at(fn33::velm_s33_spinner_update);
    EXPECT_EQ(object.state, spinner_state::kRoaming);
    EXPECT_EQ(object.scale_y, 1.0f);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(Section33Spinners, TheHeldStretchLasts14FramesAndWaitsWhileReplayed) {
    mem.set_f64(kStretchFactor, 0.5);
    mem.set_f64(kStretchShrinkFactor, 0.25);
    work.parent = 45;
    enter(spinner_state::kHeld);
    float before = -1.0f;
    for (int f = 1; f <= 16; ++f) {
        call().call_at(fn33::velm_s33_spinner_update);
        EXPECT_EQ(work.counter[1], f) << "the stretch counter";
        EXPECT_EQ(object.scale_y != before, f <= 14) << f;
        before = object.scale_y;
    }
    velm_native_enemy_original_replay_active.install([] { return true; });
    enter(spinner_state::kHeld);
    call().call_at(fn33::velm_s33_spinner_update);
    EXPECT_EQ(work.counter[1], 16);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(object.scale_y, before);
}

}  // namespace
}  // namespace section33_test
