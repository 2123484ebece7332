// The race's tick and frame on a prepared race: the tick's steps in order with the view points
// stored as positions, the leave countdown's hand-over and its save, a pause that freezes the
// race and silences the engines, a quit that leaves at once, the phase work by phase with the
// results on the first tick of phase 4 only, and the frame's view lists before the HUD.
#include "game/section21/race_processes.h"
#include "driving_fixture.h"
#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "game/section03/addresses.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/contacts.h"
#include "game/section21/course_contact.h"
#include "game/section21/cpu_driver.h"
#include "game/section21/effect_objects.h"
#include "game/section21/hud_state.h"
#include "game/section21/player_tick.h"
#include "game/section21/race_exit.h"
#include "game/section21/race_progress.h"
#include "game/section21/race_results.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"
#include "recording_fixture.h"
#include "runtime/native_hooks/models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace race_processes_test {

using namespace game::section21;
namespace s0 = game::section00;
namespace s20 = game::section20;
using section21_test::Calls;
using test_support::MinigameHookEvent;

constexpr std::uint32_t kUpdate = 0x801CACAC;
constexpr std::uint32_t kInstance = 0x80300000;
constexpr std::uint32_t kChannels = 0x80300400;
constexpr std::uint32_t kStopAll = 0x800446A0;
constexpr std::uint32_t kWriteSlot = 0x80043F1C;
constexpr std::uint32_t kInstall = 0x800280DC;
constexpr std::uint32_t kIsPaused = 0x801BD148;
constexpr std::uint32_t kPauseCheck = 0x801BD154;
constexpr std::uint32_t kSetLevel = 0x800445E0;
constexpr std::uint32_t kInitialProcess = 0x800433D8;
constexpr std::uint32_t kRecordIndexTable = 0x801CC72C;
constexpr std::uint16_t kStart = osemu::kContButtonStart;

// Every routine of the race reports under the stand-in; the framework's pause and streaming too.
std::vector<std::uint32_t> race_routines() {
    std::vector<std::uint32_t> out;
    const game::SectionDefinition& race = velm_section21_definition();
    for (const runtime::FunctionEntry& entry : race.functions) {
        out.push_back(race.ram_addr + entry.offset);
    }
    return out;
}

class RaceTick : public section21_test::RecordingTest {
protected:
    RaceTick() : RecordingTest(race_routines()) {
        lockstep.expect_routines(velm_section20_definition(),
                                 {s20::fn::velm_minigame_pause_check, s20::fn::velm_minigame_pause_input,
                                  s20::fn::velm_minigame_pause_menu_input, s20::fn::velm_minigame_quit_confirm_input,
                                  s20::fn::velm_minigame_is_paused, s20::fn::velm_minigame_stream_scene_objects});
        section21_test::plant_driving_constants(mem);
        mem.set_s16(kCourse, 1);
        mem.set_s16(kViewCount, 4);
        mem.set_s16(kNextPlace, 1);
        s0::velm_model_instance{mem, kInstance}.channel_table = kChannels;
        mem.set_f32(kChannels + 4, 100.0f);
        for (std::int32_t n = 0; n < 4; ++n) {
            const s0::velm_object_record b = body(n);
            b.state = 1;
            s0::PartSlot{mem, b.address(), 0}.set(s0::kPartModel, kInstance);
            b.x = 1000.0f * static_cast<float>(n) + 11.5f;
            b.y = -3.25f * static_cast<float>(n + 1);
            b.z = 500.0f + 7.0f * static_cast<float>(n);
            player(n).prev_x = b.x;
            player(n).prev_z = b.z;
            player(n).engine_sound = n == 2 ? -1 : 4 + n;
            player(n).skid_sound = n == 1 ? -1 : 8 + n;
            player(n).laps_left = 3;
            player(n).best_lap = 0x7FFF;
            player(n).position = static_cast<std::int16_t>(n + 1);
        }
        for (const std::uint32_t first : {kFirstRisingEffect, kFirstSinkingEffect}) {
            const std::uint32_t slots = first == kFirstRisingEffect ? kRisingEffects : kSinkingEffects;
            for (std::uint32_t n = first; n < first + kEffectsPerPool; ++n) {
                s0::PartSlot{mem, s0::objects::record(n), 0}.set(s0::kPartModel, kInstance);
                velm_s21_effect_slot{mem, slots + 8 * n}.owner = -1;
            }
        }
        // Sound players on the engines' and skids' slots, each volume read back.
        mem.set_u32(s0::kPlayerArray, kSoundPlayers);
        mem.set_s32(s0::kPlayerCount, 16);
        for (std::uint32_t slot = 0; slot < 16; ++slot) {
            sound_player(slot).handle = 0x40 + slot;
            sound_player(slot).volume = kUntouched;
            s0::velm_sound_slot{mem, s0::kEffectSlots + s0::velm_sound_slot::kSize* slot}.handle = 0x40 + slot;
        }
        mem.set_s32(kRecordIndexTable + 4, 2);
        in_phase(kPhaseFinish, 30);
    }
    static constexpr std::uint32_t kSoundPlayers = 0x802B0000;
    static constexpr std::int16_t kUntouched = 77;
    s0::velm_sound_player sound_player(std::uint32_t i) const {
        return {mem, kSoundPlayers + s0::velm_sound_player::kSize * i};
    }
    s0::velm_object_record body(std::int32_t n) const { return {mem, s0::objects::record(n + 1)}; }
    void in_phase(std::int16_t phase, std::int16_t timer) const {
        mem.set_s16(kPhase, phase);
        mem.set_s16(kPhaseTimer, timer);
    }
    void tick() {
        test_support::run_as_caller(lockstep, ctx, [&] { call(velm_s21_mini_801CACAC); });
    }
    // The calls of the tick itself: each after a jal of the update's, or at a meeting point of
    // the update's paths where its hook stands without the call.
    Calls update_calls() const {
        Calls out;
        std::vector<std::uint32_t> pending;
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::instruction) {
                const bool in_update = event.address >= kUpdate && event.address < kUpdate + 0x4B4;
                if (in_update && (event.word >> 26) == 3) {
                    pending.push_back(0x80000000u | ((event.word & 0x3FFFFFFu) << 2));
                }
            } else if (event.kind == MinigameHookEvent::call) {
                if (pending.empty()) {
                    out.emplace_back(event.address, event.flag);
                } else if (pending.back() == event.address) {
                    pending.pop_back();
                    out.emplace_back(event.address, event.flag);
                }
            }
        }
        return out;
    }
    std::size_t count(const Calls& calls, std::uint32_t callee) const {
        return static_cast<std::size_t>(
            std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.first == callee; }));
    }
};

