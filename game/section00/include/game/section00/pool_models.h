#pragma once
// Pooled models (part kind 2): bundle models held in a fixed table. The bundle library works on
// sixteen global state words; a pooled-model record keeps its own copy of them, loaded into the
// globals before each operation on the record and stored back after those that change them.

#include "game/function_table.h"
#include "game/section00/model_bundle.h"
#include "game/section00/object_parts.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). The part
// functions take a0 object, a1 slot.
#define VELM_SECTION00_POOL_MODELS(F, ALIAS)                                            \
    /* a0 record. */                                                                    \
    F(velm_pool_model_clear, 0x80028F34, 0x18)                                          \
    F(velm_pool_model_table_reset, 0x80028F4C, 0x50)                                    \
    F(velm_model_state_clear, 0x80028F9C, 0x54)                                         \
    /* a0 record. */                                                                    \
    F(velm_pool_model_save_state, 0x80028FF0, 0xC4)                                     \
    /* a0 record. */                                                                    \
    F(velm_pool_model_load_state, 0x800290B4, 0xC4)                                     \
    /* a0 record. */                                                                    \
    F(velm_pool_model_free_contents, 0x80029178, 0x70)                                  \
    /* -> v0 record index, -1 when the table is full. */                                \
    F(velm_pool_model_find_free, 0x800291E8, 0x8C)                                      \
    F(velm_object_part_release_pool_model, 0x8002952C, 0x88)                            \
    /* a2 entry index, a3 bundle -> v0 record index, -1 when nothing was created. */    \
    F(velm_object_part_create_pool_model_from_data, 0x800295B4, 0xB0)                   \
    F(velm_object_part_draw_pool_model, 0x80029664, 0x94)                               \
    /* a2 animation data. */                                                            \
    F(velm_object_part_set_pool_model_anim_data, 0x800296F8, 0xC4)                      \
    /* a2 step (float bits). */                                                         \
    F(velm_object_part_advance_pool_model_anim, 0x800297BC, 0x1CC)                      \
    /* a2 entry of resource list 1; the entry index is taken from entry 0 of list 0. */ \
    F(velm_object_part_create_pool_model, 0x80029988, 0x64)                             \
    /* a2 entry of resource list 2. */                                                  \
    F(velm_object_part_set_pool_model_anim, 0x800299EC, 0x35C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_POOL_MODELS)

namespace game::section00 {

inline constexpr PartTable kPoolModelTable{"Pooled model table", 0x80414900, 84, 1024, 0x801AC6A4, 0x08};

struct velm_pool_model : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> bundle{this, 0x00};
    GuestField<std::uint8_t> flags{this, 0x04};
    GuestField<std::uint32_t> info{this, 0x08};  // saved state word 0; 0: the record is free
    GuestField<std::uint32_t> instance{this, 0x0C};
    GuestField<std::uint32_t> anim{this, 0x10};
    GuestField<float> time{this, 0x14};
};

enum PoolModelFlags : std::uint8_t {
    kPoolHold = 0x01,
    kPoolEndReached = 0x02,  // in the latest advance
    kPoolHidden = 0x04,
    kPoolPaused = 0x08,
};

// The bundle library's state words, each with the record offset that saves it. Word 0 is the
// current bundle info; word 4 the current animation array, whose s32 at +0x0C is the animation
// length in frames; the last six the step and axis orders of the drawing code.
struct BundleStateWord {
    std::uint32_t global;
    std::uint32_t record_offset;
};
inline constexpr std::array<BundleStateWord, 16> kBundleStateWords{{
    {bundle_state::kInfo, 0x08},
    {bundle_state::kNodeTable, 0x18},
    {bundle_state::kPoses, 0x1C},
    {bundle_state::kPoseCount, 0x20},
    {bundle_state::kAnims, 0x24},
    {bundle_state::kAnimCount, 0x28},
    {bundle_state::kPoseIds, 0x2C},
    {bundle_state::kPoseIdCount, 0x30},
    {bundle_state::kAnimIds, 0x34},
    {bundle_state::kAnimIdCount, 0x38},
    {bundle_state::kDrawSteps[0], 0x3C},
    {bundle_state::kDrawSteps[1], 0x40},
    {bundle_state::kDrawSteps[2], 0x44},
    {bundle_state::kDrawAxes[0], 0x48},
    {bundle_state::kDrawAxes[1], 0x4C},
    {bundle_state::kDrawAxes[2], 0x50},
}};
// The state clear leaves the step and axis orders alone.
constexpr std::size_t kClearedBundleStateWords = 10;

}  // namespace game::section00
