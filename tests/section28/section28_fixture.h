#pragma once
// Section 28's tests on the one section fixture (test_support/section_test.h): the battle resident
// behind the framework (section 20), section 0 and the common overlay, its routines still to come
// answered by their recording stand-ins, four actors with work blocks and the player records as
// the set-up leaves them.

#include "game/section00/resource_manager.h"
#include "game/section28/actor_shadows.h"
#include "game/section28/addresses.h"
#include "game/section28/blast_hits.h"
#include "game/section28/bomb_launch.h"
#include "game/section28/camera_moves.h"
#include "game/section28/computer_players.h"
#include "game/section28/debug_camera.h"
#include "game/section28/drawing.h"
#include "game/section28/flying_objects.h"
#include "game/section28/object_pass.h"
#include "game/section28/phases.h"
#include "game/section28/player_actor.h"
#include "game/section28/player_steering.h"
#include "game/section_definitions.h"
#include "runtime/native_hooks.h"
#include "test_support/section_test.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section28_test {

namespace s28 = game::section28;

// The section's routines that report to the minigame recorder, for the lockstep stand-in.
inline std::vector<std::uint32_t> recorded_routines() {
    namespace fn = game::section28::fn;
    return {fn::velm_s28_mini_801C7EF4,
            fn::velm_s28_mini_801C3AAC,
            fn::velm_s28_mini_801C380C,
            fn::velm_s28_few_players_left,
            fn::velm_s28_leave_minigame,
            fn::velm_s28_camera_intro_step,
            fn::velm_s28_camera_step,
            fn::velm_s28_life_rows_update,
            fn::velm_s28_object_pass,
            fn::velm_s28_actor_x,
            fn::velm_s28_actor_z,
            fn::velm_s28_actor_roll,
            fn::velm_s28_actor_shadow_update,
            fn::velm_s28_camera_plan,
            fn::velm_s28_is_harmful_object,
            fn::velm_s28_is_vulnerable_actor,
            fn::velm_s28_hit_test,
            fn::velm_s28_hit_pass,
            fn::velm_s28_flight_velocity,
            fn::velm_s28_flight_move,
            fn::velm_s28_off_platform,
            fn::velm_s28_flight_landed,
            fn::velm_s28_bomb_shadow_update,
            fn::velm_s28_blast_spawn,
            fn::velm_s28_blast_update,
            fn::velm_s28_bomb_update,
            fn::velm_s28_no_human_in_play,
            fn::velm_s28_two_cpus_in_play,
            fn::velm_s28_cpu_wander_heading,
            fn::velm_s28_heading_to,
            fn::velm_s28_within_range,
            fn::velm_s28_throw_reach,
            fn::velm_s28_in_throw_band,
            fn::velm_s28_cpu_pick_target,
            fn::velm_s28_cpu_dodge,
            fn::velm_s28_cpu_think,
            fn::velm_s28_apply_gravity,
            fn::velm_s28_has_bomb_in_flight,
            fn::velm_s28_heading_velocity,
            fn::velm_s28_band_clamp,
            fn::velm_s28_mini_801C5720,
            fn::velm_s28_actor_anim_events,
            fn::velm_s28_throw_input,
            fn::velm_s28_mini_801C6CEC,
            fn::velm_s28_actor_yaw,
            fn::velm_s28_mini_801C4084,
            fn::velm_s28_find_free_object,
            fn::velm_s28_spawn_companion_object,
            fn::velm_s28_spawn_thrown_object,
            fn::velm_s28_stick_speed,
            fn::velm_s28_scripted_stick,
            fn::velm_s28_human_stick,
            fn::velm_s28_player_steer};
}

class Section28Test : public test_support::SectionTest {
protected:
    // Each actor's work block, one every 0x100 bytes.
    static constexpr std::uint32_t kWorkBlocks = 0x80400000;
    static constexpr std::uint32_t kWorkStride = 0x100;
    static constexpr std::uint32_t kRecordSize = 204;
    static constexpr std::uint32_t kItemBlocks = 0x80580000;

    Section28Test()
        : SectionTest(velm_section28_definition(),
                      {&velm_section20_definition(), &velm_section01_definition(), &velm_section00_definition()}) {
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            mem.set_u32(actor_record(p) + 0x98, work_of(p));
            work(p).hit_points = s28::kStartHitPoints;
            player(p).knock_out_time = s28::kPlayTicks;
        }
    }
    ~Section28Test() override { uninstall_native_hooks(); }

    static std::uint32_t actor_record(std::uint32_t p) { return game::section00::objects::kArray + kRecordSize * p; }
    static std::uint32_t work_of(std::uint32_t p) { return kWorkBlocks + kWorkStride * p; }
    s28::velm_s28_object_work work(std::uint32_t p) const { return {mem, work_of(p)}; }
    s28::velm_s28_player_state player(std::uint32_t p) const { return {mem, s28::player_state_address(p)}; }

    void set_hit_points(const std::array<std::int16_t, 4>& points) const {
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            work(p).hit_points = points[p];
        }
    }
    void set_characters(const std::array<std::int16_t, 4>& characters) const {
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            player(p).character = characters[p];
        }
    }
    void set_computers(const std::array<std::int16_t, 4>& computers) const {
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            player(p).computer = computers[p];
        }
    }
    // Item `id` as already loaded into the next asset record, a model block when it is one.
    std::uint32_t plant_item(std::int32_t id, bool model = false) {
        const std::uint32_t index = next_asset_++;
        const std::uint32_t block = kItemBlocks + 0x100 * index;
        const game::section00::velm_asset_record asset = game::section00::asset_records(mem)[index];
        asset.data = block;
        asset.id = id;
        asset.references = 1;
        if (model) {
            mem.set_u32(block + 0x0C, 0x40);
            mem.set_u32(block + 0x44, 24);
        }
        return index;
    }
    std::int32_t phase() const { return mem.s32(s28::kPhase); }
    std::int16_t phase_timer() const { return mem.s16(s28::kPhaseTimer); }
    void set_phase(std::int32_t phase, std::int16_t timer) const {
        mem.set_s32(s28::kPhase, phase);
        mem.set_s16(s28::kPhaseTimer, timer);
    }

    std::uint32_t next_asset_ = 0;
};

}  // namespace section28_test
