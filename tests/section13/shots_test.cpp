// Kinds 328 and 329, the launcher's shots: the straight shot's five geometric frames toward twice
// its size, then its fixed growth, its heading never turned; the held shot hanging beside its
// parent and growing, flying in the very frame it is let go; and the hits that end both.
#include "game/section13/hook_sites.h"
#include "game/section13/launcher_shots.h"
#include "section13_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section13_shots_test {

using namespace section13_test;
namespace site = game::section13::site;

bool g_replay = false;

class ShotsTest : public Section13World {
protected:
    ShotsTest() {
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        mem.set_f64(game::section13::kStraightShotApproach, 0.5);
        mem.set_f64(game::section13::kStraightShotGrowth, 0.25);
        mem.set_f64(game::section13::kHeldShotGrowth, 0.3);
        enter(1);
    }
    // The held shot as child 0 of the launcher (the fixture's object, facing `yaw`), made current.
    std::uint32_t hold_shot(float yaw) {
        object.rotation_y = yaw;
        const std::uint32_t shot = make_child(object, 0);
        work_of(velm_object_record{mem, shot}).first_call = 0;
        become(shot);
        return shot;
    }
};

// Scale 0.2 swelled halfway to 2 a frame, then grown by 0.25 (the doubles here); the expected words
// from a single-precision script of each step.
TEST_F(ShotsTest, TheStraightShotSwellsFiveFramesThenGrowsByItsStep) {
    object.rotation_y = 123.0f;
    pitch_turned = 7.0f;
    std::vector<std::uint32_t> scales;
    for (int t = 0; t < 7; ++t) {
        tick(fn::velm_s13_kind328_behaviour);
        scales.push_back(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_x)));
        EXPECT_EQ(object.scale_y, object.scale_x);
        EXPECT_EQ(object.scale_z, object.scale_x);
    }
    EXPECT_EQ(scales, (std::vector<std::uint32_t>{0x3F8CCCCD, 0x3FC66666, 0x3FE33333, 0x3FF1999A, 0x3FF8CCCD,
                                                  0x400C6666, 0x401C6666}));
    EXPECT_EQ(work.heading, 123.0f) << "only its pitch follows the player";
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(work.pitch, 7.0f);
    EXPECT_EQ(part_scales(), std::vector<float>(7, 1.0f)) << "part 0's own scale back at 1 every frame";
    std::vector<std::uint32_t> expected_sites;
    for (int t = 0; t < 5; ++t) {
        expected_sites.insert(expected_sites.end(), {site::kStraightApproachXSite, site::kStraightApproachZSite,
                                                     site::kStraightApproachYSite});
    }
    for (int t = 0; t < 2; ++t) {
        expected_sites.insert(expected_sites.end(),
                              {site::kStraightGrowXSite, site::kStraightGrowZSite, site::kStraightGrowYSite,
                               site::kStraightPitchSite, site::kStraightFoldedPitchSite});
    }
    EXPECT_EQ(g_world_equation_sites, expected_sites);
    EXPECT_EQ(object.state, 1);
}

struct HitCase {
    std::uint32_t contact;
    std::uint32_t blocked;
    std::uint32_t floor;
    bool ends;
};

class ShotHitTest : public ShotsTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ShotHitTest, AContactAWallOrTheGroundEndsEitherShot) {
    const HitCase& c = GetParam();
    contact = c.contact;
    blocked = c.blocked;
    floor_hit = c.floor;
    tick(fn::velm_s13_kind328_behaviour);
    EXPECT_EQ(object.state, c.ends ? 10 : 1);
    const auto walls = calls_to(fn3::velm_s3_demo_801E7B78);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].args[1], 3u);
    EXPECT_EQ(std::bit_cast<float>(walls[0].args[2]), 45.0f);
    EXPECT_EQ(probe_depths.back(), -45.0f);

    const velm_object_record shot{mem, hold_shot(0.0f)};
    work_of(shot).parent = -1;
    probe_depths.clear();
    tick(fn::velm_s13_kind329_behaviour);
    EXPECT_EQ(shot.state, c.ends ? 10 : 1);
    EXPECT_EQ(std::bit_cast<float>(calls_to(fn3::velm_s3_demo_801E7B78).back().args[2]), 60.0f);
    EXPECT_EQ(probe_depths, std::vector<float>{-60.0f});
}

