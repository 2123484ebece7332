// What the talking characters of the slot-B character sets share.
#include "game/stage_overlays/character_talk.h"

#include "game/section00/object_parts.h"

namespace game::stage_overlays {

namespace {
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kAnimationFramesPerTick = 3.0f;
constexpr std::int16_t kRestFrames = 40;
constexpr std::uint32_t kRestAnimation = 0;
constexpr std::uint32_t kRestTurnAnimation = 1;
}  // namespace

float shorter_turn(float saved, float heading) {
    float turn = saved - heading;
    if (turn > kHalfTurn) {
        turn = turn - kFullTurn;
    } else if (turn < -kHalfTurn) {
        turn = turn + kFullTurn;
    }
    return turn;
}

float turn_over_animation(const EnemyKind& k, float turn) {
    if (turn == 0.0f) {
        return turn;
    }
    const float length =
        k.call().arg(k.object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_get_anim_length).f0();
    return turn / (length / kAnimationFramesPerTick);
}

void rest_then(const EnemyKind& k, std::int32_t next) {
    if (k.first_run()) {
        k.work.counter[0] = 0;
        k.start_animation(k.object.address(), kRestAnimation);
    }
    const std::int16_t frames = static_cast<std::int16_t>(k.work.counter[0] + 1);
    k.work.counter[0] = frames;
    if (frames == kRestFrames) {
        k.start_animation(k.object.address(), kRestTurnAnimation);
    } else if (frames > kRestFrames && k.animation_ended()) {
        k.enter(next);
        k.object.rotation_y = k.work.heading;
    }
}

}  // namespace game::stage_overlays

namespace {
constexpr std::int32_t kStateAfterSharedRest = 1;
}  // namespace

void velm_s18_802307D4(std::uint8_t* rdram, guest_context* ctx) {
    game::stage_overlays::rest_then(game::stage_overlays::EnemyKind{rdram, ctx}, kStateAfterSharedRest);
}
