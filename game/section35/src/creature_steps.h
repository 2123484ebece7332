#pragma once
// The steps the creature's states share: its work block, the turn toward the player, the jumps
// and their landing, the sprite scripts of its parts, its risers and the matrix points of its
// weak points.

#include "game/section35/addresses.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section35 {

// The creature whose routine runs: the object's steps and its own work block.
struct Creature {
    explicit Creature(const game::stage_overlays::EnemyKind& kind) : k(kind), w(kind.mem(), kind.work.address()) {}

    const game::stage_overlays::EnemyKind& k;
    velm_s35_creature_work w;

    void request(std::int16_t animation) const { w.request = animation; }
    bool unrequested() const { return w.request == kNoRequest; }
    // The heading toward the player, kept as heading and yaw.
    void turn_toward_player() const;
    // A jump of vertical speed 30 under gravity 3, and its sound.
    void start_jump() const;
    void jump_sound() const;
    // True on the tick the jump meets the ground (or a ceiling while rising).
    bool landed() const;
    // The camera's shake and the thud of a landing.
    void landing_shake() const;
    // Parts 2, 3 and 4 on the scripts of sprite variant `variant`.
    void start_sprites(std::int32_t variant) const;
    // The record of riser `n` (child entry 0 or 1), 0 when it is gone.
    std::uint32_t riser(std::uint32_t n) const;
    // Each riser still there given `state`.
    void command_risers(std::int32_t state) const;
    // True while a weak point has hits left.
    bool weak_point_left() const { return w.weak_point_a != 0.0f || w.weak_point_b != 0.0f; }
    // `local` in the creature's frame: turned by its yaw, moved to its place.
    game::stage_overlays::FramePoint in_frame(game::stage_overlays::FramePoint local) const {
        return k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, local);
    }
    // The squared flat distance to (`x`, `z`).
    float flat_distance_squared(float x, float z) const;
    // The way (-1, 0, +1) from `angle` to `target`, 0 within `tolerance`.
    std::int32_t turn_direction(float angle, float target, float tolerance) const;
    // The heading from the creature toward (`x`, `z`).
    float heading_to(float x, float z) const;
    void play_sound(std::uint32_t effect) const { k.play_sound(effect); }
};

// The sprite script of variant `variant` in the table at `scripts`.
constexpr std::uint32_t sprite_script(std::uint32_t scripts, std::int32_t variant) {
    return scripts + kScriptStride * static_cast<std::uint32_t>(variant);
}

}  // namespace game::section35