TEST_F(RaceTick, ATickRunsItsStepsInOrderAndStoresTheViewPointsAsPositions) {
    tick();
    const auto& events = lockstep.events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().kind, MinigameHookEvent::boundary);
    EXPECT_EQ(events.front().flag, 0u);
    // The exit boundary comes before the return's delay slot releases the frame.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2].kind, MinigameHookEvent::boundary);
    EXPECT_EQ(events[events.size() - 2].flag, 1u);
    EXPECT_EQ(mem.s16(kPhaseTimer), 29);
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(mem.f32(kViewX + 4 * n), float{body(n).x}) << n;
        EXPECT_EQ(mem.f32(kViewY + 4 * n), float{body(n).y}) << n;
        EXPECT_EQ(mem.f32(kViewZ + 4 * n), float{body(n).z}) << n;
    }
    std::vector<std::uint32_t> positions;
    for (const auto& [address, tag] : tagged_stores()) {
        if (address >= kUpdate && address < kUpdate + 0x4B4) {
            EXPECT_EQ(tag, 3u);
            positions.push_back(address);
        }
    }
    EXPECT_EQ(positions.size(), 12u);
    // The tick's own calls, in order, with their flags; the race's players are humans in phase 3,
    // so nobody asks the pause and the progress step is the phase's work.
    Calls expected{{0x800300C4, 0}, {0x80030FA8, 0}, {0x801C9B00, 1}};
    for (std::uint32_t k = 1; k <= 4; ++k) {
        expected.emplace_back(fn::velm_s21_player_tick, 1);
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        expected.emplace_back(fn::velm_s21_player_move, 1);
    }
    expected.emplace_back(fn::velm_s21_player_bumps, 1);
    for (std::uint32_t n = 0; n < 4; ++n) {
        expected.emplace_back(fn::velm_s21_player_follow_ground, 1);
    }
    expected.emplace_back(fn::velm_s21_progress_step, 1);
    expected.emplace_back(fn::velm_s21_exit_to_mode, 1);
    for (std::uint32_t n = 0; n < 32; ++n) {
        expected.emplace_back(fn::velm_s21_rising_effect_update, 1);
    }
    for (std::uint32_t n = 0; n < 32; ++n) {
        expected.emplace_back(fn::velm_s21_sinking_effect_update, 1);
    }
    expected.emplace_back(s20::fn::velm_minigame_stream_scene_objects, 1);
    for (std::uint32_t v = 0; v < 4; ++v) {
        expected.emplace_back(fn::velm_s21_mini_801C5B64, 1);
        expected.emplace_back(0x8002F064, 0);
    }
    expected.emplace_back(0x801C39D4, 0);
    expected.emplace_back(fn::velm_s21_clock_digits_update, 1);
    expected.emplace_back(fn::velm_s21_place_grow_update, 1);
    expected.emplace_back(fn::velm_s21_countdown_update, 1);
    EXPECT_EQ(update_calls(), expected);
}

