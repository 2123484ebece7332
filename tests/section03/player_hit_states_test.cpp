// The hit and knock-back states: every entry's first frame with its sound, voice, rumble and
// notification; the recovery rule's protection; the landings through their value sites; the
// knock-back launch once per animation; blast B's frozen ticks and the preview's three answers;
// the delayed hop and the float start on their ticks.
#include "game/section03/player_hit_states.h"
#include "game/section00/rumble.h"
#include "osemu/os_records.h"
#include "player_states_fixture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace player_hit_states_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
using section03_test::preview_script;
namespace g = velm_player_globals;
namespace rumble = game::section00::rumble;
using Work = velm_player_work_block;

constexpr std::int32_t kNone = -1;

struct Rumble {
    std::int32_t frames, on, off;
    bool operator==(const Rumble&) const = default;
};

class PlayerHitStatesTest : public PlayerStatesTest {
protected:
    Rumble rumble_started() const {
        return {mem.s32(rumble::kFramesLeft), mem.s32(rumble::kOnLength), mem.s32(rumble::kOffLength)};
    }
    void clear_rumble() const {
        mem.set_s32(rumble::kFramesLeft, 0);
        mem.set_s32(rumble::kOnLength, 0);
        mem.set_s32(rumble::kOffLength, 0);
    }
};

struct HitEntryCase {
    guest_func entry;
    std::int32_t state;
    std::int32_t animation;  // kNone: kept
    bool held;
    std::uint32_t effect;
    std::int16_t counter;  // 77: untouched
    std::int32_t sound;
    std::int32_t voice;
    Rumble rumble;
    std::int64_t notify;  // kNone: no site
};

TEST_F(PlayerHitStatesTest, EachEntryLeavesItsFirstFrameWithItsSoundVoiceRumbleAndNotification) {
    constexpr Rumble kLight{10, 2, 2};
    constexpr Rumble kHeavy{8, 3, 1};
    constexpr Rumble kNoRumble{0, 0, 0};
    const HitEntryCase cases[] = {
        {velm_player_enter_hurt_air, 32, 27, false, 1, 77, kNone, 2, kLight, kNone},
        {velm_player_enter_hurt_air_landing, 33, 28, true, 0, 77, kNone, kNone, kNoRumble, kNone},
        {velm_player_enter_hurt_air_recover, 34, 29, true, 0, 77, kNone, kNone, kNoRumble, kNone},
        {velm_player_enter_hurt_ground, 35, 27, false, 1, 77, kNone, 2, kLight, kNone},
        {velm_player_enter_hurt_ground_landing, 36, 30, true, 0, 77, kNone, kNone, kNoRumble, kNone},
        {velm_player_enter_blast_a, 37, 27, false, 1, 0, kNone, 10, kHeavy, kNone},
        {velm_player_enter_blast_a_landing, 38, 28, true, 0, 77, 204, kNone, kNoRumble, kNone},
        {velm_player_enter_blast_a_recover, 39, 29, true, 0, 77, kNone, kNone, kNoRumble, kNone},
        {velm_player_enter_blast_b, 40, 27, false, 1, 0, 289, 2, kHeavy, kNone},
        {velm_player_enter_blast_b_landing, 41, 28, true, 0, 77, 204, kNone, kNoRumble, kNone},
        {velm_player_enter_blast_b_recover, 42, 29, true, 0, 77, kNone, kNone, kNoRumble, kNone},
        {velm_player_enter_blast_c, 43, 27, false, 1, 0, 260, 2, kHeavy, kNone},
        {velm_player_enter_blast_c_landing, 44, 28, true, 0, 77, 204, kNone, kNoRumble, kNone},
        {velm_player_enter_blast_c_recover, 45, 29, true, 0, 77, kNone, kNone, kNoRumble, kNone},
        {velm_player_enter_hurt_delayed, 46, 27, false, 1, 20, kNone, 2, kLight, site::kPlayerDelayedEntrySite},
        {velm_player_enter_hurt_delayed_landing, 47, 30, true, 0, 77, 204, kNone, kNoRumble, kNone},
        {velm_player_enter_hurt_flight, 48, 31, false, 1, 77, kNone, 2, kHeavy, kNone},
        {velm_player_enter_float_start, 49, kNone, false, 1, 0, 204, kNone, kNoRumble,
         site::kPlayerFloatStartEntrySite},
    };
    for (const HitEntryCase& c : cases) {
        SCOPED_TRACE(c.state);
        forget_calls();
        preview_script.sites.clear();
        clear_rumble();
        effect_slot(0).id = -1;
        model().flags = 0;
        work().state_counter = 77;
        params().air_flags = 0x81;
        call(c.entry);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(animations_set(),
                  c.animation == kNone ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.animation});
        EXPECT_EQ(held(), c.held);
        EXPECT_EQ(effects_started(), (std::vector<std::uint32_t>{c.effect}));
        EXPECT_EQ(work().state_counter, c.counter);
        EXPECT_EQ(params().air_flags, 0x80);
        EXPECT_EQ(last_sound(), c.sound);
        EXPECT_EQ(voices_played(), c.voice == kNone ? std::vector<std::uint32_t>{}
                                                    : std::vector<std::uint32_t>{static_cast<std::uint32_t>(c.voice)});
        EXPECT_EQ(rumble_started(), c.rumble);
        EXPECT_EQ(preview_script.sites, c.notify == kNone
                                            ? std::vector<std::uint32_t>{}
                                            : std::vector<std::uint32_t>{static_cast<std::uint32_t>(c.notify)});
    }
}

