// The recorded routines' listed sites: the tagged stores each path meets at their addresses with
// their tags, as the recorder's tables of section 22 name them (its camera yaw sites and the
// sites whose stores it keeps within bounds).
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "section22_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>

namespace recording_sites_test {

using namespace game::section22;
namespace s0 = game::section00;
using section22_test::Section22Test;
using section22_test::TaggedStores;

class RecordingSites : public Section22Test {
protected:
    // Every tagged store met over the paths run so far, with its tag.
    void collect() {
        for (const auto& store : tagged_stores()) {
            met.insert(store);
        }
    }
    std::set<std::pair<std::uint32_t, std::uint32_t>> met;
};

TEST_F(RecordingSites, EveryListedStoreIsMetAtItsAddressWithItsTag) {
    // The swing's four stores.
    mem.set_s32(kPhase, kPhaseRace);
    const float swings[] = {10.0f, -10.0f, 10.0f, -10.0f};
    const std::int32_t states[] = {0, 0, 1, 1};
    const std::int32_t rising[] = {0, 1, 0, 1};
    for (std::int32_t i = 0; i < 4; ++i) {
        player(i).swing = swings[i];
        player(i).state = states[i];
        player(i).swing_rising = rising[i];
    }
    recorded(velm_s22_swing_update);
    collect();
    // The zoom, the follow and the pull-in.
    mem.set_s32(kPhaseTimer, 10);
    recorded(velm_s22_camera_zoom_in, {s0::kSceneRecords});
    collect();
    recorded(velm_s22_camera_follow, {s0::kSceneRecords, 0});
    collect();
    recorded(velm_s22_camera_follow_pull_in, {s0::kSceneRecords, 0});
    collect();
    // The drive's and the coast's climbs and leans; the course step's copies, ceiling, floor and
    // depth; the steering step's rotation; the follower's copies and spin.
    s0::objects::velm_object_record{mem, player_object(0)}.y = 841.0f;
    player(0).lag = 0.0f;
    player(0).sound_slot = kNoSound;
    recorded(velm_s22_player_drive, {0, player_object(0)});
    collect();
    s0::objects::velm_object_record{mem, player_object(0)}.y = 203.0f;
    player(0).lag = 40.0f;
    recorded(velm_s22_player_coast, {0, player_object(0)});
    collect();
    recorded(velm_s22_follower_update, {1});
    collect();
    const TaggedStores expected = {
        {0x801C4688, 1}, {0x801C46B4, 1}, {0x801C46E0, 1}, {0x801C470C, 1},  // the swing
        {0x801C5150, 1}, {0x801C5154, 2},                                    // the zoom
        {0x801C530C, 2}, {0x801C5494, 2}, {0x801C54A0, 1},                   // follow, pull-in
        {0x801C5EB8, 3}, {0x801C5EC8, 3}, {0x801C5EF8, 3}, {0x801C5F1C, 2},  // the follower
        {0x801C67C0, 1}, {0x801C6868, 1}, {0x801C6870, 1},                   // course heights, depth
        {0x801C6878, 3}, {0x801C6880, 3}, {0x801C6888, 3}, {0x801C6998, 2},  // copies, rotation
        {0x801C6AA8, 1}, {0x801C6AEC, 2}, {0x801C6B74, 1}, {0x801C6BB0, 2},  // drive and coast
    };
    EXPECT_EQ(std::vector(met.begin(), met.end()), expected);
}

}  // namespace recording_sites_test
