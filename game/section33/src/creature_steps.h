#pragma once
// The steps section 33's creature routines share: its turn toward the player, its held
// animations, its sprite scripts and its children.

#include "game/section33/creature.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section33::creature_steps {

using game::stage_overlays::EnemyKind;

constexpr std::uint32_t kSlotBody = 2;
constexpr std::uint32_t kSlotHealth = 3;
constexpr std::uint32_t kSlotCrown = 4;
constexpr std::uint32_t kSlotMouth = 5;
// The side attack's step counter: the side the player stands on, 7 left, 8 right.
constexpr std::int16_t kLeftSide = 7;
constexpr std::int16_t kRightSide = 8;

// The creature turned toward the player by at most 5 degrees: the heading, then the yaw, each
// through its equation site.
void turn_toward_player(const EnemyKind& k, std::uint32_t heading_site, std::uint32_t yaw_site);
// Animation `animation` of part 0, looping.
inline void set_animation(const EnemyKind& k, std::uint32_t animation) {
    k.start_animation(k.object.address(), animation);
}
// The change script played once in part slot 4.
void play_change_script(const EnemyKind& k);
// Child `n` of the creature from `list` at `at` facing `yaw`: the child's record, 0 when none was
// made.
std::uint32_t create_child(const EnemyKind& k, std::uint32_t n, std::uint32_t list, game::stage_overlays::FramePoint at,
                           float yaw);
void detach_child(const EnemyKind& k, std::uint32_t n);

}  // namespace game::section33::creature_steps
