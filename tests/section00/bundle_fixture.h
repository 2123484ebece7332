#pragma once
// A synthetic model bundle planted in guest RAM and a game heap for the records made from it; the
// bundle draw runs on the section's own float matrix operations (bundle_float_expectations.py
// repeats every value planted here).
//
// The bundle: a node table of four nodes (root without a mesh; node 1 with mesh entry 1 and child
// node 3, also with mesh entry 1; node 2 with mesh entry 2), two plain meshes (scales 1.0 and 2.0),
// three pose sets with ids {4, 2, 4}, one animation with a key and a weight track, a transform
// order, and later entries of the kinds 1 and 7 that only the first of each kind hides.

#include "draw_targets.h"
#include "game/section00/addresses.h"
#include "game/section00/bundle_animation.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/display_list.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_heap.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/model_bundle.h"
#include "section00_fixture.h"
#include "trig_constants.h"

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>
#include <vector>

namespace section00_test {

constexpr std::uint32_t kBundle = 0x80200000;
constexpr std::uint32_t kBundleNodeTableOffset = 0x100;
constexpr std::uint32_t kMeshAOffset = 0x200;
constexpr std::uint32_t kMeshBOffset = 0x280;
constexpr std::uint32_t kPoseStreamOffset = 0x300;
constexpr std::uint32_t kAnimStreamOffset = 0x500;
constexpr std::uint32_t kOrderOffset = 0x600;
constexpr std::uint32_t kLaterOrderOffset = 0x640;
constexpr std::uint32_t kLaterTableOffset = 0x700;
constexpr std::uint32_t kVerticesOffset = 0x800;
constexpr std::array<std::uint8_t, 4> kSegmentNumbers{6, 7, 8, 9};

constexpr std::uint32_t kHeap = 0x80400000;
constexpr std::uint32_t kHeapSize = 0x40000;

constexpr std::array<std::uint32_t, 3> kDefaultSteps{0x11, 0x13, 0x15};
constexpr std::array<std::uint32_t, 3> kDefaultAxes{0x33, 0x34, 0x35};
constexpr std::array<std::uint32_t, 6> kBundleOrder{0x15, 0x13, 0x11, 0x35, 0x33, 0x34};

inline std::uint32_t fbits(float v) { return std::bit_cast<std::uint32_t>(v); }

struct NodeValues {
    std::int32_t mesh;
    std::array<float, 9> pose;  // translation, rotation, scale
    std::int32_t next_sibling, first_child;
};

inline const std::vector<NodeValues> kNodes{
    {-1, {0.5f, 1.0f, -0.75f, 0, 0, 0, 1, 1, 1}, 0, 1},
    {1, {4.0f, 0.0f, -2.0f, 10, 20, 30, 1.0f, 1.5f, 1.0f}, 1, 2},
    {2, {-3.0f, 2.0f, 1.0f, 0, 0, 0, 0.5f, 0.5f, 0.5f}, 0, 0},
    {1, {0, 0, 0, 0, 0, 0, 1, 1, 1}, 0, 0},
};

// Appends words to a growing stream of guest words.
struct WordStream {
    std::vector<std::uint32_t> words;
    WordStream& add(std::uint32_t w) {
        words.push_back(w);
        return *this;
    }
    WordStream& add(float f) { return add(fbits(f)); }
    WordStream& add(std::int32_t v) { return add(static_cast<std::uint32_t>(v)); }
    template <std::size_t N>
    WordStream& add(const std::array<float, N>& values) {
        for (const float v : values) {
            add(v);
        }
        return *this;
    }
};

class BundleTest : public Section00Test {
protected:
    BundleTest() {
        plant_trig_constants(mem);
        for (const std::uint32_t factor :
             {game::section00::kRotateXDegreesToRadians, game::section00::kRotateYDegreesToRadians,
              game::section00::kRotateZDegreesToRadians}) {
            mem.set_f32(factor, static_cast<float>(std::numbers::pi / 180.0));
        }
        mem.set_f64(game::section00::kAngleWrapThreshold, 180.0);
        mem.set_f64(game::section00::kAngleWrapStartAmount, 360.0);
        mem.set_f64(game::section00::kAngleWrapEndAmount, 360.0);
        for (std::uint32_t k = 0; k < 3; ++k) {
            mem.set_u32(game::section00::kDefaultStepOrder + 4 * k, kDefaultSteps[k]);
            mem.set_u32(game::section00::kDefaultAxisOrder + 4 * k, kDefaultAxes[k]);
        }
        for (std::uint32_t k = 0; k < 9; ++k) {
            mem.set_u32(game::section00::kInstanceDefaults + 4 * k, 0xD0000000u + 0x111u * k);
        }
        mem.set_u32(game::section00::kCurrentWorkArea, kArea);
        mem.set_u32(game::section00::kDisplayListPointer, kList);
        call(velm_heap_init, {kHeap, kHeapSize});
        plant_bundle();
    }

    void write(std::uint32_t address, const WordStream& w) const {
        for (std::size_t i = 0; i < w.words.size(); ++i) {
            mem.set_u32(address + 4 * static_cast<std::uint32_t>(i), w.words[i]);
        }
    }

    static WordStream node_table(const std::vector<NodeValues>& nodes) {
        WordStream w;
        for (const NodeValues& n : nodes) {
            w.add(n.mesh).add(n.pose).add(n.next_sibling).add(n.first_child);
        }
        return w;
    }

