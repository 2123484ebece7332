// Section 27's thrown objects, recorded (recording_steps.h): the twins' flight
// (game/throwing_twins/throw_flight.h) at this section's addresses until the object passes below
// depth 0, then the landing on the player's target panel, whose sound and rumble tell a
// turned-over panel from a jolted one.
#include "game/section27/flight.h"

#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section27/addresses.h"
#include "game/throwing_twins/throw_flight.h"
#include "recording_steps.h"

namespace s0 = game::section00;
using namespace game::section27;

namespace section27_flight {

constexpr std::int32_t kSwingSound = 243;
constexpr std::int32_t kTurnSound = 236;
constexpr std::uint32_t kReleaseEverything = 0xFFFF;

// The section's addresses of the flight routine, and of the landing's branches from its entry.
constexpr ThrowFlightLayout kFlight{fn::velm_s27_throw_flight, 0x180, 0x1D0, 0x25C, kThrows, kDegreesToRadiansFlight};
constexpr std::uint32_t kJudged = 0xCC;
constexpr std::uint32_t kTurned = 0xF0;
constexpr std::uint32_t kHuman = 0x110;
constexpr std::uint32_t kDelete = 0x138;

void land(RecordedRoutine& r, const ThrowLanding& at) {
    const Gpr zero = r.gpr(reg::zero);
    const Gpr& player = at.player;
    const Gpr& object = at.object;
    // The landing: the throw ends, and a panel at rest takes the state its judgement chose.
    const Gpr eight = r.let(reg::t3, player << 3);
    const Gpr own_high = r.lui(reg::t4, mips::high(kThrows));
    const Gpr own_at = r.let(reg::t4, own_high + eight);
    const Gpr own_throw = r.let(reg::t4, own_at + mips::low(kThrows));
    const Gpr target = r.lh(reg::t5, 6, own_throw);
    r.sh(zero, 0, own_throw);
    const Gpr block_size = r.li(reg::t6, static_cast<std::int32_t>(kPanelBlockSize));
    const std::uint32_t block_offset = player.u32() * block_size.u32();
    r.unreported([] {});                                            // mult s2, t6
    Gpr panel_offset = r.unreported_result(reg::t7, block_offset);  // mflo
    const Gpr eight_k = r.let(reg::t8, target << 3);
    const Gpr sixteen_k = r.let(reg::t9, target << 4);
    const Gpr twenty_four_k = r.let(reg::t8, eight_k + sixteen_k);
    panel_offset = panel_offset + twenty_four_k;
    const Gpr panels_high = r.lui(reg::t0, mips::high(kPanels));
    const Gpr panel_at = r.let(reg::t0, panels_high + panel_offset);
    const Gpr panel = r.let(reg::t0, panel_at + mips::low(kPanels));
    const Gpr state = r.lh(reg::t1, velm_s27_panel_record::kState, panel);
    if (!r.branch(state.u32() != 0, kJudged)) {
        const Gpr give = r.lh(reg::t2, 4, own_throw);
        r.sh(give, velm_s27_panel_record::kState, panel);
    }
    block(r, at.layout.routine, kJudged);
    const Gpr now = r.lh(reg::t3, velm_s27_panel_record::kState, panel);
    const Gpr turning = r.li(reg::t5, kPanelTurningOver);
    if (!r.branch(now.u32() == turning.u32(), kTurned)) {
        r.li(reg::a0, kSwingSound);
        r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped, [&] { r.li(reg::a1, 1); });
        r.jump(kDelete);
    } else {
        // Turned over: the sound at full level, and the rumble for a human.
        r.li(reg::a0, kTurnSound);
        r.call(s0::fn::velm_sound_play_effect, velm_sound_play_effect, CallFlag::dropped, [&] { r.li(reg::a1, 1); });
        const Gpr none = r.li(reg::t6, -1);
        if (!r.branch(r.gpr(reg::v0).u32() == none.u32(), kHuman, [&] { r.let(reg::a0, moved(r.gpr(reg::v0))); })) {
            r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, [&] { r.li(reg::a1, 255); });
        }
        block(r, at.layout.routine, kHuman);
        r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
        const Gpr sixteen_p = r.let(reg::t7, player << 4);
        const Gpr players_high = r.lui(reg::t8, mips::high(kPlayers));
        const Gpr player_at = r.let(reg::t8, players_high + sixteen_p);
        const Gpr computer = r.lh(reg::t8, mips::low(kPlayers) + velm_s27_player_record::kComputer, player_at);
        if (!r.branch(computer.u32() != 0, kDelete, [&] { r.let(reg::a0, moved(player)); })) {
            r.li(reg::a1, 4);
            r.li(reg::a2, 1);
            r.jal(s0::fn::velm_rumble_start, velm_rumble_start, [&] { r.li(reg::a3, 1); });
        }
    }
    // The rumble's report stands at its return address, where every landing goes on.
    block(r, at.layout.routine, kDelete);
    r.call_hook(s0::fn::velm_rumble_start, CallFlag::dropped);
    r.sw(zero, kObjectState, object);
    r.let(reg::a0, moved(object));
    r.unreported_result(reg::a1, kReleaseEverything);  // ori a1, zero, 0xffff
    r.call(s0::fn::velm_object_release_resources, velm_object_release_resources, CallFlag::dropped);
    r.jump(at.layout.ret);
}

}  // namespace section27_flight

void velm_s27_throw_flight(std::uint8_t* rdram, guest_context* ctx) {
    RecordedRoutine r = recorded(rdram, ctx, section27_flight::kFlight.routine);
    throw_flight(r, section27_flight::kFlight, section27_flight::land);
}
