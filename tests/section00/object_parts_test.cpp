// The part API: models created from the resource lists, the model operations forwarded to the
// slot's model, the material set-up of an asset-data slot, and every kind released by its kind.
#include "game/section00/object_parts.h"
#include "display_list_walk.h"
#include "game/section00/bundle_draw.h"
#include "game/section00/frame_build.h"
#include "game/section00/image_parts.h"
#include "game/section00/material_builder.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_bundle.h"
#include "game/section00/model_draw.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_morph.h"
#include "game/section00/model_properties.h"
#include "game/section00/node_matrices.h"
#include "game/section00/pool_models.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "model_fixture.h"
#include "object_parts_fixture.h"
#include "osemu/errors.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/os_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace game::section00;
using section00_test::bits;
using section00_test::ObjectPartsTest;
using Words = std::vector<std::uint32_t>;

constexpr std::uint32_t kModel = 0x80312340;
constexpr std::uint32_t kOtherModel = 0x80318880;
constexpr std::uint32_t kModelSlot = 3;
constexpr std::uint32_t kOtherSlot = 6;

class PartApiTest : public ObjectPartsTest {
protected:
    PartApiTest() {
        slot(kModelSlot).set(kPartModel, kModel);
        slot(kOtherSlot).set(kPartModel, kOtherModel);
    }
};

// The model parts run the heap model operations on the fixture's planted models: an operation on
// a slot leaves the guest state the model operation leaves when it is called with the slot's model
// and the arguments worked out by hand.
class PartModelTest : public section00_test::ObjectPartsFixture<section00_test::ModelTest> {
protected:
    static constexpr std::uint32_t kArea = 0x80600000;
    static constexpr std::uint32_t kAreaBytes = 0x200;

    PartModelTest() {
        section00_test::plant_rotation_factors(mem);
        mem.set_u32(kCurrentWorkArea, kArea);
        for (std::uint32_t w = 0; w < 16; ++w) {
            mem.set_u32(kArea + kBaseMatrixOffset + 4 * w, section00_test::model_expected::kBaseMatrixFixed[w]);
        }
        plant_animation(1);
        set_channel(0, 5, 1, 3, 0);
        set_curve(0, 0, {{0.0f, 10.0f}, {2.0f, 20.0f}, {6.0f, 0.0f}});
        set_length(6.0f);
        model = create();
        other = create();
        call(velm_model_set_animation, {model, section00_test::kAnimData});
        slot(kModelSlot).set(kPartModel, model);
        slot(kOtherSlot).set(kPartModel, other);
    }

    // The heap, the display list, the matrix area and the words the model operations share.
    std::vector<Words> state() const {
        return {ram.read_words(section00_test::kModelHeap, section00_test::kModelHeapSize / 4),
                ram.read_words(kList, 0x200),
                ram.read_words(kArea + kMatrixSlotsOffset, kAreaBytes),
                {mem.u32(kCurrentModel), mem.u32(kDisplayListPointer), mem.u32(kMatrixSlotCounter)},
                ram.read_words(kFloatMatrixStack, FloatMatrix::kBytes * kFloatMatrixLevels / 4)};
    }
    void restore(const std::vector<Words>& s) const {
        const std::uint32_t starts[3] = {section00_test::kModelHeap, kList, kArea + kMatrixSlotsOffset};
        for (std::size_t r = 0; r < 3; ++r) {
            for (std::size_t w = 0; w < s[r].size(); ++w) {
                mem.set_u32(starts[r] + 4 * static_cast<std::uint32_t>(w), s[r][w]);
            }
        }
        mem.set_u32(kCurrentModel, s[3][0]);
        mem.set_u32(kDisplayListPointer, s[3][1]);
        mem.set_u32(kMatrixSlotCounter, s[3][2]);
        for (std::size_t w = 0; w < s[4].size(); ++w) {
            mem.set_u32(kFloatMatrixStack + 4 * static_cast<std::uint32_t>(w), s[4][w]);
        }
    }
    // Stands for the slot's model (kModelToken) or the other slot's (kOtherToken) in a case.
    std::uint32_t resolve(std::uint32_t word) const {
        return word == kModelToken ? model : word == kOtherToken ? other : word;
    }

public:
    static constexpr std::uint32_t kModelToken = 0xFEED0001;
    static constexpr std::uint32_t kOtherToken = 0xFEED0002;

protected:
    std::uint32_t model = 0;
    std::uint32_t other = 0;
};

constexpr std::uint32_t kM = PartModelTest::kModelToken;
constexpr std::uint32_t kO = PartModelTest::kOtherToken;

