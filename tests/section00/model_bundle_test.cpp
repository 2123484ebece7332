// Model bundles: preparation into heap copies and the current bundle state, the id tables, the
// transform order, instances and their node trees, resetting and releasing, and an exhausted heap.
#include "bundle_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section00;
using section00_test::BundleTest;
using section00_test::fbits;
using section00_test::kBundle;
using WordList = std::vector<std::uint32_t>;

class ModelBundleTest : public BundleTest {
protected:
    WordList words(std::uint32_t address, std::size_t count) const { return ram.read_words(address, count); }
    WordList id_table(std::uint32_t table_word, std::uint32_t length_word) const {
        return words(mem.u32(table_word), mem.u32(length_word));
    }
    WordList draw_order() const {
        WordList order;
        for (const std::uint32_t w : bundle_state::kDrawSteps) {
            order.push_back(mem.u32(w));
        }
        for (const std::uint32_t w : bundle_state::kDrawAxes) {
            order.push_back(mem.u32(w));
        }
        return order;
    }
    void set_entry_count(std::uint32_t n) const { mem.set_u32(kBundle + 4, n); }
    static WordList as_words(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
        return {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c),
                static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(e)};
    }
};

TEST_F(ModelBundleTest, PreparingCopiesThePoseSetsAndAnimationsAndPublishesThem) {
    const velm_bundle_info info{mem, prepare()};
    EXPECT_EQ(info.entry_count, 8u);
    EXPECT_EQ(mem.u32(bundle_state::kNodeTable), kBundle + 0x100) << "the first node table, not the later one";

    ASSERT_EQ(info.pose_count, 3);
    EXPECT_EQ(mem.u32(bundle_state::kPoses), info.poses);
    EXPECT_EQ(mem.s32(bundle_state::kPoseCount), 3);
    const velm_bundle_pose second{mem, info.poses + 12};
    EXPECT_EQ(second.id, 2);
    ASSERT_EQ(second.entry_count, 2);
    const velm_bundle_pose_entry deepest{mem, second.entries + 44};
    ASSERT_EQ(deepest.path_length, 3);
    EXPECT_EQ(words(deepest.path, 3), (WordList{0, 0, 0}));
    EXPECT_EQ(words(deepest.pose.translation.address(), 9),
              (WordList{0, fbits(4), 0, 0, 0, fbits(90), fbits(2), fbits(2), fbits(2)}));
    const velm_bundle_pose third{mem, info.poses + 24};
    const velm_bundle_pose_entry only{mem, third.entries};
    EXPECT_EQ(words(only.path, 2), (WordList{0, 1}));
    EXPECT_EQ(only.pose.rotation[2], 35.0f);

    ASSERT_EQ(info.anim_count, 1);
    EXPECT_EQ(mem.u32(bundle_state::kAnims), info.anims);
    EXPECT_EQ(mem.s32(bundle_state::kAnimCount), 1);
    const velm_bundle_anim anim{mem, info.anims};
    EXPECT_EQ(anim.id, 7);
    EXPECT_EQ(anim.spare, 0xABCD0123u);
    ASSERT_EQ(anim.track_count, 2);
    const velm_bundle_track key{mem, anim.tracks};
    EXPECT_EQ(key.type, 0x2Fu);
    EXPECT_EQ(key.start, 0);
    EXPECT_EQ(key.key_count, 3);
    EXPECT_EQ(words(key.key_poses, 3), (WordList{0, 1, 0}));
    EXPECT_EQ(words(key.key_durations, 3), (WordList{10, 10, 0}));
    const velm_bundle_track weight{mem, anim.tracks + 32};
    EXPECT_EQ(words(weight.address(), 6), (WordList{0x30, 5, 20, 2, 0x31, 3}));
    const velm_bundle_curve curve{mem, weight.curve()};
    EXPECT_EQ(words(curve.frames, 3), (WordList{0, 4, 12}));
    EXPECT_EQ(words(curve.weights, 3), (WordList{0, fbits(0.5f), fbits(1.0f)}));

    // The first transform-order entry, not the later one.
    EXPECT_EQ(words(info.step_order.address(), 6), (WordList{0x15, 0x13, 0x11, 0x35, 0x33, 0x34}));
}

TEST_F(ModelBundleTest, IdTablesMapEachIdToItsLastRecord) {
    prepare();
    // Pose ids {4, 2, 4}: the later id-4 set wins.
    EXPECT_EQ(id_table(bundle_state::kPoseIds, bundle_state::kPoseIdCount), as_words(-1, -1, 1, -1, 2));
    // One animation of id 7.
    EXPECT_EQ(id_table(bundle_state::kAnimIds, bundle_state::kAnimIdCount),
              (WordList{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0}));
}

