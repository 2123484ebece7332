#pragma once
// The driving model's stage: player n's record and body, its pad entries, and the section's
// double constants planted with values of their own (none of them the game's), so that each
// formula shows which constant it took.

#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/resource_manager.h"
#include "game/section21/addresses.h"
#include "section21_fixture.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace section21_test {

constexpr std::uint32_t kRoad = game::section21::velm_s21_road_surface;
constexpr std::uint32_t kGrass = 0x12000000;

// The planted constants: address, value.
constexpr std::pair<std::uint32_t, double> kDrivingConstants[] = {
    {0x801CC798, 0.0},  // heading to the sine's argument: vectors along z
    {0x801CC7A0, 0.05}, {0x801CC7A8, 0.07}, {0x801CC7B0, 0.11},  {0x801CC7B8, 0.13},   {0x801CC7C0, 0.17},
    {0x801CC7C8, 1.1},  {0x801CC7D8, 1.3},  {0x801CC7D0, 1.7},   {0x801CC7E0, 0.9},    {0x801CC7F0, 0.7},
    {0x801CC7E8, 0.5},  {0x801CC7F8, 0.3},  {0x801CC800, 2.1},   {0x801CC808, 2.3},    {0x801CC810, 2.9},
    {0x801CC818, 3.1},  {0x801CC820, 3.7},  {0x801CC828, 4.1},   {0x801CC830, 4.3},    {0x801CC838, 4.7},
    {0x801CC840, 5.3},  {0x801CC848, 5.9},  {0x801CC850, 3.0},   {0x801CC858, 20.0},   {0x801CC878, 1.0},
    {0x801CC880, 50.0}, {0x801CC888, 53.0}, {0x801CC890, 56.0},  {0x801CC898, 0.25},   {0x801CC8A0, 0.5},
    {0x801CC8A8, 0.75}, {0x801CC8B0, 0.01}, {0x801CC8B8, 0.2},   {0x801CC8C0, 0.04},   {0x801CC8C8, 0.6},
    {0x801CC8D0, 1.5},  {0x801CC8D8, 1.25}, {0x801CC8E0, 0.125}, {0x801CC8E8, 0.0625},
};

inline std::uint32_t bits_of(float value) { return std::bit_cast<std::uint32_t>(value); }

inline void plant_driving_constants(const GuestMemory& mem) {
    for (const auto& [address, value] : kDrivingConstants) {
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
