#pragma once
// Bundle animation: a node-tree instance posed by whole pose sets. Key tracks interpolate between
// the two pose sets around the current time; weight tracks add one pose set, weighted along a
// curve, as a difference from the rest pose.

#include "game/function_table.h"
#include "game/section00/model_bundle.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Floats after
// an address argument travel in the integer registers as bit patterns.
#define VELM_SECTION00_BUNDLE_ANIMATION(F, ALIAS)                             \
    /* a0 curve, a1 local time -> f0 weight. */                               \
    F(velm_bundle_curve_eval, 0x80035DE8, 0xB0)                               \
    /* a0 a, a1 b, a2 out, a3 fraction. */                                    \
    F(velm_vec3_lerp, 0x80035E98, 0x54)                                       \
    /* f12 a, f14 b, a2 fraction -> f0. */                                    \
    F(velm_angle_lerp, 0x80035EEC, 0x6C)                                      \
    /* a0 a, a1 b, a2 out, a3 fraction. */                                    \
    F(velm_vec3_angle_lerp, 0x80035F58, 0x8C)                                 \
    /* a0 v, a1 a, a2 b, a3 weight: v += (a - b) x weight. */                 \
    F(velm_vec3_add_weighted_delta, 0x80035FE4, 0x60)                         \
    /* a0 blend node, a1 slot. */                                             \
    F(velm_bundle_blend_reset_slot, 0x80036044, 0xF8)                         \
    /* a0 blend root, a1 pose-set index, a2 slot. */                          \
    F(velm_bundle_blend_set_pose, 0x8003613C, 0x13C)                          \
    /* a0 blend node, a1 fraction. */                                         \
    F(velm_bundle_blend_apply, 0x80036278, 0xD0)                              \
    /* a0 instance, a1 pose-set index, a2 weight. */                          \
    F(velm_bundle_pose_add_weighted, 0x80036348, 0x170)                       \
    /* a0 animation state, a1 time. */                                        \
    F(velm_bundle_anim_apply, 0x800364B8, 0x224)                              \
    /* a0 node -> v0 blend tree, 0 for no node. */                            \
    F(velm_bundle_blend_tree_create, 0x800366DC, 0xBC)                        \
    /* a0 instance, a1 animation index -> v0 state, 0 for a mesh instance. */ \
    F(velm_bundle_anim_create, 0x80036798, 0x234)                             \
    /* a0 blend node. */                                                      \
    F(velm_bundle_blend_tree_free, 0x800369CC, 0x74)                          \
    /* a0 animation state. */                                                 \
    F(velm_bundle_anim_free, 0x80036A40, 0xB0)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_BUNDLE_ANIMATION)

namespace game::section00 {

struct velm_bundle_anim_state : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 20;
    GuestField<std::uint32_t> instance{this, 0x00};
    GuestField<float> time{this, 0x04};
    // The largest track duration; the tracks' start frames are not added.
    GuestField<std::int32_t> length{this, 0x08};
    GuestField<std::int32_t> track_count{this, 0x0C};
    GuestField<std::uint32_t> tracks{this, 0x10};
};

struct velm_bundle_track_state : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 40;
    GuestField<std::uint32_t> type{this, 0x04};
    GuestField<std::int32_t> start{this, 0x08};
    GuestField<std::int32_t> end{this, 0x0C};
    // Key track: copies of the pose-set indices, the key times (time[0] = 0), the blend tree, and
    // the pose sets now loaded into its two slots (-1: none yet).
    GuestField<std::uint32_t> key_poses{this, 0x10};
    GuestField<std::uint32_t> key_times{this, 0x14};
    GuestField<std::int32_t> key_count{this, 0x18};
    GuestField<std::uint32_t> blend_tree{this, 0x1C};
    GuestField<std::int32_t> slot_a_pose{this, 0x20};
    GuestField<std::int32_t> slot_b_pose{this, 0x24};
    // Weight track.
    GuestField<std::int32_t> pose{this, 0x10};
    GuestField<std::int32_t> length{this, 0x14};
    GuestField<std::uint32_t> curve{this, 0x18};
};

// One node of a key track's blend tree, mirroring the instance's node tree, with two pose slots.
struct velm_bundle_blend_node : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 96;
    GuestField<std::uint32_t> node{this, 0x00};
    GuestField<std::uint32_t> children{this, 0x08};
    GuestField<std::int32_t> child_count{this, 0x0C};

    std::uint32_t child(std::int32_t k) const { return memory().u32(children + 4 * static_cast<std::uint32_t>(k)); }
    // Per blend slot: whether the slot holds a pose, and the pose.
    GuestArrayField<std::uint32_t, 2> flag{this, 0x10};
    GuestRecordArray<velm_node_pose, 2> pose{this, 0x18};
};

// The angle interpolation's wrap threshold and the amounts taken off angles above it (doubles).
constexpr std::uint32_t kAngleWrapThreshold = 0x8007CF80;
constexpr std::uint32_t kAngleWrapStartAmount = 0x8007CF88;
constexpr std::uint32_t kAngleWrapEndAmount = 0x8007CF90;

}  // namespace game::section00