TEST_F(ModelBundleTest, NegativeIdsGiveATableOfOneUnmatchedEntry) {
    // Where the three pose sets of the stream begin (their id words).
    for (const std::uint32_t set : {0x300u, 0x364u, 0x3D0u}) {
        mem.set_s32(kBundle + set, -5);
    }
    prepare();
    EXPECT_EQ(mem.u32(bundle_state::kPoseIdCount), 1u);
    EXPECT_EQ(id_table(bundle_state::kPoseIds, bundle_state::kPoseIdCount), (WordList{0xFFFFFFFF}));
}

TEST_F(ModelBundleTest, AnEmptyBundleKeepsThePreviousNodeTableAndTheDefaultOrder) {
    mem.set_u32(bundle_state::kNodeTable, 0x80123450);
    set_entry_count(0);
    const velm_bundle_info info{mem, prepare()};
    EXPECT_EQ(info.poses, 0u);
    EXPECT_EQ(info.pose_count, 0);
    EXPECT_EQ(info.anims, 0u);
    EXPECT_EQ(info.anim_count, 0);
    EXPECT_EQ(mem.u32(bundle_state::kNodeTable), 0x80123450u);
    EXPECT_EQ(words(info.step_order.address(), 6), (WordList{0x11, 0x13, 0x15, 0x33, 0x34, 0x35}));
    for (const std::uint32_t word :
         {bundle_state::kPoseIds, bundle_state::kPoseIdCount, bundle_state::kAnimIds, bundle_state::kAnimIdCount}) {
        EXPECT_EQ(mem.u32(word), 0u) << std::hex << word;
    }
}

TEST_F(ModelBundleTest, ATransformOrderOtherThanFourWordsLeavesTheDefaults) {
    mem.set_u32(kBundle + 0x0C + 12 * 5 + 4, 3);
    const velm_bundle_info info{mem, prepare()};
    EXPECT_EQ(words(info.step_order.address(), 6), (WordList{0x11, 0x13, 0x15, 0x33, 0x34, 0x35}))
        << "the later order entry is not read either";
}

TEST_F(ModelBundleTest, ANodeTreeInstanceMirrorsTheDescriptions) {
    prepare();
    const velm_bundle_instance inst{mem, instance()};
    EXPECT_EQ(inst.kind, 1u);
    EXPECT_EQ(words(inst.address() + 4, 9), (WordList{0xD0000000, 0xD0000111, 0xD0000222, 0xD0000333, 0xD0000444,
                                                      0xD0000555, 0xD0000666, 0xD0000777, 0xD0000888}));
    EXPECT_EQ(draw_order(), (WordList{0x15, 0x13, 0x11, 0x35, 0x33, 0x34}));
    const auto nodes = tree_nodes(inst.address());
    struct Expected {
        std::int32_t mesh, index;
        std::uint32_t parent;
        std::int32_t children;
    };
    const Expected expected[] = {{-1, 0, 0, 2}, {1, 1, nodes[0], 1}, {2, 2, nodes[0], 0}, {1, 3, nodes[1], 0}};
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        SCOPED_TRACE(n);
        const velm_bundle_node node{mem, nodes[n]};
        EXPECT_EQ(node.mesh_entry, expected[n].mesh);
        EXPECT_EQ(node.desc_index, expected[n].index);
        EXPECT_EQ(node.parent, expected[n].parent);
        EXPECT_EQ(node.child_count, expected[n].children);
        if (expected[n].children == 0) {
            EXPECT_EQ(node.children, 0u);
        }
        WordList rest;
        for (const float v : section00_test::kNodes[n].pose) {
            rest.push_back(fbits(v));
        }
        EXPECT_EQ(words(node.pose.translation.address(), 9), rest);
    }
}

TEST_F(ModelBundleTest, MeshEntriesGiveMeshInstancesAndOtherKindsNeither) {
    prepare();
    struct Case {
        std::uint32_t kind;
        std::uint32_t instance_kind;
    };
    for (const Case c :
         {Case{0, 0}, Case{5, 0}, Case{6, 0}, Case{2, instance_kind::kNone}, Case{8, instance_kind::kNone}}) {
        mem.set_u32(kBundle + 0x0C + 12 * 1, c.kind);
        const velm_bundle_instance inst{mem, instance(1)};
        EXPECT_EQ(inst.kind, c.instance_kind) << c.kind;
        if (c.instance_kind == 0) {
            EXPECT_EQ(inst.mesh_entry, 1) << c.kind;
        }
        call(velm_bundle_instance_reset_pose, {inst.address()});
        call(velm_bundle_instance_free, {inst.address()});
    }
}

