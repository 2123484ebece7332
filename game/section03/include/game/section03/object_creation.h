#pragma once
// The object library's life cycle: objects created from description lists as one group (the first
// the leader, the others its children), single children under a parent, the group and child links
// kept symmetric, and the ends of objects, plainly or with the kind's death effect and a drop.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_OBJECT_CREATION(F, ALIAS)                                        \
    F(velm_objects_release_all, 0x801E5068, 0x58)                                       \
    /* a0 a member of the group, a1 the record that joins. */                           \
    F(velm_object_group_join, 0x801E63B4, 0x1B8)                                        \
    F(velm_object_leave_group, 0x801E656C, 0xC0)                                        \
    /* a0 record, a1 an object's first value -> v0 the address after its end code. */   \
    F(velm_s3_801E662C, 0x801E662C, 0x33C)                                              \
    /* a0 list, a1-a3 x, y, z, sp+16 heading (float bits) -> v0 the leader, or 0. */    \
    F(velm_object_create_group, 0x801E6968, 0x504)                                      \
    F(velm_object_destroy_with_drop, 0x801E6E6C, 0x274)                                 \
    /* a0 parent, a1 child position, a2 list, a3 x, sp+16 y, sp+20 z, sp+24 heading. */ \
    F(velm_object_create_child, 0x801E70E0, 0x448)                                      \
    /* a0 parent, a1 child position. */                                                 \
    F(velm_object_detach_child, 0x801E7528, 0x44)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_OBJECT_CREATION)

namespace game::section03 {

// A description list describes at most this many objects: the leader and ten children.
constexpr std::int32_t kMaxGroupObjects = 11;

// The pickups a destroyed object may leave, by its kind's drop class.
constexpr std::uint32_t kDropListA = 0x801FC770;
constexpr std::uint32_t kDropListB = 0x801FC7E0;
constexpr std::uint32_t kDropListC = 0x801FC754;
constexpr std::uint32_t kDropListD = 0x801FC78C;

// The world's lists the stage overlays' touch plates create: the plate's child and the effect
// group of its sinking.
constexpr std::uint32_t kPlateChildList = 0x801FC5C8;
constexpr std::uint32_t kPlateEffectList = 0x801FC5DC;
// The world's list of pickup kind 117, which section 17's item giver also creates.
constexpr std::uint32_t kPickup117List = 0x801FC7FC;
// The world's list of pickup kind 118, which section 13's carrier launcher also drops and section
// 44's characters hand over.
constexpr std::uint32_t kPickup118List = 0x801FC818;
// The world's list of pickup kind 125, which section 12's trigger-driven objects also create.
constexpr std::uint32_t kPickup125List = 0x801FC8CC;
// The world's lists of pickup kinds 113, 119 and 128, which section 18's talkers hand over.
constexpr std::uint32_t kPickup113List = 0x801FC7A8;
constexpr std::uint32_t kPickup119List = 0x801FC834;
constexpr std::uint32_t kPickup128List = 0x801FC920;
// The world's lists of pickup kinds 123 and 127, which section 44's characters hand over.
constexpr std::uint32_t kPickup123List = 0x801FC894;
constexpr std::uint32_t kPickup127List = 0x801FC904;

}  // namespace game::section03
