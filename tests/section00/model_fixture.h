#pragma once
// A synthetic heap model planted in guest RAM: a model data block with five node descriptions
// (root; children 1, 3, 4; node 2 under node 1), three meshes with one material and one display
// list each, eight vertices and a morph target, an animation data block with its own node table,
// and a game heap for the instances. Every field and element holds a value of its own.

#include "game/section00/addresses.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/game_heap.h"
#include "game/section00/model_instance.h"
#include "model_float_expectations.h"
#include "section00_fixture.h"

#include <cstdint>
#include <vector>

namespace section00_test {

// The degree factors the rotations read, as model_float_expectations.py rounds them.
inline void plant_rotation_factors(const GuestMemory& mem) {
    const std::uint32_t words[3] = {game::section00::kRotateXDegreesToRadians,
                                    game::section00::kRotateYDegreesToRadians,
                                    game::section00::kRotateZDegreesToRadians};
    for (unsigned axis = 0; axis < 3; ++axis) {
        mem.set_u32(words[axis], model_expected::kRotateFactors[axis]);
    }
}

constexpr std::uint32_t kModelData = 0x80400000;
constexpr std::uint32_t kAnimData = 0x80420000;
constexpr std::uint32_t kModelHeap = 0x80500000;
constexpr std::uint32_t kModelHeapSize = 0x20000;

// Offsets inside the model data block.
constexpr std::uint32_t kMeshTableOffset = 0x100;
constexpr std::uint32_t kNodeTableOffset = 0x300;
constexpr std::uint32_t kVertexOffset = 0x400;
constexpr std::uint32_t kMorphTableOffset = 0x500;
constexpr std::uint32_t kMorphTargetOffset = 0x600;
constexpr std::uint32_t kMaterialOffsets[3] = {0x180, 0x1D8, 0x230};
constexpr std::uint32_t kDisplayListOffsets[3] = {0x700, 0x780, 0x800};
constexpr std::int32_t kVertexCount = 8;
constexpr std::uint32_t kFirstSegment = 6;
constexpr std::uint32_t kVertexSegment = 7;
constexpr std::int32_t kTranslationScale = 3;
// Meshes of the nodes (-1: none) and their description links.
constexpr std::int32_t kNodeMeshes[5] = {-1, 0, 1, 2, -1};
constexpr std::int32_t kNextSibling[5] = {0, 2, 0, 1, 0};
constexpr std::int32_t kFirstChild[5] = {1, 1, 0, 0, 0};

// Offsets inside the animation data block.
constexpr std::uint32_t kAnimNodeTableOffset = 0x100;
constexpr std::uint32_t kChannelOffset = 0x300;
constexpr std::uint32_t kCurveOffset = 0x400;
constexpr std::uint32_t kKeyOffset = 0x500;

class ModelTest : public Section00Test {
protected:
    ModelTest();

    // Sets the step and axis order bytes (read back to front by the instance).
    void set_orders(const std::uint32_t steps[3], const std::uint32_t axes[3]) const;
    // The animation block with `channels` channels; its node table holds each node's model
    // transform plus 100 (translation), 200 (rotation) and 0.5 (scale).
    void plant_animation(std::int16_t channels) const;
    // Channel n of the animation block: {type, word 0x10, word 0x14, word 0x18}.
    void set_channel(std::uint32_t n, std::int32_t type, std::int32_t w10, std::int32_t w14, std::int32_t w18) const;
    // Curve n with its keys ({time, value} or {time, value, slope, slope}) at key area + 0x100 n.
    void set_curve(std::uint32_t n, std::int32_t interpolation, const std::vector<std::vector<float>>& keys) const;
    void set_length(float length) const;

    std::uint32_t create() { return call(velm_model_create, {kModelData}).v0(); }
    game::section00::velm_model_instance instance(std::uint32_t address) const { return {mem, address}; }
    game::section00::velm_model_node node_of(std::uint32_t instance_address, std::int32_t id);
    // The heap's first block spans the whole region again: every block was returned.
    bool heap_is_empty() const;
};

}  // namespace section00_test