TEST_F(RaceTick, ContactPassesRepeatUntilTheRacersSettleAndStopAfterTwentyTwo) {
    // Course 1's run of boxes: one boundary, then a record of zero bounds that closes it.
    constexpr std::uint32_t kBoxes = 0x801CB8F8;
    constexpr std::uint32_t kFirstBox = 0x801CBC68;
    struct Case {
        const char* name;
        float z_max;
        std::size_t passes;
    };
    // Every body starts at z 500 or more: a boundary below that clamps each racer on every pass.
    for (const Case& c : {Case{"all inside", 10000.0f, 1}, Case{"pinned to a wall", 0.0f, 22}}) {
        SCOPED_TRACE(c.name);
        lockstep.clear_events();
        mem.set_u16(kFirstBox + 2 * 1, 0);
        const float bounds[] = {-10000.0f, 10000.0f, -10000.0f, c.z_max, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_f32(kBoxes + 4 * i, bounds[i]);
        }
        in_phase(kPhaseFinish, 30);
        tick();
        const Calls made = update_calls();
        EXPECT_EQ(count(made, fn::velm_s21_player_move), 4 * c.passes);
        EXPECT_EQ(count(made, fn::velm_s21_player_bumps), c.passes);
        EXPECT_EQ(count(made, fn::velm_s21_player_follow_ground), 4u) << "the ground once after the passes";
    }
}

TEST_F(RaceTick, TheLeaveCountdownHandsOverOnItsLastTickAfterWritingTheSlot) {
    struct Case {
        const char* name;
        std::int32_t countdown;
        bool paused;
        std::int32_t countdown_after;
        bool handed_over;
        std::int16_t timer_after;
    };
    const Case cases[] = {
        {"counting", 3, false, 2, false, 29},
        {"last tick", 1, false, 1, true, 29},
        {"counting while paused", 5, true, 4, false, 30},
        {"last tick while paused", 1, true, 1, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        in_phase(kPhaseFinish, 30);
        mem.set_s32(kExitCountdown, c.countdown);
        mem.set_s32(s20::kPaused, c.paused ? 1 : 0);
        s0::process_slots(mem)[0].entry = kUpdate;
        tick();
        EXPECT_EQ(mem.s32(kExitCountdown), c.countdown_after);
        EXPECT_EQ(mem.s16(kPhaseTimer), c.timer_after);
        const Calls made = update_calls();
        EXPECT_EQ(count(made, kStopAll), c.handed_over ? 1u : 0u);
        EXPECT_EQ(count(made, kWriteSlot), c.handed_over ? 1u : 0u);
        EXPECT_EQ(s0::process_slots(mem)[0].entry, c.handed_over ? kInitialProcess : kUpdate);
        EXPECT_EQ(count(made, kIsPaused), 1u);
        EXPECT_EQ(count(made, fn::velm_s21_player_tick), c.paused ? 0u : 4u);
    }
}

TEST_F(RaceTick, APauseInTheRaceFreezesItAndSilencesEveryEngineAndSkid) {
    in_phase(kPhaseRace, 500);
    mem.set_u16(kRaceClock, 40);
    const float x = body(3).x;
    mem.set_u16(s0::kPadNewlyPressed, kStart);
    tick();
    EXPECT_EQ(mem.s32(s20::kPaused), 1);
    mem.set_u16(s0::kPadNewlyPressed, 0);
    tick();
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
        const bool engine = slot == 4 || slot == 5 || slot == 7;
        const bool skid = slot == 8 || slot == 10 || slot == 11;
        EXPECT_EQ(sound_player(slot).volume, engine || skid ? 0 : kUntouched) << slot;
    }
    EXPECT_EQ(mem.s16(kPhaseTimer), 500);
    EXPECT_EQ(mem.u16(kRaceClock), 40);
    EXPECT_EQ(float{body(3).x}, x);
    EXPECT_EQ(count(update_calls(), fn::velm_s21_mini_801C9B00), 0u);
    // The resuming tick is still skipped; the next one runs with the engines back at 96.
    mem.set_u16(s0::kPadNewlyPressed, kStart);
    tick();
    EXPECT_EQ(mem.s32(s20::kPaused), 0);
    EXPECT_EQ(mem.s16(kPhaseTimer), 500);
    mem.set_u16(s0::kPadNewlyPressed, 0);
    tick();
    EXPECT_EQ(mem.s16(kPhaseTimer), 499);
    for (const std::uint32_t slot : {4u, 5u, 7u}) {
        EXPECT_EQ(sound_player(slot).volume, 96) << slot;
    }
    EXPECT_EQ(sound_player(6).volume, kUntouched) << "racer 2 has no engine sound";
}

