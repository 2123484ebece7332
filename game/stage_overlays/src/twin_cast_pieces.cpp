// The twin creature's riders: the side pieces a parent holds beside itself on a row, and the
// tethered effect and the glow, which take their place from their parents each frame. All of them
// end in the release wait, destroyed once the parent has let them go.
#include "game/stage_overlays/twin_cast.h"
#include "runtime/native_hooks/object_library.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_pieces {

// The work fields of the riders: the show's step and the row value.
constexpr std::size_t kShowStep = kStep;
constexpr std::size_t kRow = kCount;
// Part 0's scale of the glow (+0x58).
constexpr std::uint32_t kGlowScale = 4;

constexpr std::int32_t kClose = 2;
constexpr std::int32_t kFadeOut = 2;
constexpr std::uint32_t kOpenAnimation = 0;
constexpr std::uint32_t kOpenLoop = 1;
constexpr std::uint32_t kCloseAnimation = 2;
constexpr std::uint32_t kOpenSound = 278;
constexpr std::uint32_t kOpenedSound = 284;
constexpr float kOpenedFrame = 99.0f;
// The near row stands before the parent and above, the wide row beside it; the fixed row close by.
constexpr std::int32_t kNearRowStep = 30;
constexpr std::int32_t kWideRowStep = 60;
constexpr float kNearRowHeight = 40.0f;
constexpr float kNearRowAhead = 70.0f;
// Variant 2 rides this far under its source; the tethered effect's variants 3 and 4 sit on it.
constexpr float kBelow = 330.0f;
constexpr std::int16_t kBelowVariant = 2;
constexpr std::int16_t kOnParentVariants[] = {3, 4};
constexpr std::int16_t kOnChild0Variant = 1;
// Glow variants below this (as unsigned 16-bit values) fade in from nothing.
constexpr std::uint16_t kFadingVariants = 2;

std::uint32_t variant_slot(const EnemyKind& k) { return static_cast<std::uint32_t>(std::int32_t{variant_of(k)}); }

// Where on its row the piece stands in its parent's frame.
FramePoint row_point(const EnemyKind& k, bool fixed) {
    const std::int32_t row = k.work.counter[kRow];
    if (fixed) {
        return {static_cast<float>(kNearRowStep * row), 0.0f, 0.0f};
    }
    if (variant_of(k) == 0) {
        return {static_cast<float>(kNearRowStep * row), kNearRowHeight, kNearRowAhead};
    }
    return {static_cast<float>(kWideRowStep * row), 0.0f, 0.0f};
}

// The piece placed on its row beside its parent, then its state run unless the enemy layer replays
// the frame.
void side_piece_frame(const TwinCast& c, const EnemyKind& k, bool fixed) {
    if (const std::uint32_t parent = live_parent(k); parent != 0) {
        const velm_object_record p{k.mem(), parent};
        const float yaw = p.rotation_y;
        const FramePoint at = k.point_in_frame(yaw, {p.x, p.y, p.z}, row_point(k, fixed));
        k.object.x = at.x;
        k.object.y = at.y;
        k.object.z = at.z;
        k.object.rotation_y = yaw;
    }
    if (velm_native_enemy_original_replay_active()) {
        return;
    }
    switch (k.object.state) {
        case kStateFirst:
            if (fixed) {
                k.call().call(velm_s34_k421_settle);
            } else {
                run(k, c.side_piece_show);
            }
            break;
        case kClose:
            if (!fixed) {
                k.call().call(velm_s34_k420_close);
            }
            break;
        case kStateDefeated:
            k.call().call(velm_current_object_destroy_on_marker);
            break;
        default:
            break;
    }
}

}  // namespace twin_pieces

using namespace twin_pieces;

void velm_s34_k420_close(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(kCloseAnimation);
    }
    if (k.animation_ended()) {
        k.object.state = kStateDefeated;
    }
}

void velm_s34_k421_settle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    k.start_animation(k.object.address(), kOpenAnimation);
    k.object.state = kStateDefeated;
}

