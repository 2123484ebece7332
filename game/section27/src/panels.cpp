// Section 27's panels turning, recorded (recording_steps.h). A jolted panel swings out by its
// turn speed and, inside the window of 40 to 320 degrees, back the shorter way to rest; a panel
// turned over stops at 180. Both ends are exact equalities after angle_add_wrap360, which the
// steps of 9, 10 and 20 degrees meet exactly.
#include "game/section27/panels.h"

#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section27/addresses.h"
#include "recording_steps.h"

#include <bit>
#include <cmath>

namespace s0 = game::section00;
using namespace game::section27;

namespace section27_panels {

constexpr std::int32_t kHeading = 0x10;
constexpr std::int32_t kTurnSpeed = 0x08;
constexpr std::int32_t kTurnStep = 0x0C;
constexpr std::int32_t kState = 0x10;
constexpr std::int32_t kStart = 0x14;
constexpr std::int16_t kStartPending = 1;
constexpr std::int16_t kStartTaken = 2;
constexpr StoreTag kHeadingStore{2, 0};
// The play's first 20 frames turn every panel half round, 9 degrees a frame.
constexpr std::uint32_t kOpeningFirst = 581;
constexpr std::uint32_t kOpeningFrames = 20;
constexpr std::int32_t kOpeningOver = 580;
constexpr float kOpeningStep = 9.0f;
constexpr float kWindowLow = 40.0f;
constexpr float kWindowHigh = 320.0f;
constexpr float kReversal = 90.0f;
constexpr float kTurnedHeading = 180.0f;

}  // namespace section27_panels

