// The defeats, the pit fall and the exit: every entry's first frame, the timed sequences tick by
// tick (the screen opens on the 17th counted tick after the fade), the ways out of the world, the
// exit through its table, by a wipe, or into the area `velm_player_exit_message` names instead,
// and the skip-routine sites.
#include "game/section03/player_exit_states.h"
#include "game/section00/addresses.h"
#include "game/section00/screen_fade.h"
#include "game/section01/game_state.h"
#include "game/section03/pending.h"
#include "game/section03/screen_wipe.h"
#include "game/section03/world_globals.h"
#include "player_states_fixture.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace player_exit_states_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
using section03_test::preview_script;
namespace fade = game::section00::fade;
namespace globals = velm_world_globals;

constexpr std::uint32_t kModeArguments = 0x80171C50;
constexpr std::uint32_t kCurrentMode = 77;
constexpr std::uint32_t kArea = 0x80340000;
constexpr std::uint32_t kExitTable = 0x80340100;

class PlayerExitStatesTest : public PlayerStatesTest {
protected:
    PlayerExitStatesTest() {
        mem.set_u32(game::section00::kGameMode, kCurrentMode);
        mem.set_u32(globals::kCurrentArea, kArea);
        velm_area_record{mem, kArea}.exit_table = kExitTable;
        // Exits 0-2 lead to areas 11, 12 and out of the world.
        mem.set_s32(kExitTable, 11);
        mem.set_s32(kExitTable + 8, 12);
        mem.set_s32(kExitTable + 16, -1);
        // The player and one more character in the party, both with health.
        game_state().joined(kCharacterNumber) = 1;
        game_state().joined(kPartner) = 1;
        game_state().health(kPartner) = 3;
    }
    game::section00::velm_game_state game_state() const { return game::section00::velm_game_state{mem}; }
    // Nobody but the player is left in the party.
    void leave_alone() const { game_state().joined(kPartner) = 0; }
    static constexpr std::int32_t kPartner = 4;
    std::uint32_t game_mode() const { return mem.u32(game::section00::kGameMode); }
    // The tick (counted from 1) on which `routine` was first called, running `control` each tick.
    std::optional<int> first_tick_calling(guest_func control, std::uint32_t routine, int ticks) {
        for (int tick = 1; tick <= ticks; ++tick) {
            call(control);
            if (count(routine) != 0) {
                return tick;
            }
        }
        return std::nullopt;
    }
    void expect_dark_fade() const {
        EXPECT_EQ(mem.u8(fade::kRed), 0);
        EXPECT_EQ(mem.u8(fade::kStep), 16);
        EXPECT_EQ(mem.s8(fade::kMode), fade::kFadingOut);
    }
};

struct EndEntryCase {
    guest_func entry;
    std::int32_t state;
    std::int32_t animation;  // -1: kept
    bool held;
    bool paused;
    std::uint32_t effect;
    std::uint32_t voice;
    std::uint32_t notify;
    bool resets_frame_counter;
};

