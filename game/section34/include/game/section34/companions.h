#pragma once
// Kinds 411 and 412, the creature's companions 0 and 1: their frames and the state in which they
// hang under the creature and repeat its animations.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION34_COMPANIONS(F, ALIAS)           \
    F(velm_s34_k411_attached, 0x8021D714, 0x288)      \
    F(velm_s34_k411_sortie, 0x8021D99C, 0x42C)        \
    F(velm_s34_remaining_8021DDC8, 0x8021DDC8, 0x2EC) \
    F(velm_s34_k411_solo, 0x8021E0B4, 0x174)          \
    F(velm_s34_k411_shot_down, 0x8021E228, 0x308)     \
    F(velm_s34_k411_smolder, 0x8021E530, 0x264)       \
    F(velm_s34_remaining_8021E814, 0x8021E814, 0xAC)  \
    F(velm_s34_k412_attached, 0x8021E8D0, 0x24C)      \
    F(velm_s34_remaining_8021EB1C, 0x8021EB1C, 0x774) \
    F(velm_s34_k412_return, 0x8021F290, 0x318)        \
    F(velm_s34_k412_solo, 0x8021F5A8, 0x290)          \
    F(velm_s34_k412_shot_down, 0x8021F838, 0x2F0)     \
    F(velm_s34_k412_smolder, 0x8021FB28, 0x264)       \
    F(velm_s34_remaining_8021FE0C, 0x8021FE0C, 0xAC)

VELM_SECTION_FUNCTIONS(section34, VELM_SECTION34_COMPANIONS)

namespace game::section34 {

// The companions' sprite script sets: the first, and those of the creature's requests 10 and 11
// (overlay data).
constexpr std::uint32_t kCompanion0Scripts = 0x80228CF0;
constexpr std::uint32_t kCompanion0Scripts10 = 0x80228D2C;
constexpr std::uint32_t kCompanion0Scripts11 = 0x80228D68;
constexpr std::uint32_t kCompanion1Scripts = 0x80228E34;
constexpr std::uint32_t kCompanion1Scripts10 = 0x80228E64;
constexpr std::uint32_t kCompanion1Scripts11 = 0x80228E94;

// The attack runs: companion 0's orbit factor (a double) and projectiles' list; companion 1's
// orbit factor, its two snap windows (doubles: upper and lower bound each) and its charge's wobble
// factor (a double).
constexpr std::uint32_t kCompanion0OrbitFactor = 0x802292D0;
constexpr std::uint32_t kCompanion0Projectiles = 0x80229094;
constexpr std::uint32_t kCompanion1OrbitFactor = 0x80229350;
constexpr std::uint32_t kCompanion1FirstSnapUpper = 0x80229358;
constexpr std::uint32_t kCompanion1FirstSnapLower = 0x80229360;
constexpr std::uint32_t kCompanion1SecondSnapUpper = 0x80229368;
constexpr std::uint32_t kCompanion1SecondSnapLower = 0x80229370;
constexpr std::uint32_t kCompanion1WobbleFactor = 0x80229378;

// Their ends: the effect scale factors (doubles) of the smoke while shot down and while
// smoldering, companion 0's and companion 1's.
constexpr std::uint32_t kCompanion0ShotDownFactor = 0x802292F8;
constexpr std::uint32_t kCompanion0SmolderFactor = 0x80229300;
constexpr std::uint32_t kCompanion1ShotDownFactor = 0x80229388;
constexpr std::uint32_t kCompanion1SmolderFactor = 0x80229390;

// Their return: companion 0's and companion 1's descent factors (doubles) and companion 1's frame
// test of its re-attach.
constexpr std::uint32_t kCompanion0DescentFactor = 0x802292F0;
constexpr std::uint32_t kCompanion1DescentFactor = 0x80229380;
constexpr std::uint32_t kCompanion1ReattachFrameTest = 0x8021F4C4;

}  // namespace game::section34
