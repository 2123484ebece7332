#pragma once
// The player's projectiles on synthetic guest RAM: the record of a shot in the projectile slots and
// a work block for it (the tests that fly it make it active), the player's record behind the
// player word, the game's trigonometry and the in-place matrix factors on the shared test
// planting, and the projectile routines' own degree-to-radian doubles (the values of
// projectile_motion_steps.py).

#include "../section00/trig_constants.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_pool.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/world_globals.h"
#include "section03_fixture.h"

#include <bit>
#include <cstdint>
#include <numbers>

namespace section03_test {

// The game's trigonometry and in-place matrix factors, and the projectile routines' own
// degree-to-radian doubles: the values of projectile_motion_steps.py, which each factor tells apart.
inline void plant_projectile_factors(const GuestMemory& mem) {
    using namespace game::section03;
    section00_test::plant_trig_constants(mem);
    mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
    mem.set_f64(kFlightVelocityRadians, std::numbers::pi / 180.0);
    mem.set_f64(kFlightVerticalRadians, std::numbers::pi / 190.0);
    mem.set_f64(kAnglesVelocityRadians, std::numbers::pi / 170.0);
    mem.set_f64(kPitchVerticalRadians, std::numbers::pi / 160.0);
    mem.set_f64(kProbeAheadDistanceRadians, std::numbers::pi / 200.0);
    mem.set_f32(game::section00::kRotateXDegreesToRadians, static_cast<float>(std::numbers::pi / 180.0));
    mem.set_f32(game::section00::kRotateYDegreesToRadians, static_cast<float>(std::numbers::pi / 200.0));
    mem.set_f32(game::section00::kRotateZDegreesToRadians, static_cast<float>(std::numbers::pi / 360.0));
}

class ProjectileTest : public Section03Test {
protected:
    static constexpr std::int32_t kShotSlot = 12;
    static constexpr std::uint32_t kShotWork = 0x80520000;
    static constexpr std::uint32_t kPlayer = 0x804B1D9C;  // pool slot 1

    ProjectileTest() {
        using namespace game::section03;
        plant_projectile_factors(mem);
        mem.set_u32(kPlayerObject, kPlayer);
        player.state = velm_object_record::kActive;
    }

    // A row of the player's model points for every character and point, each coordinate distinct,
    // and the player turned about all three axes, as the model-point expectations assume.
    void plant_model_points() const {
        using namespace game::section03;
        for (std::uint32_t row = 0; row < 30; ++row) {
            const std::uint32_t at = kProjectileSpawnPoints + kProjectileSpawnPointRowSize * row;
            mem.set_s16(at, static_cast<std::int16_t>(10 * row + 1));
            mem.set_s16(at + 2, static_cast<std::int16_t>(-5 * static_cast<std::int32_t>(row) - 2));
            mem.set_s16(at + 4, static_cast<std::int16_t>(3 * row + 7));
        }
        player.x = 120.5f;
        player.y = -30.25f;
        player.z = 64.75f;
        player.rotation_x = 20.0f;
        player.rotation_y = 135.0f;
        player.rotation_z = 10.0f;
    }

    static std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
    static float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }

    game::section03::velm_object_record record(std::int32_t slot) const {
        return {mem, game::section03::object_record_address(slot)};
    }

    game::section03::velm_object_record shot{mem, game::section03::object_record_address(kShotSlot)};
    game::section03::velm_object_work work{mem, kShotWork};
    game::section03::velm_object_record player{mem, kPlayer};
};

}  // namespace section03_test