TEST_F(ModelBundleTest, AnIndexPastTheDirectoryMakesNoInstance) {
    const std::uint32_t info = prepare();
    for (const std::uint32_t index : {8u, 9u, 0xFFFFFFFFu}) {
        EXPECT_EQ(instance(index), 0u) << index;
    }
    call(velm_bundle_info_free, {info});
    EXPECT_TRUE(heap_is_whole()) << "nothing was allocated for them";
}

TEST_F(ModelBundleTest, ResettingThePoseBringsBackTheRestPose) {
    prepare();
    const std::uint32_t inst = instance();
    const auto nodes = tree_nodes(inst);
    for (const std::uint32_t node : nodes) {
        for (std::uint32_t k = 0; k < 9; ++k) {
            mem.set_f32(node + 0x14 + 4 * k, -7.0f);
        }
    }
    call(velm_bundle_node_reset, {0});  // no node: nothing
    call(velm_bundle_node_reset, {nodes[3]});
    EXPECT_EQ(mem.f32(nodes[3] + 0x2C), 1.0f);
    EXPECT_EQ(mem.f32(nodes[1] + 0x2C), -7.0f) << "one node only";
    call(velm_bundle_instance_reset_pose, {inst});
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        EXPECT_EQ(mem.f32(nodes[n] + 0x14), section00_test::kNodes[n].pose[0]) << n;
        EXPECT_EQ(mem.f32(nodes[n] + 0x34), section00_test::kNodes[n].pose[8]) << n;
    }
}

TEST_F(ModelBundleTest, ReleasingEverythingReturnsEveryBlock) {
    const std::uint32_t info = prepare();
    const std::uint32_t tree = instance();
    const std::uint32_t mesh = instance(2);
    call(velm_bundle_instance_free, {tree});
    call(velm_bundle_instance_free, {mesh});
    call(velm_bundle_info_free, {info});
    for (const std::uint32_t word :
         {bundle_state::kPoseIds, bundle_state::kPoseIdCount, bundle_state::kAnimIds, bundle_state::kAnimIdCount}) {
        EXPECT_EQ(mem.u32(word), 0u) << std::hex << word;
    }
    EXPECT_TRUE(heap_is_whole());
}

TEST_F(ModelBundleTest, PreparingAgainReleasesTheOldIdTables) {
    const std::uint32_t first = prepare();
    const std::uint32_t second = prepare();
    call(velm_bundle_info_free, {first});
    call(velm_bundle_info_free, {second});
    EXPECT_TRUE(heap_is_whole());
}

// A track of another type moves the stream nowhere, so the tracks after it are of that type too.
// Their records keep the type word: releasing and animating pass them by instead of taking what
// the heap block held before for theirs.
TEST_F(ModelBundleTest, TracksOfAnotherTypeAreKeptAsSuchAndPassedBy) {
    mem.set_u32(kBundle + 0x500 + 12, 0x29);
    const velm_bundle_info info{mem, prepare()};
    const velm_bundle_anim anim{mem, info.anims};
    ASSERT_EQ(anim.track_count, 2);
    EXPECT_EQ(mem.u32(anim.tracks), 0x29u);
    EXPECT_EQ(mem.u32(anim.tracks + 32), 0x29u);
    const std::uint32_t inst = instance();
    const std::uint32_t state = call(velm_bundle_anim_create, {inst, 0}).v0();
    call(velm_bundle_anim_apply, {state, fbits(3.0f)});
    EXPECT_EQ(mem.f32(tree_nodes(inst)[0] + 0x14), 0.5f) << "nothing but the rest pose";
    call(velm_bundle_anim_free, {state});
    call(velm_bundle_instance_free, {inst});
    call(velm_bundle_info_free, {info.address()});
    EXPECT_TRUE(heap_is_whole());
}

TEST_F(ModelBundleTest, AnExhaustedHeapEndsTheProgramNamingTheRecord) {
    struct Case {
        std::uint32_t heap_size;
        const char* message;
    };
    // Without a heap the first record fails; with room for the info only, the pose-set array.
    const Case cases[] = {
        {16, "Game heap exhausted: no block of 252 bytes for a bundle info"},
        {272, "Game heap exhausted: no block of 36 bytes for the pose sets of a bundle"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                call(velm_heap_init, {section00_test::kHeap, c.heap_size});
                prepare();
            },
            testing::ExitedWithCode(80), c.message);
    }
}

}  // namespace
