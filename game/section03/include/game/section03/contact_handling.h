#pragma once
// The tick's recorded contacts turned into their effects: the player's contact (damage, collecting
// a pickup, examining with B), then the contacts of the player's projectiles (hit points, hit
// flashes, invulnerability). Each ends in the contact routine of the kind concerned, called through
// its descriptor with the current-object words and a contact code set.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CONTACT_HANDLING(F, ALIAS)               \
    /* a0 touched record, a1 projectile record. */              \
    F(velm_object_contact_handle, 0x801DD2E0, 0x230)            \
    /* a0 touched record (a1 the player's, not read). */        \
    F(velm_player_touch_object, 0x801DD510, 0x2BC)              \
    /* a0 touched pickup (a1 the player's record, not read). */ \
    F(velm_s3_801DD7CC, 0x801DD7CC, 0x130)                      \
    F(velm_player_contact_dispatch, 0x801DD8FC, 0x118)          \
    F(velm_projectile_contacts_handle, 0x801DDA14, 0xBC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CONTACT_HANDLING)
VELM_FUNCTION_NAME_ALIAS(section03, velm_contact_resolve, velm_projectile_contacts_handle)

namespace game::section03 {

// The position of the touched part in its owner's part list, -1 when it has no owner.
constexpr std::uint32_t kHitPart = 0x8021BDF8;
constexpr std::int32_t kNoHitPart = -1;

// The contact codes beside those of the projectile hits (object_update.h).
constexpr std::int32_t kContactTouched = 3;
constexpr std::int32_t kContactExamined = 4;

// What the player's hit flash receives from a harmful touch, which the player's code interprets.
constexpr std::int16_t kPlayerHurt = 10000;
constexpr std::int16_t kPlayerTouchedHarmless = 10001;
constexpr std::int16_t kPlayerTouchedNegative = 10002;

// The world step word's marks of the handling.
constexpr std::int32_t kStepPlayerContact = 96;
constexpr std::int32_t kStepProjectileContacts = 112;

}  // namespace game::section03