struct RecoveryCase {
    const char* name;
    guest_func control;
    std::int8_t health;
    std::int16_t hit_state;
    std::int32_t state;
    std::int16_t hit_state_after;
    bool faces_heading;
    std::uint32_t end_site;
};

TEST_F(PlayerHitStatesTest, ARecoveryReturnsWithProtectionOrHandsOverToTheDefeat) {
    const RecoveryCase cases[] = {
        {"34 with health", velm_player_hurt_air_recover_control, 3, Work::kHitPending, 1, 30, true,
         site::kPlayerRecover34Site},
        {"34 with a new hit pending", velm_player_hurt_air_recover_control, 3, Work::kHitPendingOther, 1, 1, true,
         site::kPlayerRecover34Site},
        {"34 without health", velm_player_hurt_air_recover_control, 0, Work::kHitPending, 50, Work::kHitPending, false,
         site::kPlayerRecover34Site},
        {"36 with health", velm_player_hurt_ground_landing_control, 3, 5, 1, 1, true, site::kPlayerRecover36Site},
        {"36 without health", velm_player_hurt_ground_landing_control, 0, 5, 50, 5, false, site::kPlayerRecover36Site},
        {"47 with health", velm_player_hurt_delayed_landing_control, 1, Work::kHitPending, 1, 30, true,
         site::kPlayerRecover47Site},
        {"39 tests no health", velm_player_blast_a_recover_control, 0, Work::kHitPending, 1, 30, true,
         site::kPlayerRecover39Site},
        {"42 tests no health", velm_player_blast_b_recover_control, 0, 9, 1, 1, true, site::kPlayerRecover42Site},
        {"45 tests no health", velm_player_blast_c_recover_control, 0, 9, 1, 1, true, site::kPlayerRecover45Site},
        {"48 back to the flight stand", velm_player_hurt_flight_control, 2, Work::kHitPending, 57, 30, false,
         site::kPlayerHurtFlightEndSite},
        {"48 without health", velm_player_hurt_flight_control, 0, Work::kHitPending, 55, Work::kHitPending, false,
         site::kPlayerHurtFlightEndSite},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        preview_script.sites.clear();
        set_state(34);
        set_health(c.health);
        work().hit_state = c.hit_state;
        work().heading = 45.0f;
        player().rotation_y = 135.0f;
        set_ended(true);
        call(c.control);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(work().hit_state, c.hit_state_after);
        EXPECT_EQ(work().heading, c.faces_heading ? 135.0f : 45.0f);
        EXPECT_EQ(preview_script.sites.back(), c.end_site) << "the notification comes last";
    }
}