TEST_F(PlayerExitStatesTest, EachEndingEntryLeavesItsFirstFrame) {
    const EndEntryCase cases[] = {
        {velm_player_enter_defeat, 50, 34, true, false, 0, 6, site::kPlayerDefeatEntrySite, true},
        {velm_player_enter_pit_fall, 51, 27, false, false, 1, 3, site::kPlayerPitFallEntrySite, false},
        {velm_player_enter_defeat_52, 52, 27, false, false, 1, 6, site::kPlayerDefeat52EntrySite, false},
        {velm_player_enter_defeat_53, 53, 8, false, true, 1, 6, site::kPlayerDefeat53EntrySite, false},
        {velm_player_enter_defeat_54, 54, 27, false, false, 1, 6, site::kPlayerDefeat54EntrySite, false},
        {velm_player_enter_defeat_55, 55, 27, false, false, 1, 6, site::kPlayerDefeat55EntrySite, false},
        {velm_player_enter_defeat_56, 56, -1, false, false, 1, 6, site::kPlayerDefeat56EntrySite, false},
    };
    for (const EndEntryCase& c : cases) {
        SCOPED_TRACE(c.state);
        forget_calls();
        preview_script.sites.clear();
        model().flags = 0;
        params().air_flags = 0x03;
        work().state_counter = 5;
        work().step_flag = 7;
        call(c.entry);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(animations_set(),
                  c.animation < 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{c.animation});
        EXPECT_EQ(held(), c.held);
        EXPECT_EQ(paused(), c.paused);
        EXPECT_EQ(effects_started(), (std::vector<std::uint32_t>{c.effect}));
        EXPECT_EQ(voices_played(), (std::vector<std::uint32_t>{c.voice}));
        EXPECT_EQ(preview_script.sites, (std::vector<std::uint32_t>{c.notify}));
        EXPECT_EQ(params().air_flags, 0x02);
        EXPECT_EQ(work().state_counter, 0);
        EXPECT_EQ(work().step_flag, c.resets_frame_counter ? 0 : 7);
    }
}

TEST_F(PlayerExitStatesTest, TheDefeatWaits20TicksFadesAndOpensScreenCOnThe17thTickAfter) {
    call(velm_player_enter_defeat);
    const std::optional<int> opened = first_tick_calling(velm_player_defeat_control, fn::velm_world_open_screen, 60);
    // 20 ticks counting, one fading, then 17 counted ticks.
    EXPECT_EQ(opened, 20 + 1 + 17);
    EXPECT_EQ(calls_to(fn::velm_world_open_screen).at(0).args[0], 2u);
    EXPECT_EQ(calls_to(fn::velm_world_open_screen).at(0).args[1], 1u);
    expect_dark_fade();
    EXPECT_EQ(game_mode(), kCurrentMode);
}

TEST_F(PlayerExitStatesTest, WithNobodyLeftTheDefeatsLeaveTheWorld) {
    leave_alone();
    set_health(0);
    call(velm_player_enter_defeat);
    for (int tick = 0; tick < 21; ++tick) {
        call(velm_player_defeat_control);
    }
    EXPECT_EQ(game_mode(), 33u) << "the exit of argument 1";

    mem.set_u32(game::section00::kGameMode, kCurrentMode);
    call(velm_player_enter_defeat_54);
    call(velm_player_defeat_sequence_control);
    EXPECT_EQ(game_mode(), 33u);
    EXPECT_EQ(count(fn::velm_world_open_screen), 0u);
}

TEST_F(PlayerExitStatesTest, TheLaterDefeatsFadeAtOnce) {
    for (const guest_func entry : {velm_player_enter_defeat_52, velm_player_enter_defeat_55}) {
        forget_calls();
        call(entry);
        const guest_func control =
            entry == velm_player_enter_defeat_52 ? velm_player_defeat_sequence : velm_player_defeat_sequence_control;
        EXPECT_EQ(first_tick_calling(control, fn::velm_world_open_screen, 30), 1 + 17);
        expect_dark_fade();
    }
}

TEST_F(PlayerExitStatesTest, APitFallWithHealthLeftReturnsToTheAreaEvenAsTheLastCharacter) {
    leave_alone();
    set_health(2);
    game::section00::velm_game_state{mem}.current_area_number = 361;
    call(velm_player_enter_pit_fall);
    std::optional<int> reloaded;
    for (int tick = 1; tick <= 30 && !reloaded; ++tick) {
        call(velm_player_pit_fall_control);
        if (returned()) {
            reloaded = tick;
        }
    }
    EXPECT_EQ(reloaded, 1 + 17) << "the reload lets the player arrive again";
    EXPECT_EQ(mem.s32(globals::kOwnDestination), 361);
    EXPECT_EQ(mem.u32(globals::kAreaChangeTransition), 4u);
    EXPECT_EQ(count(fn::velm_world_open_screen), 0u);
    EXPECT_EQ(game_mode(), kCurrentMode);
}

