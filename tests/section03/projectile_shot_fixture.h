#pragma once
// A player projectile on synthetic guest RAM for the kinds' per-frame routines: a record of the
// projectile slots with its work block on the game heap, four models in resource list 1 and four
// animations in list 2 (the blasts rebuild part 0 from a later slot) and part 0's model made from
// the first, so the routines
// read a real model's ended flag and shrink a real model's opacity. The native hooks' calls are
// recorded where a test installs the recorder; the motion, probe and creation routines the kinds
// call are stood in where a test asks for them.

#include "game/pending_functions.h"
#include "game/section00/functions.h"
#include "game/section00/model_instance.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_items.h"
#include "object_world_fixture.h"
#include "runtime/guest_call.h"

#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace section03_test {

// A point creator's call: its address and arguments (x, y, z as float bits, then a3 and sp+16).
struct Created {
    std::uint32_t creator;
    std::uint32_t x, y, z, a3, fifth;
    bool operator==(const Created&) const = default;
};

class ProjectileTest : public ObjectWorldTest {
protected:
    static constexpr std::int32_t kSlot = 12;
    static constexpr std::uint32_t kModelSlots = 4;
    static constexpr std::uint32_t kLockWord = 0x8021D4C0;
    // An animation asset of no channels, for the kinds that change part 0's animation.
    static constexpr std::uint32_t kAnimationData = 0x80490000;
    static constexpr std::uint32_t kAnimationAsset = 6;
    static constexpr std::uint16_t kAnimationItem = 78;

    ProjectileTest() {
        mem.fill(kAnimationData, 0, 0x100);
        plant_asset(kAnimationAsset, kAnimationItem, kAnimationData);
    }

    // A fresh projectile of `kind` in `slot`; its record's address.
    std::uint32_t make_projectile(std::int16_t kind, std::int32_t slot = kSlot) {
        const game::section03::velm_object_record r = record(slot);
        r.state = 1;
        r.work = call(velm_heap_alloc, {game::section03::kObjectWorkSize}).v0();
        call(velm_object_work_init, {r.work});
        work(slot).kind = kind;
        call(velm_s0_8002E5D0, {r.address(), 1, kModelSlots});
        call(velm_s0_8002E5D0, {r.address(), 2, kModelSlots});
        for (std::uint32_t s = 0; s < kModelSlots; ++s) {
            call_with_stack(velm_s0_8002E214, {r.address(), 1, s, 0, kModelItem});
            call_with_stack(velm_s0_8002E214, {r.address(), 2, s, 0, kAnimationItem});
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
    void set_scale(float scale, std::int32_t slot = kSlot) const {
        record(slot).scale_x = scale;
        record(slot).scale_y = scale;
        record(slot).scale_z = scale;
    }

    // The motion, probe and creation routines the kinds call, not translated yet: the velocity
    // setters and the move only record their calls, gravity takes its step from the work block,
    // the probes answer from the scripts, and the creators record their arguments.
    void stand_in_shot_callees() {
        namespace fn = game::section03::fn;
        stand_in(fn::velm_work_apply_gravity, [this](std::uint8_t*, guest_context* c) {
            const game::section03::velm_object_work w{mem, static_cast<std::uint32_t>(c->r[reg::a0])};
            w.velocity_y = w.velocity_y - w.gravity;
        });
        stand_in(fn::velm_projectile_probe_ahead, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            probes.push_back({args.u32(2), args.u32(3), args.u32(4)});
            guest_return(c, probes.size() <= walls.size() && walls[probes.size() - 1] ? 1u : 0u);
        });
        stand_in(fn::velm_projectile_beyond_range, [this](std::uint8_t* r, guest_context* c) {
            range_limits.push_back(GuestArgs{r, c}.u32(2));
            guest_return(c, beyond ? 1u : 0u);
        });
        // Each creator with the number of argument words it takes.
        const std::pair<std::uint32_t, unsigned> creators[] = {
            {fn::velm_projectile_create_83, 3},  {fn::velm_projectile_create_85, 3},
            {fn::velm_projectile_create_89, 5},  {fn::velm_projectile_create_92, 3},
            {fn::velm_projectile_create_94, 4},  {fn::velm_projectile_create_96, 4},
            {fn::velm_projectile_create_98, 3},  {fn::velm_projectile_create_100, 4},
            {fn::velm_projectile_create_108, 5},
        };
        for (const auto& [creator, words] : creators) {
            stand_in(creator, [this, creator, words](std::uint8_t* r, guest_context* c) {
                const GuestArgs args{r, c};
                created.push_back({creator, std::bit_cast<std::uint32_t>(args.f12()),
                                   std::bit_cast<std::uint32_t>(args.f14()), args.u32(2), words > 3 ? args.u32(3) : 0u,
                                   words > 4 ? args.u32(4) : 0u});
            });
        }
    }

    // Per probe ahead in order: a wall; past the end none.
    std::vector<bool> walls;
    std::vector<std::array<std::uint32_t, 3>> probes;  // distance, heights (float bits)
    bool beyond = false;
    std::vector<std::uint32_t> range_limits;
    std::vector<Created> created;
};

}  // namespace section03_test
