// Kind 353, the follower: its leader's place, the ground's tilt and the leader's yaw six frames
// late, the line that a native replay leaves alone, and its end.
#include "game/section30/follower.h"
#include "game/section30/hook_sites.h"
#include "section30_world.h"

#include <cstdint>
#include <vector>

namespace follower_test {

using namespace section30_test;
using namespace game::section30;

bool g_replay = false;

class FollowerTest : public Section30World {
protected:
    FollowerTest() {
        g_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_replay; });
        leader.work = kLeaderWork;
        leader.state = 1;
        for (std::uint32_t i = 0; i < 15; ++i) {
            leader_work().child[i] = -1;
        }
        leader_work().child[1] = kObjectSlot;
        work.parent = kLeaderSlot;
        object.rotation_y = 5.0f;
        work.first_call = 0;
        tilt_x = 12.5f;
        tilt_z = -7.25f;
    }
    velm_object_work leader_work() const { return {mem, kLeaderWork}; }
    void tick() { Section30World::tick(fn::velm_s30_k353_update); }

    static constexpr std::int16_t kLeaderSlot = 35;
    static constexpr std::uint32_t kLeaderWork = 0x80530000;
    const velm_object_record leader{mem, game::section03::object_record_address(kLeaderSlot)};
};

TEST_F(FollowerTest, ItShowsItsLeadersYawOfSixFramesBefore) {
    std::vector<float> shown;
    for (int frame = 1; frame <= 10; ++frame) {
        leader.rotation_y = 10.0f * static_cast<float>(frame);
        tick();
        shown.push_back(object.rotation_y);
    }
    EXPECT_EQ(shown, (std::vector<float>{5, 5, 5, 5, 5, 5, 10, 20, 30, 40}));
    // Once the leader stops turning, the follower matches it exactly six frames later.
    for (int frame = 0; frame < 6; ++frame) {
        tick();
    }
    EXPECT_EQ(object.rotation_y, leader.rotation_y);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.size(), 48u);
    EXPECT_EQ(
        std::vector<std::uint32_t>(stage_overlay_test::g_world_equation_sites.begin(),
                                   stage_overlay_test::g_world_equation_sites.begin() + 3),
        (std::vector<std::uint32_t>{site::kFollowerYawSite, site::kFollowerShiftSite, site::kFollowerNewestSite}));
}

TEST_F(FollowerTest, ItStandsWhereItsLeaderStandsTiltedToTheGround) {
    leader.x = 31.5f;
    leader.y = -2.75f;
    leader.z = 400.125f;
    work.velocity_x = 4.0f;
    tick();
    EXPECT_EQ(object.x, 31.5f);
    EXPECT_EQ(object.y, -2.75f);
    EXPECT_EQ(object.z, 400.125f);
    EXPECT_EQ(object.rotation_x, 12.5f);
    EXPECT_EQ(object.rotation_z, -7.25f);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(work.counter[0], 1);
}

TEST_F(FollowerTest, AReplayStillPlacesAndTiltsItButKeepsItsYawAndItsLine) {
    tick();
    leader.rotation_y = 80.0f;
    leader.x = 9.0f;
    g_replay = true;
    for (int frame = 0; frame < 7; ++frame) {
        tick();
    }
    EXPECT_EQ(object.x, 9.0f);
    EXPECT_EQ(object.rotation_x, 12.5f);
    EXPECT_EQ(object.rotation_y, 5.0f);
    for (std::uint32_t i = 7; i < 13; ++i) {
        EXPECT_EQ(work.value_float[i], i < 12 ? 5.0f : 0.0f) << i;
    }
    g_replay = false;
    tick();
    EXPECT_EQ(work.value_float[12], 80.0f);
}

TEST_F(FollowerTest, AReplayOfItsFirstFrameDoesNotSetItsLineUp) {
    g_replay = true;
    work.value_float[7] = 66.0f;
    tick();
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.value_float[7], 66.0f);
}

TEST_F(FollowerTest, AFollowerOfAPairBaseStopsOnceTheBaseIsGone) {
    work.counter[8] = 1;
    const velm_object_record base{mem, make_child(leader, 0)};
    base.x = 70.0f;
    tick();
    EXPECT_EQ(object.x, 70.0f);
    leader_work().child[0] = -1;
    base.x = 90.0f;
    object.rotation_y = 3.0f;
    tick();
    EXPECT_EQ(object.x, 70.0f);
    EXPECT_EQ(object.rotation_y, 3.0f);
    EXPECT_EQ(work.counter[0], 0);
}

TEST_F(FollowerTest, AFollowerWhoseLeaderIsGoneStaysWhereItIs) {
    work.parent = -1;
    object.x = 3.0f;
    tick();
    EXPECT_EQ(object.x, 3.0f);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_TRUE(stage_overlay_test::g_world_equation_sites.empty());
}

TEST_F(FollowerTest, ItEndsOnTheFifteenthFrameOrOnTheFourteenthAfterALeaderFound) {
    struct Case {
        std::uint8_t first_call;
        int frames;
    };
    for (const Case c : {Case{0, 15}, Case{1, 14}}) {
        const std::size_t before = destroyed();
        work.counter[0] = 1;
        object.state = 10;
        work.first_call = c.first_call;
        for (int frame = 1; frame < c.frames; ++frame) {
            tick();
        }
        EXPECT_EQ(destroyed(), before) << c.frames;
        tick();
        EXPECT_EQ(destroyed(), before + 1) << c.frames;
    }
}

}  // namespace follower_test
