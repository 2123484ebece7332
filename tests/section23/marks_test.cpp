// The marks under throws and targets on planted slots: the attach into the first free slot (and,
// with the range full, into its released last slot), the step that frees a mark once its owner is
// gone, and the draw under the owner.
#include "game/section23/marks.h"

#include "game/section00/addresses.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace marks_test {

using namespace game::section23;
namespace s0 = game::section00;
using Object = s0::objects::velm_object_record;

struct FamilyCase {
    const char* name;
    guest_func attach, step, draw;
    std::uint32_t first, last;
    std::uint32_t owners;
    std::uint32_t item;
    std::uint32_t owner;  // a slot of the family's owners
    float height;
};

const FamilyCase kFamilies[] = {
    {"ThrowMarks", velm_s23_attach_throw_mark, velm_s23_throw_mark_step, velm_s23_draw_throw_mark, 20, 29, 0x801C8FB0,
     2843, 13, 10.0f},
    {"TargetMarks", velm_s23_attach_target_mark, velm_s23_target_mark_step, velm_s23_draw_target_mark, 60, 89,
     0x801C8DE8, 775, 47, 5.0f},
};

class Marks : public section23_test::Section23Test, public ::testing::WithParamInterface<FamilyCase> {
protected:
    Marks() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_object_part_create_model});
        stand_in(s0::fn::velm_s0_8002E214, [this](std::uint8_t*, guest_context* c) {
            loaded_items.push_back(mem.u32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16));
        });
    }
    Object object(std::uint32_t slot) const { return Object{mem, s0::objects::record(slot)}; }
    std::uint32_t owner_of(std::uint32_t slot) const { return mem.u32(GetParam().owners + 4 * slot); }
    std::vector<std::uint32_t> loaded_items;
};

TEST_P(Marks, AttachTakesTheFirstFreeSlot) {
    const FamilyCase& c = GetParam();
    object(c.first).state = 1;
    call(c.attach, {c.owner});
    EXPECT_EQ(object(c.first + 1).state.get(), 1);
    EXPECT_EQ(owner_of(c.first + 1), c.owner);
    EXPECT_EQ(object(c.first + 2).state.get(), 0);
    EXPECT_EQ(loaded_items, (std::vector<std::uint32_t>{c.item}));
    const auto lists = calls_of(s0::fn::velm_s0_8002E5D0);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].args[0], object(c.first + 1).address());
    EXPECT_EQ(lists[0].args[1], 1u);
    EXPECT_EQ(lists[0].args[2], 1u);
    const auto models = calls_of(s0::fn::velm_object_part_create_model);
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0].args[0], object(c.first + 1).address());
}

// A full range gives its last slot again, released first: nothing of the mark it held stays.
TEST_P(Marks, AFullRangeReleasesItsLastSlotForTheNewMark) {
    const FamilyCase& c = GetParam();
    for (std::uint32_t slot = c.first; slot <= c.last; ++slot) {
        object(slot).state = 1;
    }
    object(c.last).scale_x = 7.0f;
    mem.set_f32(object(c.last).address() + 0x9C, 55.0f);
    call(c.attach, {c.owner});
    EXPECT_EQ(object(c.last).state.get(), 1);
    EXPECT_EQ(owner_of(c.last), c.owner);
    EXPECT_EQ(object(c.last).scale_x.get(), 1.0f);
    EXPECT_EQ(mem.f32(object(c.last).address() + 0x9C), 0.0f);
    EXPECT_EQ(object(c.last - 1).state.get(), 1);
}

TEST_P(Marks, StepFreesTheMarkOfAGoneOwner) {
    const FamilyCase& c = GetParam();
    const std::uint32_t mark = c.first + 3;
    object(mark).state = 1;
    mem.set_u32(c.owners + 4 * mark, c.owner);
    object(c.owner).state = 1;
    call(c.step, {mark});
    EXPECT_EQ(object(mark).state.get(), 1);
    object(c.owner).state = 0;
    call(c.step, {mark});
    EXPECT_EQ(object(mark).state.get(), 0);
    call(c.step, {mark});  // a free mark slot is left alone
    EXPECT_EQ(object(mark).state.get(), 0);
}

// Drawn on the ground at the family's height under its owner: a throw mark at its throw's size, a
// target mark at 2.4; not while the owner is gone.
TEST_P(Marks, DrawsUnderTheOwner) {
    const FamilyCase& c = GetParam();
    begin_world_draw();
    const std::uint32_t mark = c.first + 5;
    const Object m = object(mark);
    m.state = 1;
    plant_hidden_model(m.address(), 0x80340000);
    mem.set_u32(c.owners + 4 * mark, c.owner);
    const Object owner = object(c.owner);
    owner.state = 1;
    mem.set_f32(owner.address() + 0x9C, 612.5f);
    mem.set_f32(owner.address() + 0xA0, 300.0f);  // the mark stays on the ground
    mem.set_f32(owner.address() + 0xA4, -40.0f);
    owner.scale_x = 0.625f;
    owner.scale_y = 0.75f;
    owner.scale_z = 0.875f;
    call(c.draw, {mark});
    EXPECT_EQ(count_of(game::section20::fn::velm_minigame_apply_fog), 1u);
    EXPECT_EQ(m.view_x.get(), 512.5f);
    EXPECT_EQ(m.view_y.get(), c.height + 4.0f);
    EXPECT_EQ(m.view_z.get(), -42.5f);
    const bool throw_mark = c.first == 20;
    EXPECT_EQ(m.scale_x.get(), throw_mark ? 0.625f : 2.4f);
    EXPECT_EQ(m.scale_y.get(), throw_mark ? 0.75f : 2.4f);
    EXPECT_EQ(m.scale_z.get(), throw_mark ? 0.875f : 2.4f);

    owner.state = 0;
    call(c.draw, {mark});
    EXPECT_EQ(count_of(game::section20::fn::velm_minigame_apply_fog), 1u);
}

INSTANTIATE_TEST_SUITE_P(Families, Marks, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<FamilyCase>& info) { return info.param.name; });

}  // namespace marks_test
