// The HUD face. Its choice steps the cheer's timer down, so it is made on the first frame built
// after each game tick only: a further frame before the next tick shows the face the tick left,
// and the cheer lasts as long at every display rate.
#include "game/section24/hud_face.h"

#include "game/section00/frame_build.h"
#include "game/section00/render_state.h"
#include "game/section20/minigame_sprites.h"
#include "game/section24/actor_record.h"
#include "game/section24/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section24;

namespace hud_face {

constexpr std::int32_t kCalmFace = 0;
constexpr std::int32_t kPoorFace = 1;
constexpr std::int32_t kHappyFace = 2;
constexpr std::int32_t kStuckFace = 4;
constexpr std::int32_t kNearlyStuckFace = 5;
constexpr std::int32_t kIdleFace = 6;
constexpr std::int32_t kGlidePhase = 3;
constexpr std::int32_t kResultPhase = 4;
constexpr std::int32_t kIdleTicks = 100;
constexpr float kScreenX = 24.0f;
constexpr float kScreenY = 16.0f;
constexpr std::uint32_t kPictureSize = 32;

// The character whose trick a state is, or -1 for a state of no trick.
std::int32_t trick_character(std::int32_t state) {
    if (state == 16 || state == 32) {
        return 0;
    }
    if (state >= 33 && state <= 42) {
        return (state - 31) / 2;
    }
    return -1;
}

// Lying, a cheer running out, being stuck or nearly so, or idling.
void reaction(const velm_s24_actor& actor) {
    if (actor.behaviour_mode != 0) {
        actor.face_index = kPoorFace;
        actor.face_timer = 0;
        return;
    }
    const std::int32_t timer = actor.face_timer;
    if (timer == 0) {
        actor.face_index = actor.idle_ticks >= kIdleTicks ? kIdleFace : kCalmFace;
    } else if (timer == -1) {
        const std::int32_t stuck = actor.stuck_counter;
        actor.face_index = stuck >= 50 && stuck <= 99 ? kNearlyStuckFace : kStuckFace;
    } else {
        actor.face_timer = timer - 1;
    }
}

void choose(const GuestMemory& mem) {
    const velm_s24_actor actor{mem};
    const std::int32_t phase = mem.s32(kPhase);
    if (phase == kGlidePhase) {
        actor.face_index = kCalmFace;
    } else if (phase >= kResultPhase) {
        const double goal = static_cast<double>(mem.s32(kGoalCount)) * mem.f64(kFaceGoalFraction);
        actor.face_index = static_cast<double>(actor.collected) > goal ? kHappyFace : kPoorFace;
    } else {
        const std::int32_t trick = trick_character(actor.state);
        if (trick < 0) {
            reaction(actor);
        } else if (actor.character == trick) {
            actor.face_index = kHappyFace;
        }
    }
}

}  // namespace hud_face

void velm_s24_mini_801C8E60(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hud_face;
    const GuestMemory mem{rdram};
    if (s0::first_frame_since_tick(mem)) {
        choose(mem);
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    // The face index is the actor's word; one outside the character's images shows the calm face.
    const std::int32_t face = velm_s24_actor{mem}.face_index;
    const std::uint32_t shown =
        face >= 0 && face < static_cast<std::int32_t>(kFaceCount) ? static_cast<std::uint32_t>(face) : kCalmFace;
    const std::uint32_t block = s20::asset_data(mem, mem.u32(kFaceImages + 4 * shown));
    const std::uint32_t pixels = s20::image_pixels(rdram, ctx, block);
    const std::uint32_t palette = s20::image_palette(rdram, ctx, block);
    mem.set_u32(kFacePixels, pixels);
    mem.set_u32(kFacePalette, palette);
    s20::draw_picture(rdram, ctx, kScreenX, kScreenY, kPictureSize, kPictureSize, pixels, palette);
}
