// Leaving the race. The switch itself waits for the update's exit countdown; calling this again
// before it restarts the countdown and chooses the mode again, while the fade goes on.
#include "game/section21/race_exit.h"

#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section21/addresses.h"
#include "race_steps.h"

using namespace game::section21;
namespace s0 = game::section00;

namespace race_exit {

constexpr std::int32_t kFadeStep = 16;
constexpr std::int32_t kExitTicks = 16;
// The mode argument 1 marks the entry from the mode-90 road; any other returns to the selection.
constexpr std::uint32_t kFromOtherRoad = 1;
constexpr std::int32_t kOtherRoadMode = 90;
constexpr std::int32_t kOtherRoadArgument = 1;
constexpr std::int32_t kSelectionMode = 37;
constexpr std::int32_t kSelectionArgument = 3;
constexpr std::int32_t kMusicFade = 48;

constexpr std::uint32_t kToSelection = 0x60;
constexpr std::uint32_t kSetMode = 0x64;
constexpr std::int32_t kFrame = 24;

}  // namespace race_exit

void velm_s21_exit_to_mode(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_exit;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s21_exit_to_mode);
    r.frame(kFrame);
    r.save(reg::ra, 20);
    game::recording::fade_to_white(r, {s0::fn::velm_fade_set_rect, velm_fade_set_rect},
                                   {s0::fn::velm_fade_set_colour, velm_fade_set_colour}, kFadeStep);
    r.call(s0::fn::velm_fade_out_start, velm_fade_out_start, CallFlag::dropped);
    const Gpr ticks = r.li(reg::t6, kExitTicks);
    const Gpr countdown = r.lui(reg::at, mips::high(kExitCountdown));
    r.call(s0::fn::velm_game_mode_get_arg, velm_game_mode_get_arg, CallFlag::dropped,
           [&] { r.sw(ticks, mips::low(kExitCountdown), countdown); });
    const Gpr from_other_road = r.li(reg::at, kFromOtherRoad);
    if (!r.branch(r.gpr(reg::v0).u32() != from_other_road.u32(), kToSelection,
                  [&] { r.li(reg::a0, kSelectionMode); })) {
        r.li(reg::a0, kOtherRoadMode);
        r.jump(kSetMode, [&] { r.li(reg::a1, kOtherRoadArgument); });
    } else {
        r.li(reg::a1, kSelectionArgument);
    }
    r.at(kSetMode);
    r.call(s0::fn::velm_game_mode_set, velm_game_mode_set, CallFlag::dropped);
    r.call(s0::fn::velm_sound_stop_music, velm_sound_stop_music, CallFlag::dropped, [&] { r.li(reg::a0, kMusicFade); });
    r.reload(reg::ra, 20);
    r.ret([&] { r.release(kFrame); });
}
