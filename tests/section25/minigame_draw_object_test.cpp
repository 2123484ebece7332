// The shared object draw: the first pass builds and loads the object's matrix and its node
// matrices, the second only sets the anchor point; both set their draw mode, clear the fog through
// the framework's routine and draw part 0.
#include "game/section25/minigame_draw_object.h"

#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace minigame_draw_object_test {

using namespace game::section25;
namespace s0 = game::section00;
using section25_test::Section25Test;

constexpr std::uint32_t kObject = s0::objects::record(40);
constexpr std::uint32_t kModel = 0x80610000;
constexpr std::uint32_t kWorkArea = 0x80620000;
// A model of one node without children.
constexpr std::uint32_t kRootNode = 0x80611000;

class DrawObject : public Section25Test {
protected:
    DrawObject() {
        stand_in(kFrameworkFogClear);
        const s0::objects::velm_object_record object{mem, kObject};
        object.state = 1;
        object.scale_x = 1.5f;
        object.scale_y = 2.25f;
        object.scale_z = 3.125f;
        object.part_handle(0) = kModel;
        object.part_kind(0) = 3;
        const s0::velm_model_instance model{mem, kModel};
        model.flags = s0::velm_model_instance::kHidden;
        model.root = kRootNode;
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        for (const std::uint32_t word : s0::kBillboardScale) {
            mem.set_f32(word, -7.0f);
        }
    }
    std::array<float, 3> billboard() const {
        return {mem.f32(s0::kBillboardScale[0]), mem.f32(s0::kBillboardScale[1]), mem.f32(s0::kBillboardScale[2])};
    }
};

TEST_F(DrawObject, TheFirstPassBuildsAndLoadsTheMatrix) {
    call(velm_minigame_draw_object, {kObject, 0});
    EXPECT_EQ(mem.u32(s0::kDrawMode), 1u);
    EXPECT_EQ(mem.u8(kObject + s0::objects::velm_object_record::kMatrixValid), 1u);
    EXPECT_EQ(billboard(), (std::array<float, 3>{1.5f, 2.25f, 3.125f}));
    EXPECT_NE(mem.u32(kWorkArea + s0::kBaseMatrixOffset), 0u);
    EXPECT_EQ(called_addresses(), std::vector<std::uint32_t>{kFrameworkFogClear});
    EXPECT_EQ(mem.u32(s0::kCurrentModel), kModel);
}

TEST_F(DrawObject, TheSecondPassSetsOnlyTheAnchorPoint) {
    call(velm_minigame_draw_object, {kObject, 5});
    EXPECT_EQ(mem.u32(s0::kDrawMode), 2u);
    EXPECT_EQ(mem.u8(kObject + s0::objects::velm_object_record::kMatrixValid), 0u);
    EXPECT_EQ(billboard(), (std::array<float, 3>{1.5f, 2.25f, 3.125f}));
    EXPECT_EQ(mem.u32(kWorkArea + s0::kBaseMatrixOffset), 0u);
    EXPECT_EQ(called_addresses(), std::vector<std::uint32_t>{kFrameworkFogClear});
    EXPECT_EQ(mem.u32(s0::kCurrentModel), kModel);
}

}  // namespace minigame_draw_object_test