// One model operation and the arguments it is expected to receive, stack words included.
struct Forwarded {
    guest_func callee;
    Words args;
};

struct ForwardCase {
    const char* name;
    guest_func operation;
    Words args;  // after the object and the slot, stack words included
    std::vector<Forwarded> expected;
    std::vector<Forwarded> setup = {};  // run on the models first, so the operation has work to do
    bool visible = true;                // whether the operation leaves a change the state shows
};

std::string case_name(const ::testing::TestParamInfo<ForwardCase>& info) { return info.param.name; }

class Forwarding : public PartModelTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(Forwarding, TheSlotsModelAndTheArgumentsReachTheModelOperation) {
    const ForwardCase& c = GetParam();
    const auto run = [&](const Forwarded& f) {
        Words args;
        for (const std::uint32_t w : f.args) {
            args.push_back(resolve(w));
        }
        call_with_stack(f.callee, args);
    };
    for (const Forwarded& f : c.setup) {
        run(f);
    }
    const std::vector<Words> before = state();
    Words words{kObject, kModelSlot};
    words.insert(words.end(), c.args.begin(), c.args.end());
    call_with_stack(c.operation, words);
    const std::vector<Words> through_part = state();
    if (c.visible) {
        EXPECT_NE(through_part, before) << "the operation changes nothing the test can see";
    }

    restore(before);
    for (const Forwarded& f : c.expected) {
        run(f);
    }
    EXPECT_EQ(through_part, state());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, Forwarding,
    ::testing::Values(
        // The draw changes only a0: the caller's further arguments stay where they were.
        ForwardCase{"Draw", velm_object_part_draw, {0x1111, 0x2222}, {{velm_model_draw, {kM, 3, 0x1111, 0x2222}}}},
        ForwardCase{"AdvanceAnimEvaluatesThenAdvances",
                    velm_object_part_advance_anim,
                    {bits(0.75f)},
                    {{velm_s0_800393C4, {kM}}, {velm_model_advance_anim_time, {kM, bits(0.75f)}}}},
        ForwardCase{"ComputeNodeMatrices",
                    velm_object_part_compute_node_matrices,
                    {},
                    {{velm_model_compute_node_matrices, {kM}}}},
        ForwardCase{"SetAnimationDataFreesTheChannelsFirst",
                    velm_object_part_set_animation_data,
                    {section00_test::kAnimData},
                    {{velm_model_free_channel_list, {kM}}, {velm_model_set_animation, {kM, section00_test::kAnimData}}},
                    {},
                    false},
        ForwardCase{"SetAnimTime",
                    velm_object_part_set_anim_time,
                    {bits(12.5f)},
                    {{velm_model_set_anim_time, {kM, bits(12.5f)}}}},
        ForwardCase{"SetAnimHold", velm_object_part_set_anim_hold, {2}, {{velm_model_set_anim_hold, {kM, 2}}}},
        ForwardCase{"SetHidden", velm_object_part_set_hidden, {1}, {{velm_model_set_hidden, {kM, 1}}}},
        ForwardCase{"SetAnimPaused", velm_object_part_set_anim_paused, {2}, {{velm_model_set_anim_paused, {kM, 2}}}},
        ForwardCase{"SetNodeFlag", velm_object_part_set_node_flag, {3, 2}, {{velm_model_set_node_flag, {kM, 3, 2}}}},
        ForwardCase{
            "SetOpacity", velm_object_part_set_opacity, {bits(0.25f)}, {{velm_model_set_opacity, {kM, bits(0.25f)}}}},
        // Only the low byte of the mode and of each colour reaches the model; blue travels on the
        // caller's stack.
        ForwardCase{"SetColourKeepsLowBytes",
                    velm_object_part_set_colour,
                    {0x102, 0x1FF, 0x3AB, 0x7CD},
                    {{velm_model_set_colour, {kM, 0x02, 0xFF, 0xAB, 0xCD}}}},
        ForwardCase{"CopyModelData", velm_object_part_copy_model_data, {}, {{velm_model_copy_vertex_banks, {kM}}}},
        ForwardCase{"DropModelDataCopies",
                    velm_object_part_drop_model_data_copies,
                    {},
                    {{velm_model_release_vertex_banks, {kM}}},
                    {{velm_model_copy_vertex_banks, {kM}}}},
        // Slot j names the other model; the mesh number comes from the caller's stack.
        ForwardCase{
            "AttachNode", velm_object_part_attach_node, {kOtherSlot, 4, 2}, {{velm_model_attach_node, {kM, 4, kO, 2}}}},
        ForwardCase{"DetachNode",
                    velm_object_part_detach_node,
                    {4},
                    {{velm_model_detach_node, {kM, 4}}},
                    {{velm_model_attach_node, {kM, 4, kO, 2}}}},
        ForwardCase{"ReleaseModel", velm_object_part_release_model, {}, {{velm_model_free, {kM}}}}),
    case_name);

