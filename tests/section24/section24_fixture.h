#pragma once
// Section 24's tests on the one section fixture (test_support/section_test.h): the minigame
// resident beside section 0, the actor in object slot 1 with its record as the set-up leaves it.

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/actor_record.h"
#include "game/section24/addresses.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/section_test.h"

#include <cstdint>
#include <vector>

namespace section24_test {

class Section24Test : public test_support::SectionTest {
protected:
    Section24Test()
        : SectionTest(velm_section24_definition(), {&velm_section20_definition(), &velm_section00_definition()}) {
        ctx.r[reg::sp] = guest_sext32(kStackTop);
        actor().state = -1;
        object(game::section24::kActorSlot).state = 1;
    }
    ~Section24Test() override { uninstall_native_hooks(); }

    game::section24::velm_s24_actor actor() const { return game::section24::velm_s24_actor{mem}; }
    game::section00::velm_object_record object(std::uint32_t slot) const {
        return {mem, game::section00::objects::record(slot)};
    }
    const std::uint32_t actor_object = game::section00::objects::record(game::section24::kActorSlot);

    // An object's world position.
    void place(std::uint32_t slot, float x, float y, float z) const {
        const std::uint32_t at = object(slot).address() + game::section00::velm_object_record::kWorldPosition;
        mem.set_f32(at, x);
        mem.set_f32(at + 4, y);
        mem.set_f32(at + 8, z);
    }
    float x_of(std::uint32_t slot) const {
        return mem.f32(object(slot).address() + game::section00::velm_object_record::kWorldPosition);
    }
    float y_of(std::uint32_t slot) const {
        return mem.f32(object(slot).address() + game::section00::velm_object_record::kWorldPosition + 4);
    }
    float z_of(std::uint32_t slot) const {
        return mem.f32(object(slot).address() + game::section00::velm_object_record::kWorldPosition + 8);
    }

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

    // The recorded calls of the stand-in at `address`.
    std::vector<test_support::RecordedCall> calls_of(std::uint32_t address) const {
        std::vector<test_support::RecordedCall> out;
        for (const test_support::RecordedCall& call : calls.calls()) {
            if (call.address == address) {
                out.push_back(call);
            }
        }
        return out;
    }
};

}  // namespace section24_test
