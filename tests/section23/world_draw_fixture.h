#pragma once
// What the draws of section 23's world and of section 24's, which draws with section 23's steps,
// stand on in both sections' fixtures: a frame in building seen from a view point of its own, and
// a hidden model whose part draw writes nothing.

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "test_support/section_test.h"

#include <cstdint>

namespace section23_test {

class WorldDrawTest : public test_support::SectionTest {
protected:
    using SectionTest::SectionTest;

    // A frame in building (the display list and the bank's matrix area) seen from (100, -4, 2.5),
    // with the fog a stand-in: what the draws of the world need.
    void begin_world_draw() {
        stand_in(game::section20::fn::velm_minigame_apply_fog);
        mem.set_u32(game::section00::kDisplayListPointer, 0x80300000);
        mem.set_u32(game::section00::kCurrentBank, 0x8010E310);
        mem.set_u32(game::section00::kCurrentWorkArea, 0x80310000);
        mem.set_f32(game::section03::kViewPointX, 100.0f);
        mem.set_f32(game::section03::kViewPointY, -4.0f);
        mem.set_f32(game::section03::kViewPointZ, 2.5f);
    }
    // A hidden model of one resting node at `model`, in part 0 of the object: its part draw writes
    // nothing.
    void plant_hidden_model(std::uint32_t object, std::uint32_t model) const {
        mem.set_u8(model + 0x7C, 0x04);
        mem.set_u32(model + 0x5C, model + 0x100);
        for (const std::uint32_t scale : {0x2Cu, 0x30u, 0x34u}) {
            mem.set_f32(model + 0x100 + scale, 1.0f);
        }
        game::section00::objects::velm_object_record{mem, object}.part_handle(0) = model;
    }
};

}  // namespace section23_test
