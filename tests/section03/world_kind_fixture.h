#pragma once
// The world section's own kinds on the object world: a player record, the current area's
// destination list, an animation every kind's description can name, and the spawn point the
// spawn routines read.

#include "../section00/trig_constants.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_motion.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "object_world_fixture.h"
#include "player_steps_stage.h"

#include <cstdint>
#include <numbers>
#include <vector>

namespace section03_test {

class WorldKindTest : public ObjectWorldTest {
protected:
    static constexpr std::uint32_t kArea = 0x80610000;
    static constexpr std::uint32_t kDestinations = 0x80610040;
    static constexpr std::uint32_t kPlayerWork = 0x80611000;

    WorldKindTest() {
        using namespace game::section03;
        namespace globals = game::section03::velm_world_globals;
        velm_spawn_context{mem, kSpawnContext}.spawn_point = -1;
        mem.set_u32(kPlayerObject, object_record_address(1));
        mem.set_u32(kPlayerParameters, 0x8021D4D0);
        mem.set_u32(globals::kCurrentArea, kArea);
        velm_area_record{mem, kArea}.exit_table = kDestinations;
        // The exits freeze the world, which holds the player.
        PlayerStepsStage::plant_player_at_rest(mem, object_record_address(1), kPlayerWork);
        plant_asset(6, kAnimationItem, 0x80481000);
        section00_test::plant_trig_constants(mem);
        mem.set_f64(kHeadingVelocityRadians, std::numbers::pi / 180.0);
        mem.set_f64(game::section00::kRadiansToDegreesDivisor, std::numbers::pi);
        mem.set_f64(kUnsignedWordLift, 4294967296.0);
    }
    static constexpr std::uint16_t kAnimationItem = 401;
    // A body of kind 134 with one animation, as its walk starts it.
    std::int32_t body(float yaw) {
        return slot_of(create_group(list(objects({object(134, {0xFFF2, 1, kAnimationItem})})), 0.0f, 0.0f, 0.0f, yaw));
    }
    void plant_at(std::uint32_t at, std::uint16_t k, const std::vector<std::uint16_t>& more = {}) const {
        const std::vector<std::uint16_t> values = objects({object(k, more)});
        for (std::size_t i = 0; i < values.size(); ++i) {
            mem.set_u16(at + 2 * static_cast<std::uint32_t>(i), values[i]);
        }
    }
    // A sprite animation of one frame at `script`, as the kinds start on their part 2.
    void plant_sprite_script(std::uint32_t script) const {
        constexpr std::uint32_t kFrames = 0x80486000;
        const game::section00::velm_sprite_anim_script planted{mem, script};
        planted.frames = kFrames;
        planted.delays = kFrames + 4;
        mem.set_u8(kFrames, 0);
        mem.set_u8(kFrames + 1, game::section00::kSpriteFramesEnd);
        mem.set_u8(kFrames + 4, 6);
    }
    void spawn(guest_func routine, std::int16_t parameter_a, std::int16_t parameter_d) {
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.x = 100;
        spawn.y = 10;
        spawn.z = -50;
        spawn.parameter[1] = parameter_a;
        spawn.parameter5 = parameter_d;
        call(routine);
    }
    void run(std::int32_t slot, guest_func routine) {
        mem.set_u32(game::section03::kCurrentObject, record(slot).address());
        mem.set_u32(game::section03::kCurrentWork, record(slot).work);
        call(routine);
    }
    void contact(std::int32_t slot, guest_func routine, std::int32_t code) {
        mem.set_s32(game::section03::kContactCode, code);
        run(slot, routine);
    }
    std::int32_t slot_of_kind(std::int16_t k) const {
        for (std::int32_t slot = game::section03::kFirstWorldObjectSlot; slot < 80; ++slot) {
            if (record(slot).state != 0 && work(slot).kind == k) {
                return slot;
            }
        }
        return -1;
    }
    void set_area(std::int16_t area) const { game::section00::velm_game_state{mem}.current_area_number = area; }
};

}  // namespace section03_test