TEST_F(RaceTick, OnlyHumansAskThePauseAndOnlyWhileTheRaceRuns) {
    for (std::int32_t n = 0; n < 4; ++n) {
        player(n).computer = n == 1 ? 0 : 1;
    }
    // Without course data the computer drivers' own work is theirs; here who asks the pause.
    stand_in(fn::velm_s21_cpu_drive);
    in_phase(kPhaseRace, 500);
    tick();
    EXPECT_EQ(count(update_calls(), kPauseCheck), 1u);
    in_phase(kPhaseFinish, 30);
    tick();
    EXPECT_EQ(count(update_calls(), kPauseCheck), 0u);
}

TEST_F(RaceTick, AQuitLeavesAtOnceWithoutResultsAndStillWritesTheSlot) {
    in_phase(kPhaseRace, 500);
    player(0).place = 1;
    player(0).race_time = 321;
    s0::velm_game_state{mem}.game_halfword(2) = 0xFFFF;
    // In the quit confirmation on "quit", player 0 presses A.
    mem.set_s32(s20::kPaused, 1);
    mem.set_s32(s20::kPausePlayer, 0);
    mem.set_s32(s20::kPauseOption, 1);
    mem.set_s32(s20::kQuitOption, 0);
    mem.set_s32(s20::kPauseResult, 1);
    mem.set_u16(s0::kPadNewlyPressed, 0x8000);
    tick();
    EXPECT_EQ(mem.s32(kExitCountdown), 16);
    EXPECT_EQ(mem.u32(s0::kGameMode), 37u);
    EXPECT_EQ(mem.u8(s0::kGameModeBytes + 37), 3);
    EXPECT_EQ(mem.s16(kPhaseTimer), 500);
    mem.set_u16(s0::kPadNewlyPressed, 0);
    int writes = 0;
    for (int t = 0; t < 20; ++t) {
        tick();
        writes += static_cast<int>(count(update_calls(), kWriteSlot));
        EXPECT_EQ(mem.s16(kPhaseTimer), 500) << "still paused";
    }
    EXPECT_EQ(writes, 5) << "the slot is written on each tick the countdown stands at 1";
    EXPECT_EQ(s0::velm_game_state{mem}.game_halfword(2), 0xFFFF) << "no results booked";
}

TEST_F(RaceTick, EachPhaseDoesItsOwnWork) {
    struct Case {
        std::int16_t phase, timer;
        std::vector<std::uint32_t> work;
    };
    // The phase and timer before the tick; its phase step moves them on before the work.
    const Case cases[] = {
        {kPhaseSetUpWait, 20, {fn::velm_s21_mini_801CA5D8}},
        {kPhaseRace, 900, {fn::velm_s21_mini_801CA5D8}},
        {kPhaseFinish, 30, {fn::velm_s21_progress_step}},
        {kPhaseFinish, 0, {fn::velm_s21_results, fn::velm_s21_progress_step}},  // phase 4 at 80
        {kPhaseResults, 80, {fn::velm_s21_progress_step}},                      // 79
        {kPhaseResults, 0, {fn::velm_s21_progress_step}},                       // phase 5
        {kPhaseLeave, 0, {}},                                                   // phase 6
        {-1, 5, {}},
    };
    const std::set<std::uint32_t> works{fn::velm_s21_mini_801CA5D8, fn::velm_s21_progress_step};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.timer);
        in_phase(c.phase, c.timer);
        mem.set_s32(kExitCountdown, 0);
        s0::velm_game_state{mem}.game_halfword(2) = 0xFFFF;
        player(0).place = 1;
        player(0).race_time = 321;
        tick();
        std::vector<std::uint32_t> done;
        for (const auto& [callee, flag] : update_calls()) {
            if (works.contains(callee)) {
                done.push_back(callee);
            }
        }
        // The results are seen by their booking: their own hook stands on both paths.
        if (s0::velm_game_state{mem}.game_halfword(2) == 321) {
            done.insert(done.begin(), fn::velm_s21_results);
        }
        EXPECT_EQ(done, c.work);
        EXPECT_EQ(mem.s32(kExitCountdown), c.phase == kPhaseResults && c.timer == 0 ? 16 : 0);
    }
}

