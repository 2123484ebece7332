#pragma once
// The world objects of pool slots 30-599, once per tick and once per frame: the grow-in and
// shrink-out, each kind's per-frame routine, the hit flash, the movement by velocity and the
// animation; the two draw passes with their distance cull; and the small routines the kinds share
// (turning toward the camera, the default contact answer, destroying the current object).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_OBJECT_UPDATE(F, ALIAS)          \
    F(velm_objects_update, 0x801E8BDC, 0x2F0)           \
    /* a0 record. */                                    \
    F(velm_object_face_camera, 0x801E8ECC, 0x58)        \
    F(velm_objects_draw, 0x801E8F24, 0x1B0)             \
    F(velm_objects_draw_second_pass, 0x801E90D4, 0x14C) \
    /* Reads the contact code word. */                  \
    F(velm_object_contact_default, 0x801E92A0, 0x5C)    \
    F(velm_current_object_destroy_with_drop, 0x801E9404, 0x24)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_OBJECT_UPDATE)

namespace game::section03 {

// Copies of the player's place the per-frame routines read, taken at the start of each update.
constexpr std::uint32_t kPlayerCopyX = 0x8021BDE8;
constexpr std::uint32_t kPlayerCopyY = 0x8021BDF4;
constexpr std::uint32_t kPlayerCopyZ = 0x8021BCE0;
constexpr std::uint32_t kPlayerCopyHeading = 0x8021BCD8;
// The double the grow-in adds and the shrink-out takes away per tick.
constexpr std::uint32_t kGrowStep = 0x802115A8;

// The kernel's progress word, as each pass stores it.
constexpr std::uint32_t kProgressObjectsUpdate = 32;
constexpr std::uint32_t kProgressObjectsDraw = 0x8010;
constexpr std::uint32_t kProgressObjectsDrawSecondPass = 0x8020;

// What the contact handling leaves in the contact code word for a kind's contact routine.
enum ContactCode : std::int32_t { kContactHitPointsGone = 0, kContactHit = 1, kContactNoDamage = 2 };
constexpr std::int16_t kContactFlashTicks = 30;
// The animation step of a work block whose own step is 0.
constexpr float kDefaultAnimationStep = 3.0f;
constexpr std::int32_t kStateDefeated = 100;

// The objects' part slots: the main model, and the sprite animations both passes bind.
constexpr std::uint32_t kMainPart = 0;
constexpr std::uint32_t kFirstSpritePart = 2;
constexpr std::uint32_t kEndSpritePart = 8;

}  // namespace game::section03
