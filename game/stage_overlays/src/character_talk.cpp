// What the talking characters of the slot-B character sets share.
#include "game/stage_overlays/character_talk.h"

#include "game/section00/object_parts.h"

namespace game::stage_overlays {

namespace {
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
constexpr float kAnimationFramesPerTick = 3.0f;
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

}  // namespace game::stage_overlays
