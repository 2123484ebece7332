#pragma once
// Heap model instances: a 132-byte record on the game heap that points into one loaded model data
// block and owns a tree of 132-byte nodes, one per node description of the data; binding an
// animation block points the instance at its channels and curves and resets the pose.

#include "game/function_table.h"
#include "game/section00/model_bundle.h"
#include "runtime/guest_context.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_MODEL_INSTANCE(F, ALIAS)                  \
    /* a0 model data -> v0 new instance. */                      \
    F(velm_model_create, 0x8003B560, 0x15C)                      \
    /* a0 parent node (0 for the root), a1 description index. */ \
    F(velm_model_build_node, 0x8003B39C, 0x1C4)                  \
    /* a0 instance, a1 animation data. */                        \
    F(velm_model_set_animation, 0x8003B6BC, 0x88)                \
    /* -> v0 channel list of the current model, or 0. */         \
    F(velm_model_build_channel_list, 0x8003B200, 0x60)           \
    /* a0 node. */                                               \
    F(velm_model_reset_node_pose, 0x8003B2D4, 0xC8)              \
    /* a0 instance. */                                           \
    F(velm_model_free_channel_list, 0x8003B744, 0x38)            \
    /* a0 node. */                                               \
    F(velm_model_free_nodes, 0x8003B260, 0x74)                   \
    /* a0 instance. */                                           \
    F(velm_model_free, 0x8003B77C, 0x54)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_MODEL_INSTANCE)

namespace game::section00 {

// Whether `instance` (a part slot's handle) is a whole record inside guest RAM. An empty slot's 0
// or a damaged handle pointing outside guest RAM is reported through the error path, naming
// `routine`, and the caller leaves the model alone, where the host would fault reading it.
bool model_instance_usable(std::uint32_t instance, const char* routine);

// The instance every model operation works on; each sets it before using it.
constexpr std::uint32_t kCurrentModel = 0x80082724;

constexpr std::uint32_t kModelInstanceSize = 132;
constexpr std::uint32_t kModelNodeSize = 132;
constexpr std::uint32_t kVertexSize = 16;

// Header words of a heap model data block: offsets from the block's start to its tables.
namespace model_data {
constexpr std::uint32_t kWord0A = 0x0A;  // s16, copied to the instance and not read again
constexpr std::uint32_t kMeshTable = 0x0C;
constexpr std::uint32_t kNodeTable = 0x14;
constexpr std::uint32_t kVertexCount = 0x2A;  // s16
constexpr std::uint32_t kVertices = 0x2C;
constexpr std::uint32_t kWord32 = 0x32;  // s16, copied to the instance and not read again
constexpr std::uint32_t kMorphTargets = 0x34;
constexpr std::uint32_t kTranslationScale = 0x3C;  // s32
constexpr std::uint32_t kFirstSegment = 0x44;
constexpr std::uint32_t kVertexSegment = 0x4C;
// Bytes read back to front into the three order words.
constexpr std::uint32_t kStepOrder = 0x57;
constexpr std::uint32_t kAxisOrder = 0x5F;
}  // namespace model_data

// Header words of an animation data block.
namespace anim_data {
constexpr std::uint32_t kNodeTable = 0x14;
constexpr std::uint32_t kChannelCount = 0x1A;  // s16
constexpr std::uint32_t kChannels = 0x1C;
constexpr std::uint32_t kCurves = 0x24;
}  // namespace anim_data

struct velm_model_instance : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::uint8_t kHold = 0x01;
    static constexpr std::uint8_t kEnded = 0x02;
    static constexpr std::uint8_t kHidden = 0x04;
    static constexpr std::uint8_t kPaused = 0x08;
    static constexpr std::int32_t kDrawNodeTree = -1;
    // The offsets of the fields the native model simulation and the enemy layer watch and
    // write by address; code that reads or writes a field takes the field.
    static constexpr std::uint32_t kAnimData = 0x04;
    static constexpr std::uint32_t kChannelTable = 0x18;
    static constexpr std::uint32_t kCurveTable = 0x1C;
    static constexpr std::uint32_t kChannelCount = 0x2C;
    static constexpr std::uint32_t kRoot = 0x5C;
    static constexpr std::uint32_t kChannelList = 0x60;
    static constexpr std::uint32_t kTime = 0x64;
    static constexpr std::uint32_t kOpacityFlag = 0x74;
    static constexpr std::uint32_t kOpacity = 0x78;
    static constexpr std::uint32_t kFlags = 0x7C;

