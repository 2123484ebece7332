// The item-use states: the entries continuing a partner animation's time (and pause), the switch
// between a pair's ground and air states, the chaining of a new use from frame 18, the attack
// frame in each of the frame test's forms, and item kind 13 holding its swing until the shot is
// back. The attack goes out through the current item's attack routine, stood in, when the way
// ahead is clear in a room of one floor.
#include "game/section03/player_item_states.h"
#include "game/section03/projectile_slots.h"
#include "osemu/os_records.h"
#include "player_room.h"
#include "player_states_fixture.h"
#include "runtime/native_hooks.h"

#include <cstdint>
#include <vector>

namespace player_item_states_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
using section03_test::preview_script;
namespace g = velm_player_globals;

// The native frame hooks, scripted: which hook was asked, with what, and its answer.
struct FrameHookLog {
    bool in_slice = false;
    bool native_frame = false;
    bool in_player_update = false;
    bool in_replay = false;
    bool reached = true;
    std::vector<std::uint64_t> standard_sites;
    std::vector<std::uint64_t> alternate_sites;
    std::vector<float> times;
    std::vector<float> targets;
    std::vector<std::uint32_t> models;
};
FrameHookLog frames;

bool in_slice() { return frames.in_slice; }
bool has_native_frame(std::uint8_t*, std::uint32_t) { return frames.native_frame; }
bool in_player_update() { return frames.in_player_update; }
bool in_replay() { return frames.in_replay; }
bool reached(std::uint8_t*, std::uint32_t model, float time, float target, std::uint64_t site) {
    frames.standard_sites.push_back(site);
    frames.times.push_back(time);
    frames.targets.push_back(target);
    frames.models.push_back(model);
    return frames.reached;
}
bool reached_alt(std::uint8_t*, std::uint32_t, float, float, std::uint64_t site) {
    frames.alternate_sites.push_back(site);
    return frames.reached;
}

constexpr std::uint64_t kSection3 = std::uint64_t{3} << 32;
// The attack of every item the tests hold, stood in through the item routine table.
constexpr std::uint32_t kItemAttack = 0x806A0040;
constexpr std::int32_t kHeldItems[] = {0, 4, 5, 13};

class PlayerItemStatesTest : public PlayerStatesTest {
protected:
    PlayerItemStatesTest() {
        frames = {};
        velm_native_in_continuous_slice.install(in_slice);
        velm_native_model_has_native_frame.install(has_native_frame);
        velm_native_preview_in_player_update.install(in_player_update);
        velm_native_in_preview_action_replay.install(in_replay);
        velm_native_animation_frame_reached.install(reached);
        velm_native_animation_frame_reached_alt.install(reached_alt);
        section03_test::plant_player_constants(mem);
        section03_test::build_room(mem, {section03_test::level_floor(-1000, -1000, 995, 995, 0.0f)});
        stand_ins({kItemAttack});
        for (const std::int32_t item : kHeldItems) {
            mem.set_u32(game::section03::kItemRoutineTable + 4u * static_cast<std::uint32_t>(item), kItemAttack);
        }
    }
    ~PlayerItemStatesTest() override { uninstall_native_hooks(); }

    // How often the swing's attack went out.
    std::size_t attacks() const { return count(kItemAttack); }
    void set_projectile_out(bool out) const { mem.set_u32(g::kProjectileLock, out ? 1 : 0); }
};

struct PartnerCase {
    const char* name;
    guest_func entry;
    std::int32_t previous;
    bool was_paused;
    std::int32_t state;
    std::int32_t animation;
    float time_after;
    bool paused_after;
    bool airborne;
};

