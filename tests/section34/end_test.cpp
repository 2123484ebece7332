// How section 34's creature and its companions end: the creature's tremble into its final cycle or
// straight into its defeat, the defeat's 98 frames, the companions shot down, smoldering on the
// creature and let go.
#include "game/section00/progress_record.h"
#include "game/section03/camera_services.h"
#include "game/section03/effect_creators.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/hook_sites.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace end_test {

using namespace twin_test;
namespace site34 = game::section34::site;

constexpr std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class EndTest : public TwinWorld {
protected:
    EndTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        set_byte_15(1);
        work.first_call = 0;
        work.counter[8] = -1;
        seed(0x1234);
    }
    void set_byte_15(std::uint8_t value) const { game::section00::velm_game_state{mem}.game_byte_15 = value; }
    velm_object_record record(std::uint32_t address) const { return {mem, address}; }
    std::vector<std::uint32_t> detached() const {
        std::vector<std::uint32_t> slots;
        for (const auto& c : calls_to(fn3::velm_object_detach_child)) {
            slots.push_back(c.args[1]);
        }
        return slots;
    }
    std::vector<std::uint32_t> group_lists() const {
        std::vector<std::uint32_t> lists;
        for (const Created& g : groups) {
            lists.push_back(g.list);
        }
        return lists;
    }
    velm_object_work group_work() const { return {mem, kGroupWork}; }
};

TEST_F(EndTest, TheTrembleShakesFiftyFramesWithinFourOfItsEntryThenRaisesTheHitPointsToThree) {
    struct Case {
        std::int16_t hit_points;
        std::int16_t after;
    };
    for (const Case c : {Case{0, 3}, Case{2, 3}, Case{3, 3}, Case{5, 5}}) {
        object.x = 10.0f;
        object.y = 200.0f;
        object.z = -30.0f;
        object.state = 10;
        work.first_call = 0;
        work.hit_points = c.hit_points;
        work.velocity_x = 3.0f;
        for (int frame = 1; frame <= 50; ++frame) {
            ASSERT_EQ(object.state, 10) << frame;
            call().call(velm_s34_k410_tremble);
            EXPECT_EQ(object.y, frame % 2 == 0 ? 204.0f : 196.0f) << frame;
            EXPECT_LE(std::fabs(object.x - 10.0f), 4.0f);
            EXPECT_LE(std::fabs(object.z + 30.0f), 4.0f);
        }
        EXPECT_EQ(work.velocity_x, 0.0f);
        EXPECT_EQ(object.state, 9) << "on the 50th frame";
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(work.hit_points, c.after) << c.hit_points;
        // Without companions there is nothing to let go and no animation to ask for.
        EXPECT_EQ(work.counter[8], -1);
    }
    EXPECT_TRUE(detached().empty());
}

TEST_F(EndTest, TheTrembleHandsTheChildrenOverAndLetsTheCompanionsGoWithTheirAnimations) {
    const auto [c0, c1] = give_companions(4, 4);
    const std::uint32_t satellite = make_child(object, 6);
    object.state = 10;
    call().call(velm_s34_k410_tremble);
    EXPECT_EQ(record(satellite).state, 10);
    EXPECT_EQ(record(c0).state, 11);
    EXPECT_EQ(record(c1).state, 11);
    EXPECT_EQ(work_at(c0).first_call, 0);
    EXPECT_EQ(detached(), (std::vector<std::uint32_t>{6}));
    for (int frame = 2; frame <= 50; ++frame) {
        call().call(velm_s34_k410_tremble);
    }
    EXPECT_EQ(detached(), (std::vector<std::uint32_t>{6, 0, 1}));
    EXPECT_EQ(work.counter[8], 16) << "companion 1's request comes last";
}

TEST_F(EndTest, WithByte15ClearAnAttachedCompanionTakesTheCreatureStraightToItsDefeat) {
    // Companion 1 alone is enough: the test runs per taken slot.
    const std::uint32_t c1 = make_child(object, 1);
    set_byte_15(0);
    object.state = 10;
    object.y = 200.0f;
    work.hit_flash = 12;
    call().call(velm_s34_k410_tremble);
    EXPECT_EQ(record(c1).state, 12);
    EXPECT_EQ(work_at(c1).first_call, 0);
    EXPECT_EQ(object.state, 11);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(object.y, 200.0f) << "the tremble's frame does not run";
}

