// The reaction indicator, drawn on every frame the DRAW process builds. Its timer counts the first
// frame built after each game tick: a further frame before the next tick shows the reaction as the
// last tick left it and changes nothing, so the reaction lasts as long at every display rate and
// the jingle is asked for once per tick.
#include "game/section23/reaction.h"

#include "game/section00/frame_build.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section20/minigame_sprites.h"
#include "game/section23/addresses.h"
#include "game/section23/player.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "target_closeness.h"

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section23;

namespace reaction {

constexpr float kCloseX = 200.0f;
constexpr std::int32_t kWonMusic = 37;
constexpr std::int32_t kLostMusic = 18;
constexpr float kScreenX = 24.0f;
constexpr float kScreenY = 16.0f;
constexpr std::uint32_t kPictureSize = 32;

void follow_phase(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_s23_player_record player{mem};
    switch (mem.s32(kPhase)) {
        case kPhaseStart:
        case kPhaseReady:
        case kPhaseGlide:
            player.reaction = kReactionNeutral;
            player.reaction_timer = 0;
            break;
        case kPhasePlay:
            if (player.reaction_timer > 0) {
                player.reaction_timer = player.reaction_timer - 1;
            } else {
                player.reaction = target_below(rdram, kCloseX) ? kReactionClose : kReactionNeutral;
            }
            break;
        case kPhaseResult:
            if (player.requested_animation == kLoseAnimation) {
                player.reaction = kReactionLost;
                player.reaction_timer = 1;
                GuestCall{rdram, ctx}.arg(kLostMusic).call(velm_sound_play_music);
            } else {
                GuestCall{rdram, ctx}.arg(kWonMusic).call(velm_sound_play_music);
                player.reaction = kReactionHit;
                player.reaction_timer = 2;
            }
            break;
        default:  // the leave phase keeps the result; larger values select nothing
            break;
    }
}

}  // namespace reaction

void velm_s23_mini_801C7460(std::uint8_t* rdram, guest_context* ctx) {
    using namespace reaction;
    const GuestMemory mem{rdram};
    if (s0::first_frame_since_tick(mem)) {
        follow_phase(rdram, ctx);
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    // The kind is the section's own word; one outside the image table shows the neutral picture.
    const std::int32_t kind = velm_s23_player_record{mem}.reaction;
    const std::uint32_t shown = kind >= 0 && kind < static_cast<std::int32_t>(kReactionCount)
                                    ? static_cast<std::uint32_t>(kind)
                                    : static_cast<std::uint32_t>(kReactionNeutral);
    const std::uint32_t block = s20::asset_data(mem, mem.u32(kReactionImages + 4 * shown));
    const std::uint32_t pixels = s20::image_pixels(rdram, ctx, block);
    const std::uint32_t palette = s20::image_palette(rdram, ctx, block);
    mem.set_u32(kReactionPixels, pixels);
    mem.set_u32(kReactionPalette, palette);
    s20::draw_picture(rdram, ctx, kScreenX, kScreenY, kPictureSize, kPictureSize, pixels, palette);
}
