// The steps the creature's states share.
#include "creature_steps.h"

#include "game/section00/random_angles.h"
#include "game/section03/camera_services.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"

namespace game::section35 {

namespace creature_steps {
constexpr float kTurnStep = 10.0f;
constexpr float kJumpSpeed = 30.0f;
constexpr float kJumpGravity = 3.0f;
constexpr std::uint32_t kJumpSound = 274;
constexpr std::uint32_t kLandingSound = 235;
constexpr std::uint32_t kShakeMode = 0;
constexpr std::uint32_t kShakeFrames = 30;
constexpr float kShakeMagnitude = 20.0f;
}  // namespace creature_steps

void Creature::turn_toward_player() const {
    const float heading = k.turn_toward_player(creature_steps::kTurnStep);
    w.heading = heading;
    k.object.rotation_y = heading;
}

void Creature::start_jump() const {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(creature_steps::kJumpSpeed)
        .arg_float_bits(creature_steps::kJumpGravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

void Creature::jump_sound() const { k.play_sound(creature_steps::kJumpSound); }

bool Creature::landed() const {
    return k.call()
               .arg(k.object.address())
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .call_at(game::section03::fn::velm_object_fall_and_land)
               .v0() != 0;
}

void Creature::landing_shake() const {
    k.call()
        .arg(creature_steps::kShakeMode)
        .arg(creature_steps::kShakeFrames)
        .arg_float_bits(creature_steps::kShakeMagnitude)
        .call_at(game::section03::fn::velm_camera_shake_start);
    k.play_sound(creature_steps::kLandingSound);
}

void Creature::start_sprites(std::int32_t variant) const {
    k.start_sprite_anim(2, sprite_script(kPart2Scripts, variant));
    k.start_sprite_anim(3, sprite_script(kPart3Scripts, variant));
    k.start_sprite_anim(4, sprite_script(kPart4Scripts, variant));
}

std::uint32_t Creature::riser(std::uint32_t n) const {
    return game::stage_overlays::EnemyKind::pool_record(w.riser[n]);
}

void Creature::command_risers(std::int32_t state) const {
    for (std::uint32_t n = 0; n < 2; ++n) {
        if (const std::uint32_t record = riser(n); record != 0) {
            game::section00::velm_object_record{k.mem(), record}.state = state;
        }
    }
}

float Creature::flat_distance_squared(float x, float z) const {
    const float dx = x - k.object.x;
    const float dz = z - k.object.z;
    return dx * dx + dz * dz;
}

std::int32_t Creature::turn_direction(float angle, float target, float tolerance) const {
    return k.call()
        .f12(angle)
        .f14(target)
        .arg_float_bits(tolerance)
        .call_at(game::section03::fn::velm_angle_turn_direction)
        .s_v0();
}

float Creature::heading_to(float x, float z) const {
    return k.call().f12(x - k.object.x).f14(z - k.object.z).call_at(game::section00::fn::velm_atan2_deg360).f0();
}

}  // namespace game::section35
