// The phases of the minigame: one timer counts each phase down; the tick on which it is found 0
// moves the phase word on and starts the next phase's work. Play ends when its timer runs out or
// is cleared (all targets hit, or one reached the player's side).
#include "game/section23/phases.h"

#include "game/section00/addresses.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
namespace s3 = game::section03;
using namespace game::section23;

namespace phases {

constexpr std::int32_t kPhaseChanges = 5;  // the phase change's dispatch: phases 0-4
constexpr std::int32_t kMusicFade = 48;
constexpr float kGlideTicksFloat = 30.0f;
constexpr std::uint32_t kPlayerZ = s0::objects::record(kPlayerSlot) + s0::velm_object_record::kWorldPositionZ;

// Framework messages and the timer display's states.
constexpr std::int32_t kReadyMessage = 1;
constexpr std::int32_t kGoMessage = 2;
constexpr std::int32_t kEndMessage = 3;
constexpr std::int32_t kTimerShown = 1;

constexpr std::int32_t kNoCommand = -1;
constexpr std::int32_t kNoSound = -1;

// The start values that depend on the option word: with the option, then without.
struct OptionStart {
    std::int32_t wave_index;
    std::int32_t targets;
    std::int32_t wave_interval;
    float target_speed;
};
constexpr OptionStart kWithOption{60, 70, 260, 1.5f};
constexpr OptionStart kWithoutOption{0, 50, 360, 1.2f};

}  // namespace phases

// Once per unpaused tick: a running timer counts down (and, in play, the play time up); a timer
// found 0 moves the phase on and starts the next phase.
void velm_s23_mini_801C78AC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace phases;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_mini_801C78AC);
    constexpr std::uint32_t kAdvance = 0x54;
    constexpr std::uint32_t kReturn = 0x150;
    const Gpr zero = r.gpr(reg::zero);
    r.frame(24);
    r.save(reg::ra, 20);
    const Gpr timer = r.lw(reg::t6, kPhaseTimer);
    if (!r.branch(timer.u32() == 0, kAdvance)) {
        const Gpr lowered = r.let(reg::t7, timer - 1);
        r.sw(lowered, kPhaseTimer);
        const Gpr phase = r.lw(reg::t8, kPhase);
        const Gpr play = r.li(reg::at, kPhasePlay);
        if (!r.branch(phase.u32() != play.u32(), kReturn)) {
            const Gpr time = r.lhu(reg::t9, kPlayTime);
            const Gpr counted = r.let(reg::t0, time + 1);
            r.sh(counted, mips::low(kPlayTime), r.lui(reg::at, mips::high(kPlayTime)));
            r.jump(kReturn);
        }
    } else {
        const Gpr p = r.lw(reg::t1, kPhase);
        r.sw(r.let(reg::t2, p + 1), kPhase);
        const bool has_case = static_cast<std::uint32_t>(p.s32()) < static_cast<std::uint32_t>(kPhaseChanges);
        r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, p, 5
        if (!r.branch(!has_case, kReturn)) {
            // The change's dispatch, by p; each case is its own block.
            switch (p.s32()) {
                case kPhaseStart:
                    r.at(0x74);
                    r.sw(r.li(reg::t3, kReadyTicks), kPhaseTimer);
                    r.li(reg::a0, kReadyMessage);
                    r.jal_at(game::section20::fn::velm_minigame_message_show, [&] { r.let(reg::a1, moved(zero)); });
                    r.call_hook(game::section20::fn::velm_minigame_message_show, CallFlag::kept);
                    r.jump(kReturn);
                    break;
                case kPhaseReady:
                    r.at(0x94);
                    r.sw(r.li(reg::t4, kPlayTicks), kPhaseTimer);
                    r.li(reg::a0, kGoMessage);
                    r.jal_at(game::section20::fn::velm_minigame_message_show, [&] { r.let(reg::a1, moved(zero)); });
                    r.call_hook(game::section20::fn::velm_minigame_message_show, CallFlag::kept);
                    r.li(reg::a0, kPlayTicks);
                    r.jal_at(game::section20::fn::velm_minigame_timer_show, [&] { r.li(reg::a1, kTimerShown); });
                    r.call_hook(game::section20::fn::velm_minigame_timer_show, CallFlag::kept);
                    r.jump(kReturn);
                    break;
                case kPhasePlay: {
                    r.at(0xC0);
                    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped,
                           [&] { r.li(reg::a0, kMusicFade); });
                    const Single z = r.lwc1(4, kPlayerZ);
                    const Single ticks = float_constant(r, 6, kGlideTicksFloat);
                    r.swc1(r.let(8, z / ticks), kGlideStepZ);
                    r.sw(r.li(reg::t5, kGlideTicks), kPhaseTimer);
                    r.li(reg::a0, kGlideTicks);
                    r.jal_at(game::section20::fn::velm_minigame_timer_show, [&] { r.let(reg::a1, moved(zero)); });
                    r.call_hook(game::section20::fn::velm_minigame_timer_show, CallFlag::kept);
                    r.li(reg::a0, kEndMessage);
                    r.jal_at(game::section20::fn::velm_minigame_message_show, [&] { r.let(reg::a1, moved(zero)); });
                    r.call_hook(game::section20::fn::velm_minigame_message_show, CallFlag::kept);
                    r.jump(kReturn);
                    break;
                }
                case kPhaseGlide: {
                    r.at(0x110);
                    r.sw(r.li(reg::t6, kResultTicks), kPhaseTimer);
                    const Gpr hits = r.lw(reg::t7, kHitCount);
                    const Gpr targets = r.lw(reg::t8, kTargetCount);
                    const bool lost = hits.s32() < targets.s32();
                    r.unreported_result(reg::at, lost ? 1 : 0);  // slt at, hits, targets
                    if (!r.branch(lost, kReturn)) {
                        r.call(fn::velm_s23_record_best_time, velm_s23_record_best_time, CallFlag::kept);
                        r.jump(kReturn);
                    }
                    break;
                }
                default:
                    r.at(0x148);
                    r.sw(zero, kPhaseTimer);
                    break;
            }
        }
    }
    r.at(kReturn);
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(24); });
}

