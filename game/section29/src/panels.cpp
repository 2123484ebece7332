// Section 29's panels turning, recorded (recording_steps.h): a panel a throw landed on turns at
// 20 degrees a frame until its heading is exactly 180 after angle_add_wrap360.
#include "game/section29/panels.h"

#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section29/addresses.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section29;

namespace section29_panels {

constexpr std::int32_t kHeading = 0x10;
constexpr std::int32_t kTurnStep = 0x0C;
constexpr std::int32_t kState = 0x10;
constexpr StoreTag kHeadingStore{2, 0};
// The play's first 20 frames turn every panel half round, 9 degrees a frame.
constexpr std::uint32_t kOpeningFirst = 581;
constexpr std::uint32_t kOpeningFrames = 20;
constexpr float kOpeningStep = 9.0f;
constexpr float kTurningStep = 20.0f;
constexpr float kTurnedHeading = 180.0f;

}  // namespace section29_panels

void velm_s29_panels_turn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_panels;
    constexpr std::uint32_t routine = fn::velm_s29_panels_turn;
    constexpr std::int32_t kFrame = 40;
    constexpr std::uint32_t kLoop = 0x28;
    constexpr std::uint32_t kNotPlay = 0x70;
    constexpr std::uint32_t kStep = 0x7C;
    constexpr std::uint32_t kRestStep = 0x94;
    constexpr std::uint32_t kTurn = 0x98;
    constexpr std::uint32_t kHeadingSite = 0x100;
    constexpr std::uint32_t kNext = 0x14C;
    constexpr std::uint32_t kReturn = 0x158;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.frame(kFrame);
    r.save(reg::ra, 32);
    r.save(reg::s2, 28);
    r.save(reg::s1, 24);
    r.save(reg::s0, 20);
    Gpr panel = address_of(r, reg::s2, kPanels);
    Gpr object = address_of(r, reg::s1, s0::objects::record(kFirstPanelRecord));
    const Gpr end = r.let(reg::s0, object + kRecordSize * static_cast<std::int32_t>(kPanelCount));

    for (std::uint32_t i = 0; i < kPanelCount; ++i) {
        block(r, routine, kLoop);
        const Gpr in_use = r.lw(reg::t6, kObjectState, object);
        if (r.branch(in_use.u32() == 0, kReturn)) {
            break;
        }
        // The play's opening half turn, then 20 degrees a frame for a panel turning in the play
        // and the finish, and none for the others.
        const Gpr phase = r.lw(reg::t7, kPhase);
        const Gpr play = r.li(reg::t9, 2);
        bool by_state = true;
        if (!r.branch(phase.u32() != play.u32(), kNotPlay)) {
            const Gpr counter = r.lhu(reg::t8, kPhaseCounter);
            const Gpr into = r.let(reg::t9, counter - static_cast<std::int32_t>(kOpeningFirst));
            const Gpr opening = r.unreported_result(reg::at, into.u32() < kOpeningFrames ? 1 : 0);  // sltiu
            if (!r.branch(opening.u32() == 0, kStep)) {
                const Single step = float_constant(r, 4, kOpeningStep);
                r.jump(kTurn, [&] { r.swc1(step, kTurnStep, panel); });
                by_state = false;
            }
        } else {
            const Gpr finish = r.li(reg::t9, 3);
            by_state = !r.branch(phase.u32() != finish.u32(), kTurn);
        }
        if (by_state) {
            block(r, routine, kStep);
            const Gpr state = r.lh(reg::t0, kState, panel);
            const Gpr turning = r.li(reg::t9, kPanelTurning);
            if (!r.branch(state.u32() != turning.u32(), kRestStep, [&] { r.mtc1(zero, 6); })) {
                float_constant(r, 6, kTurningStep);
            }
            block(r, routine, kRestStep);
            r.swc1(r.single(6), kTurnStep, panel);
        }

        block(r, routine, kTurn);
        r.lwc1(12, kHeading, object);
        r.call(s0::fn::velm_angle_add_wrap360, velm_angle_add_wrap360, CallFlag::dropped,
               [&] { r.lwc1(14, kTurnStep, panel); });
        const Single heading = r.let(2, moved(r.single(0)));
        pad_to(r, routine, kHeadingSite);
        r.swc1(heading, kHeading, object, kHeadingStore);
        // From the play on a turning panel ends exactly turned.
        const Gpr now = r.lw(reg::t7, kPhase);
        const Gpr before_play = r.unreported_result(reg::at, now.s32() < 2 ? 1 : 0);  // slti at, t7, 2
        if (!r.branch(before_play.u32() != 0, kNext)) {
            const Gpr state = r.lh(reg::t0, kState, panel);
            const Gpr turning = r.li(reg::t9, kPanelTurning);
            if (!r.branch(state.u32() != turning.u32(), kNext)) {
                const Single turned = float_constant(r, 8, kTurnedHeading);
                const bool over = heading.value() == turned.value();
                r.unreported([] {});  // c.eq.s $f2, $f8
                if (!r.branch(!over, kNext)) {
                    r.sh(r.li(reg::t1, kPanelTurned), kState, panel);
                    r.swc1(r.mtc1(zero, 10), kTurnStep, panel);
                }
            }
        }
        block(r, routine, kNext);
        object = object + kRecordSize;
        r.branch(object.u32() != end.u32(), kLoop,
                 [&] { panel = panel + static_cast<std::int32_t>(velm_s29_panel_record::kSize); });
    }
    block(r, routine, kReturn);
    r.reload(reg::ra, 32);
    r.reload(reg::s2, 28);
    r.reload(reg::s1, 24);
    r.reload(reg::s0, 20);
    r.ret([&] { r.release(kFrame); });
}