TEST_F(PlayerHitStatesTest, ARecoveryWaitsForItsAnimationAndOnlyAHazardUnderfootTakesOver) {
    set_state(34);
    set_probe_flags(velm_player_globals::kProbeGround);
    work().hit_state = velm_player_work_block::kHitPending;
    call(velm_player_hurt_air_recover_control);
    EXPECT_EQ(state(), 34) << "its contact guard lets a pending hit wait";

    set_ended(true);
    work().hit_state = velm_player_work_block::kHitReady;
    set_contact_code(248);
    call(velm_player_hurt_air_recover_control);
    EXPECT_EQ(state(), 43) << "blast C's state stands";
}

struct LandingCase {
    const char* name;
    guest_func control;
    std::int32_t from;
    std::int16_t counter;
    std::uint32_t site;
    std::int32_t landing;
};

TEST_F(PlayerHitStatesTest, EachHitLandsByTheProbeFlagsItsValueSiteLeaves) {
    const LandingCase cases[] = {
        {"32", velm_player_hurt_air_control, 32, 0, site::kPlayerHurtAirLandingSite, 33},
        {"35", velm_player_hurt_ground_control, 35, 0, site::kPlayerHurtGroundLandingSite, 36},
        {"37", velm_player_blast_a_control, 37, 3, site::kPlayerBlastALandingSite, 38},
        {"40 launched", velm_player_blast_b_control, 40, 100, site::kPlayerBlastBLandingSite, 41},
        {"43", velm_player_blast_c_control, 43, 3, site::kPlayerBlastCLandingSite, 44},
        {"46 counted down", velm_player_hurt_delayed_control, 46, 0, site::kPlayerDelayedLandingSite, 47},
    };
    for (const LandingCase& c : cases) {
        SCOPED_TRACE(c.name);
        preview_script = {};
        set_state(c.from);
        work().state_counter = c.counter;
        set_probe_flags(g::kProbeGround);
        preview_script.v0[c.site] = g::kProbeHead;
        call(c.control);
        EXPECT_EQ(state(), c.from) << "the hook's flags say no ground";
        preview_script.v0[c.site] = g::kProbeGround;
        set_probe_flags(0);
        call(c.control);
        EXPECT_EQ(state(), c.landing);
        EXPECT_EQ(preview_script.sites.back(), c.site);
    }
}

TEST_F(PlayerHitStatesTest, TheBlastsHandOverToTheirDefeatAtZeroHealthBeforeAnyGuard) {
    const std::pair<guest_func, std::int32_t> cases[] = {{velm_player_blast_a_control, 52},
                                                         {velm_player_blast_b_control, 53},
                                                         {velm_player_blast_c_control, 54},
                                                         {velm_player_float_start_control, 56}};
    set_health(0);
    for (const auto& [control, defeat] : cases) {
        SCOPED_TRACE(defeat);
        set_state(40);
        call(control);
        EXPECT_EQ(state(), defeat);
    }
    EXPECT_EQ(count(fn::velm_player_contact_guard), 0u);
}

TEST_F(PlayerHitStatesTest, TheKnockBackThrowsThePlayerAwayFromTheHitOncePerAnimation) {
    work().contact_direction = 200.0f;
    set_time(0.0f);
    player().rotation_y = 123.0f;
    call(velm_player_hurt_air_motion);
    EXPECT_EQ(work().velocity_y, 30.0f);
    EXPECT_TRUE(airborne());
    EXPECT_EQ(work().heading, 20.0f);
    EXPECT_EQ(params().takeoff_speed, 31.0f) << "the character's level-3 speed";
    // The air steering then drives the speed 6 toward the resting speed and faces the heading.
    EXPECT_EQ(work().speed, 25.0f);
    EXPECT_EQ(player().rotation_y, 20.0f);
    EXPECT_EQ(work().launch_latch, 1);

    work().velocity_y = 5.0f;
    call(velm_player_hurt_air_motion);
    EXPECT_EQ(work().velocity_y, 5.0f) << "the latch holds until the next animation change";

    work().launch_latch = 0;
    params().takeoff_speed = 2.0f;
    work().contact_direction = 90.0f;
    player().rotation_y = 123.0f;
    call(velm_player_hurt_ground_motion);
    EXPECT_EQ(work().velocity_y, 15.0f);
    EXPECT_EQ(work().heading, 270.0f);
    EXPECT_EQ(params().takeoff_speed, 2.0f);
    EXPECT_EQ(work().speed, 31.0f) << "the ground hit does not steer";
    EXPECT_EQ(player().rotation_y, 123.0f);
}