TEST_F(PartModelTest, TheModelQueriesAnswerWithTheModelsResult) {
    call(velm_model_set_anim_time, {model, bits(3.75f)});
    call(velm_model_set_anim_paused, {model, 1});
    EXPECT_EQ(call(velm_object_part_anim_paused, {kObject, kModelSlot}).v0(), 0x08u);
    EXPECT_EQ(call(velm_object_part_anim_ended, {kObject, kModelSlot}).v0(), call(velm_model_anim_ended, {model}).v0());
    EXPECT_EQ(bits(call(velm_object_part_get_anim_length, {kObject, kModelSlot}).f0()), bits(6.0f));
    EXPECT_EQ(bits(call(velm_object_part_get_anim_time, {kObject, kModelSlot}).f0()), bits(3.75f));
    // The other slot's model has neither the time nor the pause.
    EXPECT_EQ(call(velm_object_part_anim_paused, {kObject, kOtherSlot}).v0(), 0u);
    EXPECT_EQ(bits(call(velm_object_part_get_anim_time, {kObject, kOtherSlot}).f0()),
              bits(call(velm_model_get_anim_time, {other}).f0()));
}

std::vector<Words> opacity_sites;
void record_opacity_site(std::uint8_t*, guest_context* c) {
    opacity_sites.push_back({static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1]),
                             static_cast<std::uint32_t>(c->r[reg::a2])});
}

TEST_F(PartModelTest, TheOpacityIsShownToTheNativeRecorderBeforeTheModelTakesIt) {
    opacity_sites.clear();
    velm_native_model_opacity_recorded.install(record_opacity_site);
    call(velm_object_part_set_opacity, {kObject, kModelSlot, bits(0.5f)});
    EXPECT_EQ(opacity_sites, (std::vector<Words>{{kObject, kModelSlot, bits(0.5f)}}));
    EXPECT_EQ(bits(instance(model).opacity), bits(0.5f));
}

TEST_F(PartModelTest, CreatingAModelTakesTheModelDataOfResourceList1) {
    plant_resource(kListModels, 2, 41, section00_test::kModelData);
    plant_resource(kListModels, 1, 40, 0x80279990);
    call(velm_object_part_create_model, {kObject, 1, 2});
    EXPECT_EQ(slot(1).kind, kPartModel);
    ASSERT_NE(slot(1).handle, 0u);
    EXPECT_EQ(instance(slot(1).handle).model_data, section00_test::kModelData);
}

TEST_F(PartModelTest, ACreationOverAModelLeavesTheOldInstanceAllocated) {
    call(velm_object_part_create_model_from_data, {kObject, kModelSlot, section00_test::kModelData});
    const std::uint32_t created = slot(kModelSlot).handle;
    EXPECT_NE(created, model);
    EXPECT_EQ(instance(created).model_data, section00_test::kModelData);
    call(velm_model_free, {created});
    call(velm_model_free, {other});
    EXPECT_FALSE(heap_is_empty()) << "the old instance is still allocated";
    call(velm_model_free, {model});
    EXPECT_TRUE(heap_is_empty());
}

TEST_F(PartModelTest, AModelThatCouldNotBeAllocatedEndsTheGameWithAMessage) {
    // Whatever the heap still has goes to one block.
    while (call(velm_heap_alloc, {16}).v0() != 0) {
    }
    EXPECT_EXIT(call(velm_object_part_create_model_from_data, {kObject, 1, section00_test::kModelData}),
                ::testing::ExitedWithCode(80), "no block of 132 bytes for a model instance");
}

TEST_F(PartModelTest, SettingAnAnimationTakesResourceList2) {
    plant_resource(kListAnimations, 3, 12, section00_test::kAnimData);
    ASSERT_EQ(instance(other).anim_data, 0u);
    call(velm_object_part_set_animation, {kObject, kOtherSlot, 3});
    EXPECT_EQ(instance(other).anim_data, section00_test::kAnimData);
}

TEST_F(PartApiTest, AResourceSlotHoldsTheAssetsData) {
    asset_records(mem)[77].data = 0x80291230;
    call(velm_object_part_set_resource, {kObject, 2, 77});
    EXPECT_EQ(slot(2).kind, kPartAssetData);
    EXPECT_EQ(slot(2).handle, 0x80291230u);
}

