// Section 29's thrown objects, recorded (recording_steps.h): the twins' flight
// (game/throwing_twins/throw_flight.h) at this section's addresses until the object passes below
// depth 0, then the landing: the object goes at once, and a panel at rest starts turning and
// scores its value for the thrower.
#include "game/section29/flight.h"

#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section29/addresses.h"
#include "game/throwing_twins/throw_flight.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section29;

namespace section29_flight {

constexpr std::int32_t kBusySound = 243;
constexpr std::uint32_t kReleaseEverything = 0xFFFF;
constexpr std::int16_t kGainFrames = 20;

// The section's addresses of the flight routine, and of the landing's branches from its entry.
constexpr ThrowFlightLayout kFlight{fn::velm_s29_throw_flight, 0x158, 0x1A8, 0x234, kThrows, kDegreesToRadiansFlight};
constexpr std::uint32_t kGain = 0xE8;

void land(RecordedRoutine& r, const ThrowLanding& at) {
    const Gpr zero = r.gpr(reg::zero);
    const Gpr& player = at.player;
    const Gpr& object = at.object;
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
    if (r.branch(target.u32() == none.u32(), at.layout.ret)) {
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
        r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped, [&] { r.li(reg::a1, 1); });
        r.jump(at.layout.ret);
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
    if (r.branch(computer.u32() != 0, at.layout.ret, [&] { r.let(reg::a0, moved(player)); })) {
        return;
    }
    if (r.branch(value.s32() <= 0, at.layout.ret, [&] { r.li(reg::a1, 4); })) {
        return;
    }
    r.li(reg::a2, 1);
    r.call(s0::fn::velm_rumble_start, velm_rumble_start, CallFlag::dropped, [&] { r.li(reg::a3, 1); });
    r.jump(at.layout.ret);
}

}  // namespace section29_flight

void velm_s29_throw_flight(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, section29_flight::kFlight.routine);
    throw_flight(r, section29_flight::kFlight, section29_flight::land);
}
