#pragma once
// The steps section 37's creature routines share: its work block, its animation request, its
// angle counter and the sine and cosine of it, its children and its sounds.

#include "game/section37/addresses.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

namespace game::section37 {

// The creature's work block as its states use it.
struct velm_s37_creature_work : game::stage_overlays::velm_object_work {
    using velm_object_work::velm_object_work;
    // The sub-step of the state, and its angle in whole degrees or its frame count.
    GuestField<std::int16_t> step{this, 0x34};
    GuestField<std::int16_t> count{this, 0x36};
    // Degrees per frame the heading turns by.
    GuestField<std::int16_t> turn_rate{this, 0x38};
    // 1 when the message routine asks the current state to break off.
    GuestField<std::int16_t> hurt{this, 0x42};
    // The animation part 0 is to take after the state's routine, -1 none.
    GuestField<std::int16_t> request{this, 0x44};
    // 0 idle; from 1.0 on, the frames since the growth slowed the player.
    GuestField<float> slow_timer{this, 0x78};
};

constexpr std::int16_t kNoRequest = -1;
constexpr std::int16_t kHurt = 1;
// Child entries of the creature's list.
constexpr std::int32_t kRider = 0;
constexpr std::int32_t kBackEffect = 1;
constexpr std::int32_t kGrowth = 2;
constexpr std::int32_t kMissile = 3;
constexpr std::int32_t kAlternateBody = 4;
// The growth's state once the creature may let it wither, and the state of a child that is done.
constexpr std::int32_t kGrowthWithering = 2;

// The record of the current object's parent, 0 when it has none.
inline std::uint32_t parent_of(const game::stage_overlays::EnemyKind& k) {
    return game::stage_overlays::EnemyKind::pool_record(k.work.parent);
}

// The creature whose routine runs: the object's steps and its own work block.
struct Creature {
    explicit Creature(const game::stage_overlays::EnemyKind& kind) : k(kind), w(kind.mem(), kind.work.address()) {}

    const game::stage_overlays::EnemyKind& k;
    velm_s37_creature_work w;

    void request(std::int16_t animation) const { w.request = animation; }
    bool unrequested() const { return w.request == kNoRequest; }
    // The angle counter advanced by `step` degrees, wrapped into [0, 360) and kept whole.
    void advance_count(float step) const;
    // The sine and cosine of the angle counter times the double at `factor`.
    float sine_of_count(std::uint32_t factor) const;
    float cosine_of_count(std::uint32_t factor) const;
    // The animation-frame test of part 0 at the test's pc.
    bool frame_reached(float frame, std::uint32_t pc) const;
    // The record of child `n`, 0 when its entry is empty.
    std::uint32_t child(std::int32_t n) const;
    // True when child `n` exists and is in `state`.
    bool child_in_state(std::int32_t n, std::int32_t state) const;
    // Child `n` from `list` at the creature's place turned by `rotation`, made only when its entry
    // is empty: the child's record, 0 when it was there or none could be made.
    std::uint32_t create_child(std::int32_t n, std::uint32_t list, float rotation) const;
    void detach(std::int32_t n) const;
    // Part 0's animation paused or running again.
    void pause_animation(std::uint32_t paused) const;
    // `effect` in sound slot 0 started again from its beginning.
    void play_sound_restarted(std::uint32_t effect) const;
    // The way (-1, 0, +1) from `angle` to `target`, 0 within `tolerance`.
    std::int32_t turn_direction(float angle, float target, float tolerance) const;
    // A store of the 16-bit `value`, handed to the native layer first in v0.
    void store_counted(std::uint32_t site, const GuestField<std::int16_t>& field, std::int32_t value) const;
};

}  // namespace game::section37
