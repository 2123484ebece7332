// Section 39's small kinds: the exit's area request, the camera-mode part, the grower without a
// parent and shrinking, the passive part and the follower.
#include "game/section39/subordinates.h"
#include "game/section00/progress_record.h"
#include "section39_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section39_test {
namespace {

using namespace game::section39;

class Section39Subordinates : public Section39World {
protected:
    void run(std::uint32_t routine) { call().call_at(routine); }
    static std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
};

TEST_F(Section39Subordinates, TheExitRequestsArea354OnlyWhileThePartyLives) {
    mem.set_f64(kExitShrinkStep, 0.25);
    mem.set_f64(kExitEndLimit, 0.4);
    for (const std::uint32_t alive : {0u, 3u}) {
        party_alive = alive;
        forget_calls();
        enter(1);
        animation_time = 399.0f;
        run(fn39::velm_s39_area_exit_update);
        EXPECT_EQ(bits(work.target_scale), bits(0.6f));
        EXPECT_TRUE(calls_to(fn3::velm_object_set_scale).empty() || alive != 0u);
        animation_time = 400.0f;
        run(fn39::velm_s39_area_exit_update);
        // 0.6 less 0.25 in double, rounded to single: one unit above 0.35.
        EXPECT_EQ(bits(work.target_scale), 0x3EB33334u) << alive;
        std::vector<test_support::RecordedCall> requests;
        std::size_t destroys = 0;
        for (const auto& c : recent()) {
            requests.insert(requests.end(), c.address == fn3::velm_world_request_area_number ? 1 : 0, c);
            destroys += c.address == fn3::velm_object_destroy_with_drop ? 1 : 0;
        }
        EXPECT_EQ(destroys, 1u) << alive;
        ASSERT_EQ(requests.size(), alive != 0 ? 1u : 0u) << alive;
        if (alive != 0) {
            EXPECT_EQ(requests[0].args[0], 354u);
            EXPECT_EQ(requests[0].args[1], 1u);
        }
    }
}

TEST_F(Section39Subordinates, TheCameraModePartShowsIn2AndHidesIn6) {
    work.first_call = 0;
    struct Step {
        std::uint8_t mode;
        std::int32_t hidden;  // -1: no change
    };
    const Step steps[] = {{6, -1}, {2, 0}, {2, -1}, {3, -1}, {6, 1}, {6, -1}, {2, 0}};
    for (const Step& s : steps) {
        game::section00::velm_game_state{mem}.camera_mode = s.mode;
        forget_calls();
        run(fn39::velm_s39_camera_mode_part_update);
        const auto r = recent();
        if (s.hidden < 0) {
            EXPECT_TRUE(r.empty()) << int{s.mode};
        } else {
            ASSERT_EQ(r.size(), 1u) << int{s.mode};
            EXPECT_EQ(r[0].address, fn0::velm_object_part_set_hidden);
            EXPECT_EQ(r[0].args[2], static_cast<std::uint32_t>(s.hidden));
        }
    }
}

TEST_F(Section39Subordinates, AGrowerWithoutParentKeepsItsScaleUntilItsEnd) {
    mem.set_f64(kGrowLimit, 0.55);
    mem.set_f64(kShrinkLimit, 0.1);
    mem.set_f64(kGrowerShrinkStep, 0.2);
    mem.set_f64(kShrinkScaleTarget, 0.0);
    object.scale_x = 0.3f;
    object.x = 4.0f;
    enter(1);
    run(fn39::velm_s39_grower_update);
    EXPECT_EQ(object.scale_x, 0.3f);
    EXPECT_EQ(object.x, 4.0f);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_TRUE(sounds().empty());

    enter(10);
    run(fn39::velm_s39_grower_update);
    // 0.7 less 0.2; the model scale 0.3 eased by 0.1 toward 0.
    EXPECT_EQ(bits(work.target_scale), bits(0.5f));
    EXPECT_EQ(bits(object.scale_x), 0x3E8A3D71u);
    EXPECT_EQ(bits(object.scale_y), 0x3E8A3D71u);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{0x8021DA1C, 0x8021DA48, 0x8021DA4C, 0x8021DA54}));
    const auto scaled = calls_to(fn3::velm_object_set_scale);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled[0].args[2], bits(0.5f));
    for (int frame = 0; frame < 4 && destroyed() == 0; ++frame) {
        run(fn39::velm_s39_grower_update);
    }
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(Section39Subordinates, AGrowerOnItsParentGrowsFrom005) {
    mem.set_f64(kGrowLimit, 0.55);
    mem.set_f64(kGrowTarget, 0.65);
    mem.set_f64(kGrowRate, 0.5);
    const velm_object_record parent{mem, game::section03::object_record_address(45)};
    parent.x = 11.0f;
    parent.y = 12.0f;
    parent.z = 13.0f;
    work.parent = 45;
    enter(1);
    run(fn39::velm_s39_grower_update);
    // (0.65 - 0.05) x 0.5 + 0.05 = 0.35, from the single 0.05.
    EXPECT_EQ(object.x, 11.0f);
    EXPECT_EQ(object.z, 13.0f);
    const float s = 0.05f;
    const float expected = static_cast<float>((0.65 - static_cast<double>(s)) * 0.5 + static_cast<double>(s));
    EXPECT_EQ(bits(object.scale_x), bits(expected));
    EXPECT_EQ(sounds(), std::vector<std::uint32_t>{238});
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{0x8021D954, 0x8021D958, 0x8021D960}));
    object.scale_x = 0.56f;
    run(fn39::velm_s39_grower_update);
    EXPECT_EQ(object.scale_x, 0.6f);
    EXPECT_EQ(object.scale_y, 0.6f);
}

TEST_F(Section39Subordinates, ThePassivePartWaitsForItsEnd) {
    for (std::int32_t state = 1; state <= 9; ++state) {
        object.state = state;
        run(fn39::velm_s39_passive_part_update);
    }
    EXPECT_TRUE(calls.calls().empty());
}

TEST_F(Section39Subordinates, TheFollowerTakesItsParentsPlaceAndTurns) {
    const velm_object_record parent{mem, game::section03::object_record_address(45)};
    parent.x = 1.5f;
    parent.y = 2.5f;
    parent.z = 3.5f;
    parent.rotation_y = 40.0f;
    parent.rotation_x = 20.0f;
    parent.rotation_z = 9.0f;
    work.parent = 45;
    run(fn39::velm_s39_follower_update);
    EXPECT_EQ(object.x, 1.5f);
    EXPECT_EQ(object.z, 3.5f);
    EXPECT_EQ(object.rotation_y, 40.0f);
    EXPECT_EQ(object.rotation_x, 20.0f);
    EXPECT_NE(object.rotation_z, 9.0f);
    EXPECT_EQ(destroyed(), 0u);
    work.parent = -1;
    run(fn39::velm_s39_follower_update);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace
}  // namespace section39_test
