// Section 34's satellites: the swoop out of the creature, the attack pair's turns in pool order,
// the runs that end in a shot, the regroup beside the creature and the circle about it.
#include "game/section34/satellites.h"
#include "game/section03/object_pool.h"
#include "game/section34/hook_sites.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace satellites_test {

using namespace twin_test;
namespace fn34 = game::section34::fn;
namespace site34 = game::section34::site;

class SatellitesTest : public TwinWorld {
protected:
    SatellitesTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section34::kSatelliteStateTable + 4 * i, 0x8021D6D0 + 4 * i);
        }
        answer_float(fn3::velm_object_pitch_to_player, player_pitch);
        answer_float(fn0::velm_atan2_deg_reverse, player_pitch);
        stand_ins({fn0::velm_object_set_rotation_axis_order});
        parent.work = kParentWork;
        parent.state = 2;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work_of(parent).child[i] = -1;
        }
        seed(0x4321);
    }

    // A satellite of the parent in child slot `slot` with `variant`, about to start in `state`.
    std::uint32_t satellite(std::uint32_t slot, std::int16_t variant, std::int32_t state) {
        const std::uint32_t r = make_child(parent, slot);
        const velm_object_work w = work_at(r);
        w.counter[8] = variant;
        w.first_call = 0;
        velm_object_record{mem, r}.state = state;
        return r;
    }
    // One frame of the satellite at `record`, made current as the object update does.
    void frame_of(std::uint32_t record) {
        mem.set_u32(game::section03::kCurrentObject, record);
        call().call(velm_s34_remaining_80221FE4);
    }
    std::size_t shots() const {
        std::size_t n = 0;
        for (const Created& g : groups) {
            n += g.list == game::section34::kSatelliteShotList ? 1 : 0;
        }
        return n;
    }

    // Runs the satellite at `r` through `runs` strike runs, bringing it onto each run's target
    // point, and answers which runs ended in a shot (counted from `shots_before`).
    std::vector<int> shooting_runs(std::uint32_t r, int runs, std::size_t shots_before) {
        const velm_object_record s{mem, r};
        const velm_object_work w = work_at(r);
        std::vector<int> shooting;
        int run = 0;
        for (int frame = 0; frame < 2000 && run <= runs; ++frame) {
            if (s.state == 3 && w.first_call == 0) {
                ++run;
            }
            const std::size_t before = shots();
            frame_of(r);
            if (shots() != before) {
                shooting.push_back(run);
            }
            if (s.state == 3 && w.counter[0] == 0) {
                s.x = w.value_float[4];
                s.z = w.value_float[5];
            }
        }
        EXPECT_GE(shots(), shots_before);
        return shooting;
    }

    static constexpr std::uint32_t kParentWork = 0x80520000;
    const velm_object_record parent{mem, game::section03::object_record_address(30)};
    float player_pitch = 0.0f;
};

TEST_F(SatellitesTest, TheSwoopTurnsAtItsSixthFrameAndStopsAfterItsTenth) {
    struct Case {
        std::int16_t variant;
        float first_heading;
        float turned_heading;
        std::int16_t runs;
        std::int32_t next_state;
    };
    const Case cases[] = {{0, 130.0f, 355.0f, 2, 2}, {1, 230.0f, 5.0f, 0, 2}, {3, 230.0f, 5.0f, 0, 5}};
    std::uint32_t slot = 6;
    for (const Case& c : cases) {
        const std::uint32_t r = satellite(slot++, c.variant, 1);
        const velm_object_record s{mem, r};
        const velm_object_work w = work_at(r);
        s.rotation_y = 0.0f;
        for (int frame = 1; frame <= 11; ++frame) {
            frame_of(r);
            if (frame == 1) {
                EXPECT_EQ(w.heading, c.first_heading) << c.variant;
                EXPECT_EQ(w.pitch, 350.0f);
                EXPECT_EQ(w.speed, 70.0f);
                EXPECT_EQ(w.counter[7], c.runs);
            }
            if (frame == 6) {
                EXPECT_EQ(w.heading, c.turned_heading) << c.variant;
                EXPECT_EQ(w.pitch, 20.0f);
            }
            EXPECT_EQ(s.state, frame <= 10 ? 1 : c.next_state) << frame;
        }
        EXPECT_EQ(w.speed, 0.0f);
    }
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{240, 240, 240}));
}

TEST_F(SatellitesTest, TheAttackPairLeavesItsWaitOneAfterTheOtherInPoolOrder) {
    const std::uint32_t first = satellite(6, 0, 2);
    const std::uint32_t second = satellite(7, 1, 2);
    frame_of(first);
    frame_of(second);
    EXPECT_EQ((velm_object_record{mem, first}.state), 3);
    EXPECT_EQ((velm_object_record{mem, second}.state), 2) << "its partner strikes";
    // Once the first is back in its wait the second goes; the pursuit's phase 5 sends it home.
    velm_object_record{mem, first}.state = 2;
    parent.state = 7;
    work_of(parent).counter[0] = 5;
    frame_of(second);
    EXPECT_EQ((velm_object_record{mem, second}.state), 4);
}