void velm_s27_panels_turn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section27_panels;
    constexpr std::uint32_t routine = fn::velm_s27_panels_turn;
    constexpr std::int32_t kFrame = 48;
    constexpr std::uint32_t kLoop = 0x54;
    constexpr std::uint32_t kNotOpening = 0x9C;
    constexpr std::uint32_t kNotPlay = 0xB8;
    constexpr std::uint32_t kStates = 0xC4;
    constexpr std::uint32_t kWindow = 0xF4;
    constexpr std::uint32_t kBackward = 0x144;
    constexpr std::uint32_t kNotSwinging = 0x150;
    constexpr std::uint32_t kTurn = 0x164;
    constexpr std::uint32_t kHeadingSite = 0x208;
    constexpr std::uint32_t kNotBack = 0x24C;
    constexpr std::uint32_t kNext = 0x280;
    constexpr std::uint32_t kReturn = 0x294;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    open_frame(r, kFrame, kFourSaved);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s3, raised >> 16);
    // The player's panel records, 216 bytes a player, and its panel objects, nine records a player.
    const Gpr block_size = r.li(reg::at, static_cast<std::int32_t>(kPanelBlockSize));
    const std::uint32_t block_offset = player.u32() * block_size.u32();
    r.unreported([] {});  // mult s3, at
    const Gpr panels_high = r.lui(reg::s2, mips::high(kPanels));
    const Gpr panels_offset = r.unreported_result(reg::t9, block_offset);  // mflo
    const Gpr panels_base = r.let(reg::s2, panels_high + panels_offset);
    Gpr panel = r.let(reg::s2, panels_base + mips::low(kPanels));
    const Gpr records_size = r.li(reg::t8, kRecordSize * static_cast<std::int32_t>(kPanelsPerPlayer));
    const std::uint32_t records_offset = player.u32() * records_size.u32();
    r.unreported([] {});  // mult s3, t8
    const Gpr objects_high = r.lui(reg::s1, mips::high(s0::objects::kArray));
    const Gpr objects_offset = r.unreported_result(reg::t0, records_offset);  // mflo
    const Gpr objects_base = r.let(reg::s1, objects_high + objects_offset);
    Gpr object = r.let(reg::s1, objects_base + (mips::low(s0::objects::kArray) +
                                                kRecordSize * static_cast<std::int32_t>(kFirstPanelRecord)));
    Gpr index = r.let(reg::s0, moved(zero));

    for (std::uint32_t i = 0; i < kPanelsPerPlayer; ++i) {
        block(r, routine, kLoop);
        const Gpr in_use = r.lw(reg::t1, kObjectState, object);
        if (r.branch(in_use.u32() == 0, kReturn)) {
            break;
        }
        // The play's opening half turn, then the panels' own movements in the play and the finish.
        const Gpr phase = r.lw(reg::t2, kPhase);
        const Gpr play = r.li(reg::t9, 2);
        bool by_state = true;
        if (!r.branch(phase.u32() != play.u32(), kNotPlay)) {
            const Gpr counter = r.lhu(reg::t3, kPhaseCounter);
            const Gpr into = r.let(reg::t4, counter - static_cast<std::int32_t>(kOpeningFirst));
            const Gpr opening = r.unreported_result(reg::at, into.u32() < kOpeningFrames ? 1 : 0);  // sltiu
            if (!r.branch(opening.u32() == 0, kNotOpening)) {
                const Single step = float_constant(r, 4, kOpeningStep);
                r.jump(kTurn, [&] { r.swc1(step, kTurnStep, panel); });
                by_state = false;
            } else {
                const Gpr over = r.li(reg::t9, kOpeningOver);
                if (!r.branch(counter.u32() != over.u32(), kStates)) {
                    r.swc1(r.mtc1(zero, 6), kTurnStep, panel);
                    r.jump(kStates);
                }
            }
        } else {
            const Gpr finish = r.li(reg::t9, 3);
            by_state = !r.branch(phase.u32() != finish.u32(), kTurn);
        }
        if (by_state) {
            block(r, routine, kStates);
            const Gpr state = r.lh(reg::t5, kState, panel);
            const Gpr swinging = r.li(reg::t9, kPanelSwingingBack);
            if (!r.branch(state.u32() != swinging.u32(), kNotSwinging)) {
                const Gpr start = r.lh(reg::t6, kStart, panel);
                const Gpr pending = r.li(reg::t9, kStartPending);
                if (!r.branch(start.u32() != pending.u32(), kWindow)) {
                    r.sh(r.li(reg::t7, kStartTaken), kStart, panel);
                    r.swc1(r.lwc1(8, kTurnSpeed, panel), kTurnStep, panel);
                }
                block(r, routine, kWindow);
                const Single heading = r.lwc1(10, kHeading, object);
                const Single low = float_constant(r, 16, kWindowLow);
                const bool above_low = low.value() < heading.value();
                r.unreported([] {});  // c.lt.s $f16, $f10
                if (!r.branch(!above_low, kTurn)) {
                    const Single high = float_constant(r, 18, kWindowHigh);
                    const bool below_high = heading.value() < high.value();
                    r.unreported([] {});  // c.lt.s $f10, $f18
                    if (!r.branch(!below_high, kTurn)) {
                        const Single speed = r.lwc1(4, kTurnSpeed, panel);
                        const float magnitude = std::fabs(speed.value());
                        r.unreported([&] { r.set_fpr_word(6, std::bit_cast<std::uint32_t>(magnitude)); });  // abs.s
                        Single step = r.single(6);
                        const Single reversal = float_constant(r, 8, kReversal);
                        const bool onward = reversal.value() < heading.value();
                        r.unreported([] {});  // c.lt.s $f8, $f10
                        if (r.branch(!onward, kBackward)) {
                            step = -step;
                        }
                        r.jump(kTurn, [&] { r.swc1(step, kTurnStep, panel); });
                    }
                }
            } else {
                const Gpr turning = r.li(reg::t9, kPanelTurningOver);
                if (!r.branch(state.u32() != turning.u32(), kTurn)) {
                    r.swc1(r.lwc1(4, kTurnSpeed, panel), kTurnStep, panel);
                }
            }
        }

        block(r, routine, kTurn);
        r.lwc1(12, kHeading, object);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
               [&] { r.lwc1(14, kTurnStep, panel); });
        const Single heading = r.single(0);
        pad_to(r, routine, kHeadingSite);
        r.swc1(heading, kHeading, object, kHeadingStore);
        // From the play on the two movements end exactly at rest and turned over.
        const Gpr now = r.lw(reg::t2, kPhase);
        const Gpr before_play = r.unreported_result(reg::at, now.s32() < 2 ? 1 : 0);  // slti at, t2, 2
        if (!r.branch(before_play.u32() != 0, kNext)) {
            const Gpr state = r.lh(reg::t5, kState, panel);
            const Gpr swinging = r.li(reg::t9, kPanelSwingingBack);
            if (!r.branch(state.u32() != swinging.u32(), kNotBack)) {
                const Single rest = r.mtc1(zero, 4);
                const bool at_rest = heading.value() == rest.value();
                r.unreported([] {});  // c.eq.s $f0, $f4
                if (!r.branch(!at_rest, kNotBack)) {
                    r.sh(zero, kState, panel);
                    r.swc1(rest, kTurnStep, panel);
                    r.sh(zero, kStart, panel);
                }
            }
            block(r, routine, kNotBack);
            const Gpr again = r.lh(reg::t5, kState, panel);
            const Gpr turning = r.li(reg::t9, kPanelTurningOver);
            if (!r.branch(again.u32() != turning.u32(), kNext)) {
                const Single turned = float_constant(r, 6, kTurnedHeading);
                const bool over = heading.value() == turned.value();
                r.unreported([] {});  // c.eq.s $f0, $f6
                if (!r.branch(!over, kNext)) {
                    r.sh(r.li(reg::t7, kPanelTurnedOver), kState, panel);
                    r.swc1(r.mtc1(zero, 8), kTurnStep, panel);
                }
            }
        }
        block(r, routine, kNext);
        index = index + 1;
        object = object + kRecordSize;
        const Gpr more =
            r.unreported_result(reg::at, index.s32() < static_cast<std::int32_t>(kPanelsPerPlayer) ? 1 : 0);  // slti
        r.branch(more.u32() != 0, kLoop,
                 [&] { panel = panel + static_cast<std::int32_t>(velm_s27_panel_record::kSize); });
    }
    block(r, routine, kReturn);
    close_frame(r, kFrame, kFourSaved);
}
