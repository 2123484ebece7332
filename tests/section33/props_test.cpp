// Section 33's shots, companion, ending object and decoration: when the aimed shot ends, how the
// fan shot turns and first meets the stage, the ending's shake and area request, and which spawn
// points the event flag holds back.
#include "game/section33/props.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/camera_services.h"
#include "game/section33/shots.h"
#include "section33_world.h"

#include <cstdint>
#include <vector>

namespace section33_test {
namespace {

using namespace game::section33;

class Section33Props : public Section33World {
protected:
    Section33Props() {
        stand_ins({fn3::velm_object_set_velocity_from_heading_pitch, fn3::velm_camera_shake_start,
                   fn3::velm_world_request_area_number});
        answer_float(fn3::velm_object_pitch_to_player, pitch);
        answer(fn3::velm_party_count_alive, party_alive);
    }
    void run(std::uint32_t routine) { call().call_at(routine); }

    float pitch = 10.0f;
    std::uint32_t party_alive = 1;
};

TEST_F(Section33Props, TheAimedShotEndsAfter100FramesBelowTheGroundOrOnAMessage) {
    object.y = 50.0f;
    enter(1);
    for (int f = 1; f < 100; ++f) {
        run(fn33::velm_s33_shot_update);
    }
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.speed, 30.0f);
    run(fn33::velm_s33_shot_update);
    EXPECT_EQ(object.state, 10) << "its 100th frame";
    EXPECT_EQ(work.speed, 0.0f);

    enter(1);
    run(fn33::velm_s33_shot_update);
    object.y = -0.5f;
    run(fn33::velm_s33_shot_update);
    EXPECT_EQ(object.state, 10) << "below the ground";

    for (const std::int32_t code : {0, 1, 2, 3, 4}) {
        object.state = 1;
        work.hit_flash = 9;
        mem.set_s32(game::section03::kContactCode, code);
        run(fn33::velm_s33_shot_message);
        EXPECT_EQ(object.state, code == 0 || code == 3 ? 10 : 1) << code;
        EXPECT_EQ(work.hit_flash, code == 0 || code == 3 ? 0 : 9) << code;
    }
}

TEST_F(Section33Props, AFanShotTurnsByItsIndexAndMeetsTheStageFromItsFifteenthFrame) {
    mem.set_f64(kFanEasing, 0.5);
    for (const std::int16_t i : {0, 2, -3}) {
        object.rotation_y = 30.0f;
        work.counter[kToldIndexWord] = i;
        enter(1);
        blocked = 1;
        const std::size_t before = calls_to(fn3::velm_s3_demo_801E7B78).size();
        for (int f = 1; f <= 14; ++f) {
            run(fn33::velm_s33_fan_shot_update);
        }
        EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78).size(), before) << i;
        EXPECT_EQ(object.rotation_y, 30.0f + 8.0f * static_cast<float>(i)) << i;
        EXPECT_EQ(object.state, 1);
        run(fn33::velm_s33_fan_shot_update);
        EXPECT_EQ(object.state, 10) << i;
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(Section33Props, TheEndingShakesAtFrame363AndLeadsTheLivingPartyOn) {
    for (const std::uint32_t alive : {1u, 0u}) {
        party_alive = alive;
        const std::size_t requests = calls_to(fn3::velm_world_request_area_number).size();
        enter(1);
        animation_time = 362.0f;
        run(fn33::velm_s33_ending_update);
        animation_time = 363.0f;
        run(fn33::velm_s33_ending_update);
        const auto shakes = calls_to(fn3::velm_camera_shake_start);
        ASSERT_FALSE(shakes.empty());
        EXPECT_EQ(shakes.back().args[1], 50u);
        animation_time = 364.0f;
        ended = 1;
        run(fn33::velm_s33_ending_update);
        ended = 0;
        const auto asked = calls_to(fn3::velm_world_request_area_number);
        ASSERT_EQ(asked.size(), requests + alive) << alive;
        if (alive != 0) {
            EXPECT_EQ(asked.back().args[0], 369u);
            EXPECT_EQ(asked.back().args[1], 1u);
        }
    }
    EXPECT_EQ(calls_to(fn3::velm_camera_shake_start).size(), 2u);
    EXPECT_EQ(destroyed(), 2u);
}

TEST_F(Section33Props, TheEventFlagHoldsBackTheCompanionButNotTheDecoration) {
    call(velm_event_flag_set, {kEncounterFlag});
    run(fn33::velm_s33_companion_spawn);
    EXPECT_TRUE(groups.empty());
    run(fn33::velm_s33_decoration_spawn);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kDecorationList);
    call(velm_event_flags_clear_all, {});
    run(fn33::velm_s33_companion_spawn);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].list, kCompanionList);
}

}  // namespace
}  // namespace section33_test