TEST_F(SatellitesTest, WithoutAPartnerASatelliteWaitsExactlyTenFrames) {
    const std::uint32_t r = satellite(7, 1, 2);
    for (int frame = 1; frame <= 10; ++frame) {
        EXPECT_EQ((velm_object_record{mem, r}.state), 2) << frame;
        frame_of(r);
    }
    EXPECT_EQ((velm_object_record{mem, r}.state), 3);
}

TEST_F(SatellitesTest, VariantOneShootsOnItsFourthRunAndVariantZeroOnItsSecondThenEveryFourth) {
    const std::uint32_t one = satellite(7, 1, 1);
    EXPECT_EQ(shooting_runs(one, 9, 0), (std::vector<int>{4, 8}));
    // Variant 0 in child slot 6, its partner's slot 7 now empty.
    work_of(parent).child[7] = -1;
    const std::uint32_t zero = satellite(6, 0, 1);
    EXPECT_EQ(shooting_runs(zero, 7, shots()), (std::vector<int>{2, 6}));
}

TEST_F(SatellitesTest, TheShotLeavesTurnedFifteenAsideAndTenLowerFiveFramesAfterArrival) {
    const std::uint32_t r = satellite(7, 1, 3);
    const velm_object_record s{mem, r};
    const velm_object_work w = work_at(r);
    w.counter[7] = 3;  // the next run is the one that shoots
    player_angle = 100.0f;
    player_pitch = 30.0f;
    frame_of(r);
    EXPECT_EQ(w.counter[7], 0);
    const std::int16_t aside = w.counter[1];
    EXPECT_TRUE(aside == 15 || aside == -15) << aside;
    s.x = w.value_float[4];
    s.z = w.value_float[5];
    for (int frame = 2; frame <= 4; ++frame) {
        frame_of(r);
    }
    EXPECT_EQ(shots(), 0u);
    frame_of(r);
    ASSERT_EQ(shots(), 1u);
    EXPECT_EQ(s.rotation_y, 100.0f + static_cast<float>(aside));
    EXPECT_EQ(s.rotation_x, 40.0f);
    EXPECT_EQ(groups.back().yaw, 100.0f + static_cast<float>(aside));
    EXPECT_EQ((velm_object_record{mem, stage_overlay_test::child_pool::kGroupRecord}.rotation_x), 40.0f);
    EXPECT_EQ(values_at(site34::kSatelliteStrikeYawSite).size(), 4u) << "turned on every frame after arrival";
    for (int frame = 6; frame <= 9; ++frame) {
        frame_of(r);
    }
    EXPECT_EQ(w.first_call, 1);
    frame_of(r);
    EXPECT_EQ(w.first_call, 0) << "a new run on the next frame";
    EXPECT_EQ(s.state, 3);
}

TEST_F(SatellitesTest, TheCircleKeepsItsEntryRadiusBobsAndFiresEveryTenFramesOnTheCreaturesSignal) {
    set_double(game::section34::kCircleAngleFactor, 0.0);
    set_double(game::section34::kBobFactor, 0.0);
    parent.x = 100.0f;
    parent.y = 50.0f;
    parent.z = 0.0f;
    parent.rotation_y = 20.0f;
    const std::uint32_t r = satellite(8, 3, 5);
    const velm_object_record s{mem, r};
    s.x = 100.0f;
    s.y = 400.0f;
    s.z = 250.0f;
    corner_angle = 0.0f;
    frame_of(r);
    const velm_object_work w = work_at(r);
    EXPECT_EQ(w.value_float[4], 250.0f) << "the radius it entered with";
    EXPECT_EQ(w.value_float[5], 340.0f) << "its bearing less the parent's yaw";
    EXPECT_EQ(w.value_float[6], 400.0f);
    // With both factors 0 the circle's angle and the bob's phase are 0: it stands at the radius
    // ahead of the parent (by the game's own cosine of 0), on its base height.
    const float cosine_of_0 = call().f12(0.0f).call_at(fn0::velm_cosf).f0();
    EXPECT_EQ(s.x, 100.0f);
    EXPECT_EQ(s.z, 250.0f * cosine_of_0);
    EXPECT_EQ(s.y, 400.0f);
    EXPECT_EQ(s.rotation_y, 20.0f);
    EXPECT_EQ(w.counter[0], 10) << "an odd variant's phase rises";
    EXPECT_EQ(values_at(site34::kSatelliteBobHeightSite),
              (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(400.0f)}));
    for (int frame = 2; frame <= 30; ++frame) {
        frame_of(r);
    }
    EXPECT_EQ(shots(), 0u);
    work_of(parent).counter[1] = 50;
    for (int frame = 1; frame <= 20; ++frame) {
        frame_of(r);
    }
    EXPECT_EQ(shots(), 2u);
}

TEST_F(SatellitesTest, TheEndStateDestroysTheSatelliteWithoutAVelocityStep) {
    const std::uint32_t r = satellite(6, 0, 10);
    stand_ins({fn3::velm_current_object_destroy_with_drop});
    frame_of(r);
    EXPECT_EQ(calls_to(fn3::velm_current_object_destroy_with_drop).size(), 1u);
    EXPECT_TRUE(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).empty());
}

}  // namespace satellites_test
