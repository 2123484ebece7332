#include "twin_segment_hit.h"

#include "../section03/player_room.h"
#include "enemy_world.h"
#include "game/object_kinds.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/math.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_dma.h"
#include "game/section00/scene_reset.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section03/addresses.h"
#include "game/section03/area_changes.h"
#include "game/section03/contact_detection.h"
#include "game/section03/contact_handling.h"
#include "game/section03/effect_creators.h"
#include "game/section03/effect_ring.h"
#include "game/section03/effect_routines.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/item_use.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_pool.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section03/player_state_steps.h"
#include "game/section03/projectile_creators.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/projectile_straight_shots.h"
#include "game/section03/spawner.h"
#include "game/section03/world_globals.h"
#include "game/section03/world_module.h"
#include "game/section_definitions.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_position_sites.h"
#include "native/enemies/enemy_preview_services.h"
#include "native/enemies/enemy_recording.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/enemies/enemy_validity.h"
#include "native/enemies/section_enemy_tables.h"
#include "native/model_simulation.h"
#include "native/simulation_scope.h"
#include "played_world.h"
#include "players_shot.h"
#include "presented_frames.h"
#include "recorded_tick_check.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_write_journal.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"
#include "scripted_player.h"
#include "stage_overlay_fixture.h"
#include "stage_run.h"
#include "store_row_road.h"
#include "test_support/cartridge.h"
#include "test_support/double_precision_probe.h"
#include "test_support/presented_paths.h"
#include "test_support/room_mesh.h"
#include "test_support/section_test.h"
#include "test_support/sound_recorder.h"
#include "unreviewed_store_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace stage_overlay_test {

void TwinCreatureStageRunTest::expect_a_hit_segment_to_count_by_descriptor_byte_27(std::int16_t creature_kind,
                                                                                   std::uint32_t creature_list) {
    struct Case {
        std::uint8_t byte_27;
        std::int16_t creature_hit_points;
        std::int16_t segment_hit_points;
        std::int16_t creature_after;
        std::int16_t segment_after;
        std::int32_t segment_state;
    };
    const Case cases[] = {
        {0, 3, 1, 2, 1, 100},  // the creature's point taken, some left: the segment only flashes
        {0, 1, 5, 0, 5, 10},   // the creature's last point taken through the segment
        {1, 3, 1, 3, 0, 10},   // the segment's own last point
        {1, 3, 2, 3, 1, 100},  // the segment's own point, one left
    };
    for (const Case& c : cases) {
        call(velm_object_table_reset);
        install_cartridge({creature_kind});
        load_area();
        tick();
        const game::section00::velm_object_record creature{mem, live_record_of(creature_kind)};
        ASSERT_NE(creature.address(), 0u);
        const game::section03::velm_object_work creature_work{mem, creature.work};
        creature.state = 9;  // the final cycle, whose segments these are
        const std::uint32_t segment_address = call()
                                                  .arg(creature.address())
                                                  .arg(2)
                                                  .arg(creature_list)
                                                  .arg_float_bits(creature.x)
                                                  .arg_float_bits(creature.y)
                                                  .arg_float_bits(creature.z)
                                                  .arg_float_bits(0.0f)
                                                  .call_at(game::section03::fn::velm_object_create_child)
                                                  .v0();
        ASSERT_NE(segment_address, 0u);
        const game::section00::velm_object_record segment{mem, segment_address};
        const game::section03::velm_object_work segment_work{mem, segment.work};
        segment.state = 100;
        segment_work.counter[7] = 2;  // work +0x42: the segment index, its child slot
        tick();                       // the segment's first frame clears its hit flash
        game::section03::velm_object_kind{mem, game::section03::object_kind_address(creature_kind)}
            .parts_own_hit_points = c.byte_27;
        creature_work.hit_points = c.creature_hit_points;
        creature_work.hit_flash = 0;
        creature_work.contact_handling = 0;
        segment_work.hit_points = c.segment_hit_points;
        hit_by_players_shot(ram.rdram(), &ctx, segment.address());
        EXPECT_EQ(creature_work.hit_points, c.creature_after) << int{c.byte_27};
        EXPECT_EQ(segment_work.hit_points, c.segment_after) << int{c.byte_27};
        EXPECT_EQ(segment.state, c.segment_state) << int{c.byte_27};
        EXPECT_EQ(creature.state, 9) << int{c.byte_27};
        if (c.segment_state == 10) {
            EXPECT_EQ(segment_work.parent, -1);
            EXPECT_EQ(creature_work.child[2], -1);
            const float entered_at = segment.y;
            tick();
            EXPECT_EQ(segment.state, 10);
            EXPECT_EQ(segment_work.counter[0], 1);
            EXPECT_EQ(segment.y, entered_at - 4.0f);
        } else {
            EXPECT_EQ(segment_work.parent, (creature.address() - game::section03::object_record_address(0)) /
                                               game::section03::kObjectRecordSize);
            EXPECT_EQ(segment_work.hit_flash, 30);
        }
    }
}

}  // namespace stage_overlay_test