// Object descriptions may be patched: a list the object lacks, an entry of -1 or past the asset
// table, or an asset not loaded faulted the host (address 0, a record before the table). Each is
// reported, and the part is left as it was.
TEST_F(ObjectPartsTest, AResourceWithoutDataIsReportedAndThePartLeftAlone) {
    struct Case {
        const char* what;
        guest_func routine;
        std::uint32_t list;
        std::int16_t asset;  // entry 1 of the list
        std::uint32_t data;
        bool list_missing;
        const char* reason;
    };
    const Case cases[] = {
        {"no model list", velm_object_part_create_model, kListModels, 7, 0x80291230, true,
         "the object has no such list"},
        {"an entry of -1", velm_object_part_create_model, kListModels, -1, 0, false, "the entry names no asset record"},
        {"past the asset table", velm_object_part_set_animation, kListAnimations, 4096, 0, false,
         "the entry names no asset record"},
        {"an asset not loaded", velm_object_part_set_animation, kListAnimations, 9, 0, false,
         "the asset is not loaded"},
    };
    // The program's error callback ends the process; a part left as it is must not reach it.
    static std::vector<std::string> fatal;
    osemu::install_error_callback([](const std::string& text) { fatal.push_back(text); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fatal.clear();
        testing::internal::CaptureStderr();
        mem.set_s16(kResourceLists + 0x100 * c.list + 2, c.asset);
        if (c.asset >= 0 && c.asset < 4096) {
            asset_records(mem)[static_cast<std::uint32_t>(c.asset)].data = c.data;
        }
        const std::uint32_t list = object().list(c.list);
        if (c.list_missing) {
            GuestField<std::uint32_t>{object().list(c.list)} = 0;
        }
        slot(2).set(kPartModel, kModel);
        call(c.routine, {kObject, 2, 1});
        GuestField<std::uint32_t>{object().list(c.list)} = list;
        char expected[160];
        std::snprintf(expected, sizeof expected,
                      "Object 0x%08X: resource 1 of list %u has no data (%s): the part is left as it is", kObject,
                      c.list, c.reason);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(expected) + "\n");
        EXPECT_EQ(fatal, std::vector<std::string>{});
        EXPECT_EQ(slot(2).kind, kPartModel);
        EXPECT_EQ(slot(2).handle, kModel);
    }
    osemu::install_error_callback(nullptr);
}

TEST_F(PartModelTest, ReleasingAModelEmptiesTheSlot) {
    call(velm_object_part_release_model, {kObject, kModelSlot});
    EXPECT_EQ(slot(kModelSlot).kind, kPartEmpty);
    EXPECT_EQ(slot(kModelSlot).handle, kNoPart);
}

// Model data whose segment words and offsets all differ, so a swapped field shows.
constexpr std::uint32_t kPartModelData = 0x80340000;
constexpr std::uint32_t kMeshEntryOffset = 0x180;
constexpr std::uint32_t kPartVertexOffset = 0x2400;

TEST_F(ObjectPartsTest, TheMaterialSetUpPointsTheTwoSegmentsAndBuildsTheFirstMaterial) {
    mem.set_u32(kPartModelData + 0x0C, kMeshEntryOffset);
    mem.set_u32(kPartModelData + 0x2C, kPartVertexOffset);
    mem.set_u32(kPartModelData + 0x44, 5);
    mem.set_u32(kPartModelData + 0x4C, 0x4007);  // only the low 16 bits of 4 x the number stay
    mem.set_u8(kPartModelData + kMeshEntryOffset + 11, 0xA7);
    mem.set_u8(kPartModelData + kMeshEntryOffset + 10, 0x11);
    slot(4).set(kPartAssetData, kPartModelData);
    call(velm_object_part_set_material, {kObject, 4});
    const Words w = written();
    ASSERT_GT(w.size(), 4u) << "the material follows the two segment commands";
    EXPECT_EQ(Words(w.begin(), w.begin() + 4), (Words{0xDB060014, 0x00340000, 0xDB06001C, 0x00342400}));
    // What follows is the first material as the builder writes it for the mesh entry and its byte 11.
    mem.set_u32(kDisplayListPointer, kList + 16);
    call(velm_material_build, {kDisplayListPointer, kPartModelData + kMeshEntryOffset, kPartModelData, 0xA7});
    EXPECT_EQ(written(), w);
    mem.set_u32(kDisplayListPointer, kList);
    call(velm_object_part_set_material, {kObject, 4});

    section00_test::DisplayListWalk walk{ram};
    walk.run(kList, mem.u32(kDisplayListPointer));
    EXPECT_EQ(walk.state().rsp().segment(5), 0x00340000u);
    EXPECT_EQ(walk.state().rsp().segment(7), 0x00342400u);
}

