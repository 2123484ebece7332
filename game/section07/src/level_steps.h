#pragma once
// What section 7's kinds share: a part slot's sprite script, a sound in a sound slot, the flat
// distance test, the held animation, the ground under the object and its velocities.

#include "game/section00/sprite_anims.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section07 {

// Part slot `slot` shows the sprite script at `script`.
void show_script(const game::stage_overlays::EnemyKind& k, std::uint32_t slot, std::uint32_t script);
// Effect `effect` in the object's sound slot `slot`.
void play_in_slot(const game::stage_overlays::EnemyKind& k, std::uint32_t slot, std::uint32_t effect);
// Part 0's animation paused (1) or running (0).
void pause_animation(const game::stage_overlays::EnemyKind& k, std::uint32_t paused);
// The object stood on the ground the probe finds under its next position.
void place_on_ground(const game::stage_overlays::EnemyKind& k);
// The vertical velocity from the pitch, then the horizontal one from the heading.
void set_velocities(const game::stage_overlays::EnemyKind& k);
// The ground the probe finds under the next position of the object at `record`: the second height
// when the probe reports 1, else the first.
float ground_under(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record);
// One step of the turn back to `heading` after a talk: 30 degrees the shorter way (stored after
// `site`), or, once within 30 degrees, exactly onto it. True when it is back.
bool turn_back_to(const game::stage_overlays::EnemyKind& k, float heading, std::uint32_t site);
// The group of `list` at the object's place moved up by `dy`, facing its yaw; 0 when none was.
std::uint32_t create_here(const game::stage_overlays::EnemyKind& k, std::uint32_t list, float dy);
// The angle from `from` to `to`, brought into [-180, 180] by one step of 360.
float short_way(float from, float to);

}  // namespace game::section07
