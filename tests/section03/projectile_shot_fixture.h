#pragma once
// A player projectile on synthetic guest RAM for the kinds' per-frame routines: a record of the
// projectile slots with its work block on the game heap, four models in resource list 1 and four
// animations in list 2 (the blasts rebuild part 0 from a later slot) and part 0's model made from
// the first, so the routines
// read a real model's ended flag and shrink a real model's opacity. The native hooks' calls are
// recorded where a test installs the recorder. The shots fly in a room with a solid block, and
// every resource their blasts and hit effects load is planted, so their bursts create real records.

#include "../section00/trig_constants.h"
#include "game/section00/functions.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/projectile_creators.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"
#include "player_room.h"

#include <cstdint>
#include <numbers>

namespace section03_test {

class ProjectileShotTest : public ObjectWorldTest {
protected:
    static constexpr std::int32_t kSlot = 12;
    static constexpr std::uint32_t kModelSlots = 4;
    static constexpr std::uint32_t kLockWord = 0x8021D4C0;
    // An animation asset of no channels, for the kinds that change part 0's animation.
    static constexpr std::uint32_t kAnimationData = 0x80490000;
    static constexpr std::uint32_t kAnimationAsset = 6;
    static constexpr std::uint16_t kAnimationItem = 78;
    static constexpr std::uint32_t kEmptyData = 0x80498000;
    static constexpr std::uint32_t kSpriteFrames = 0x80497000;
    static constexpr std::uint32_t kFirstResourceAsset = 1000;  // records clear of the model data

    ProjectileShotTest() {
        using namespace game::section03;
        mem.fill(kAnimationData, 0, 0x100);
        plant_asset(kAnimationAsset, kAnimationItem, kAnimationData);
        section00_test::plant_trig_constants(mem);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        for (const std::uint32_t factor : {kFlightVelocityRadians, kFlightVerticalRadians, kAnglesVelocityRadians,
                                           kProbeAheadDistanceRadians, kChainPlacementRadians}) {
            mem.set_f64(factor, std::numbers::pi / 180.0);
        }
        mem.set_u32(kPlayerObject, object_record_address(1));
        // Every resource the blasts and hit effects load, already loaded with empty data.
        mem.fill(kEmptyData, 0, 0x100);
        for (std::uint16_t id = 500; id < 700; ++id) {
            plant_asset(kFirstResourceAsset + id - 500u, id, kEmptyData);
        }
        for (std::uint16_t id = 1271; id <= 1286; ++id) {
            plant_asset(kFirstResourceAsset + 200u + id - 1271u, id, kEmptyData);
        }
        // Every sprite script the creators start: one frame, no delay.
        mem.fill(kSpriteFrames, 0, 0x10);
        mem.set_u8(kSpriteFrames + 1, game::section00::kSpriteFramesEnd);
        for (const std::uint32_t script : {0x801FAA3Cu, 0x801FAA60u, 0x801FAA7Cu, 0x801FAAB0u, 0x801FAACCu, 0x801FAAE8u,
                                           0x801FAB04u, 0x801FAB20u, 0x801FAB3Cu}) {
            const game::section00::velm_sprite_anim_script planted{mem, script};
            planted.frames = kSpriteFrames;
            planted.delays = kSpriteFrames + 8;
        }
        for (std::uint32_t n = 0; n < game::section00::kEffectSlotCount; ++n) {
            const game::section00::velm_sound_slot slot{
                mem, game::section00::kEffectSlots + game::section00::velm_sound_slot::kSize * n};
            slot.handle = 0;
            slot.id = -1;
        }
        // A level floor at 0 and a solid block over x 100..300, z -100..100 from y 20 to 200.
        build_room(mem, {
                            level_floor(-1000.0f, -1000.0f, 1000.0f, 1000.0f, 0.0f),
                            {100.0f, -100.0f, 300.0f, 100.0f, 0.0f, -1.0f, 0.0f, -20.0f},
                            level_floor(100.0f, -100.0f, 300.0f, 100.0f, 200.0f),
                        });
    }

    // Frees every projectile slot, as a case's start.
    void clear_projectiles() const {
        for (std::int32_t slot = 10; slot < 30; ++slot) {
            record(slot).state = 0;
        }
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

    // A projectile of `kind` other than the one in `except`, searching the projectile slots from
    // the first; its slot or -1.
    std::int32_t created_slot(std::int16_t kind, std::int32_t except = kSlot) const {
        for (std::int32_t slot = 10; slot < 30; ++slot) {
            if (slot != except && record(slot).state != 0 && work(slot).kind == kind) {
                return slot;
            }
        }
        return -1;
    }
    // The shot's place after its move this tick: straight along +z toward the block's face at
    // z = -100, `gap` units short of it, at a height inside the block.
    void aim_at_block(float speed, float gap) const {
        const game::section03::velm_object_record r = record(kSlot);
        r.x = kBlockX;
        r.y = 100.0f;
        r.z = -100.0f - gap - speed;
        const game::section03::velm_object_work w = work(kSlot);
        w.speed = speed;
        w.heading = 0.0f;
        w.pitch = 0.0f;
        launch_from_here();
    }
    // Far from the block, over the open floor.
    void place_in_the_open(float x, float y, float z) const {
        record(kSlot).x = x;
        record(kSlot).y = y;
        record(kSlot).z = z;
        launch_from_here();
    }
    void launch_from_here() const {
        const game::section03::velm_object_work w = work(kSlot);
        w.home_x = static_cast<std::int16_t>(static_cast<float>(record(kSlot).x));
        w.home_y = static_cast<std::int16_t>(static_cast<float>(record(kSlot).y));
        w.home_z = static_cast<std::int16_t>(static_cast<float>(record(kSlot).z));
    }
    // A launch point 1,700 units behind the shot.
    void launch_far_behind() const { work(kSlot).home_z = static_cast<std::int16_t>(work(kSlot).home_z - 1700); }

    static constexpr float kBlockX = 150.0f;
};

}  // namespace section03_test
