// Section 37's decoy sweep: the lanes the creature chooses at frame 22 (its own and a decoy on
// each other), the decoy's sweep of 45 frames after a first frame standing, from the near side to
// the far one, and the creature's turn between sweeps: the side flipped, a missile attack drawn.
#include "game/section37/decoy_sweep.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "section37_world.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <deque>
#include <numbers>
#include <vector>

namespace section37_test {
namespace {

using namespace game::section37;

constexpr double kDegrees = std::numbers::pi / 180.0;

class Section37DecoySweep : public Section37World {
protected:
    Section37DecoySweep() {
        stand_ins({fn0::velm_object_part_set_anim_time, fn3::velm_object_set_anim_rate, fn3::velm_object_group_join});
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            random_asked.push_back(static_cast<std::int32_t>(c->r[4]));
            c->r[2] = static_cast<std::uint64_t>(static_cast<std::int64_t>(random_answers.front()));
            random_answers.pop_front();
        });
        // The sine and cosine in single precision, for a sweep that must end where it says.
        stand_in(fn0::velm_sinf,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, std::sin(guest_fpr_s(c, 12))); });
        stand_in(fn0::velm_cosf,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, std::cos(guest_fpr_s(c, 12))); });
        for (const std::uint32_t factor : {kDecoyFirstHalfFactor, kDecoySecondHalfFactor, kDecoyPositionFactor,
                                           kSweepFirstHalfFactor, kSweepSecondHalfFactor, kSweepPositionFactor}) {
            mem.set_f64(factor, kDegrees);
        }
    }
    GuestField<std::int16_t> side() const { return work.counter[5]; }
    GuestField<float> lane_x() const { return {mem, work.address() + 0x58}; }

    std::deque<std::int32_t> random_answers;
    std::vector<std::int32_t> random_asked;
};

TEST_F(Section37DecoySweep, TheLanesFollowTheDrawnOffsetAndTheCreatureTakesOne) {
    struct Case {
        std::int32_t own_lane;
        std::int32_t drawn;
        float lanes[4];
    };
    const Case cases[] = {{2, 7, {-100.0f, 200.0f, 500.0f, 800.0f}}, {0, -6, {-750.0f, -450.0f, -150.0f, 150.0f}}};
    const velm_object_record decoy{mem, stage_overlay_test::child_pool::kGroupRecord};
    decoy.work = 0x80530000;
    const velm_object_work decoy_work{mem, 0x80530000};
    for (const Case& c : cases) {
        groups.clear();
        random_asked.clear();
        random_answers = {c.own_lane, c.drawn};
        object.state = creature_state::kDecoySweep;
        work.first_call = 1;
        step() = 3;
        side() = -1;
        animation_time = 22.0f;
        std::vector<float> decoy_lanes;
        stand_in(fn3::velm_object_group_join, [&](std::uint8_t*, guest_context*) {
            decoy_lanes.push_back(mem.f32(decoy_work.address() + 0x58));
            EXPECT_EQ(mem.s16(decoy_work.address() + 0x3E), -1) << "the creature's side";
        });
        tick();
        EXPECT_EQ(random_asked, (std::vector<std::int32_t>{4, -7}));
        EXPECT_EQ(bits(lane_x().get()), bits(c.lanes[c.own_lane]));
        std::vector<float> expected;
        for (std::int32_t i = 0; i < 4; ++i) {
            if (i != c.own_lane) {
                expected.push_back(c.lanes[i]);
            }
        }
        EXPECT_EQ(decoy_lanes, expected);
        EXPECT_EQ(groups.size(), 3u);
        EXPECT_EQ(groups[0].list, kDecoyList);
        EXPECT_EQ(step(), 4);
        EXPECT_EQ(bits(object.rotation_x.get()), bits(30.0f));
    }
}

TEST_F(Section37DecoySweep, ADecoyStandsOneFrameThenSweeps45FramesToTheFarSide) {
    for (const std::int16_t s : {1, -1}) {
        const std::size_t gone = destroyed();
        enter(1);
        object.x = 0.0f;
        object.z = 700.0f * s;
        object.rotation_y = 10.0f;
        lane_x() = 300.0f;
        side() = s;
        ChildPoolWorldTest::tick(fn37::velm_s37_decoy_update);
        EXPECT_EQ(bits(object.z.get()), bits(700.0f * s)) << "the first frame stands";
        EXPECT_EQ(bits(object.rotation_x.get()), bits(30.0f));
        int frames = 0;
        float widest = 0.0f;
        while (destroyed() == gone && frames < 60) {
            ChildPoolWorldTest::tick(fn37::velm_s37_decoy_update);
            ++frames;
            widest = std::max(widest, object.x.get());
        }
        EXPECT_EQ(frames, 45) << s;
        EXPECT_EQ(bits(object.z.get()), bits(-700.0f * s)) << "it ends on the far side";
        EXPECT_GT(widest, 299.0f) << "through the lane's mid point";
        EXPECT_LE(widest, 300.0f);
    }
}

TEST_F(Section37DecoySweep, BetweenSweepsTheSideFlipsAndAQuarterDrawBringsAMissile) {
    for (const std::int32_t draw : {1, 0}) {
        created.clear();
        random_answers = {draw};
        object.state = creature_state::kDecoySweep;
        work.first_call = 1;
        step() = 5;
        side() = 1;
        object.rotation_x = 12.0f;
        ended = 1;
        tick();
        EXPECT_EQ(side(), -1);
        EXPECT_EQ(bits(object.rotation_x.get()), 0u);
        EXPECT_EQ(step(), draw == 0 ? 100 : 3);
        if (draw == 0) {
            ended = 0;
            tick();
            ASSERT_EQ(created.size(), 1u);
            EXPECT_EQ(created[0].index, 3u);
            EXPECT_EQ(created[0].list, kMissileList);
        }
    }
}

}  // namespace
}  // namespace section37_test