TEST_F(PlayerItemStatesTest, AnEntryContinuesItsPartnerAnimationAtTheSameTime) {
    const PartnerCase cases[] = {
        {"17 from 18", velm_player_enter_item_use_17, 18, false, 17, 17, 12.5f, false, false},
        {"17 from 17", velm_player_enter_item_use_17, 17, false, 17, 17, 12.5f, false, false},
        {"17 from walking", velm_player_enter_item_use_17, 2, false, 17, 17, 0.0f, false, false},
        {"18 from 17", velm_player_enter_item_use_18, 17, false, 18, 18, 12.5f, false, true},
        {"22 from 23", velm_player_enter_item_use_22, 23, false, 22, 24, 12.5f, false, true},
        {"24 from 21", velm_player_enter_item_use_24, 21, false, 24, 20, 12.5f, false, false},
        {"24 from its own", velm_player_enter_item_use_24, 20, false, 24, 20, 0.0f, false, false},
        {"25 from 20", velm_player_enter_item_use_25, 20, false, 25, 21, 12.5f, false, true},
        {"28 from 26 paused", velm_player_enter_item_use_28, 26, true, 28, 25, 12.5f, true, false},
        {"29 from 25 running", velm_player_enter_item_use_29, 25, false, 29, 26, 12.5f, false, true},
        {"29 from 17 paused", velm_player_enter_item_use_29, 17, true, 29, 26, 0.0f, false, true},
        {"20 has no partner", velm_player_enter_item_use_20, 19, false, 20, 19, 0.0f, false, false},
        {"27 has no partner", velm_player_enter_item_use_27, 22, false, 27, 22, 0.0f, false, true},
        {"31 has no partner", velm_player_enter_item_use_31, 10, false, 31, 10, 0.0f, false, false},
    };
    for (const PartnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget_calls();
        params().animation = c.previous;
        set_time(12.5f);
        model().flags = c.was_paused ? game::section00::velm_model_instance::kPaused : 0;
        params().air_flags = c.airborne ? 0 : 1;
        call(c.entry);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{c.animation}));
        EXPECT_EQ(model().time, c.time_after);
        EXPECT_EQ(paused(), c.paused_after);
        EXPECT_FALSE(held());
        EXPECT_EQ(airborne(), c.airborne);
        EXPECT_EQ(effects_started(), (std::vector<std::uint32_t>{c.state == 31 ? 0u : 3u}));
    }
}

TEST_F(PlayerItemStatesTest, OnlyTheGroundSwingOfItemFivePlaysItsSound) {
    game::section00::velm_game_state{mem}.current_item = 4;
    call(velm_player_enter_item_use_21);
    EXPECT_EQ(last_sound(), -1);
    game::section00::velm_game_state{mem}.current_item = 5;
    call(velm_player_enter_item_use_22);
    EXPECT_EQ(last_sound(), -1);
    call(velm_player_enter_item_use_21);
    EXPECT_EQ(last_sound(), 215);
}

TEST_F(PlayerItemStatesTest, AJumpOutOfAGroundUseKeepsTheSwingWithoutTheJumpState) {
    set_probe_flags(g::kProbeGround);
    call(velm_player_enter_item_use_17);
    set_time(11.0f);
    work().speed = 9.5f;
    press(osemu::kContButtonA);
    call(velm_player_item_use_17_control);
    EXPECT_EQ(state(), 18);
    EXPECT_EQ(model().time, 11.0f);
    EXPECT_EQ(work().velocity_y, 23.5f) << "the character's jump speed";
    EXPECT_EQ(params().takeoff_speed, 9.5f);
    EXPECT_TRUE(airborne());

    set_probe_flags(0);
    call(velm_player_enter_item_use_21);
    work().velocity_y = -2.0f;
    call(velm_player_item_use_21_control);
    EXPECT_EQ(state(), 22) << "walking off the edge goes on in the air";
    EXPECT_EQ(work().velocity_y, -2.0f);
}

