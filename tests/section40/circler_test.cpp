// Kind 321, the hovering circler: circling until the player comes within 800 flat, chasing with a
// pulsing speed until the player is beyond 1000, the recoil's coast, and its height 80 above the
// ground.
#include "game/section40/hook_sites.h"
#include "game/section40/hovering_circler.h"
#include "section40_world.h"

#include <cstdint>
#include <vector>

namespace section40_circler_test {

using namespace section40_test;
namespace site = game::section40::site;

class CirclerTest : public Section40World {
protected:
    CirclerTest() {
        mem.set_f64(game::section40::kPulseRadians, 0.017453292519943295);
        ground = 40.0f;
    }
    void tick() { call().call_at(fn::velm_s40_kind321_behaviour); }
    std::vector<std::uint32_t> scripts_started() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
};

TEST_F(CirclerTest, ItCirclesAt15Turning5AFrame80AboveTheGround) {
    work.heading = 357.0f;
    enter(game::section40::kCirclerCircle);
    tick();
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(work.heading, 2.0f);
    EXPECT_EQ(object.y, 120.0f);
    EXPECT_EQ(object.state, game::section40::kCirclerCircle);
}

// Within 800 it chases with its chase sprites and sound 249 in slot 2; between 800 and 1000 it keeps
// chasing; beyond 1000 it circles again with its circling sprites and the sound stopped.
TEST_F(CirclerTest, ItChasesWithin800AndGivesUpBeyond1000) {
    enter(game::section40::kCirclerCircle);
    flat_distance = 799.0f;
    tick();
    EXPECT_EQ(object.state, game::section40::kCirclerChase);
    EXPECT_EQ(scripts_started(),
              (std::vector<std::uint32_t>{game::section40::kChaseScript2, game::section40::kChaseScript3,
                                          game::section40::kChaseScript4}));
    const auto sound = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].args[1], 2u);
    EXPECT_EQ(sound[0].args[2], 249u);
    flat_distance = 999.0f;
    tick();
    tick();
    EXPECT_EQ(object.state, game::section40::kCirclerChase);
    flat_distance = 1000.0f;
    const std::size_t moves = calls_to(fn3::velm_object_set_velocity_from_heading).size();
    tick();
    EXPECT_EQ(object.state, game::section40::kCirclerCircle);
    EXPECT_EQ(scripts_started(),
              (std::vector<std::uint32_t>{game::section40::kChaseScript2, game::section40::kChaseScript3,
                                          game::section40::kChaseScript4, game::section40::kCircleScript2,
                                          game::section40::kCircleScript3, game::section40::kCircleScript4}));
    ASSERT_EQ(calls_to(fn0::velm_object_stop_sound).size(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_stop_sound)[0].args[1], 2u);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading).size(), moves + 1) << "it still moves";
    flat_distance = 900.0f;
    tick();
    EXPECT_EQ(object.state, game::section40::kCirclerCircle) << "and keeps circling between 800 and 1000";
}

// The pulse angle 10 a frame (the sine's argument 10 degrees in radians, 0.17453292f), the speed 15
// plus 10 times the sine; a contact starts a recoil that coasts down by 1 a frame without advancing
// the pulse, and at 0 or less it faces the player directly.
TEST_F(CirclerTest, ThePulseAndTheRecoil) {
    flat_distance = 100.0f;
    turned = 10.0f;
    player_angle = 123.0f;
    enter(game::section40::kCirclerChase);
    sine = 0.5f;
    tick();
    EXPECT_EQ(work.counter[0], 10);
    EXPECT_EQ(sine_arguments, (std::vector<float>{0.17453292f}));
    EXPECT_EQ(work.speed, 20.0f);
    sine = -1.0f;
    tick();
    EXPECT_EQ(work.speed, 5.0f);
    contact = 1;
    reversed = 200.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.heading, 200.0f);
    EXPECT_EQ(work.counter[0], 30);
    g_world_equation_sites.clear();
    sine_arguments.clear();
    for (int frame = 0; frame < 4; ++frame) {
        tick();
    }
    EXPECT_EQ(work.speed, 1.0f);
    EXPECT_TRUE(sine_arguments.empty()) << "no pulse during the recoil";
    EXPECT_EQ(work.counter[0], 30);
    tick();
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 123.0f);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(5, site::kCoastSpeedSite));
}

}  // namespace section40_circler_test
