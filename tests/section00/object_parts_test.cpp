// The part API: models created from the resource lists, the model operations forwarded to the
// slot's model, the material set-up of an asset-data slot, and every kind released by its kind.
#include "game/section00/object_parts.h"
#include "display_list_walk.h"
#include "game/section00/image_parts.h"
#include "game/section00/pool_models.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "object_parts_fixture.h"
#include "runtime/native_hooks.h"
#include "runtime/os_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// What one operation hands on: the callee and its first arguments, in order.
struct Forwarded {
    std::uint32_t callee;
    Words args;
};

struct ForwardCase {
    const char* name;
    guest_func operation;
    Words args;  // after the object and the slot, stack words included
    std::vector<Forwarded> expected;
};

std::string case_name(const ::testing::TestParamInfo<ForwardCase>& info) { return info.param.name; }

class Forwarding : public PartApiTest, public ::testing::WithParamInterface<ForwardCase> {};

TEST_P(Forwarding, TheSlotsModelAndTheArgumentsReachTheModelOperation) {
    const ForwardCase& c = GetParam();
    Words words{kObject, kModelSlot};
    words.insert(words.end(), c.args.begin(), c.args.end());
    const std::size_t before = calls.calls().size();
    call_with_stack(c.operation, words);
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), c.expected.size());
    for (std::size_t n = 0; n < made.size(); ++n) {
        EXPECT_EQ(made[n].address, c.expected[n].callee) << n;
        const Words& args = c.expected[n].args;
        EXPECT_EQ(Words(made[n].args.begin(), made[n].args.begin() + static_cast<std::ptrdiff_t>(args.size())), args)
            << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, Forwarding,
    ::testing::Values(
        // The draw changes only a0: the caller's further arguments stay where they were.
        ForwardCase{
            "Draw", velm_object_part_draw, {0x1111, 0x2222}, {{fn::velm_model_draw, {kModel, 3, 0x1111, 0x2222}}}},
        ForwardCase{"AdvanceAnimEvaluatesThenAdvances",
                    velm_object_part_advance_anim,
                    {bits(0.75f)},
                    {{fn::velm_s0_800393C4, {kModel}}, {fn::velm_model_advance_anim_time, {kModel, bits(0.75f)}}}},
        ForwardCase{"ComputeNodeMatrices",
                    velm_object_part_compute_node_matrices,
                    {},
                    {{fn::velm_model_compute_node_matrices, {kModel}}}},
        ForwardCase{
            "SetAnimationDataFreesTheChannelsFirst",
            velm_object_part_set_animation_data,
            {0x80260000},
            {{fn::velm_model_free_channel_list, {kModel}}, {fn::velm_model_set_animation, {kModel, 0x80260000}}}},
        ForwardCase{"SetAnimTime",
                    velm_object_part_set_anim_time,
                    {bits(12.5f)},
                    {{fn::velm_model_set_anim_time, {kModel, bits(12.5f)}}}},
        ForwardCase{"SetAnimHold", velm_object_part_set_anim_hold, {2}, {{fn::velm_model_set_anim_hold, {kModel, 2}}}},
        ForwardCase{"SetHidden", velm_object_part_set_hidden, {1}, {{fn::velm_model_set_hidden, {kModel, 1}}}},
        ForwardCase{
            "SetAnimPaused", velm_object_part_set_anim_paused, {0}, {{fn::velm_model_set_anim_paused, {kModel, 0}}}},
        ForwardCase{
            "SetNodeFlag", velm_object_part_set_node_flag, {7, 2}, {{fn::velm_model_set_node_flag, {kModel, 7, 2}}}},
        ForwardCase{"SetOpacity",
                    velm_object_part_set_opacity,
                    {bits(0.25f)},
                    {{fn::velm_model_set_opacity, {kModel, bits(0.25f)}}}},
        // Only the low byte of the mode and of each colour reaches the model.
        ForwardCase{"SetColourKeepsLowBytes",
                    velm_object_part_set_colour,
                    {0x102, 0x1FF, 0x3AB, 0x7CD},
                    {{fn::velm_model_set_colour, {kModel, 0x02, 0xFF, 0xAB}}}},
        ForwardCase{
            "CopyModelData", velm_object_part_copy_model_data, {}, {{fn::velm_model_copy_vertex_banks, {kModel}}}},
        ForwardCase{"DropModelDataCopies",
                    velm_object_part_drop_model_data_copies,
                    {},
                    {{fn::velm_model_release_vertex_banks, {kModel}}}},
        // Slot j names the other model; the mesh number comes from the caller's stack.
        ForwardCase{"AttachNode",
                    velm_object_part_attach_node,
                    {kOtherSlot, 4, 9},
                    {{fn::velm_model_attach_node, {kModel, 4, kOtherModel, 9}}}},
        ForwardCase{"DetachNode", velm_object_part_detach_node, {5}, {{fn::velm_model_detach_node, {kModel, 5}}}},
        ForwardCase{"ReleaseModel", velm_object_part_release_model, {}, {{fn::velm_model_free, {kModel}}}}),
    case_name);