TEST_F(PlayerExitStatesTest, APitFallWithoutHealthGoesTheDefeatsWay) {
    set_health(0);
    call(velm_player_enter_pit_fall);
    EXPECT_EQ(first_tick_calling(velm_player_pit_fall_control, fn::velm_world_open_screen, 30), 1 + 17);
    EXPECT_EQ(calls_to(fn::velm_world_open_screen).at(0).args[1], 2u);

    leave_alone();
    call(velm_player_enter_pit_fall);
    call(velm_player_pit_fall_control);
    EXPECT_EQ(game_mode(), 33u);
}

TEST_F(PlayerExitStatesTest, ANonzeroSkipRoutineAnswerLeavesPhaseAndCounterAlone) {
    struct Skip {
        guest_func control;
        std::uint32_t site;
    };
    for (const Skip& s : {Skip{velm_player_defeat_control, site::kPlayerDefeatSkipSite},
                          Skip{velm_player_pit_fall_control, site::kPlayerPitFallSkipSite},
                          Skip{velm_player_defeat_sequence, site::kPlayerDefeatSequenceSkipSite},
                          Skip{velm_player_exit_control, site::kPlayerExitSkipSite}}) {
        preview_script = {};
        preview_script.answers[s.site] = 1;
        work().state_counter = 2;
        work().step_flag = 3;
        forget_calls();
        call(s.control);
        EXPECT_EQ(work().state_counter, 2);
        EXPECT_EQ(work().step_flag, 3);
        EXPECT_EQ(preview_script.sites, (std::vector<std::uint32_t>{s.site})) << "nothing after the skip";
    }
}

TEST_F(PlayerExitStatesTest, TheExitEntryStopsObjectsAndProjectilesButNotThePlayer) {
    constexpr std::uint32_t kWorks = 0x80350000;
    for (const std::int32_t slot : {kPlayerSlot, 10, 29, 30, 599}) {
        const velm_object_record record{mem, object_record_address(slot)};
        record.state = velm_object_record::kActive;
        record.work = slot == kPlayerSlot ? kWork : kWorks + kObjectWorkSize * static_cast<std::uint32_t>(slot);
    }
    params().flight_mode = 1;
    call(velm_player_enter_exit);
    EXPECT_EQ(state(), 59);
    EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{9}));
    for (const std::int32_t slot : {10, 29, 30, 599}) {
        EXPECT_EQ(velm_object_work(mem, kWorks + kObjectWorkSize * static_cast<std::uint32_t>(slot)).frozen, 1) << slot;
    }
    EXPECT_EQ(work().frozen, 0);
    EXPECT_EQ(preview_script.sites, (std::vector<std::uint32_t>{site::kPlayerExitEntrySite}));
    params().flight_mode = 0;
    call(velm_player_enter_exit);
    EXPECT_EQ(animations_set().back(), 3);
    EXPECT_TRUE(voices_played().empty());
}

TEST_F(PlayerExitStatesTest, AnExitOutOfTheWorldLeavesOnTheFirstTickWithoutAWipe) {
    mem.set_u32(velm_player_globals::kExitNumber, 0x00000302);  // the low byte names exit 2
    call(velm_player_enter_exit);
    call(velm_player_exit_control);
    EXPECT_EQ(game_mode(), 30u) << "the exit of argument 0";
    EXPECT_EQ(mem.s16(wipe::kRunning), 0);
    mem.set_u32(game::section00::kGameMode, kCurrentMode);
    call(velm_player_exit_control);
    EXPECT_EQ(game_mode(), kCurrentMode);
    EXPECT_EQ(work().state_counter, 2);
}