    void plant_bundle() const {
        struct Entry {
            std::uint32_t kind, value, offset;
        };
        const Entry entries[] = {
            {1, 0, kBundleNodeTableOffset}, {0, fbits(1.0f), kMeshAOffset}, {0, fbits(2.0f), kMeshBOffset},
            {2, 3, kPoseStreamOffset},      {3, 1, kAnimStreamOffset},      {7, 4, kOrderOffset},
            {1, 1, kLaterTableOffset},      {7, 4, kLaterOrderOffset},
        };
        WordStream header;
        header.add(0xB0B0B0B0u).add(static_cast<std::uint32_t>(std::size(entries)));
        header.add(static_cast<std::uint32_t>(kSegmentNumbers[0] << 24 | kSegmentNumbers[1] << 16 |
                                              kSegmentNumbers[2] << 8 | kSegmentNumbers[3]));
        for (const Entry& e : entries) {
            header.add(e.kind).add(e.value).add(e.offset);
        }
        write(kBundle, header);
        write(kBundle + kBundleNodeTableOffset, node_table(kNodes));
        write(kBundle + kLaterTableOffset, node_table({{-1, {9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, 0}}));
        WordStream order;
        for (const std::uint32_t code : kBundleOrder) {
            order.add(code);
        }
        write(kBundle + kOrderOffset, order);
        write(kBundle + kLaterOrderOffset,
              WordStream{}.add(0x11u).add(0x11u).add(0x11u).add(0x33u).add(0x33u).add(0x33u));

        // Pose sets: id, count, then per entry the path length, the path and nine floats.
        WordStream poses;
        poses.add(4).add(2);
        poses.add(1).add(0).add(std::array<float, 9>{1.5f, -2.25f, 3.0f, 0, 0, 0, 1, 1, 1});
        poses.add(2).add(0).add(0).add(std::array<float, 9>{0.5f, 0.25f, -1.0f, 30, 200, -45, 1.25f, 0.75f, 1.0f});
        poses.add(2).add(2);
        poses.add(2).add(0).add(0).add(std::array<float, 9>{2, 1, 0, 60, 10, 350, 1, 1, 1});
        poses.add(3).add(0).add(0).add(0).add(std::array<float, 9>{0, 4, 0, 0, 0, 90, 2, 2, 2});
        poses.add(4).add(1);
        poses.add(2).add(0).add(1).add(std::array<float, 9>{3, 3, 3, 15, 25, 35, 0.5f, 0.5f, 0.5f});
        write(kBundle + kPoseStreamOffset, poses);

        // One animation: id 7, two tracks, a spare word; a key track of three keys from frame 0 and
        // a weight track of pose set 2 from frame 5 for 20 frames.
        WordStream anims;
        anims.add(7).add(2).add(0xABCD0123u);
        anims.add(0x2Fu).add(3).add(0).add(0).add(10).add(1).add(10).add(0).add(0);
        anims.add(0x30u).add(5).add(20).add(3).add(2);
        anims.add(0).add(0.0f).add(4).add(0.5f).add(12).add(1.0f);
        write(kBundle + kAnimStreamOffset, anims);

        // Mesh A: three vertices, one triangle; mesh B: four vertices, two triangles, through the
        // bundle's first and second segments.
        write(kBundle + kMeshAOffset, WordStream{}
                                          .add(0x01003006u)
                                          .add(0x06000000u | kVerticesOffset)
                                          .add(0x05000204u)
                                          .add(0u)
                                          .add(0xDF000000u)
                                          .add(0u));
        write(kBundle + kMeshBOffset, WordStream{}
                                          .add(0x01004008u)
                                          .add(0x07000000u | (kVerticesOffset + 48))
                                          .add(0x06000204u)
                                          .add(0x00060402u)
                                          .add(0xDF000000u)
                                          .add(0u));
        for (std::uint32_t v = 0; v < 7; ++v) {
            const std::uint32_t at = kBundle + kVerticesOffset + 16 * v;
            mem.set_s16(at, static_cast<std::int16_t>(10 * v));
            mem.set_s16(at + 2, static_cast<std::int16_t>(20 - 3 * v));
            mem.set_s16(at + 4, static_cast<std::int16_t>(v));
            mem.set_u32(at + 12, 0xFF8040FF);
        }
    }

    // Prepared, published and instanced as the pooled models do it.
    std::uint32_t prepare() {
        const std::uint32_t info = call(velm_bundle_prepare, {kBundle}).v0();
        mem.set_u32(game::section00::bundle_state::kInfo, info);
        return info;
    }
    std::uint32_t instance(std::uint32_t entry = 0) { return call(velm_bundle_instance_create, {kBundle, entry}).v0(); }

    // The nodes of the fixture's tree by description index.
    std::array<std::uint32_t, 4> tree_nodes(std::uint32_t inst) const {
        const game::section00::velm_bundle_instance view{mem, inst};
        const game::section00::velm_bundle_node root{mem, view.root};
        const game::section00::velm_bundle_node first{mem, root.child(0)};
        return {root.address(), root.child(0), root.child(1), first.child(0)};
    }

    // Whether every block went back: the whole region is one free block again.
    bool heap_is_whole() {
        const std::uint32_t block = call(velm_heap_alloc, {kHeapSize - 32}).v0();
        return block != 0;
    }
};

}  // namespace section00_test
