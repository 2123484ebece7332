#pragma once
// The tick's contacts, found before anything moves: the player against world objects, the player's
// projectiles against world objects and world objects against each other, by the hit spheres of
// each object's hit-shape list. Each object keeps at most one contact per tick, recorded in both
// parties' work blocks (the other's slot, the touching entries, the directions and the kind of
// party touched) for the contact handling to act on.

#include "game/function_table.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section03/object_orientation.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_CONTACT_DETECTION(F, ALIAS)                                     \
    /* The module's own copy of section 0's 3x3 inverse, answered by the same code. */ \
    ALIAS(velm_mtxf_invert_3x3, 0x801DC23C, 0x1B0)                                     \
    /* f12 x1, f14 y1, a2 z1, a3 r1, then x2, y2, z2, r2 on the stack (float bits) \
       -> v0 1 when the spheres overlap or just touch. */   \
    F(velm_sphere_overlap, 0x801DC3EC, 0x64)                                           \
    /* Works on the scratch words -> v0 1 on a touch. */                               \
    F(velm_hit_sphere_test_list, 0x801DC450, 0x430)                                    \
    /* a0 record A, a1 record B, a2, a3 out A's and B's entry -> v0 1 on a touch. */   \
    F(velm_object_hit_test, 0x801DC880, 0x2F8)                                         \
    F(velm_contacts_clear, 0x801DCB78, 0xA4)                                           \
    /* a0 record -> v0 1 or 0. */                                                      \
    F(velm_contact_can_start, 0x801DCC1C, 0x34)                                        \
    F(velm_contact_player_can_touch, 0x801DCC50, 0x70)                                 \
    ALIAS(velm_contact_can_start, 0x801DCCC0, 0x34)                                    \
    F(velm_contact_projectile_can_hit, 0x801DCCF4, 0x44)                               \
    F(velm_contact_object_ready, 0x801DCD38, 0x30)                                     \
    /* a0 record i, a1 record j -> v0 1 or 0. */                                       \
    F(velm_contact_object_pair_ok, 0x801DCD68, 0x88)                                   \
    /* a0 record X, a1 record Y -> v0 1 when they touch, the contact recorded. */      \
    F(velm_s3_801DCDF0, 0x801DCDF0, 0x2EC)                                             \
    F(velm_contacts_detect, 0x801DD0DC, 0x204)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_CONTACT_DETECTION)
VELM_FUNCTION_NAME_ALIAS(section03, velm_contact_prepare, velm_contacts_clear)
VELM_FUNCTION_NAME_ALIAS(section03, velm_contact_detect, velm_contacts_detect)

namespace game::section03 {

// The list an object uses when its work names none of its resource list's entries.
constexpr std::uint32_t kDefaultHitShapes = 0x801FAC60;
constexpr std::int16_t kNoHitShapeEntry = -1;
// The resource list whose entries name hit-shape lists, one per entry the work block can name.
constexpr std::uint32_t kHitShapeResources = 4;

// An object's hit-shape list: a bounding sphere, then entries until the end marker.
struct velm_hit_shape_list : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 18;  // the header; the first entry follows

    // Added to the position unrotated and unscaled.
    GuestField<std::int16_t> centre_x{this, 0x02};
    GuestField<std::int16_t> centre_y{this, 0x04};
    GuestField<std::int16_t> centre_z{this, 0x06};
    GuestField<std::int16_t> radius{this, 0x08};
};

// An entry of a hit-shape list; the sphere entries are the ones the contacts test.
struct velm_hit_sphere : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 18;
    static constexpr std::int16_t kEnd = -1;
    static constexpr std::int16_t kSphere = 1;
    static constexpr std::int16_t kSkipped = 2;
    static constexpr std::uint32_t kSkippedSize = 100;
    static constexpr std::int16_t kNoNode = -1;

    GuestField<std::int16_t> type{this, 0x00};
    // In the object's frame, when the entry names no node.
    GuestField<std::int16_t> x{this, 0x02};
    GuestField<std::int16_t> y{this, 0x04};
    GuestField<std::int16_t> z{this, 0x06};
    GuestField<std::int16_t> radius{this, 0x08};
    GuestField<std::int16_t> node{this, 0x0A};
    // In the node's frame.
    GuestField<std::int16_t> node_x{this, 0x0C};
    GuestField<std::int16_t> node_y{this, 0x0E};
    GuestField<std::int16_t> node_z{this, 0x10};
};

// What the other party of a contact is, in the work's contact type.
namespace contact_type {
constexpr std::int16_t kPlayer = 0;
constexpr std::int16_t kObject = 1;
constexpr std::int16_t kFirstProjectile = 2;  // 2-15 by the projectile's kind
constexpr std::int16_t kPickup = 16;
}  // namespace contact_type

// The hit test's scratch words, which make it non-reentrant; the detection leaves them as its last
// test had them.
namespace contact_scratch {
constexpr std::uint32_t kScratchRecordA = 0x80218338;
constexpr std::uint32_t kScratchRecordB = 0x80218328;
constexpr std::uint32_t kScratchWorkA = 0x8021832C;
constexpr std::uint32_t kScratchWorkB = 0x80218344;
constexpr std::uint32_t kScratchCursorA = 0x80218340;
constexpr std::uint32_t kScratchCursorB = 0x80218334;
constexpr std::uint32_t kScratchEntryA = 0x80218348;
constexpr std::uint32_t kScratchEntryB = 0x8021833C;
constexpr std::uint32_t kWords[] = {kScratchRecordA, kScratchRecordB, kScratchWorkA,  kScratchWorkB,
                                    kScratchCursorA, kScratchCursorB, kScratchEntryA, kScratchEntryB};
}  // namespace contact_scratch

// The world step word's marks of the contact pass.
constexpr std::int32_t kStepContactsCleared = 64;
constexpr std::int32_t kStepContactsDetect = 80;

}  // namespace game::section03