// A won game keeps the smaller of the stored and the new time (unsigned, so 0xFFFF, no time yet,
// gives way to any) in the option's halfword, and the game state goes into the save slot's image.
void velm_s23_record_best_time(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_record_best_time);
    constexpr std::uint32_t kHave = 0x24;
    constexpr std::uint32_t kStore = 0x4C;
    const Gpr zero = r.gpr(reg::zero);
    r.frame(24);
    r.save(reg::ra, 20);
    r.save(reg::s0, 16);
    const Gpr option = r.lw(reg::t6, kOption);
    const Gpr halfword = r.li(reg::s0, kBestTimeHalfword);
    if (!r.branch(option.u32() == 0, kHave)) {
        r.li(reg::s0, kOptionBestTimeHalfword);
    }
    r.at(kHave);
    r.jal_at(game::section01::fn::velm_game_halfword_get, [&] { r.let(reg::a0, moved(halfword)); });
    r.call_hook(game::section01::fn::velm_game_halfword_get, CallFlag::dropped);
    const Gpr best = r.unreported_result(reg::t7, r.gpr_u32(reg::v0) & 0xFFFFu);  // andi t7, v0, 0xFFFF
    const Gpr time = r.lhu(reg::t8, kPlayTime);
    const bool faster = time.u32() < best.u32();
    r.unreported_result(reg::at, faster ? 1 : 0);  // sltu at, time, best
    r.let(reg::a1, best + zero);
    if (!r.branch(!faster, kStore)) {
        r.let(reg::a1, time + zero);
    }
    r.at(kStore);
    r.jal_at(game::section01::fn::velm_game_halfword_set, [&] { r.let(reg::a0, moved(halfword)); });
    r.call_hook(game::section01::fn::velm_game_halfword_set, CallFlag::dropped);
    r.lw(reg::a0, s0::velm_game_state::kSaveSlot);
    r.call(s0::fn::velm_save_store_game_state, velm_save_store_game_state, CallFlag::dropped);
    r.reload(reg::ra, 20);
    r.reload(reg::s0, 16);
    r.ret([&] { r.release(24); });
}

void velm_s23_clear_leave_countdown(std::uint8_t* rdram, guest_context*) {
    GuestMemory{rdram}.set_s32(kLeaveCountdown, 0);
}

// The start values, in the game's order; the two game-state words are read here only, once.
void velm_s23_init_globals(std::uint8_t* rdram, guest_context*) {
    using namespace phases;
    const GuestMemory mem{rdram};
    const s0::velm_game_state state{mem};
    mem.set_s32(kPhaseTimer, kStartTicks);
    mem.set_s32(kPhase, kPhaseStart);
    mem.set_u16(kPlayTime, 0);
    mem.set_s32(kCommand, kNoCommand);
    mem.set_s32(kVoiceInput, 0);
    mem.set_s32(kPanelCountdown, 0);
    mem.set_s32(kPanelCommand, kNoCommand);
    mem.set_s32(kPanelLit0, 0);
    mem.set_s32(kPanelLit1, 0);
    mem.set_s32(kPanelLit2, 0);
    mem.set_s32(kTargetsCreated, 0);
    mem.set_s32(kAlarmSound, kNoSound);
    mem.set_s32(kResultSound, kNoSound);
    mem.set_f32(s3::kViewPointZ, 0.0f);
    mem.set_f32(s3::kViewPointY, 0.0f);
    mem.set_s32(kInputMode, state.minigame_option_a);
    const std::int32_t option = state.minigame_option_b;
    mem.set_s32(kOption, option);
    mem.set_f32(s3::kViewPointX, kViewStartX);
    const OptionStart& start = option != 0 ? kWithOption : kWithoutOption;
    mem.set_s32(kWaveIndex, start.wave_index);
    mem.set_s32(kTargetCount, start.targets);
    mem.set_s32(kWaveInterval, start.wave_interval);
    mem.set_f32(kTargetSpeed, start.target_speed);
}

void velm_s23_init_state(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_s23_clear_leave_countdown);
    GuestCall{rdram, ctx}.call(velm_s23_init_globals);
}