// Every kind a slot can hold, created by its own creator where the game has one, then released by
// kind: each store gets its record back and the slot reads empty.
TEST_F(PartModelTest, PartsOfEveryKindAreReleasedByTheirKind) {
    constexpr std::uint32_t kScript = 0x80360000;
    mem.set_u32(kScript + 4, kScript + 0x10);
    asset_records(mem)[9].data = 0x80370000;

    call(velm_object_part_set_resource, {kObject, 0, 9});
    // A pooled record holding no bundle work: its release has nothing to free but the slot.
    slot(1).set(kPartPoolModel, 0);
    mem.set_u32(kPoolModelTable.record(0), 0x80380000);
    mem.set_u32(kPoolModelTable.record(0) + 0x14, 0x41200000);
    slot(2).set(kPartModel, model);
    call_with_stack(velm_object_part_create_image, {kObject, 3, 0x80390000, 0, 16, 8, 2});
    call(velm_object_part_start_sprite_anim, {kObject, 4, kScript});
    slot(5).set(kPart6, 7);
    slot(6).set(kPart7, 8);
    slot(7).set(kPart8, 9);
    mem.set_u32(kPart6Table.record(7) + 0x28, 0xAAAA);
    mem.set_u32(kPart7Table.record(8) + 0x1C, 0xBBBB);
    mem.set_s16(kPart8Table.record(9) + 8, 10);
    mem.set_u32(kPart7Table.record(10) + 0x1C, 0xCCCC);
    // Bit 7 of a kind byte is no part of the kind.
    slot(4).kind = kPartSpriteAnim | 0x80;

    for (std::uint32_t i = 0; i < objects::kPartSlots; ++i) {
        call(velm_s0_8002E990, {kObject, i});
        EXPECT_EQ(slot(i).kind, kPartEmpty) << i;
        EXPECT_EQ(slot(i).handle, kNoPart) << i;
    }
    EXPECT_EQ(asset_records(mem)[9].data, 0x80370000u) << "asset data stays with its record";
    EXPECT_EQ(mem.u32(kPoolModelTable.record(0) + 0x08), 0u);
    EXPECT_EQ(mem.u32(kImagePartTable.record(0)), 0u);
    EXPECT_EQ(mem.u32(kSpriteAnimTable.record(0)), 0u);
    EXPECT_EQ(mem.u32(kPart6Table.record(7) + 0x28), 0u);
    EXPECT_EQ(mem.u32(kPart7Table.record(8) + 0x1C), 0u);
    EXPECT_EQ(mem.u32(kPart7Table.record(10) + 0x1C), 0u) << "the chain's kind-7 record";
    EXPECT_EQ(mem.u32(kPoolModelTable.record(0)), 0x80380000u) << "the pooled record keeps its bundle word";
    EXPECT_EQ(mem.u32(kPoolModelTable.record(0) + 0x14), 0u);
    call(velm_model_free, {other});
    EXPECT_TRUE(heap_is_empty()) << "the model slot's instance went back to the heap";

    mem.set_u32(kPoolModelTable.record(0) + 0x14, 0x41200000);
    call(velm_s0_8002E990, {kObject, 1});
    EXPECT_EQ(mem.u32(kPoolModelTable.record(0) + 0x14), 0x41200000u) << "an empty slot releases nothing";
}

// The scene reset empties every part store, which the slots' own reset does not touch.
TEST_F(ObjectPartsTest, TheSceneResetEmptiesEveryPartStore) {
    stand_in(runtime::os_call_address<controller_pak_probe_runtime>,
             [](std::uint8_t*, guest_context* c) { guest_return(c, 1); });
    const struct {
        const PartTable& table;
        std::uint32_t word;  // a word the clear empties
    } stores[] = {{kSpriteAnimTable, 0x00}, {kPoolModelTable, 0x08}, {kImagePartTable, 0x00},
                  {kPart6Table, 0x28},      {kPart7Table, 0x1C},     {kPart8Table, 0x00}};
    for (const auto& store : stores) {
        mem.set_u32(store.table.record(store.table.count - 1) + store.word, 0x80400000);
        mem.set_u32(store.table.cursor, 9);
    }
    call(velm_scene_reset_managers);
    for (const auto& store : stores) {
        EXPECT_EQ(mem.u32(store.table.record(store.table.count - 1) + store.word), 0u) << store.table.name;
        EXPECT_EQ(mem.u32(store.table.cursor), 0u) << store.table.name;
    }
}

}  // namespace
