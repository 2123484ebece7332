// Section 8's town on the game image (test_support/world_run.h), on the world's own code, the town
// overlays' and the image's data: the player walks up to the guide in area 121 and examines it; the
// guide fades the screen to white and takes the player to the event area 351, whose arrival sets
// event flag 1, with which section 9's kind 587 stands there beside section 18's figures. There the
// stick walks the player through the camera's frame.
#include "game/section00/progress_record.h"
#include "game/section01/functions.h"
#include "game/section03/camera_services.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "test_support/game_image.h"
#include "test_support/world_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace world_town_test {

using game::section00::velm_game_state;
using namespace game::section03;

class WorldTownTest : public test_support::WorldRun {
protected:
    bool touches(std::uint32_t record) const {
        const std::int16_t contact = velm_object_work{mem, player_record(mem).work}.contact_slot;
        return contact >= 0 && object_record_address(contact) == record;
    }

    static constexpr std::int16_t kTown = 121;
    static constexpr std::int16_t kGuide = 9;
    static constexpr std::int16_t kEventArea = 351;
    static constexpr std::int16_t kFlagScenery = 587;

    // Into the town, until the guide stands there and the player stands at the arrival.
    void start_in_the_town() {
        start(image.bytes(), kFromScreen,
              [this] {
                  call().arg(0).call_at(game::section01::fn::velm_game_state_init);
                  velm_game_state{mem}.current_area_number = kTown;
              },
              {&velm_section08_definition(), &velm_section09_definition(), &velm_section18_definition(),
               &velm_section31_definition()});
        ASSERT_TRUE(run_to_world(50));
        for (int tick = 0; (live_object(kGuide) == 0 || player_state() != player_state::kStanding) && tick < 200;
             ++tick) {
            step();
        }
    }

    test_support::GameImage image{{}};
};

TEST_F(WorldTownTest, TheGuideTakesThePlayerToTheEventAreaWhoseArrivalSetsFlag1) {
    start_in_the_town();
    const std::uint32_t guide = live_object(kGuide);
    ASSERT_NE(guide, 0u);
    EXPECT_FALSE(flag_set(1));
    const velm_object_record record{mem, guide};
    const bool reached = walk_through(
        guide, [&] { return touches(guide); }, 200);
    const velm_object_record player = player_record(mem);
    ASSERT_TRUE(reached) << "player at (" << player.x << ", " << player.z << "), guide at (" << record.x << ", "
                         << record.z << ")";
    press(osemu::kContButtonB);
    EXPECT_EQ(record.state, 2) << "the guide took the examination";
    int tick = 0;
    for (; area() != kEventArea && tick < 100; ++tick) {
        step();
    }
    ASSERT_EQ(area(), kEventArea);
    for (tick = 0; live_object(kFlagScenery) == 0 && tick < 100; ++tick) {
        step();
    }
    EXPECT_TRUE(flag_set(1)) << "the event area's arrival sets its flag";
    EXPECT_NE(live_object(kFlagScenery), 0u) << "the flag's scenery stands in the event area";

    // Section 18's figures there make their companion on their first frame, kinds 33 and 34 at
    // 0.7 of its size, and stand: their work stays as that frame left it.
    struct Figure {
        std::int16_t kind;
        float companion_scale;
    };
    constexpr Figure kFigures[] = {{33, 0.7f}, {34, 0.7f}, {42, 1.0f}, {43, 1.0f}};
    step();
    for (const Figure& figure : kFigures) {
        SCOPED_TRACE(figure.kind);
        const std::uint32_t record = live_object(figure.kind);
        ASSERT_NE(record, 0u);
        const velm_object_record placed{mem, record};
        const velm_object_work work{mem, placed.work};
        ASSERT_NE(work.child[0], kNoSlot);
        const velm_object_record companion{mem, object_record_address(work.child[0])};
        EXPECT_NE(companion.state, velm_object_record::kFree);
        EXPECT_EQ(companion.scale_x, figure.companion_scale);
        EXPECT_EQ(placed.state, 1);
    }
}

// The player arrives facing 90 degrees, along +x; the room's camera set-up 0 is a fixed view at
// yaw 0, its eye at +z of its target, so the camera looks along -z and its right is +x. The stick
// pushed right walks the player along +x, pushed up along -z, whichever way it faced.
struct StickCase {
    const char* name;
    std::int8_t stick_x, stick_y;
    float along_x, along_z;
};
const StickCase kStickCases[] = {
    {"RightWalksAlongTheCamerasRight", 80, 0, 1.0f, 0.0f},
    {"UpWalksAlongTheCamerasForward", 0, 80, 0.0f, -1.0f},
};

class WorldTownStickTest : public WorldTownTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(WorldTownStickTest, TheStickWalksThePlayerThroughTheCamerasFrame) {
    const StickCase& c = GetParam();
    start_in_the_town();
    ASSERT_EQ(player_state(), player_state::kStanding);
    const velm_object_record player = player_record(mem);
    const game::section00::velm_camera camera{mem, camera::kWorldCamera};
    ASSERT_EQ(player.rotation_y, 90.0f);
    ASSERT_EQ(camera.yaw, 0.0f);
    ASSERT_EQ(camera.eye_x, camera.target_x);
    ASSERT_GT(camera.eye_z, camera.target_z);

    const float x0 = player.x;
    const float z0 = player.z;
    constexpr int kTicks = 6;
    hold_pad(0, c.stick_x, c.stick_y);
    for (int tick = 0; tick < kTicks; ++tick) {
        step();
    }
    const float along = (player.x - x0) * c.along_x + (player.z - z0) * c.along_z;
    const float across = (player.x - x0) * c.along_z - (player.z - z0) * c.along_x;
    EXPECT_GT(along, 10.0f) << "player from (" << x0 << ", " << z0 << ") to (" << player.x << ", " << player.z << ")";
    EXPECT_LT(std::fabs(across), 1.0f) << "player from (" << x0 << ", " << z0 << ") to (" << player.x << ", "
                                       << player.z << ")";
}

INSTANTIATE_TEST_SUITE_P(Pushes, WorldTownStickTest, ::testing::ValuesIn(kStickCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace world_town_test
