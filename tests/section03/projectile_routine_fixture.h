#pragma once
// A player projectile on synthetic guest RAM for the kinds' per-frame routines: its record in a
// projectile slot with a model in part slot 0 and its work block; a second object it may aim at or
// take hold of; the game's trigonometry, the motion routines' factors (the values of
// projectile_motion_steps.py) and a room with a solid block to probe; and the effects the kinds
// make: the homing shot's puff and the grab's own effect are real records of the projectile slots
// (their resources planted, loaded with empty data), the jabs' end effects, which a table names,
// answer at their creators' addresses, noting where they were asked to create.

#include "../section00/trig_constants.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_pool.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "object_world_fixture.h"
#include "player_room.h"
#include "projectile_fixture.h"

#include <bit>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <vector>

namespace section03_test {

// A call with its float arguments: f12, f14 and the words a2, a3 as floats.
struct FloatCall {
    float x, y, z, w;
};

class ProjectileRoutineTest : public ObjectWorldTest {
protected:
    // The shot takes a projectile slot: the target search walks the world objects only.
    static constexpr std::int32_t kShotSlot = 12;
    static constexpr float kBlockBottom = 20.0f;
    static constexpr float kBlockTop = 200.0f;

    ProjectileRoutineTest() {
        using namespace game::section03;
        plant_projectile_factors(mem);
        // A floor, and a block from x 100 to 300 and z -100 to 100 standing from 20 to 200.
        build_room(mem, {
                            level_floor(-1000.0f, -1000.0f, 1000.0f, 1000.0f, 0.0f),
                            {100.0f, -100.0f, 300.0f, 100.0f, 0.0f, -1.0f, 0.0f, -kBlockBottom},
                            level_floor(100.0f, -100.0f, 300.0f, 100.0f, kBlockTop),
                        });
        shot = make_shot(86);
        other = make_object(55);
        place(shot, -500.0f, 60.0f, 0.0f);
        place(other, 0.0f, 5000.0f, 0.0f);  // out of every search's height window
        mem.fill(kEmptyData, 0, 0x100);
        for (std::uint32_t k = 0; k < std::size(kEffectResources); ++k) {
            plant_asset(kFirstEffectAsset + k, kEffectResources[k], kEmptyData);
        }
        for (const std::uint32_t creator :
             {game::section03::fn::velm_projectile_create_102, game::section03::fn::velm_projectile_create_104}) {
            stand_in(creator, [this](std::uint8_t*, guest_context* c) {
                asked_.push_back({c->f[12].fl, c->f[14].fl,
                                  std::bit_cast<float>(static_cast<std::uint32_t>(c->r[reg::a2])),
                                  std::bit_cast<float>(static_cast<std::uint32_t>(c->r[reg::a3]))});
            });
        }
    }

    // The effects made since the last forget_created(): where each made record stands, then where
    // each stood-in creator was asked to make one (with its fourth argument).
    std::vector<FloatCall> created() const {
        std::vector<FloatCall> made;
        for (std::int32_t slot = game::section03::kProjectileSlotsBegin; slot < game::section03::kProjectileSlotsEnd;
             ++slot) {
            if (made_effect(slot)) {
                made.push_back({record(slot).x, record(slot).y, record(slot).z, 0.0f});
            }
        }
        made.insert(made.end(), asked_.begin(), asked_.end());
        return made;
    }
    void forget_created() {
        for (std::int32_t slot = game::section03::kProjectileSlotsBegin; slot < game::section03::kProjectileSlotsEnd;
             ++slot) {
            if (made_effect(slot)) {
                record(slot).state = 0;
            }
        }
        asked_.clear();
    }

    // A pool object of `kind` with its model, at a place of its own.
    std::int32_t make_object(std::uint16_t kind) {
        const std::uint32_t at = create_group(list(objects({object(kind)})), 0.0f, 0.0f, 0.0f, 0.0f);
        return slot_of(at);
    }
    // A projectile of `kind` in the shot's slot: made as a pool object, then moved there.
    std::int32_t make_shot(std::uint16_t kind) {
        const std::int32_t made = make_object(kind);
        for (std::uint32_t i = 0; i < game::section03::kObjectRecordSize; ++i) {
            mem.set_u8(record(kShotSlot).address() + i, mem.u8(record(made).address() + i));
        }
        record(made).state = 0;
        return kShotSlot;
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
    // Point p of the player's model, as the model-point routine gives it.
    FloatCall hand_point(std::int32_t p) {
        constexpr std::uint32_t kOut = 0x80690000;
        call(velm_s3_core_801CB708, {static_cast<std::uint32_t>(p), kOut, kOut + 4, kOut + 8});
        return {mem.f32(kOut), mem.f32(kOut + 4), mem.f32(kOut + 8), 0.0f};
    }

    std::size_t mark_ = 0;
    std::int32_t shot = 0;
    std::int32_t other = 0;

private:
    // The homing shot's puff (kind 87) and the grab's own effect (kind 106), with their models and
    // the grab effect's animation.
    static constexpr std::uint16_t kEffectResources[] = {538, 637, 638};
    static constexpr std::uint32_t kFirstEffectAsset = 1400;
    static constexpr std::uint32_t kEmptyData = 0x80498000;

    bool made_effect(std::int32_t slot) const {
        if (record(slot).state == 0) {
            return false;
        }
        const std::int16_t kind = work(slot).kind;
        return kind == 87 || kind == 106;
    }

    std::vector<FloatCall> asked_;
};

}  // namespace section03_test
