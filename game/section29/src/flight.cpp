// Section 29's thrown objects, recorded (recording_steps.h): the twins' flight step (section 27's
// twin_flight.cpp) until the object passes below depth 0, then the landing: the object goes at
// once, and a panel at rest starts turning and scores its value for the thrower.
#include "game/section29/flight.h"

#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section27/twin_flight.h"
#include "game/section29/addresses.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section29;

namespace section29_flight {

constexpr std::int32_t kBusySound = 243;
constexpr std::uint32_t kReleaseEverything = 0xFFFF;
constexpr std::int16_t kGainFrames = 20;

}  // namespace section29_flight

void velm_s29_throw_flight(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section29_flight;
    constexpr std::uint32_t routine = fn::velm_s29_throw_flight;
    constexpr std::int32_t kFrame = 64;
    constexpr std::int32_t kScratch = 36;
    constexpr std::uint32_t kGain = 0xE8;
    constexpr std::uint32_t kStep = 0x158;
    constexpr std::uint32_t kFirstSite = 0x1A8;
    constexpr std::uint32_t kReturn = 0x234;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    const Gpr sp = r.gpr(reg::sp);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    r.save(reg::s2, 24);
    r.save(reg::s1, 28);
    r.save(reg::s0, 32);
    r.sdc1(r.dbl(22), 56, sp);
    r.sdc1(r.dbl(20), 48, sp);
    const Gpr raised = r.let(reg::t6, r.gpr(reg::a0) << 16);
    const Gpr player = r.let(reg::s2, raised >> 16);
    [&] {
        const Gpr eight_p = r.let(reg::t7, player << 3);
        const Gpr throws_high = r.lui(reg::t8, mips::high(kThrows));
        const Gpr throw_at = r.let(reg::t8, throws_high + eight_p);
        const Gpr in_flight = r.lh(reg::t9, mips::low(kThrows), throw_at);
        if (r.branch(in_flight.u32() == 0, kReturn)) {
            return;
        }
        const Gpr size = r.li(reg::t0, kRecordSize);
        const std::uint32_t product = player.u32() * size.u32();
        r.unreported([] {});                                       // mult s2, t0
        const Gpr offset = r.unreported_result(reg::t1, product);  // mflo
        const Gpr high = r.lui(reg::s1, mips::high(s0::objects::record(kFirstThrownRecord)));
        const Gpr at = r.let(reg::s1, high + offset);
        const Gpr object = r.let(reg::s1, at + mips::low(s0::objects::record(kFirstThrownRecord)));
        const Gpr in_use = r.lw(reg::t2, kObjectState, object);
        if (r.branch(in_use.u32() == 0, kReturn)) {
            return;
        }
        r.lw(reg::s0, static_cast<std::int32_t>(s0::velm_object_record::kWork), object);
        const Single z = r.lwc1(4, 0x08, object);
        const Single ground = r.mtc1(zero, 6);
        const bool landed = z.value() < ground.value();
        r.unreported([] {});  // c.lt.s $f4, $f6
        if (r.branch(!landed, kStep)) {
            flight_step(r, routine, kStep, kFirstSite, kDegreesToRadiansFlight, kScratch);
            return;
        }
        // The landing: the throw and its object end first.
        const Gpr eight = r.let(reg::t3, player << 3);
        const Gpr own_high = r.lui(reg::s0, mips::high(kThrows));
        const Gpr own_at = r.let(reg::s0, own_high + eight);
        const Gpr own_throw = r.let(reg::s0, own_at + mips::low(kThrows));
        r.sh(zero, 0, own_throw);
        r.sw(zero, kObjectState, object);
        r.let(reg::a0, moved(object));
        r.unreported_result(reg::a1, kReleaseEverything);  // ori a1, zero, 0xffff
        r.call(s0::fn::velm_object_release_resources, velm_object_release_resources, CallFlag::dropped);
        const Gpr target = r.lh(reg::t5, 6, own_throw);
        const Gpr none = r.li(reg::t6, -1);
        if (r.branch(target.u32() == none.u32(), kReturn)) {
            return;
        }
        const Gpr sixteen_k = r.let(reg::t7, target << 4);
        const Gpr four_k = r.let(reg::t8, target << 2);
        const Gpr twenty_k = r.let(reg::t7, sixteen_k + four_k);
        const Gpr panels_high = r.lui(reg::t9, mips::high(kPanels));
        const Gpr panel_at = r.let(reg::t9, panels_high + twenty_k);
        const Gpr panel = r.let(reg::t9, panel_at + mips::low(kPanels));
        const Gpr state = r.lh(reg::t0, velm_s29_panel_record::kState, panel);
        if (!r.branch(state.u32() == 0, kGain)) {
            r.li(reg::a0, kBusySound);
            r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped,
                   [&] { r.li(reg::a1, 1); });
            r.jump(kReturn);
            return;
        }
        // A panel at rest starts turning and scores its value.
        const Gpr one = r.li(reg::t1, 1);
        r.sh(one, velm_s29_panel_record::kState, panel);
        Gpr offset_p = r.let(reg::t2, player << 4);
        const Gpr eight_q = r.let(reg::t3, player << 3);
        offset_p = offset_p + eight_q;
        const Gpr four_q = r.let(reg::t3, player << 2);
        offset_p = offset_p + four_q;
        const Gpr players_high = r.lui(reg::t3, mips::high(kPlayers));
        const Gpr player_at = r.let(reg::t3, players_high + offset_p);
        const Gpr record = r.let(reg::t3, player_at + mips::low(kPlayers));
        const Gpr value = r.lh(reg::t4, velm_s29_panel_record::kValue, panel);
        r.sh(value, 0x08, record);
        r.sh(r.li(reg::t5, kGainFrames), 0x0A, record);
        r.sh(one, 0x0E, record);
        Gpr score = r.lh(reg::t7, velm_s29_player_record::kScore, record);
        score = score + value;
        r.sh(score, velm_s29_player_record::kScore, record);
        // The rumble for a human whose panel was worth something.
        const Gpr computer = r.lh(reg::t8, 0x12, record);
        if (r.branch(computer.u32() != 0, kReturn, [&] { r.let(reg::a0, moved(player)); })) {
            return;
        }
        if (r.branch(value.s32() <= 0, kReturn, [&] { r.li(reg::a1, 4); })) {
            return;
        }
        r.li(reg::a2, 1);
        r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped, [&] { r.li(reg::a3, 1); });
        r.jump(kReturn);
    }();
    block(r, routine, kReturn);
    r.ldc1(22, 56, sp);
    r.ldc1(20, 48, sp);
    r.reload(reg::ra, 20);
    r.reload(reg::s2, 24);
    r.reload(reg::s1, 28);
    r.reload(reg::s0, 32);
    r.ret([&] { r.release(kFrame); });
}