TEST_F(EndTest, TheDefeatDriftsSinksTiltsAndEndsOnFrame98AfterTheShakeAndSound234) {
    object.state = 11;
    object.x = 10.0f;
    object.y = 212.0f;
    object.z = -12.0f;
    object.rotation_x = 20.0f;
    work.hit_points = 4;
    const std::uint32_t c0 = make_child(object, 0);
    const std::uint32_t segment = make_child(object, 3);
    const std::uint32_t far_child = make_child(object, 9);
    for (int frame = 1; frame <= 97; ++frame) {
        call().call(velm_s34_k410_defeat);
        if (frame == 1) {
            EXPECT_EQ(work.speed, 0.0f) << "within the speed of the middle: it stops after its first step";
            EXPECT_EQ(work.hit_points, 0);
            EXPECT_EQ(object.y, 208.0f);
            EXPECT_EQ(calls_to(fn3::velm_player_contact_clear_flash).size(), 1u);
            // Byte 15 set: the children in slots 0 to 7 are let go, the others stay.
            EXPECT_EQ(detached(), (std::vector<std::uint32_t>{0, 3}));
            EXPECT_EQ(record(c0).state, 1);
            EXPECT_EQ(record(segment).state, 1);
        }
        if (frame == 34) {
            EXPECT_EQ(groups.size(), 6u) << "a puff every fifth frame";
        }
    }
    EXPECT_EQ(record(far_child).state, 1);
    // The base sank by 5 while above 100 during the first 34 frames: from 212 to 97.
    const std::vector<std::uint32_t> bases = values_at(site34::kDefeatBaseSite);
    ASSERT_EQ(bases.size(), 23u);
    EXPECT_EQ(bases.back(), bits(97.0f));
    EXPECT_EQ(object.y, 93.0f) << "frame 97 is odd";
    EXPECT_EQ(values_at(site34::kDefeatTiltSite), (std::vector<std::uint32_t>{bits(15.0f), bits(10.0f), bits(5.0f)}));
    EXPECT_EQ(values_at(site34::kDefeatHeightSite).size(), 97u);
    // Puffs every fifth frame and the burst of variant 0 at frame 35.
    ASSERT_EQ(groups.size(), 20u);
    EXPECT_EQ(groups[7].list, game::section34::kBurstList);
    EXPECT_EQ(groups[0].list, game::section34::kSmokeList);
    EXPECT_EQ(groups[0].y, 251.0f) << "50 above where frame 4 left the creature";
    EXPECT_EQ(group_work().vertical_speed, 2.0f);
    EXPECT_EQ(group_work().pitch, 270.0f);
    EXPECT_EQ(calls_to(fn3::velm_effect_spawn).size(), 19u);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{253}));
    EXPECT_TRUE(calls_to(fn3::velm_camera_shake_start).empty());
    EXPECT_EQ(destroyed(), 0u);

    call().call(velm_s34_k410_defeat);
    const auto shake = calls_to(fn3::velm_camera_shake_start);
    ASSERT_EQ(shake.size(), 1u);
    EXPECT_EQ(shake[0].args[0], 0u);
    EXPECT_EQ(shake[0].args[1], 50u);
    EXPECT_EQ(shake[0].args[2], bits(40.0f));
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{253, 234}));
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(detached().size(), 2u);
}

TEST_F(EndTest, AnEarlyDefeatEndsEveryChildOnItsFirstFrameWhateverByte15Holds) {
    set_byte_15(0);
    const auto [c0, c1] = give_companions(3, 3);
    work_at(c0).hit_flash = 20;
    work_at(c0).first_call = 1;
    const std::uint32_t child5 = make_child(object, 5);
    const std::uint32_t child14 = make_child(object, 14);
    work.value_float[12] = 1.0f;
    object.state = 11;
    call().call(velm_s34_k410_defeat);
    for (const std::uint32_t child : {c0, c1, child5, child14}) {
        EXPECT_EQ(record(child).state, 10);
    }
    EXPECT_EQ(work_at(c0).hit_flash, 0);
    EXPECT_EQ(work_at(c0).first_call, 0);
    EXPECT_EQ(detached(), (std::vector<std::uint32_t>{0, 1, 5, 14}));
}

