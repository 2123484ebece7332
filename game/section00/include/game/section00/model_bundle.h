#pragma once
// Model bundles: hierarchical models kept in one data block (a directory of typed entries and the
// entries' data), prepared into heap copies of their pose sets and animations, and instances made
// from one entry (a mesh reference or a tree of nodes). Only one bundle state is current at a time;
// drawing and animating read it, so its users save and reload it around every use.

#include "game/function_table.h"
#include "runtime/guest_context.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MODEL_BUNDLE(F, ALIAS)                                          \
    /* a0 instance. */                                                                 \
    F(velm_bundle_instance_defaults, 0x800357D0, 0x64)                                 \
    /* a0 node (0: nothing). */                                                        \
    F(velm_bundle_node_reset, 0x80035834, 0x78)                                        \
    /* a0 node. */                                                                     \
    F(velm_bundle_node_reset_tree, 0x800358AC, 0x60)                                   \
    /* a0 instance. */                                                                 \
    F(velm_bundle_instance_reset_pose, 0x8003590C, 0x2C)                               \
    /* a0 parent, a1 description index -> v0 node. */                                  \
    F(velm_bundle_node_create, 0x80035938, 0x194)                                      \
    /* a0 node. */                                                                     \
    F(velm_bundle_node_free_tree, 0x80035ACC, 0x84)                                    \
    /* a0 bundle, a1 entry index -> v0 instance, 0 for an index past the directory. */ \
    F(velm_bundle_instance_create, 0x80035B50, 0x11C)                                  \
    /* a0 instance. */                                                                 \
    F(velm_bundle_instance_free, 0x80035C6C, 0x17C)                                    \
    /* a0 info. */                                                                     \
    F(velm_bundle_index_poses, 0x80036AF0, 0x12C)                                      \
    F(velm_bundle_index_anims, 0x80036C1C, 0x124)                                      \
    /* a0 bundle -> v0 info. */                                                        \
    F(velm_bundle_prepare, 0x80036D40, 0x8C4)                                          \
    /* a0 pose entries, a1 count. */                                                   \
    F(velm_bundle_pose_entries_free, 0x80037604, 0x74)                                 \
    /* a0 info. */                                                                     \
    F(velm_bundle_poses_free, 0x80037678, 0x78)                                        \
    /* a0 tracks, a1 count. */                                                         \
    F(velm_bundle_tracks_free, 0x800376F0, 0xC0)                                       \
    /* a0 info. */                                                                     \
    F(velm_bundle_anims_free, 0x800377B0, 0x78)                                        \
    F(velm_bundle_info_free, 0x80037828, 0x98)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MODEL_BUNDLE)

namespace game::section00 {

// Three floats in a row (a translation, a rotation in degrees or a scale).
using GuestVec3 = GuestArrayField<float, 3>;

// Translation, rotation in degrees and scale: the nine floats of every node, pose and blend slot.
struct velm_node_pose : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 36;
    GuestVec3 translation{this, 0x00}, rotation{this, 0x0C}, scale{this, 0x18};

    void copy_from(const velm_node_pose& other) const {
        translation = other.translation.get();
        rotation = other.rotation.get();
        scale = other.scale.get();
    }
};

// One 48-byte element of a node table; the node format of the bundle and of the heap model.
struct velm_node_desc : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 48;
    // The pose as nine words: translation, rotation and scale, copied whole into a heap model's node.
    static constexpr std::uint32_t kTransformOffset = 0x04;
    static constexpr std::uint32_t kTransformWords = 9;
    GuestField<std::int32_t> mesh_entry{this, 0x00};
    velm_node_pose pose{memory(), address() + 0x04};
    // Distances in nodes from this node; 0 ends the sibling chain, or means no children.
    GuestField<std::int32_t> next_sibling{this, 0x28};
    GuestField<std::int32_t> first_child{this, 0x2C};
};

inline velm_node_desc node_desc(GuestMemory mem, std::uint32_t table, std::int32_t index) {
    return velm_node_desc{mem, table + velm_node_desc::kSize * static_cast<std::uint32_t>(index)};
}

namespace bundle_kind {
constexpr std::uint32_t kPlainMesh = 0;
constexpr std::uint32_t kNodeTable = 1;
constexpr std::uint32_t kPoseSets = 2;
constexpr std::uint32_t kAnimations = 3;
constexpr std::uint32_t kBillboardMesh = 5;
constexpr std::uint32_t kHighlightMesh = 6;
constexpr std::uint32_t kTransformOrder = 7;
constexpr std::uint32_t kTextureGenMesh = 8;
}  // namespace bundle_kind

struct velm_bundle_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<std::uint32_t> kind{this, 0x00};
    GuestField<std::int32_t> value{this, 0x04};
    GuestField<float> mesh_scale{this, 0x04};
    GuestField<std::uint32_t> offset{this, 0x08};
};

struct velm_model_bundle : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> entry_count{this, 0x04};

    GuestArrayField<std::uint8_t, 4> segment_number{this, 0x08};
    GuestRecordSpan<velm_bundle_entry> entries() const { return {this, 0x0C, entry_count}; }
    std::uint32_t data(const velm_bundle_entry& e) const { return address() + e.offset; }
};

struct velm_bundle_pose_entry : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 44;
    GuestField<std::uint32_t> path{this, 0x00};
    GuestField<std::int32_t> path_length{this, 0x04};
    velm_node_pose pose{memory(), address() + 0x08};
};

