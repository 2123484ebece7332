#include "twin_segment_hit.h"

#include <cstdint>
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "players_shot.h"
#include "stage_run.h"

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