TEST_F(PlayerExitStatesTest, AnExitWipesForTenTicksThenChangesTheArea) {
    mem.set_u32(velm_player_globals::kExitNumber, 1);
    call(velm_player_enter_exit);
    call(velm_player_exit_control);
    EXPECT_EQ(mem.s16(wipe::kLength), 10);
    EXPECT_EQ(mem.s16(wipe::kKind), wipe::kIrisClosing);
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), 0);
    for (int tick = 2; tick <= 10; ++tick) {
        call(velm_player_exit_control);
    }
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), 0);
    call(velm_player_exit_control);
    EXPECT_EQ(mem.u32(globals::kAreaChangeDestination), kExitTable + 8);
    EXPECT_EQ(mem.u32(globals::kAreaChangeTransition), 2u);
}

TEST_F(PlayerExitStatesTest, AnotherAreaIsAskedForAgainAtTheEndOfAWhiteFade) {
    // Exit 0 of area 153 leads to area 352 while flag 1 is set and flag 3 clear.
    game_state().current_area_number = 153;
    mem.set_u32(velm_player_globals::kExitNumber, 0);
    call(velm_event_flag_set, {1});
    call(velm_player_enter_exit);
    call(velm_player_exit_control);
    EXPECT_EQ(mem.u8(fade::kRed), 255);
    EXPECT_EQ(mem.u8(fade::kStep), 16);
    EXPECT_EQ(mem.s8(fade::kMode), fade::kFadingOut);
    for (int tick = 2; tick <= 16; ++tick) {
        call(velm_player_exit_control);
    }
    EXPECT_EQ(mem.s32(globals::kAreaChangeState), 0);
    // Meanwhile the player stands on exit 1 of area 303, which leads to area 368.
    game_state().current_area_number = 303;
    mem.set_u32(velm_player_globals::kExitNumber, 1);
    call(velm_player_exit_control);
    EXPECT_EQ(mem.s32(globals::kOwnDestination), 368) << "the area of the answer at the fade's end";
    EXPECT_EQ(mem.u32(globals::kAreaChangeTransition), 1u);
}

// The exit table word of the area record comes from the cartridge: one outside guest RAM ends
// the game at the exit naming the area record's word (+8 of the states fixture's area record at 0x80381400).
TEST_F(PlayerExitStatesTest, AnExitTableOutsideGuestRamEndsTheGameNamingItsWord) {
    mem.set_u32(velm_player_globals::kExitNumber, 1);
    velm_area_record{mem, kArea}.exit_table = 0x518B1990;
    call(velm_player_enter_exit);
    EXPECT_EXIT(call(velm_player_exit_control), ::testing::ExitedWithCode(80),
                "velm_player_exit_control: the area record is damaged: its word at 0x80381408 holds 0x518B1990, "
                "which is no record in guest RAM");
}

TEST_F(PlayerExitStatesTest, TheExitPhaseStopsAt100) {
    mem.set_u32(velm_player_globals::kExitNumber, 0);
    for (const std::int16_t phase : {99, 100}) {
        work().state_counter = phase;
        call(velm_player_exit_control);
        EXPECT_EQ(work().state_counter, 100);
    }
}

TEST_F(PlayerExitStatesTest, TheEndingMotionsBrakeAndWalkOn) {
    work().speed = 8.0f;
    work().vertical_speed = 3.0f;
    player().rotation_x = 1.0f;
    call(velm_player_defeat_motion);
    EXPECT_EQ(work().speed, 0.0f);
    EXPECT_EQ(work().vertical_speed, 0.0f);
    EXPECT_EQ(player().rotation_x, 0.0f);
    call(velm_player_defeat_sequence_motion);
    EXPECT_EQ(work().animation_step, 1.0f);
    EXPECT_EQ(work().speed, 10.0f) << "the ground brake's 30 reaches the resting speed";
    work().speed = 3.0f;
    call(velm_player_exit_motion);
    EXPECT_EQ(work().speed, 10.0f);
}

}  // namespace player_exit_states_test
