#pragma once
// Section 24's tests on the one section fixture (test_support/section_test.h): the minigame
// resident beside section 0, the actor in object slot 1 with its record as the set-up leaves it.

#include "../section23/world_draw_fixture.h"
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

class Section24Test : public section23_test::WorldDrawTest {
protected:
    Section24Test()
        : WorldDrawTest(velm_section24_definition(), {&velm_section20_definition(), &velm_section00_definition()}) {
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