struct velm_bundle_pose : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<std::int32_t> id{this, 0x00};
    GuestField<std::uint32_t> entries{this, 0x04};
    GuestField<std::int32_t> entry_count{this, 0x08};

    GuestRecordSpan<velm_bundle_pose_entry> pose_entries() const {
        return {memory(), entries, static_cast<std::uint32_t>(entry_count.get())};
    }
};

struct velm_bundle_anim : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 16;
    GuestField<std::int32_t> id{this, 0x00};
    GuestField<std::uint32_t> tracks{this, 0x04};
    GuestField<std::int32_t> track_count{this, 0x08};
    GuestField<std::uint32_t> spare{this, 0x0C};
};

struct velm_bundle_info : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 252;
    GuestArrayField<std::uint32_t, 3> step_order{this, 0x0C};
    GuestArrayField<std::uint32_t, 3> axis_order{this, 0x18};
    GuestField<std::uint32_t> entry_count{this, 0x48};
    GuestField<std::uint32_t> poses{this, 0x64};
    GuestField<std::int32_t> pose_count{this, 0x68};
    GuestField<std::uint32_t> anims{this, 0x6C};
    GuestField<std::int32_t> anim_count{this, 0x70};

    GuestRecordSpan<velm_bundle_anim> animations() const {
        return {memory(), anims, static_cast<std::uint32_t>(anim_count.get())};
    }
};

namespace track_type {
constexpr std::uint32_t kKey = 0x2F;
constexpr std::uint32_t kWeight = 0x30;
constexpr std::uint32_t kCurve = 0x31;
}  // namespace track_type

// A key track steps through pose sets; a weight track adds one pose set along a weight curve.
struct velm_bundle_track : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 32;
    GuestField<std::uint32_t> type{this, 0x00};
    GuestField<std::int32_t> start{this, 0x04};
    // Key track.
    GuestField<std::int32_t> key_count{this, 0x08};
    GuestField<std::uint32_t> key_poses{this, 0x0C};
    GuestField<std::uint32_t> key_durations{this, 0x10};
    // Weight track; the curve {type, count, frames, weights} starts at +0x10.
    GuestField<std::int32_t> length{this, 0x08};
    GuestField<std::int32_t> pose{this, 0x0C};
    std::uint32_t curve() const { return address() + 0x10; }
};

struct velm_bundle_curve : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> type{this, 0x00};
    GuestField<std::int32_t> point_count{this, 0x04};
    GuestField<std::uint32_t> frames{this, 0x08};
    GuestField<std::uint32_t> weights{this, 0x0C};
};

namespace instance_kind {
constexpr std::uint32_t kMesh = 0;
constexpr std::uint32_t kNodeTree = 1;
constexpr std::uint32_t kNone = 0xFFFFFFFF;
}  // namespace instance_kind

struct velm_bundle_instance : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 44;
    static constexpr std::uint32_t kDefaults = 0x04;
    GuestField<std::uint32_t> kind{this, 0x00};
    GuestField<std::uint32_t> root{this, 0x28};
    GuestField<std::int32_t> mesh_entry{this, 0x28};
};

struct velm_bundle_node : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 60;
    GuestField<std::int32_t> mesh_entry{this, 0x00};
    GuestField<std::int32_t> desc_index{this, 0x04};
    GuestField<std::uint32_t> parent{this, 0x08};
    GuestField<std::uint32_t> children{this, 0x0C};
    GuestField<std::int32_t> child_count{this, 0x10};
    velm_node_pose pose{memory(), address() + 0x14};

    std::uint32_t child(std::int32_t k) const { return memory().u32(children + 4 * static_cast<std::uint32_t>(k)); }
};

// The current bundle state (the pooled models save and reload all sixteen words).
namespace bundle_state {
constexpr std::uint32_t kInfo = 0x801A9CA8;
constexpr std::uint32_t kNodeTable = 0x800DAE7C;
constexpr std::uint32_t kPoses = 0x800881D4;
constexpr std::uint32_t kPoseCount = 0x800DACA0;
constexpr std::uint32_t kAnims = 0x80085A08;
constexpr std::uint32_t kAnimCount = 0x8008C224;
constexpr std::uint32_t kPoseIds = 0x800713A0;
constexpr std::uint32_t kPoseIdCount = 0x800DAE78;
constexpr std::uint32_t kAnimIds = 0x800713A4;
constexpr std::uint32_t kAnimIdCount = 0x800881C0;
constexpr std::array<std::uint32_t, 3> kDrawSteps{0x80091410, 0x80091414, 0x80091418};
constexpr std::array<std::uint32_t, 3> kDrawAxes{0x800DD850, 0x800DD854, 0x800DD858};
}  // namespace bundle_state

// Resident defaults: the transform order of a bundle without its own, and an instance's nine words.
constexpr std::uint32_t kDefaultStepOrder = 0x800713A8;
constexpr std::uint32_t kDefaultAxisOrder = 0x800713B4;
constexpr std::uint32_t kInstanceDefaults = 0x80071370;

// Transform step and rotation axis codes of the draw order.
namespace transform_code {
constexpr std::uint32_t kTranslate = 0x11;
constexpr std::uint32_t kRotate = 0x13;
constexpr std::uint32_t kScale = 0x15;
constexpr std::uint32_t kAxisX = 0x33;
constexpr std::uint32_t kAxisY = 0x34;
constexpr std::uint32_t kAxisZ = 0x35;
}  // namespace transform_code

}  // namespace game::section00
