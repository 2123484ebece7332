#pragma once
// What the talking characters of the slot-B character sets (sections 8 and 18) share: the turn
// back to a saved heading after a conversation, the shorter way round, spread over part 0's
// turning-back animation, and the kind-6 companion of section 3 that several of them make as
// their child 0.

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::stage_overlays {

// Section-3 data: the description list of one object of kind 6, the companion the resting and
// standing characters make as child 0.
constexpr std::uint32_t kCompanionList = 0x801FC718;

// The largest turn toward the player per frame of a talking character, in degrees.
constexpr float kTalkTurnStep = 30.0f;

// The way back from `heading` to `saved`, the shorter way round: into [-180, 180].
float shorter_turn(float saved, float heading);
// `turn` spread over part 0's current animation: divided by the frames it lasts, its length over
// the 3 animation frames part 0 advances a tick. A turn of 0 reads no length.
float turn_over_animation(const EnemyKind& k, float turn);

}  // namespace game::stage_overlays
