// Where section 38's later states and small kinds differ from section 34's: the tremble hands its
// heights to the native layer and leaves the hit flash to the defeat, the seeker shot's yaw takes
// its heading without a site of its own, and the final burst sets flag 127 and takes a living party
// where the current area's record says.
#include "../section34/twin_world.h"
#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"
#include "game/section03/player_parts.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "game/section38/cast.h"
#include "game/section38/creature.h"
#include "game/section38/hook_sites.h"
#include "game/section_definitions.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section38_cast_test {

using namespace twin_test;
namespace fn1 = game::section01::fn;
namespace fn38 = game::section38::fn;
namespace site38 = game::section38::site;

constexpr std::uint32_t kAreaRecord = 0x80500000;
constexpr std::uint32_t kDestination = 0x80500100;

class Section38Cast : public TwinWorld {
protected:
    Section38Cast() : TwinWorld(velm_section38_definition(), kSection38Tables) {
        stand_ins({fn3::velm_world_request_area_number, fn3::velm_world_request_area_change, fn1::velm_event_flag_set});
        answer(fn3::velm_party_count_alive, alive);
        object.state = 1;
        work.first_call = 0;
        mem.set_u32(game::section03::velm_world_globals::kCurrentArea, kAreaRecord);
        game::section03::velm_area_record{mem, kAreaRecord}.exit_table = kDestination;
    }

    // The final burst run to the end of its animation.
    void end_final_burst() {
        work.counter[8] = 0;
        tick(fn38::velm_s38_k471_update);
        ended = 1;
        tick(fn38::velm_s38_k471_update);
    }
    std::uint32_t alive = 1;
};

TEST_F(Section38Cast, TheTrembleHandsItsHeightsToTheNativeLayerAndLeavesTheFlashAtTheHandOver) {
    object.state = 10;
    object.y = 100.0f;
    game::section00::velm_game_state{mem}.game_byte_15 = 1;
    call().call(velm_s38_k454_tremble);
    call().call(velm_s38_k454_tremble);
    EXPECT_EQ(values_at(site38::kTrembleDownSite), (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(96.0f)}));
    EXPECT_EQ(values_at(site38::kTrembleUpSite), (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(104.0f)}));
    // With byte 15 clear a companion takes it to the defeat; section 38 keeps the flash running.
    game::section00::velm_game_state{mem}.game_byte_15 = 0;
    const std::uint32_t companion = make_child(object, 0);
    enter(10);
    work.hit_flash = 12;
    call().call(velm_s38_k454_tremble);
    EXPECT_EQ(object.state, 11);
    EXPECT_EQ((velm_object_record{mem, companion}.state), 12);
    EXPECT_EQ(work.hit_flash, 12);
}

TEST_F(Section38Cast, TheSeekerShotsYawTakesItsTurnedHeadingWithoutASiteOfItsOwn) {
    object.rotation_y = 20.0f;
    turned = 25.0f;
    for (int frame = 1; frame <= 41; ++frame) {
        tick(fn38::velm_s38_k466_update);
    }
    EXPECT_EQ(values_at(site38::kSeekerHeadingSite).size(), 31u);
    EXPECT_EQ(g_twin_site_values.size(), 31u);
    EXPECT_EQ(object.rotation_y, 25.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim)[0].args[2], game::section38::kSeekerScript);
}

TEST_F(Section38Cast, TheFinalBurstSetsFlag127AndTakesALivingPartyToItsAreasDestination) {
    struct Case {
        std::uint32_t alive;
        std::size_t changes;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        const std::size_t flags_before = calls_to(fn1::velm_event_flag_set).size();
        const std::size_t changes_before = calls_to(fn3::velm_world_request_area_change).size();
        alive = c.alive;
        work.first_call = 0;
        ended = 0;
        end_final_burst();
        const auto flags = calls_to(fn1::velm_event_flag_set);
        ASSERT_EQ(flags.size(), flags_before + 1) << "whether or not anyone lives";
        EXPECT_EQ(flags.back().args[0], 127u);
        const auto changes = calls_to(fn3::velm_world_request_area_change);
        ASSERT_EQ(changes.size(), changes_before + c.changes);
        if (c.changes != 0) {
            EXPECT_EQ(changes.back().args[0], kDestination);
            EXPECT_EQ(changes.back().args[1], 2u);
        }
    }
    EXPECT_TRUE(calls_to(fn3::velm_world_request_area_number).empty());
    EXPECT_TRUE(sounds().empty());
}

using Section38CastDeathTest = Section38Cast;

// A mod's area record without a destination would send the change through guest address 0.
TEST_F(Section38CastDeathTest, AnAreaRecordNamingNoDestinationEndsTheProgramNamingTheBurst) {
    game::section03::velm_area_record{mem, kAreaRecord}.exit_table = 0;
    EXPECT_EXIT(end_final_burst(), ::testing::ExitedWithCode(1), "velm_s38_k471_update");
}

}  // namespace section38_cast_test
