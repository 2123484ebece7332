#pragma once
// Morphs of heap model instances: per-frame-bank copies of the vertex array that a morph blends
// toward a target shape, and the deferred-free list that keeps a released copy alive until the
// bank that may still draw from it has been shown.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MODEL_MORPH(F, ALIAS)                           \
    F(velm_deferred_free_reset, 0x80038AE4, 0x2C)                      \
    /* a0 heap block. */                                               \
    F(velm_deferred_free_add, 0x80038B10, 0x3C)                        \
    F(velm_deferred_free_tick, 0x80038B4C, 0x7C)                       \
    /* a0 instance. */                                                 \
    F(velm_model_copy_vertex_banks, 0x80038BC8, 0x90)                  \
    /* a0 instance. */                                                 \
    F(velm_model_release_vertex_banks, 0x80038C58, 0x100)              \
    /* a0 morph target, a1 weight (f32 bits); on the current model. */ \
    F(velm_model_apply_morph, 0x80038D58, 0x1E0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MODEL_MORPH)

namespace game::section00 {

constexpr std::uint32_t kDeferredFreeList = 0x800DD420;
constexpr std::uint32_t kDeferredFreeEntries = 100;
constexpr std::uint8_t kDeferredFreeFrames = 16;

struct velm_deferred_free_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 8;
    GuestField<std::uint32_t> block{this, 0x0};
    GuestField<std::uint8_t> frames_left{this, 0x4};
};

inline GuestRecordArray<velm_deferred_free_entry, kDeferredFreeEntries> deferred_free_list(GuestMemory mem) {
    return {mem, kDeferredFreeList};
}

// One 12-byte record of a morph target: the vertex it blends (-1 ends the run after the first
// record), the target position and the three target bytes.
struct velm_morph_target : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    static constexpr std::int16_t kEnd = -1;
    GuestField<std::int16_t> vertex{this, 0x0};
    GuestField<std::int16_t> x{this, 0x2}, y{this, 0x4}, z{this, 0x6};
    GuestField<std::int8_t> byte_12{this, 0x8}, byte_13{this, 0x9}, byte_14{this, 0xA};
};

}  // namespace game::section00
