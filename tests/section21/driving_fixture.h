#pragma once
// The driving model's stage: player n's record and body, its pad entries, and the section's
// double constants of the course the races run on, planted with values of their own (none of them
// the game's), so that each formula shows which constant it took.

#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "section21_fixture.h"
#include "test_support/race_course.h"

#include <bit>
#include <cstdint>

namespace section21_test {

constexpr std::uint32_t kRoad = game::section21::velm_s21_road_surface;
constexpr std::uint32_t kGrass = test_support::race_course::kGrass;

inline std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

inline void plant_driving_constants(const GuestMemory& mem) {
    for (const auto& [address, value] : test_support::race_course::kDrivingConstants) {
        mem.set_f64(address, value);
    }
    section00_test::plant_trig_constants(mem);
}

class DrivingTest : public Section21Test {
protected:
    static constexpr std::int32_t kPlayer = 2;

    DrivingTest() {
        plant_driving_constants(mem);
        racer().surface = kRoad;
        racer().heading = 90.0f;
        facing() = 100.0f;
    }
    float sine_of_zero() { return call_f(velm_sinf, 0.0f); }
    float cosine_of_zero() { return call_f(velm_cosf, 0.0f); }
    game::section21::velm_s21_player racer() const { return player(kPlayer); }
    game::section00::velm_object_record body() const {
        return {mem, game::section00::objects::record(static_cast<std::uint32_t>(kPlayer) + 1)};
    }
    // The body's facing, its rotation about y.
    GuestField<float> facing() const { return GuestField<float>{mem, body().address() + 0x10}; }
    void hold(std::uint16_t buttons) const { mem.set_u16(game::section00::kPadHeld + 2 * kPlayer, buttons); }
    void stick(std::int8_t x) const { mem.set_s8(game::section00::kPadStickX + kPlayer, x); }
    std::int8_t stick_now() const { return mem.s8(game::section00::kPadStickX + kPlayer); }
    void step(guest_func routine) { call(routine, {static_cast<std::uint32_t>(kPlayer), body().address()}); }
};

}  // namespace section21_test