TEST_F(PlayerHitStatesTest, BlastsAAndCThrowUpOnTheirFirstCountedTick) {
    for (const auto& [motion, step_site] :
         {std::pair<guest_func, std::uint32_t>{velm_player_blast_a_motion, site::kPlayerBlastAStepSite},
          std::pair<guest_func, std::uint32_t>{velm_player_blast_c_motion, site::kPlayerBlastCStepSite}}) {
        work().state_counter = 0;
        work().speed = 9.0f;
        params().takeoff_speed = 9.0f;
        call(motion);
        EXPECT_EQ(work().state_counter, 1);
        EXPECT_EQ(work().velocity_y, 70.0f);
        EXPECT_EQ(params().takeoff_speed, 0.0f) << "the launch stops the run";
        EXPECT_EQ(work().speed, 6.0f) << "then the air steering drives 6 toward the resting speed";
        EXPECT_EQ(work().animation_step, 1.0f);
        work().velocity_y = 40.0f;
        call(motion);
        EXPECT_EQ(work().state_counter, 2);
        EXPECT_EQ(work().velocity_y, 40.0f);
        preview_script.answers[step_site] = 1;
        call(motion);
        EXPECT_EQ(work().state_counter, 2) << "the preview counted this tick already";
    }
}

TEST_F(PlayerHitStatesTest, BlastBHoldsTheFrozenPlayerFifteenTicksThenLaunches) {
    call(velm_player_enter_blast_b);
    set_probe_flags(g::kProbeGround);
    for (int tick = 1; tick <= 15; ++tick) {
        SCOPED_TRACE(tick);
        if (tick > 1) {
            call(velm_player_blast_b_control);
        }
        EXPECT_EQ(state(), 40) << "no landing before the launch";
        work().speed = 4.0f;
        params().air_flags = 0xFF;
        call(velm_player_blast_b_motion);
        EXPECT_EQ(work().state_counter, tick);
        EXPECT_TRUE(paused());
        EXPECT_EQ(work().speed, 0.0f);
        EXPECT_EQ(params().air_flags, 0x01);
    }
    EXPECT_EQ(count(fn::velm_player_contact_guard), 0u);
    work().heading = 77.0f;
    player().rotation_y = 5.0f;
    call(velm_player_blast_b_motion);
    EXPECT_EQ(work().state_counter, 16);
    EXPECT_FALSE(paused());
    EXPECT_EQ(work().velocity_y, 70.0f);
    EXPECT_EQ(player().rotation_y, 5.0f) << "no air steering on the launch tick";
    call(velm_player_blast_b_motion);
    EXPECT_EQ(work().state_counter, 100);
    EXPECT_EQ(player().rotation_y, 77.0f) << "the air steering faces the heading";
    call(velm_player_blast_b_control);
    EXPECT_EQ(state(), 41);
}

