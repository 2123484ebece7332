#pragma once
// The use of one of the party's items in the world: the in-world item screen asks the check
// dispatcher whether the item can be used here and now and begins its use; the world's main update
// runs the item's run routine each tick until that routine ends the use. The check and run routines
// of each item kind are item_use_checks.h and item_use_runs.h.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_ITEM_USE(F, ALIAS)                                               \
    /* a0 the word a stage object stores when its reaction to the item has finished. */ \
    F(velm_item_use_done_set, 0x801D1498, 0xC)                                          \
    F(velm_item_use_reset, 0x801D4908, 0x28)                                            \
    /* a0 item kind. */                                                                 \
    F(velm_item_use_begin, 0x801D4930, 0x24)                                            \
    F(velm_item_use_end, 0x801D4954, 0x10)                                              \
    /* -> v0 1 while an item is in use. */                                              \
    F(velm_item_use_active, 0x801D4964, 0x14)                                           \
    /* a0 item kind (unsigned) -> v0 nonzero when it can be used now. */                \
    F(velm_s3_801D4978, 0x801D4978, 0x4B8)                                              \
    /* -> v0 -1 when no item is in use. */                                              \
    F(velm_s3_801D4E30, 0x801D4E30, 0x4C0)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_ITEM_USE)
// The names the game's documentation also gives the item use's reset and begin.
VELM_FUNCTION_NAME_ALIAS(section03, velm_triggers_reset, velm_item_use_reset)
VELM_FUNCTION_NAME_ALIAS(section03, velm_trigger_start, velm_item_use_begin)

namespace game::section03 {

// The item kinds, 0 to 71; a kind outside them is never usable and never run.
constexpr std::int32_t kItemUseKinds = 72;
constexpr std::int16_t kNoItemInUse = -1;

struct velm_item_use : GuestRecord {
    static constexpr std::uint32_t kAddress = 0x802181D8;
    static constexpr std::uint32_t kSize = 0x12;
    explicit velm_item_use(GuestMemory mem) : GuestRecord(mem, kAddress) {}

    GuestField<std::int16_t> phase{this, 0x00};
    GuestField<std::int16_t> kind{this, 0x02};
    GuestField<std::int32_t> done{this, 0x04};
    // What the check routine chose: a destination number, or which of two effects.
    GuestField<std::int32_t> parameter{this, 0x08};
    // The object record the check routine found, 0 for none.
    GuestField<std::uint32_t> target{this, 0x0C};
    GuestField<std::int16_t> counter{this, 0x10};
};

}  // namespace game::section03
// The name the stage objects give it: the end of the scene an area trigger handed them.
VELM_FUNCTION_NAME_ALIAS(section03, velm_trigger_set_done, velm_item_use_done_set)
// velm_trigger_set_found_object: the name the slot-B stage objects give it, marking themselves found.
