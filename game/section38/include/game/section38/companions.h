#pragma once
// Kinds 455 and 456, the creature's companions 0 and 1: their frames and the state in which they
// hang under the creature and repeat its animations.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_COMPANIONS(F, ALIAS)           \
    F(velm_s38_k455_attached, 0x8021D714, 0x260)      \
    F(velm_s38_k455_sortie, 0x8021D974, 0x374)        \
    F(velm_s38_remaining_8021DCE8, 0x8021DCE8, 0x2F0) \
    F(velm_s38_k455_solo, 0x8021DFD8, 0x174)          \
    F(velm_s38_k455_shot_down, 0x8021E14C, 0x308)     \
    F(velm_s38_k455_smolder, 0x8021E454, 0x264)       \
    F(velm_s38_remaining_8021E738, 0x8021E738, 0xAC)  \
    F(velm_s38_k456_attached, 0x8021E7F4, 0x224)      \
    F(velm_s38_k456_sortie, 0x8021EA18, 0x37C)        \
    F(velm_s38_k456_return, 0x8021ED94, 0x31C)        \
    F(velm_s38_k456_solo, 0x8021F0B0, 0x290)          \
    F(velm_s38_k456_shot_down, 0x8021F340, 0x2F0)     \
    F(velm_s38_k456_smolder, 0x8021F630, 0x264)       \
    F(velm_s38_remaining_8021F914, 0x8021F914, 0xAC)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_COMPANIONS)

namespace game::section38 {

// The companions' sprite script sets: the first, and those of the creature's requests 10 and 11
// (overlay data).
constexpr std::uint32_t kCompanion0Scripts = 0x802283F0;
constexpr std::uint32_t kCompanion0Scripts10 = 0x8022842C;
constexpr std::uint32_t kCompanion0Scripts11 = 0x80228468;
constexpr std::uint32_t kCompanion1Scripts = 0x80228534;
constexpr std::uint32_t kCompanion1Scripts10 = 0x80228564;
constexpr std::uint32_t kCompanion1Scripts11 = 0x80228594;

// The attack runs: the projectiles' list both companions fire.
constexpr std::uint32_t kCompanionProjectiles = 0x80228794;

// Their ends: the effect scale factors (doubles) of the smoke while shot down and while
// smoldering, companion 0's and companion 1's.
constexpr std::uint32_t kCompanion0ShotDownFactor = 0x802289F0;
constexpr std::uint32_t kCompanion0SmolderFactor = 0x802289F8;
constexpr std::uint32_t kCompanion1ShotDownFactor = 0x80228A38;
constexpr std::uint32_t kCompanion1SmolderFactor = 0x80228A40;

// Their return: companion 0's and companion 1's descent factors (doubles) and companion 1's frame
// test of its re-attach.
constexpr std::uint32_t kCompanion0DescentFactor = 0x802289E8;
constexpr std::uint32_t kCompanion1DescentFactor = 0x80228A30;
constexpr std::uint32_t kCompanion1ReattachFrameTest = 0x8021EFCC;

}  // namespace game::section38