INSTANTIATE_TEST_SUITE_P(Hits, ShotHitTest,
                         ::testing::Values(HitCase{0, 0, 0, false}, HitCase{1, 0, 0, true}, HitCase{0, 1, 0, true},
                                           HitCase{0, 0, 1, true}, HitCase{0, 0, 2, false}));

// Beside the parent at (190, 250, 0) of its frame, turned a quarter turn from it and tilted to
// 340, growing by 0.3 a frame.
TEST_F(ShotsTest, TheHeldShotHangsBesideItsParentAndGrows) {
    const velm_object_record shot{mem, hold_shot(30.0f)};
    std::vector<std::uint32_t> scales;
    for (int t = 0; t < 4; ++t) {
        tick(fn::velm_s13_kind329_behaviour);
        scales.push_back(std::bit_cast<std::uint32_t>(part_scales().back()));
    }
    EXPECT_EQ(scales, (std::vector<std::uint32_t>{0x3E99999A, 0x3F19999A, 0x3F666667, 0x3F99999A}));
    EXPECT_EQ(shot.x, 290.0f);
    EXPECT_EQ(shot.y, 450.0f);
    EXPECT_EQ(shot.z, 300.0f);
    EXPECT_EQ(frame_turns, std::vector<FrameTurn>(4, FrameTurn{30.0f, 0.0f, 1.0f, 0.0f})) << "the parent's frame";
    EXPECT_EQ(shot.rotation_y, 120.0f);
    EXPECT_EQ(work_of(shot).heading, 120.0f);
    EXPECT_EQ(shot.rotation_x, 340.0f);
    EXPECT_EQ(work_of(shot).counter[0], 0) << "held until its parent lets go";
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(4, site::kHeldGrowSite));
}

TEST_F(ShotsTest, TheHeldShotFliesInTheFrameItIsLetGo) {
    const velm_object_record shot{mem, hold_shot(0.0f)};
    tick(fn::velm_s13_kind329_behaviour);
    work_of(shot).parent = -1;
    turned = 200.0f;
    pitch_turned = 10.0f;
    g_world_equation_sites.clear();
    tick(fn::velm_s13_kind329_behaviour);
    const velm_object_work w = work_of(shot);
    EXPECT_EQ(w.counter[0], 1);
    EXPECT_EQ(w.speed, 15.0f);
    EXPECT_EQ(w.value_float[4], 1.0f);
    EXPECT_EQ(w.hit_flash, 1);
    EXPECT_EQ(part_scales().back(), 1.0f);
    EXPECT_EQ(w.heading, 200.0f);
    EXPECT_EQ(shot.rotation_y, 200.0f);
    EXPECT_EQ(shot.rotation_x, 0.0f);
    EXPECT_EQ(w.pitch, 10.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).size(), 1u);
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kHeldGrowSite, site::kHomingHeadingSite, site::kHomingPitchSite,
                                          site::kHomingFoldedPitchSite, site::kHomingYawSite}));
}

// A parent slot past the pool (patched data) names no parent: the shot stays where it is and grows.
TEST_F(ShotsTest, AHeldShotWhoseParentSlotNamesNoRecordStaysWhereItIs) {
    const velm_object_record shot{mem, hold_shot(0.0f)};
    shot.x = -5.0f;
    work_of(shot).parent = 900;
    tick(fn::velm_s13_kind329_behaviour);
    EXPECT_EQ(shot.x, -5.0f);
    EXPECT_TRUE(frame_turns.empty());
    EXPECT_EQ(part_scales().size(), 1u);
}

// The enemy layer's replay of the routine only places the shot beside its parent.
TEST_F(ShotsTest, TheReplayOfTheHeldShotOnlyPlacesIt) {
    const velm_object_record shot{mem, hold_shot(0.0f)};
    g_replay = true;
    tick(fn::velm_s13_kind329_behaviour);
    EXPECT_EQ(shot.x, 290.0f);
    EXPECT_EQ(work_of(shot).first_call, 0);
    EXPECT_TRUE(part_scales().empty());
    EXPECT_TRUE(g_world_equation_sites.empty());
}

}  // namespace section13_shots_test
