#pragma once
// A player projectile on synthetic guest RAM for the kinds' per-frame routines: a record of the
// projectile slots with its work block on the game heap, four models in resource list 1 (the
// blasts rebuild part 0 from a later slot) and part 0's model made from the first, so the routines
// read a real model's ended flag and shrink a real model's opacity. The native hooks' calls are
// recorded where a test installs the recorder.

#include "game/section00/functions.h"
#include "game/section00/model_instance.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_items.h"
#include "object_world_fixture.h"

#include <cstdint>

namespace section03_test {

class ProjectileTest : public ObjectWorldTest {
protected:
    static constexpr std::int32_t kSlot = 12;
    static constexpr std::uint32_t kModelSlots = 4;
    static constexpr std::uint32_t kLockWord = 0x8021D4C0;

    // A fresh projectile of `kind` in `slot`; its record's address.
    std::uint32_t make_projectile(std::int16_t kind, std::int32_t slot = kSlot) {
        const game::section03::velm_object_record r = record(slot);
        r.state = 1;
        r.work = call(velm_heap_alloc, {game::section03::kObjectWorkSize}).v0();
        call(velm_object_work_init, {r.work});
        work(slot).kind = kind;
        call(velm_s0_8002E5D0, {r.address(), 1, kModelSlots});
        for (std::uint32_t s = 0; s < kModelSlots; ++s) {
            call_with_stack(velm_s0_8002E214, {r.address(), 1, s, 0, kModelItem});
        }
        call(velm_object_part_create_model, {r.address(), 0, 0});
        return r.address();
    }

    // The kind routine by the convention: a0 record, a1 work block.
    void run(std::uint32_t routine, std::int32_t slot = kSlot) {
        call().arg(record(slot).address()).arg(record(slot).work).call_at(routine);
    }

    game::section00::velm_model_instance model(std::int32_t slot = kSlot) const {
        return {mem, record(slot).part_handle(0)};
    }
    void end_animation(bool ended, std::int32_t slot = kSlot) const {
        model(slot).flags = static_cast<std::uint8_t>(ended ? game::section00::velm_model_instance::kEnded : 0);
    }
    bool released(std::int32_t slot = kSlot) const { return record(slot).state == 0; }
};

}  // namespace section03_test