TEST_F(PartApiTest, TheColoursBlueTravelsOnTheCallersStack) {
    std::uint32_t blue = 0;
    stand_in(fn::velm_model_set_colour, [&](std::uint8_t* r, guest_context* c) { blue = GuestArgs{r, c}.u32(4); });
    call_with_stack(velm_object_part_set_colour, {kObject, kModelSlot, 1, 0x10, 0x20, 0x1C0});
    EXPECT_EQ(blue, 0xC0u);
}

TEST_F(PartApiTest, TheModelQueriesAnswerWithTheModelsResult) {
    stand_in(fn::velm_model_anim_ended, [](std::uint8_t*, guest_context* c) { guest_return(c, 0x02); });
    stand_in(fn::velm_model_anim_paused, [](std::uint8_t*, guest_context* c) { guest_return(c, 0x08); });
    stand_in(fn::velm_model_get_anim_length, [](std::uint8_t*, guest_context* c) { guest_return_f32(c, 48.0f); });
    stand_in(fn::velm_model_get_anim_time, [](std::uint8_t*, guest_context* c) { guest_return_f32(c, 3.75f); });
    EXPECT_EQ(call(velm_object_part_anim_ended, {kObject, kModelSlot}).v0(), 0x02u);
    EXPECT_EQ(call(velm_object_part_anim_paused, {kObject, kModelSlot}).v0(), 0x08u);
    EXPECT_EQ(bits(call(velm_object_part_get_anim_length, {kObject, kModelSlot}).f0()), bits(48.0f));
    EXPECT_EQ(bits(call(velm_object_part_get_anim_time, {kObject, kModelSlot}).f0()), bits(3.75f));
    EXPECT_EQ(calls.calls().back().args[0], kModel);
}

std::vector<Words> opacity_sites;
void record_opacity_site(std::uint8_t*, guest_context* c) {
    opacity_sites.push_back({static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1]),
                             static_cast<std::uint32_t>(c->r[reg::a2])});
}

TEST_F(PartApiTest, TheOpacityIsShownToTheNativeRecorderBeforeTheModelTakesIt) {
    velm_native_model_opacity_recorded.install(record_opacity_site);
    call(velm_object_part_set_opacity, {kObject, kModelSlot, bits(0.5f)});
    EXPECT_EQ(opacity_sites, (std::vector<Words>{{kObject, kModelSlot, bits(0.5f)}}));
}

TEST_F(PartApiTest, CreatingAModelTakesTheModelDataOfResourceList1) {
    plant_resource(kListModels, 2, 41, 0x80270000);
    plant_resource(kListModels, 1, 40, 0x80279990);
    std::uint8_t kind_when_built = 0;
    stand_in(fn::velm_model_create, [&](std::uint8_t*, guest_context* c) {
        kind_when_built = slot(1).kind;
        guest_return(c, 0x80320000);
    });
    call(velm_object_part_create_model, {kObject, 1, 2});
    EXPECT_EQ(calls.calls().back().args[0], 0x80270000u);
    EXPECT_EQ(kind_when_built, kPartModel) << "the kind is written before the model is built";
    EXPECT_EQ(slot(1).kind, kPartModel);
    EXPECT_EQ(slot(1).handle, 0x80320000u);
}

TEST_F(PartApiTest, ACreationOverAModelLeavesTheOldInstanceAllocated) {
    stand_in(fn::velm_model_create, [](std::uint8_t*, guest_context* c) { guest_return(c, 0x80320000); });
    const std::size_t before = calls.calls().size();
    call(velm_object_part_create_model_from_data, {kObject, kModelSlot, 0x80270000});
    EXPECT_EQ(addresses_since(before), (Words{fn::velm_model_create}));
    EXPECT_EQ(slot(kModelSlot).handle, 0x80320000u);
}

TEST_F(PartApiTest, AModelThatCouldNotBeAllocatedEndsTheGameWithAMessage) {
    stand_in(fn::velm_model_create, [](std::uint8_t*, guest_context* c) { guest_return(c, 0); });
    EXPECT_EXIT(call(velm_object_part_create_model_from_data, {kObject, 1, 0x80270000}), ::testing::ExitedWithCode(80),
                "no room for the model instance of model data 0x80270000");
}

TEST_F(PartApiTest, SettingAnAnimationTakesResourceList2) {
    plant_resource(kListAnimations, 3, 12, 0x80288000);
    call(velm_object_part_set_animation, {kObject, kModelSlot, 3});
    EXPECT_EQ(calls.calls().back().address, fn::velm_model_set_animation);
    EXPECT_EQ(calls.calls().back().args[1], 0x80288000u);
}

