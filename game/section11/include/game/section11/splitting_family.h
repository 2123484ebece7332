#pragma once
// Kinds 308 and 309, the splitting creatures, and the states the whole family (308 to 310) shares.
// A family creature stands dormant until the player comes within 600, grows if it is still small,
// chases the player and swells while the player is close. A hit with hit points left splits a
// creature that is not a copy itself: a copy with chase speed 5 comes at its place and both drift
// apart sideways for 40 ticks. The last hit makes it wobble and vanish with its drop. Kind 309 may
// also drop in through an entrance state 4, growing as it falls.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION11_SPLITTING_FAMILY(F, ALIAS)    \
    F(velm_s11_kind308_contact, 0x8022EC2C, 0x154)   \
    F(velm_s11_kind308_state1, 0x8022ED80, 0x11C)    \
    F(velm_s11_kind308_state2, 0x8022EE9C, 0x3F0)    \
    F(velm_s11_kind308_state3, 0x8022F28C, 0x1CC)    \
    F(velm_s11_kind308_state10, 0x8022F460, 0x138)   \
    F(velm_s11_kind308_behaviour, 0x8022F598, 0x144) \
    F(velm_s11_kind309_contact, 0x8022F75C, 0x154)   \
    F(velm_s11_kind309_state4, 0x8022F8B8, 0x2CC)    \
    F(velm_s11_kind309_behaviour, 0x8022FB84, 0x180)

VELM_SECTION_FUNCTIONS(section11, VELM_SECTION11_SPLITTING_FAMILY)

namespace game::section11 {

constexpr std::int32_t kFamilyDormant = 1;
constexpr std::int32_t kFamilyChase = 2;
constexpr std::int32_t kFamilySplit = 3;
constexpr std::int32_t kKind309Entrance = 4;
// Overlay data: the sprite scripts of part 2 (normal, splitting) and part 3, and the scripts of
// kind 309's entrance and copies.
constexpr std::uint32_t kFamilyNormalScript = 0x802304F0;
constexpr std::uint32_t kFamilySplitScript = 0x802304FC;
constexpr std::uint32_t kKind308PartScript = 0x80230514;
constexpr std::uint32_t kKind309EntranceScript = 0x80230574;
constexpr std::uint32_t kKind309PartScript = 0x80230598;
// Overlay doubles of the family's states.
constexpr std::uint32_t kUngrownScale = 0x80230698;
constexpr std::uint32_t kGrowFromScale = 0x802306A0;
constexpr std::uint32_t kGrowthRadians = 0x802306A8;
constexpr std::uint32_t kGrowthToSize = 0x802306B0;
constexpr std::uint32_t kGrowthPartLimit = 0x802306B8;
constexpr std::uint32_t kGrowthPartStep = 0x802306C0;
constexpr std::uint32_t kSwellStep = 0x802306C8;
constexpr std::uint32_t kShrinkFloor = 0x802306D0;
constexpr std::uint32_t kShrinkStep = 0x802306D8;
constexpr std::uint32_t kWobbleRadians = 0x802306E0;
constexpr std::uint32_t kWobbleAmplitude = 0x802306E8;
constexpr std::uint32_t kWobbleBase = 0x802306F0;
constexpr std::uint32_t kEntrancePartLimit = 0x802306F8;
constexpr std::uint32_t kEntrancePartStep = 0x80230700;
constexpr std::uint32_t kEntranceRadians = 0x80230708;
constexpr std::uint32_t kEntranceToSize = 0x80230710;

}  // namespace game::section11