TEST_F(EndTest, WithByte15ClearTheCompanionsStayOnTheCreatureUntilItsLastFrame) {
    set_byte_15(0);
    give_companions(3, 3);
    object.state = 11;
    for (int frame = 1; frame <= 97; ++frame) {
        call().call(velm_s34_k410_defeat);
    }
    EXPECT_TRUE(detached().empty());
    call().call(velm_s34_k410_defeat);
    EXPECT_EQ(detached(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(EndTest, AShotDownCompanionSinks5AFrameAfterItsAnimationsAndBurstsOnTheGroundAt30) {
    struct Case {
        guest_func shot_down;
        std::uint32_t sink_site;
        std::uint32_t shake_site;
        int frames_before_sinking;  // with every animation ending at once
    };
    const Case cases[] = {{velm_s34_k411_shot_down, site34::kCompanion0SinkSite, site34::kCompanion0SinkShakeSite, 2},
                          {velm_s34_k412_shot_down, site34::kCompanion1SinkSite, site34::kCompanion1SinkShakeSite, 1}};
    ended = 1;
    for (const Case& c : cases) {
        const std::size_t destroyed_before = destroyed();
        const std::size_t groups_before = groups.size();
        object.state = 10;
        work.first_call = 0;
        object.x = 70.0f;
        object.y = 60.0f;
        object.z = -5.0f;
        for (int i = 0; i < c.frames_before_sinking; ++i) {
            call().call(c.shot_down);
            EXPECT_EQ(object.y, 60.0f);
        }
        EXPECT_EQ(animations_started().back(), 14u);
        std::vector<std::uint32_t> heights;
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(destroyed(), destroyed_before);
            call().call(c.shot_down);
            const float h = work.value_float[4];
            heights.push_back(bits(h));
            const bool even = (work.counter[1] & 1) == 0;
            EXPECT_EQ(object.y, even ? h + 5.0f : h - 5.0f);
        }
        EXPECT_EQ(heights, (std::vector<std::uint32_t>{bits(55.0f), bits(50.0f), bits(45.0f), bits(40.0f), bits(35.0f),
                                                       bits(30.0f)}));
        EXPECT_EQ(values_at(c.sink_site), heights);
        EXPECT_EQ(values_at(c.shake_site).size(), 6u);
        EXPECT_EQ(destroyed(), destroyed_before + 1);
        ASSERT_EQ(groups.size(), groups_before + 2) << "a puff on the fifth frame, then the burst";
        EXPECT_EQ(groups.back().list, game::section34::kBurstList);
        EXPECT_EQ(groups.back().x, 70.0f);
        EXPECT_EQ(groups.back().y, 0.0f);
        EXPECT_EQ(group_work().counter[8], 1);
    }
}

TEST_F(EndTest, CompanionZeroWaitsForBothAnimationsBeforeItSinks) {
    object.state = 10;
    object.y = 35.0f;
    ended = 0;
    for (int i = 0; i < 3; ++i) {
        call().call(velm_s34_k411_shot_down);
    }
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 3u);
    ended = 1;
    call().call(velm_s34_k411_shot_down);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 14}));
    ended = 0;
    call().call(velm_s34_k411_shot_down);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(object.y, 35.0f);
    ended = 1;
    call().call(velm_s34_k411_shot_down);
    // From 35 it bursts in the first frame of its sinking.
    call().call(velm_s34_k411_shot_down);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(EndTest, ASmolderingCompanionRidesOnTheCreatureAndBurstsWhereItIsWhenLetGo) {
    const velm_object_record parent{mem, game::section03::object_record_address(30)};
    parent.work = 0x80520000;
    parent.x = 1.0f;
    parent.y = 300.0f;
    parent.z = 3.0f;
    parent.rotation_y = 45.0f;
    work.parent = 30;
    object.state = 11;
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(groups.size(), 0u) << frame;
        call().call(velm_s34_k412_smolder);
    }
    EXPECT_EQ(object.y, 300.0f) << "no hang depth";
    EXPECT_EQ(object.rotation_y, 45.0f);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, game::section34::kSmokeList);
    work.parent = -1;
    object.y = 280.0f;
    call().call(velm_s34_k412_smolder);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].list, game::section34::kBurstList);
    EXPECT_EQ(groups[1].y, 280.0f) << "at its own height";
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace end_test
