#pragma once
// What the talking characters of the slot-B character sets (sections 8 and 18) share: the turn
// back to a saved heading after a conversation, the shorter way round, spread over part 0's
// turning-back animation, and the kind-6 companion of section 3 that several of them make as
// their child 0; and the rest of the pacing characters (sections 18 and 44).

#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

// The rest of section 18's kind 41, which section 44's circle pacers list too: rest_then with next
// state 1.
void velm_s18_802307D4(std::uint8_t* rdram, guest_context* ctx);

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

// A pacing character's rest: 40 frames standing (part 0 animation 0), then the turning animation 1;
// the walk already turned the heading about, and when the animation ends the yaw follows it and the
// state becomes `next`. The frames count in work +0x34.
void rest_then(const EnemyKind& k, std::int32_t next);

}  // namespace game::stage_overlays
