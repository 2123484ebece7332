#pragma once
// A player projectile on synthetic guest RAM for the kinds' per-frame routines: its record with a
// model in part slot 0 and its work block, made as a pool object is; a second object it may aim
// at or take hold of; the game's trigonometry on the shared test planting; and the routines the
// kinds call that answer at their addresses, stood in to answer as a test says and to note what
// they were given.

#include "../section00/trig_constants.h"
#include "game/pending_functions.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_pool.h"
#include "object_world_fixture.h"

#include <cstdint>
#include <numbers>
#include <vector>

namespace section03_test {

// A call with its float arguments: f12, f14 and the words a2, a3 as floats.
struct FloatCall {
    float x, y, z, w;
};

class ProjectileRoutineTest : public ObjectWorldTest {
protected:
    ProjectileRoutineTest() {
        section00_test::plant_trig_constants(mem);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        shot = make_object(86);
        other = make_object(55);
        for (const std::uint32_t creator :
             {game::section03::fn::velm_projectile_create_87, game::section03::fn::velm_projectile_create_102,
              game::section03::fn::velm_projectile_create_104, game::section03::fn::velm_projectile_create_106}) {
            stand_in(creator, [this](std::uint8_t*, guest_context* c) {
                created.push_back({c->f[12].fl, c->f[14].fl,
                                   std::bit_cast<float>(static_cast<std::uint32_t>(c->r[reg::a2])),
                                   std::bit_cast<float>(static_cast<std::uint32_t>(c->r[reg::a3]))});
            });
        }
        stand_in(game::section03::fn::velm_projectile_probe_ahead, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            probes.push_back({args.float_bits(2), args.float_bits(3), args.float_bits(4), 0.0f});
            guest_return(c, probe_answer);
        });
        stand_in(game::section03::fn::velm_projectile_beyond_range,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, beyond_answer); });
    }

    // A pool object of `kind` with its model, at a place of its own.
    std::int32_t make_object(std::uint16_t kind) {
        const std::uint32_t at = create_group(list(objects({object(kind)})), 0.0f, 0.0f, 0.0f, 0.0f);
        return slot_of(at);
    }
    game::section03::velm_object_record r() const { return record(shot); }
    game::section03::velm_object_work w() const { return work(shot); }
    game::section00::velm_model_instance model_of(std::int32_t slot) const {
        return {mem, record(slot).part_handle(0)};
    }
    void place(std::int32_t slot, float x, float y, float z) const {
        record(slot).x = x;
        record(slot).y = y;
        record(slot).z = z;
    }
    bool released() const { return r().state == 0; }
    // Runs a kind's routine on the shot: a0 record, a1 work block.
    void run(guest_func routine) {
        mark_ = calls.calls().size();
        call(routine, {r().address(), w().address()});
    }
    // The calls of the last run to the routines that answer at their addresses.
    std::vector<test_support::RecordedCall> last_calls() const {
        const std::vector<test_support::RecordedCall> all = calls.calls();
        return {all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end()};
    }
    std::size_t calls_to(std::uint32_t address) const {
        std::size_t n = 0;
        for (const std::uint32_t a : called_addresses()) {
            n += a == address ? 1 : 0;
        }
        return n;
    }

    std::size_t mark_ = 0;
    std::int32_t shot = 0;
    std::int32_t other = 0;
    std::uint32_t probe_answer = 0;
    std::uint32_t beyond_answer = 0;
    std::vector<FloatCall> created;
    // Distance, height above and height below of each probe ahead.
    std::vector<FloatCall> probes;
};

}  // namespace section03_test