TEST_F(RaceTick, TheFrameCallsTheFourViewListsThenTheFullScreenListTheHudAndThePausePanel) {
    constexpr std::uint32_t kDisplayList = 0x80680000;
    constexpr std::uint32_t kBank = 0x80640000;
    mem.set_u32(s0::kDisplayListPointer, kDisplayList);
    mem.set_u32(s0::kCurrentWorkArea, 0x80100000);
    mem.set_u32(s0::kCurrentBank, kBank);
    s0::velm_frame_bank{mem, kBank}.framebuffer = 0x80600000;
    mem.set_u32(s0::kDepthImage, 0x80620000);
    mem.set_u32(s0::kScreenWidth, 320);
    mem.set_u32(s0::kScreenHeight, 240);
    // The race's fog, as its entry sets it.
    call_with_stack(velm_minigame_fog_set, {255, 255, 255, 255, 995, 1000});
    // The bodies' model has a root; its room check leaves it undrawn.
    s0::velm_model_instance{mem, kInstance}.root = kInstance + 0x200;
    velm_native_distance_no_room.install([](std::uint8_t*) { return true; });
    // Each player's icons, each an asset record with an image block.
    for (std::uint32_t k = 0; k < 4 * kIconsPerPlayer; ++k) {
        mem.set_u32(kIconAssets + 4 * k, 200 + k);
        s0::asset_records(mem)[200 + k].data = 0x80400000 + 0x100 * k;
    }
    // Paused, on the menu's first line: its panel closes the frame. The panel's four pieces and the
    // cursor's frames are asset records with image blocks.
    mem.set_s32(s20::kPaused, 1);
    for (std::uint32_t k = 0; k < 4 + s20::kCursorFrameCount; ++k) {
        if (k < 4) {
            mem.set_u16(s20::kPanelAssets + 2 * k, static_cast<std::uint16_t>(240 + k));
        } else {
            mem.set_u32(s20::kCursorAssets + 4 * (k - 4), 240 + k);
        }
        s0::asset_records(mem)[240 + k].data = 0x80400000 + 0x100 * (4 * kIconsPerPlayer + k);
    }
    call(velm_s21_draw);
    std::vector<std::uint32_t> lists;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> corners;
    std::size_t full_screen = 0;
    std::size_t first_rectangle_after = 0;
    for (std::uint32_t a = kDisplayList; a + 4 < mem.u32(s0::kDisplayListPointer); a += 8) {
        if (mem.u32(a) == 0xDE000000 && (mem.u32(a + 4) >> 24) == 0x80) {
            lists.push_back(mem.u32(a + 4));
            if (mem.u32(a + 4) == 0x801CB880) {
                full_screen = a;
            }
        } else if ((mem.u32(a) >> 24) == 0xE4) {
            corners.emplace_back(((mem.u32(a + 4) >> 12) & 0xFFF) / 4, (mem.u32(a + 4) & 0xFFF) / 4);
            if (full_screen != 0 && first_rectangle_after == 0) {
                first_rectangle_after = a;
            }
        }
    }
    EXPECT_EQ(lists, (std::vector<std::uint32_t>{0x801CB898, 0x801CB8B0, 0x801CB8C8, 0x801CB8E0, 0x801CB880}));
    EXPECT_GT(first_rectangle_after, full_screen) << "the HUD over the views";
    // The pause panel's title, its two lines and the cursor on the first are the frame's last pictures.
    // The panel's four corner pieces, its title, its two lines (each in two strips) and the cursor on the
    // first line are the frame's last pictures, after the HUD's.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> panel = {{64, 56},   {236, 56},  {64, 176},  {236, 176},
                                                                        {124, 64},  {104, 100}, {104, 113}, {104, 130},
                                                                        {104, 143}, {84, 100}};
    ASSERT_GT(corners.size(), panel.size());
    EXPECT_EQ(std::vector(corners.end() - static_cast<std::ptrdiff_t>(panel.size()), corners.end()), panel);
    // Each view measured from its racer's point.
    EXPECT_EQ(mem.f32(game::section03::kViewPointX), mem.f32(kViewX + 12));
}

}  // namespace race_processes_test
