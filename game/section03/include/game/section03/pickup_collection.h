#pragma once
// A pickup collected: the state that releases its twinkles, throws out six burst pieces, plays the
// collection sound and jumps, spins and shrinks away; and the pickups' three small effect kinds,
// the twinkle (129), the burst piece (130) and the falling sparkle (131).

#include "game/function_table.h"
#include "game/section00/scene_reset.h"

#include <cstdint>

// The effect kinds.
namespace game::section03 {
constexpr std::int16_t kTwinkleKind = 129;
constexpr std::int16_t kBurstPieceKind = 130;
constexpr std::int16_t kSparkleFallKind = 131;
}  // namespace game::section03

// The effect kinds' empty contact routines, each 8 bytes before its kind's per-frame routine,
// which the kinds' descriptors name.
namespace game::section03::empty_contact {
inline constexpr std::uint32_t kKind129 = 0x801ED2C4;
inline constexpr std::uint32_t kKind130 = 0x801ED4A4;
inline constexpr std::uint32_t kKind131 = 0x801ED8F4;
}  // namespace game::section03::empty_contact

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PICKUP_COLLECTION(F, ALIAS)       \
    F(velm_s3_core_801EC598, 0x801EC598, 0x238)          \
    /* The effect kinds' contact routines are empty. */  \
    ALIAS(velm_do_nothing, empty_contact::kKind129, 0x8) \
    F(velm_pickup_twinkle_update, 0x801ED2CC, 0x1D8)     \
    ALIAS(velm_do_nothing, empty_contact::kKind130, 0x8) \
    F(velm_burst_piece_wait, 0x801ED4AC, 0x148)          \
    F(velm_burst_piece_fly, 0x801ED5F4, 0x2A4)           \
    F(velm_burst_piece_update, 0x801ED898, 0x5C)         \
    ALIAS(velm_do_nothing, empty_contact::kKind131, 0x8) \
    F(velm_sparkle_fall_update, 0x801ED8FC, 0x114)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PICKUP_COLLECTION)

namespace game::section03 {

constexpr std::uint32_t kBurstPieceList = 0x801FC950;
constexpr std::int32_t kBurstPieces = 6;
// The collection sounds.
constexpr std::uint32_t kCollectionSound = 207;
constexpr std::uint32_t kCollectionSoundKept = 208;

}  // namespace game::section03
