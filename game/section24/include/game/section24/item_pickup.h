#pragma once
// The pickup of the course's items: the first item of slots 100-199 within reach of the actor is
// taken each tick. A special item (its slot a multiple of 11, 29 or 31) makes the actor lie down
// and counts nothing; any other counts and cheers the HUD face.

#include "game/function_table.h"
#include "game/section24/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ITEM_PICKUP(F, ALIAS) \
    /* a0 object, a1 actor record. */        \
    F(velm_s24_collect_items, 0x801C8980, 0x228)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ITEM_PICKUP)

namespace game::section24 {

// The words of an item's record that the pickup keeps; the rest belongs to the item's own steps.
struct velm_s24_item_record : GuestRecord {
    velm_s24_item_record(GuestMemory mem, std::uint32_t slot) : GuestRecord(mem, item_record(slot)) {}
    GuestField<std::int32_t> taken{at(0)};
    GuestField<std::int32_t> present{at(4)};  // nonzero: the item can be picked up
};

constexpr float kPickupReach = 80.0f;  // strictly within
constexpr bool is_special_item(std::uint32_t slot) { return slot % 11 == 0 || slot % 29 == 0 || slot % 31 == 0; }

}  // namespace game::section24