TEST_F(PartApiTest, AResourceSlotHoldsTheAssetsData) {
    asset_record(mem, 77).data = 0x80291230;
    call(velm_object_part_set_resource, {kObject, 2, 77});
    EXPECT_EQ(slot(2).kind, kPartAssetData);
    EXPECT_EQ(slot(2).handle, 0x80291230u);
}

TEST_F(PartApiTest, ReleasingAModelEmptiesTheSlot) {
    call(velm_object_part_release_model, {kObject, kModelSlot});
    EXPECT_EQ(slot(kModelSlot).kind, kPartEmpty);
    EXPECT_EQ(slot(kModelSlot).handle, kNoPart);
}

// Model data whose segment words and offsets all differ, so a swapped field shows.
constexpr std::uint32_t kModelData = 0x80340000;
constexpr std::uint32_t kMeshEntryOffset = 0x180;
constexpr std::uint32_t kVertexOffset = 0x2400;

TEST_F(ObjectPartsTest, TheMaterialSetUpPointsTheTwoSegmentsAndBuildsTheFirstMaterial) {
    mem.set_u32(kModelData + 0x0C, kMeshEntryOffset);
    mem.set_u32(kModelData + 0x2C, kVertexOffset);
    mem.set_u32(kModelData + 0x44, 5);
    mem.set_u32(kModelData + 0x4C, 0x4007);  // only the low 16 bits of 4 x the number stay
    mem.set_u8(kModelData + kMeshEntryOffset + 11, 0xA7);
    mem.set_u8(kModelData + kMeshEntryOffset + 10, 0x11);
    slot(4).set(kPartAssetData, kModelData);
    const std::size_t before = calls.calls().size();
    call(velm_object_part_set_material, {kObject, 4});
    EXPECT_EQ(written(), (Words{0xDB060014, 0x00340000, 0xDB06001C, 0x00342400}));
    const std::vector<test_support::RecordedCall> made = calls_since(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].address, fn::velm_material_build);
    EXPECT_EQ(made[0].args,
              (std::array<std::uint32_t, 4>{kDisplayListPointer, kModelData + kMeshEntryOffset, kModelData, 0xA7}));

    section00_test::DisplayListWalk walk{ram};
    walk.run(kList, mem.u32(kDisplayListPointer));
    EXPECT_EQ(walk.state().rsp().segment(5), 0x00340000u);
    EXPECT_EQ(walk.state().rsp().segment(7), 0x00342400u);
}

// Every kind a slot can hold, created by its own creator where the game has one, then released by
// kind: each store gets its record back and the slot reads empty.
TEST_F(ObjectPartsTest, PartsOfEveryKindAreReleasedByTheirKind) {
    stand_in(fn::velm_bundle_prepare, [](std::uint8_t*, guest_context* c) { guest_return(c, 0x80350000); });
    stand_in(fn::velm_bundle_instance_create, [](std::uint8_t*, guest_context* c) { guest_return(c, 0x80351000); });
    constexpr std::uint32_t kScript = 0x80360000;
    mem.set_u32(kScript + 4, kScript + 0x10);
    asset_record(mem, 9).data = 0x80370000;

    call(velm_object_part_set_resource, {kObject, 0, 9});
    call(velm_object_part_create_pool_model_from_data, {kObject, 1, 0, 0x80380000});
    slot(2).set(kPartModel, kModel);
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

    const std::size_t before = calls.calls().size();
    for (std::uint32_t i = 0; i < objects::kPartSlots; ++i) {
        call(velm_s0_8002E990, {kObject, i});
        EXPECT_EQ(slot(i).kind, kPartEmpty) << i;
        EXPECT_EQ(slot(i).handle, kNoPart) << i;
    }
    EXPECT_EQ(asset_record(mem, 9).data, 0x80370000u) << "asset data stays with its record";
    EXPECT_EQ(mem.u32(kPoolModelTable.record(0) + 0x08), 0u);
    EXPECT_EQ(mem.u32(kImagePartTable.record(0)), 0u);
    EXPECT_EQ(mem.u32(kSpriteAnimTable.record(0)), 0u);
    EXPECT_EQ(mem.u32(kPart6Table.record(7) + 0x28), 0u);
    EXPECT_EQ(mem.u32(kPart7Table.record(8) + 0x1C), 0u);
    EXPECT_EQ(mem.u32(kPart7Table.record(10) + 0x1C), 0u) << "the chain's kind-7 record";
    const Words made = addresses_since(before);
    EXPECT_EQ(std::count(made.begin(), made.end(), fn::velm_bundle_instance_free), 1);
    EXPECT_EQ(std::count(made.begin(), made.end(), fn::velm_model_free), 1);

    const std::size_t after = calls.calls().size();
    call(velm_s0_8002E990, {kObject, 2});
    EXPECT_EQ(calls.calls().size(), after) << "an empty slot releases nothing";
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