TEST_F(PlayerItemStatesTest, AnAirUseThatLandsGoesOnOnTheGroundOrLandsOnceItEnded) {
    call(velm_player_enter_item_use_18);
    set_time(7.0f);
    work().velocity_y = 3.0f;
    set_probe_flags(g::kProbeHead);
    call(velm_player_item_use_18_control);
    EXPECT_EQ(work().velocity_y, 0.0f) << "the head stops the rise";
    EXPECT_EQ(state(), 18);

    set_probe_flags(g::kProbeGround);
    call(velm_player_item_use_18_control);
    EXPECT_EQ(state(), 17);
    EXPECT_EQ(model().time, 7.0f);

    call(velm_player_enter_item_use_22);
    set_ended(true);
    call(velm_player_item_use_22_control);
    EXPECT_EQ(state(), 10);

    set_probe_flags(0);
    call(velm_player_enter_item_use_18);
    set_ended(true);
    work().speed = 5.25f;
    call(velm_player_item_use_18_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(params().takeoff_speed, 5.25f);
}

TEST_F(PlayerItemStatesTest, TheHeldShotsAirStateKeepsItsPauseWhenItLands) {
    call(velm_player_enter_item_use_29);
    set_time(18.0f);
    model().flags = game::section00::velm_model_instance::kPaused;
    set_probe_flags(g::kProbeGround);
    call(velm_player_item_use_29_control);
    EXPECT_EQ(state(), 28);
    EXPECT_TRUE(paused());
    EXPECT_EQ(model().time, 18.0f);
}

struct ChainCase {
    const char* name;
    guest_func entry;
    guest_func control;
    std::uint32_t probe_flags;
    std::uint8_t flight_mode;
    float time;
    bool chains;
};

TEST_F(PlayerItemStatesTest, ANewUseChainsOnlyFromFrame18InTheStatesThatAllowIt) {
    const ChainCase cases[] = {
        {"24 at 18", velm_player_enter_item_use_24, velm_player_item_use_24_control, g::kProbeGround, 0, 18.0f, true},
        {"24 before 18", velm_player_enter_item_use_24, velm_player_item_use_24_control, g::kProbeGround, 0, 17.5f,
         false},
        {"25 at 19", velm_player_enter_item_use_25, velm_player_item_use_25_control, 0, 0, 19.0f, true},
        // The flight's use, whose chain leaves flight when the flight byte is off.
        {"27 at 18", velm_player_enter_item_use_27, velm_player_item_use_27_control, 0, 1, 18.0f, true},
        {"17 never chains", velm_player_enter_item_use_17, velm_player_item_use_17_control, g::kProbeGround, 0, 18.0f,
         false},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        params().flight_mode = c.flight_mode;
        call(c.entry);
        const std::int32_t entered = state();
        forget_calls();
        set_probe_flags(c.probe_flags);
        set_time(c.time);
        ready_item_use();
        call(c.control);
        EXPECT_EQ(item_uses(), c.chains ? 1u : 0u);
        EXPECT_EQ(state(), entered);
    }
    // Without a new use, the end of the animation ends each of them.
    press(0);
    params().flight_mode = 1;
    call(velm_player_enter_item_use_27);
    set_time(18.0f);
    set_ended(true);
    call(velm_player_item_use_27_control);
    EXPECT_EQ(state(), 57);
}

TEST_F(PlayerItemStatesTest, TheThrowUseEndsOnTheGroundOrFallsByTheFlagsTheHookLeaves) {
    call(velm_player_enter_item_use_31);
    set_probe_flags(g::kProbeGround);
    preview_script.v0[site::kPlayerItemUse31LandingSite] = 0;
    work().speed = 2.5f;
    call(velm_player_item_use_31_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(params().takeoff_speed, 2.5f);

    call(velm_player_enter_item_use_31);
    preview_script.v0.clear();
    call(velm_player_item_use_31_control);
    EXPECT_EQ(state(), 31);
    set_ended(true);
    call(velm_player_item_use_31_control);
    EXPECT_EQ(state(), 1);
}

TEST_F(PlayerItemStatesTest, TheAttackFrameWithoutNativeFramesIsTheExactTime) {
    character().flight_speed = 31;
    hold_buttons(osemu::kContButtonA);
    set_time(17.999998f);
    work().speed = 50.0f;
    call(velm_player_item_use_17_motion);
    EXPECT_EQ(attacks(), 0u);
    EXPECT_EQ(work().speed, 20.0f) << "the ground brake toward the resting speed";
    set_time(18.0f);
    call(velm_player_item_use_17_motion);
    work().speed = 7.5f;
    call(velm_player_item_use_20_motion);
    EXPECT_EQ(work().speed, 7.25f) << "the flight use brakes even with A held";
    set_time(15.0f);
    call(velm_player_item_use_22_motion);
    EXPECT_EQ(attacks(), 3u);
    EXPECT_TRUE(frames.standard_sites.empty());
    EXPECT_EQ(work().speed, 10.0f) << "the air use's ground partner brakes to the resting speed";
}

struct FrameFormCase {
    const char* name;
    guest_func motion;
    bool in_slice;
    bool native_frame;
    bool in_player_update;
    bool in_replay;
    float time;
    std::vector<std::uint64_t> standard_sites;
    std::vector<std::uint64_t> alternate_sites;
    bool fires;
};

TEST_F(PlayerItemStatesTest, InsideASliceTheFrameTestAsksTheNativeHookOfItsForm) {
    const FrameFormCase cases[] = {
        {"standard form in a slice",
         velm_player_item_use_17_motion,
         true,
         false,
         false,
         false,
         17.25f,
         {kSection3 | site::kPlayerItemUse17FrameSite},
         {},
         true},
        {"native frame outside a slice",
         velm_player_item_use_21_motion,
         false,
         true,
         false,
         false,
         14.5f,
         {kSection3 | site::kPlayerItemUse21FrameSite},
         {},
         true},
        {"preview-excluded during the preview's player update",
         velm_player_item_use_17_motion,
         true,
         false,
         true,
         false,
         18.0f,
         {},
         {},
         false},
        {"alternate form",
         velm_player_item_use_24_motion,
         true,
         false,
         false,
         false,
         0.5f,
         {},
         {kSection3 | site::kPlayerItemUse24FrameSite},
         true},
        {"alternate form in flight",
         velm_player_item_use_27_motion,
         true,
         false,
         true,
         false,
         0.5f,
         {},
         {kSection3 | site::kPlayerItemUse27FrameSite},
         true},
        {"replay-aware during the preview's player update",
         velm_player_item_use_28_motion,
         true,
         false,
         true,
         false,
         18.0f,
         {},
         {},
         false},
        {"replay-aware in an action replay compares exactly",
         velm_player_item_use_28_motion,
         true,
         false,
         false,
         true,
         18.0f,
         {},
         {},
         true},
        {"replay-aware in an action replay off the frame",
         velm_player_item_use_28_motion,
         true,
         false,
         false,
         true,
         18.5f,
         {},
         {},
         false},
        {"replay-aware otherwise asks the hook",
         velm_player_item_use_29_motion,
         true,
         false,
         false,
         false,
         18.5f,
         {kSection3 | site::kPlayerItemUse28FrameSite},
         {},
         true},
    };
    for (const FrameFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget_calls();
        frames = {c.in_slice, c.native_frame, c.in_player_update, c.in_replay, true, {}, {}, {}, {}, {}};
        set_time(c.time);
        call(c.motion);
        EXPECT_EQ(frames.standard_sites, c.standard_sites);
        EXPECT_EQ(frames.alternate_sites, c.alternate_sites);
        EXPECT_EQ(attacks(), c.fires ? 1u : 0u);
        if (!frames.standard_sites.empty()) {
            EXPECT_EQ(frames.times.at(0), c.time);
            EXPECT_EQ(frames.models.at(0), kModel);
            EXPECT_EQ(frames.targets.at(0), c.motion == velm_player_item_use_21_motion ? 15.0f : 18.0f);
        }
    }
}

TEST_F(PlayerItemStatesTest, TheReturningItemsReplayMovesThePlayerItself) {
    // The speed drive's slice step, standing in its slot, shows whether the drive ran.
    velm_native_drive_step.install(
        [](float, float target, float, float, float, std::uint32_t) -> float { return target; });
    frames.in_slice = true;
    frames.in_replay = true;
    set_time(3.0f);
    work().speed = 50.0f;
    call(velm_player_item_use_28_motion);
    EXPECT_EQ(work().speed, 50.0f) << "no speed drive";
    frames.in_replay = false;
    player().rotation_x = 2.0f;
    call(velm_player_item_use_28_motion);
    EXPECT_EQ(work().speed, 10.0f) << "the drive toward the resting speed";
    EXPECT_EQ(player().rotation_x, 0.0f);
}

TEST_F(PlayerItemStatesTest, ItemThirteenHoldsItsSwingOnFrame18UntilTheShotIsBack) {
    // The hand node (the main model's root here) follows part slot 1's model while the swing holds.
    constexpr std::uint32_t kHand = kModel + 0x100;
    constexpr std::uint32_t kSecondModel = 0x80382000;
    const game::section00::velm_model_node hand{mem, kHand};
    model().root = kHand;
    hand.id = 7;
    params().node(0) = 7;
    player().part_handle(1) = kSecondModel;
    hand.follow_model = kSecondModel;
    game::section00::velm_game_state{mem}.current_item = 13;
    set_time(18.0f);
    call(velm_player_item_use_28_motion);
    EXPECT_EQ(attacks(), 1u);
    EXPECT_TRUE(paused());
    EXPECT_EQ(hand.follow_model, 0u) << "detached";

    set_projectile_out(true);
    call(velm_player_item_use_28_motion);
    EXPECT_TRUE(paused());
    EXPECT_EQ(attacks(), 1u) << "the shot is fired once";

    set_projectile_out(false);
    call(velm_player_item_use_29_motion);
    EXPECT_FALSE(paused());
    EXPECT_EQ(attacks(), 1u);
    EXPECT_EQ(hand.follow_model, kSecondModel) << "attached again";
}

TEST_F(PlayerItemStatesTest, AUseStartedStandingTurnsToTheStick) {
    mem.set_f32(g::kStickAngle, 212.5f);
    work().heading = 10.0f;
    player().rotation_y = 10.0f;
    work().speed = 0.5f;
    params().stick_level = 2;
    call(velm_player_item_use_24_motion);
    EXPECT_EQ(work().heading, 10.0f);

    work().speed = 0.0f;
    params().stick_level = 0;
    call(velm_player_item_use_25_motion);
    EXPECT_EQ(work().heading, 10.0f);

    // The drive after each swing frame left the resting speed; the turn needs the player at rest.
    work().speed = 0.0f;
    params().stick_level = 1;
    call(velm_player_item_use_24_motion);
    EXPECT_EQ(work().heading, 212.5f);
    EXPECT_EQ(player().rotation_y, 212.5f);
}

}  // namespace player_item_states_test