TEST_F(PlayerHitStatesTest, BlastBFollowsThePreviewsThreeAnswers) {
    player().rotation_x = 3.0f;
    player().rotation_z = 4.0f;
    work().heading = 77.0f;
    player().rotation_y = 5.0f;
    work().state_counter = 5;
    preview_script.answers[site::kPlayerBlastBStepSite] = 1;
    call(velm_player_blast_b_motion);
    EXPECT_EQ(work().state_counter, 5);
    EXPECT_EQ(player().rotation_y, 5.0f) << "no air steering";
    EXPECT_EQ(player().rotation_x, 0.0f);
    EXPECT_EQ(player().rotation_z, 0.0f);
    EXPECT_EQ(preview_script.sites,
              (std::vector<std::uint32_t>{site::kPlayerBlastBStepSite, site::kPlayerBlastBEndSite}));

    preview_script.answers[site::kPlayerBlastBStepSite] = 2;
    call(velm_player_blast_b_motion);
    EXPECT_EQ(work().state_counter, 100) << "the launched branch";
    EXPECT_EQ(player().rotation_y, 77.0f) << "steers";

    preview_script.answers[site::kPlayerBlastBStepSite] = 3;
    work().state_counter = 5;
    call(velm_player_blast_b_motion);
    EXPECT_EQ(work().state_counter, 6) << "any other answer runs the step";
}

TEST_F(PlayerHitStatesTest, TheDelayedHitHopsBackwardsOnThe19thTickAfterItsEntry) {
    work().heading = 30.0f;
    call(velm_player_enter_hurt_delayed);
    work().speed = 6.0f;
    call(velm_player_hurt_delayed_motion);
    EXPECT_EQ(work().speed, 0.0f);
    std::optional<int> hop;
    for (int tick = 1; tick <= 22 && !hop; ++tick) {
        call(velm_player_hurt_delayed_control);
        call(velm_player_hurt_delayed_motion);
        if (work().launch_latch == 1) {
            hop = tick;
        }
    }
    EXPECT_EQ(hop, 19);
    EXPECT_EQ(work().velocity_y, 15.0f);
    EXPECT_EQ(work().heading, 210.0f);
    EXPECT_EQ(work().speed, 31.0f);
    EXPECT_TRUE(airborne());
    EXPECT_EQ(work().animation_step, 1.0f);

    work().state_counter = 4;
    preview_script.answers[site::kPlayerDelayedCountSite] = 1;
    call(velm_player_hurt_delayed_control);
    EXPECT_EQ(work().state_counter, 4);
    work().state_counter = 1;
    work().launch_latch = 0;
    preview_script.answers[site::kPlayerDelayedHopSite] = 1;
    call(velm_player_hurt_delayed_motion);
    EXPECT_EQ(work().launch_latch, 0) << "the preview hopped already";
}

TEST_F(PlayerHitStatesTest, TheFloatStartEntersTheFloatOnThe21stTickUnlessTheHookAnswersAnotherCount) {
    set_health(4);
    work().hit_state = Work::kHitPending;
    call(velm_player_enter_float_start);
    call(velm_player_float_start_motion);
    int entered = 0;
    for (int tick = 1; tick <= 25 && entered == 0; ++tick) {
        call(velm_player_float_start_control);
        if (state() == player_state::kFloat) {
            entered = tick;
        } else {
            call(velm_player_float_start_motion);
        }
    }
    EXPECT_EQ(entered, 21);
    EXPECT_EQ(work().hit_state, 30);
    EXPECT_EQ(preview_script.sites.back(), site::kPlayerFloatStartEndSite);

    set_state(49);
    work().state_counter = 21;
    preview_script.v0[site::kPlayerFloatStartCountSite] = 20;
    call(velm_player_float_start_control);
    EXPECT_EQ(state(), 49) << "the count of the tick's first slice";
    preview_script.v0[site::kPlayerFloatStartCountSite] = 0xFFFFFFFF;
    call(velm_player_float_start_control);
    EXPECT_EQ(state(), 49) << "a signed count";

    preview_script.answers[site::kPlayerFloatStartStepSite] = 1;
    call(velm_player_float_start_motion);
    EXPECT_EQ(work().state_counter, 21);
}

TEST_F(PlayerHitStatesTest, TheFlightHitBrakesWithoutLevelling) {
    player().rotation_x = 12.0f;
    character().flight_speed = 31;
    work().speed = 7.5f;
    hold_buttons(osemu::kContButtonA);
    call(velm_player_hurt_flight_motion);
    EXPECT_EQ(work().speed, 7.25f) << "slower even with A held";
    EXPECT_EQ(player().rotation_x, 12.0f);
}

}  // namespace player_hit_states_test