    GuestField<std::uint32_t> model_data{this, 0x00};
    GuestField<std::uint32_t> anim_data{this, kAnimData};
    GuestField<std::uint32_t> segment_base{this, 0x08};
    GuestField<std::uint32_t> anim_data_copy{this, 0x0C};
    GuestField<std::uint32_t> mesh_table{this, 0x10};
    GuestField<std::uint32_t> node_table{this, 0x14};
    GuestField<std::uint32_t> channel_table{this, kChannelTable};
    GuestField<std::uint32_t> curve_table{this, kCurveTable};
    GuestField<std::uint32_t> vertices{this, 0x20};
    GuestField<std::uint32_t> morph_targets{this, 0x24};
    GuestField<std::int32_t> word_28{this, 0x28};
    GuestField<std::int32_t> channel_count{this, kChannelCount};
    GuestField<std::int32_t> vertex_count{this, 0x30};
    GuestField<std::int32_t> word_34{this, 0x34};
    GuestField<float> translation_scale{this, 0x38};
    GuestField<std::uint32_t> first_segment{this, 0x3C};
    GuestField<std::uint32_t> vertex_segment{this, 0x40};
    // Three step-order words (0 translate, 1 rotate, 2 scale), then three axis-order words (3 x,
    // 4 y, 5 z).
    GuestArrayField<std::uint32_t, 3> step_order{this, 0x44};
    GuestArrayField<std::uint32_t, 3> axis_order{this, 0x50};
    GuestField<std::uint32_t> root{this, kRoot};
    GuestField<std::uint32_t> channel_list{this, kChannelList};
    GuestField<float> time{this, kTime};
    GuestField<std::int32_t> single_mesh{this, 0x68};
    GuestArrayField<std::uint32_t, 2> vertex_copy{this, 0x6C};  // one word per frame bank
    // The opacity override: its flag (set while the opacity is not 1.0) and the opacity the model
    // draw turns into the alpha. The minigames and the world's shrinking effects set it as a
    // part's "scale".
    GuestField<std::uint32_t> opacity_flag{this, kOpacityFlag};
    GuestField<float> opacity{this, kOpacity};
    GuestField<std::uint8_t> flags{this, kFlags};
    GuestField<std::uint8_t> colour_mode{this, 0x7D};
    GuestField<std::uint8_t> red{this, 0x7E};
    GuestField<std::uint8_t> green{this, 0x7F};
    GuestField<std::uint8_t> blue{this, 0x80};
};

struct velm_model_node : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::uint32_t kId = 0x04;
    static constexpr std::uint32_t kChildren = 0x0C;
    static constexpr std::uint32_t kChildCount = 0x10;
    static constexpr std::uint32_t kTranslationOffset = 0x14;
    static constexpr std::uint32_t kRotationOffset = 0x20;
    static constexpr std::uint32_t kScaleOffset = 0x2C;
    static constexpr std::uint32_t kMatrixOffset = 0x38;

    GuestField<std::int32_t> mesh{this, 0x00};
    GuestField<std::int32_t> id{this, kId};
    GuestField<std::uint32_t> parent{this, 0x08};
    GuestField<std::uint32_t> children{this, kChildren};
    GuestField<std::int32_t> child_count{this, kChildCount};
    GuestField<float> translation_x{this, kTranslationOffset}, translation_y{this, 0x18}, translation_z{this, 0x1C};
    GuestField<float> rotation_x{this, kRotationOffset}, rotation_y{this, 0x24}, rotation_z{this, 0x28};
    GuestField<float> scale_x{this, kScaleOffset}, scale_y{this, 0x30}, scale_z{this, 0x34};
    GuestField<std::uint32_t> follow_model{this, 0x78};
    GuestField<std::int32_t> follow_mesh{this, 0x7C};
    GuestField<std::int32_t> hidden{this, 0x80};

    std::uint32_t child(std::int32_t j) const { return memory().u32(children + 4u * static_cast<std::uint32_t>(j)); }
    std::uint32_t matrix() const { return address() + kMatrixOffset; }
};

}  // namespace game::section00
