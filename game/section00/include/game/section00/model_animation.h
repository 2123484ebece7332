#pragma once
// Animation of heap model instances: channels drive one component of a node's translation,
// rotation or scale, or the weight of a morph target, through curves of keys evaluated at the
// instance's time; the time advances with loop, hold and end rules.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MODEL_ANIMATION(F, ALIAS)                                  \
    /* a0 channel-list entry, a1 curve record -> f0 value at the current time. */ \
    F(velm_anim_curve_eval_linear, 0x80038FA8, 0xD0)                              \
    /* a0 channel-list entry, a1 curve record -> f0 value at the current time. */ \
    F(velm_anim_curve_eval_hermite, 0x80039078, 0x178)                            \
    /* a0 channel-list entry, a1 channel type. */                                 \
    F(velm_anim_apply_node_channel, 0x800391F0, 0x12C)                            \
    /* a0 channel-list entry. */                                                  \
    F(velm_anim_apply_morph_channel, 0x8003931C, 0xA8)                            \
    /* a0 instance: evaluates every channel at the current time. */               \
    F(velm_s0_800393C4, 0x800393C4, 0xC8)                                         \
    /* a0 instance, a1 step (f32 bits). */                                        \
    F(velm_model_advance_anim_time, 0x8003948C, 0xB8)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MODEL_ANIMATION)

namespace game::section00 {

// The constants of the cubic Hermite step: the reciprocal's numerator and the basis factor 3.
constexpr std::uint32_t kHermiteNumerator = 0x8007CFA0;
constexpr std::uint32_t kHermiteFactor3 = 0x8007CFA8;

struct velm_anim_channel : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 28;
    static constexpr std::int32_t kTranslate = 4;
    static constexpr std::int32_t kRotate = 5;
    static constexpr std::int32_t kScale = 6;
    static constexpr std::int32_t kMorph = 10;
    // The offsets of the fields the native model simulation reads by address.
    static constexpr std::uint32_t kType = 0x00;
    static constexpr std::uint32_t kComponent = 0x10;
    static constexpr std::uint32_t kNodeId = 0x14;
    static constexpr std::uint32_t kCurve = 0x18;

    GuestField<std::int32_t> type{this, kType};
    GuestField<float> length{this, 0x04};  // channel 0 only: the animation's length
    // Node channels: component (0 x, 1 y, 2 z), node id, curve. Morph channels: target, curve.
    GuestField<std::int32_t> component{this, kComponent};
    GuestField<std::int32_t> node_id{this, kNodeId};
    GuestField<std::int32_t> curve{this, kCurve};
    GuestField<std::int32_t> morph_target{this, 0x10};
    GuestField<std::int32_t> morph_curve{this, 0x14};
};

struct velm_anim_curve : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    static constexpr std::int32_t kLinear = 0;

    GuestField<std::int32_t> interpolation{this, 0x00};
    GuestField<std::int32_t> key_count{this, 0x08};
    GuestField<std::uint32_t> key_offset{this, 0x0C};  // from the animation data
};

// One key of a curve: its time and value, and on a Hermite curve then the slopes at the start and
// the end of the segment the key begins.
struct velm_anim_key : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kLinearSize = 8;
    static constexpr std::uint32_t kHermiteSize = 16;

    GuestField<float> time{this, 0x00};
    GuestField<float> value{this, 0x04};
    GuestField<float> start_slope{this, 0x08};
    GuestField<float> end_slope{this, 0x0C};
};

}  // namespace game::section00