void velm_s34_k415_play(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(variant_slot(k));
    }
    if (const std::uint32_t parent = live_parent(k); parent != 0) {
        const velm_object_record p{k.mem(), parent};
        k.object.rotation_y = p.rotation_y;
        const std::int16_t v = variant_of(k);
        if (v == kBelowVariant) {
            k.object.y = p.y - kBelow;
        } else if (v == kOnParentVariants[0] || v == kOnParentVariants[1]) {
            k.object.x = p.x;
            k.object.y = p.y;
            k.object.z = p.z;
        }
    }
    if (k.animation_ended()) {
        k.object.state = kStateDefeated;
    }
}

namespace game::stage_overlays {

void twin_side_piece_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.side_piece.address, c.rom, c.side_piece.translated)) {
        return;
    }
    side_piece_frame(c, k, false);
}

void twin_fixed_side_piece_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.fixed_side_piece.address, c.rom, c.fixed_side_piece.translated)) {
        return;
    }
    side_piece_frame(c, k, true);
}

void twin_side_piece_show(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[kShowStep];
    if (k.first_run()) {
        k.start_animation(k.object.address(), kOpenAnimation);
        step = 0;
        k.work.hit_flash = 0;
        play_sound(k, kOpenSound, 0);
    }
    if (step != 0) {
        return;
    }
    if (k.frame_reached(kOpenedFrame, frame_site(c.number, c.show_frame_test))) {
        play_sound(k, kOpenedSound, 0);
    }
    if (k.animation_ended()) {
        k.start_animation(k.object.address(), kOpenLoop);
        k.work.hit_flash = 1;
        step = static_cast<std::int16_t>(step + 1);
    }
}

void twin_tethered_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.tethered.address, c.rom, c.tethered.translated)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s34_k415_play);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_destroy_on_marker);
    }
}

void twin_glow_update(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(c.glow.address, c.rom, c.glow.translated)) {
        return;
    }
    if (const std::uint32_t parent = live_parent(k); parent != 0) {
        std::uint32_t source = parent;
        if (variant_of(k) == kOnChild0Variant) {
            if (const std::uint32_t child = child_record(work_of(k.mem(), parent), 0); child != 0) {
                source = child;
            }
        }
        const velm_object_record s{k.mem(), source};
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            k.object.world_position(axis) = s.world_position(axis);
        }
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            k.object.rotation(axis) = s.rotation(axis);
        }
        if (variant_of(k) == kBelowVariant) {
            k.object.y = k.object.y - kBelow;
        }
    }
    switch (k.object.state) {
        case kStateFirst:
            run(k, c.glow_fade_in);
            break;
        case kFadeOut:
            run(k, c.glow_fade_out);
            break;
        case kStateDefeated:
            k.call().call(velm_current_object_destroy_on_marker);
            break;
        default:
            break;
    }
}

void twin_glow_fade_in(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const GuestField<float> scale = k.work.value_float[kGlowScale];
    const bool fades = static_cast<std::uint16_t>(variant_of(k)) < kFadingVariants;
    if (k.first_run()) {
        scale = fades ? 0.0f : 1.0f;
        k.start_sprite_anim(2, c.glow_script);
        k.start_animation(k.object.address(), variant_slot(k));
    }
    if (!fades) {
        return;
    }
    // No clamp: the last step may pass full size.
    if (scale < 1.0f) {
        scale =
            k.equation(c.glow_growth_site, static_cast<float>(static_cast<double>(scale) + k.constant(c.glow_growth)));
    }
    k.set_scale(scale);
}

void twin_glow_fade_out(const TwinCast& c, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const GuestField<float> scale = k.work.value_float[kGlowScale];
    const double step = k.constant(c.glow_shrink);
    const float shrunk = static_cast<float>(static_cast<double>(scale) - step);
    // The work scale takes the layer's value; the model gets the one computed before the call.
    scale = k.equation(c.glow_shrink_site, shrunk);
    k.set_scale(shrunk);
    if (step >= static_cast<double>(shrunk)) {
        k.enter(kStateDefeated);
    }
}

}  // namespace game::stage_overlays
