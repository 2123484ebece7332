// Section 34's kinds the creature carries and launches: its body segments, the companions while
// attached, the one-shot animation object, the diver and the routines the creature overlays share.
// Expected floats come from twin_expected_values.py.
#include "game/section03/effect_creators.h"
#include "game/section34/companions.h"
#include "game/section34/creature.h"
#include "game/section34/pending.h"
#include "game/section34/shared_routines.h"
#include "game/section34/subordinates.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace children_test {

using namespace twin_test;
namespace fn34 = game::section34::fn;
namespace site34 = game::section34::site;

constexpr std::uint32_t kSegmentScale = 0x802295D0;
constexpr std::uint32_t kDiverShrink = 0x802293C8;
constexpr std::uint32_t kDiverGrowth = 0x802293D0;

class ChildrenTest : public TwinWorld {
protected:
    ChildrenTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {}

    // A parent in pool slot 30 (before the object under test) with its own work block.
    std::uint32_t make_parent() {
        const velm_object_record parent{mem, game::section03::object_record_address(30)};
        parent.work = kParentWork;
        parent.state = 2;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work_of(parent).child[i] = -1;
        }
        work.parent = 30;
        return parent.address();
    }
    static constexpr std::uint32_t kParentWork = 0x80520000;
    // The work block of the parent's other child in pool slot 31.
    static constexpr std::uint32_t kSiblingWork = 0x80528000;
};

TEST_F(ChildrenTest, ASegmentLagsItsLeaderByOneFrameAtItsOwnScale) {
    set_double(kSegmentScale, 0.3);
    const velm_object_record parent{mem, make_parent()};
    const velm_object_record ahead{mem, game::section03::object_record_address(31)};
    ahead.work = kSiblingWork;
    work_of(parent).child[2] = 31;
    work.counter[7] = 3;  // follows the parent's child 2
    object.state = 100;
    work.first_call = 0;
    parent.x = 1.0f;
    parent.y = 2.0f;
    parent.z = 3.0f;
    parent.rotation_y = 4.0f;
    ahead.x = 10.0f;
    ahead.y = 20.0f;
    ahead.z = 30.0f;
    ahead.rotation_x = 40.0f;
    call().call(velm_s34_k410_segment);
    // The first frame shows where the parent was when the segment started.
    EXPECT_EQ(object.x, 1.0f);
    EXPECT_EQ(object.z, 3.0f);
    EXPECT_EQ(object.rotation_y, 4.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(work.value_float[10].get()), 0x40066666u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{14}));
    ahead.x = 11.0f;
    call().call(velm_s34_k410_segment);
    EXPECT_EQ(object.x, 10.0f);  // the leader's place of the frame before
    EXPECT_EQ(object.rotation_x, 40.0f);
    call().call(velm_s34_k410_segment);
    EXPECT_EQ(object.x, 11.0f);
    EXPECT_EQ(values_at(site34::kSegmentSavedXSite),
              (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(10.0f), std::bit_cast<std::uint32_t>(11.0f),
                                          std::bit_cast<std::uint32_t>(11.0f)}));

    // With the leader's slot empty the segment follows the parent; once let go it is destroyed.
    work_of(parent).child[2] = -1;
    call().call(velm_s34_k410_segment);
    call().call(velm_s34_k410_segment);
    EXPECT_EQ(object.x, 1.0f);
    work.parent = -1;
    call().call(velm_s34_k410_segment);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(ChildrenTest, SegmentsShrinkByTheirIndex) {
    set_double(kSegmentScale, 0.3);
    make_parent();
    const std::uint32_t expected[] = {0x40400000, 0x402CCCCD, 0x4019999A, 0x40066666,
                                      0x3FE66666, 0x3FC00000, 0x3F99999A, 0x3F666666};
    for (std::int16_t k = 0; k < 8; ++k) {
        work.first_call = 0;
        work.counter[7] = k;
        call().call(velm_s34_k410_segment);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(work.value_float[10].get()), expected[k]) << k;
    }
}

TEST_F(ChildrenTest, AttachedCompanionsHangUnderTheCreatureAndRepeatItsAnimations) {
    struct Case {
        guest_func attached;
        float depth;
        std::uint32_t sprites;
        std::uint32_t scripts_10;
    };
    const Case cases[] = {{velm_s34_k411_attached, 73.0f, 5, 0x80228D2C},
                          {velm_s34_k412_attached, 158.0f, 4, 0x80228E64}};
    for (const Case& c : cases) {
        const std::size_t scripts_before = calls_to(fn0::velm_object_part_start_sprite_anim).size();
        const std::size_t onces_before = calls_to(fn0::velm_object_part_set_sprite_anim_once).size();
        const std::size_t animations_before = animations_started().size();
        const velm_object_record parent{mem, make_parent()};
        parent.x = 100.0f;
        parent.y = 400.0f;
        parent.z = -20.0f;
        parent.rotation_y = 45.0f;
        work_of(parent).counter[8] = -1;
        object.state = 1;
        work.first_call = 0;
        call().call(c.attached);
        EXPECT_EQ(object.x, 100.0f);
        EXPECT_EQ(object.y, 400.0f - c.depth);
        EXPECT_EQ(object.z, -20.0f);
        EXPECT_EQ(object.rotation_y, 45.0f);
        EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).size() - scripts_before, c.sprites);
        work_of(parent).counter[8] = 10;
        call().call(c.attached);
        const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
        ASSERT_EQ(scripts.size() - scripts_before, 2 * c.sprites);
        EXPECT_EQ(scripts[scripts_before + c.sprites].args[2], c.scripts_10);
        EXPECT_EQ(calls_to(fn0::velm_object_part_set_sprite_anim_once).size() - onces_before, c.sprites);
        work_of(parent).counter[8] = 14;
        call().call(c.attached);
        // Section 34's companions attach with slot 0, then take the requests.
        const auto animations = animations_started();
        EXPECT_EQ(std::vector<std::uint32_t>(animations.begin() + static_cast<std::ptrdiff_t>(animations_before),
                                             animations.end()),
                  (std::vector<std::uint32_t>{0, 10, 14}));
        EXPECT_EQ(object.state, 2);
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(ChildrenTest, ACompanionWithoutParentStaysAndItsFrameRunsItsStates) {
    object.state = 1;
    work.first_call = 1;
    work.parent = -1;
    object.x = 7.0f;
    call().call(velm_s34_remaining_8021E814);
    EXPECT_EQ(object.x, 7.0f);
    // The return starts with its pause; companion 1's solo with animation 14 at speed 15.
    object.state = 3;
    work.first_call = 0;
    call().call(velm_s34_remaining_8021E814);
    EXPECT_EQ(work.counter[1], 1);
    object.state = 4;
    work.first_call = 0;
    call().call(velm_s34_remaining_8021FE0C);
    EXPECT_EQ(animations_started().back(), 14u);
    EXPECT_EQ(work.speed, 15.0f);
    // State 12 rides on the parent until it is let go.
    object.state = 12;
    call().call(velm_s34_remaining_8021FE0C);
    EXPECT_EQ(destroyed(), 1u);
    const velm_object_record parent{mem, make_parent()};
    parent.y = 90.0f;
    call().call(velm_s34_remaining_8021FE0C);
    EXPECT_EQ(object.y, 90.0f);
}

TEST_F(ChildrenTest, TheOneShotPlaysItsSlotOnceAndIsDestroyedAtItsEnd) {
    work.first_call = 0;
    work.counter[8] = 6;
    call().call(velm_s34_k413_update);
    work.counter[8] = 9;
    call().call(velm_s34_k413_update);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(destroyed(), 0u);
    ended = 1;
    call().call(velm_s34_k413_update);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(ChildrenTest, TheDiversArcRunsItsPitchFrom35To269InFortyTwoFramesWith21TrailPairs) {
    object.state = 1;
    work.first_call = 0;
    for (int i = 0; i < 42; ++i) {
        call().call(velm_s34_k414_update);
    }
    EXPECT_EQ(work.pitch, 269.0f);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(groups.size(), 42u);
    EXPECT_EQ(groups[0].list, 0x80228FFCu);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{235}));
    EXPECT_EQ(work.speed, 40.0f);
    EXPECT_EQ(values_at(site34::kDiverPitchSite).size(), 42u);
    EXPECT_EQ(values_at(site34::kDiverLastPitchSite).size(), 42u);
    call().call(velm_s34_k414_update);
    EXPECT_EQ(work.counter[0], 1);  // it shrinks from the next frame on
    EXPECT_EQ(groups.size(), 42u);
}

TEST_F(ChildrenTest, TheDiverShrinksReportsLandsUnderCompanionZeroAndReportsItsLanding) {
    set_double(kDiverShrink, 0.3);
    set_double(kDiverGrowth, 0.3);
    const velm_object_record parent{mem, make_parent()};
    const velm_object_record catcher{mem, game::section03::object_record_address(31)};
    catcher.work = kSiblingWork;
    work_of(parent).child[0] = 31;
    catcher.x = -70.0f;
    catcher.z = 45.0f;
    catcher.rotation_y = 12.0f;
    object.state = 1;
    work.first_call = 1;
    work.counter[0] = 1;
    work.value_float[4] = 1.0f;
    object.y = 300.0f;
    for (int i = 0; i < 3; ++i) {
        call().call(velm_s34_k414_arc);
    }
    // The layer sees each new scale; the third is at or below the step: the landing.
    EXPECT_EQ(values_at(site34::kDiverShrinkSite), (std::vector<std::uint32_t>{0x3F333333, 0x3ECCCCCC, 0x3DCCCCCA}));
    EXPECT_EQ(work_of(parent).counter[0], 1);
    EXPECT_EQ(object.x, -70.0f);
    EXPECT_EQ(object.y, 0.0f);
    EXPECT_EQ(object.z, 45.0f);
    EXPECT_EQ(object.rotation_y, 12.0f);
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{17, 2}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_animation)[0].args[0], catcher.address());
    for (int i = 0; i < 4; ++i) {
        call().call(velm_s34_k414_arc);
    }
    // The growth passes 1.0 by its last step and then stops.
    EXPECT_EQ(values_at(site34::kDiverGrowthSite), (std::vector<std::uint32_t>{0x3ECCCCCC, 0x3F333333, 0x3F800000}));
    ended = 1;
    call().call(velm_s34_k414_arc);
    EXPECT_EQ(work_of(parent).counter[0], 2);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.first_call, 0);
    // It waits in state 10 until the creature lets it go.
    call().call(velm_s34_k414_update);
    EXPECT_EQ(destroyed(), 0u);
    work.parent = -1;
    call().call(velm_s34_k414_update);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(ChildrenTest, ADiverWithoutParentLandsWhereItIs) {
    set_double(kDiverShrink, 0.5);
    work.parent = -1;
    work.first_call = 1;
    work.counter[0] = 1;
    work.value_float[4] = 0.75f;
    object.x = 5.0f;
    object.y = 6.0f;
    call().call(velm_s34_k414_arc);
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(object.x, 5.0f);
    EXPECT_EQ(object.y, 6.0f);
    EXPECT_EQ(work.speed, 0.0f);
}

// What a contact code leaves of the state and the flash, from state 1 and flash 4.
TEST_F(ChildrenTest, TheSharedContactRoutinesDefeatOnTheLastHitAndOnACollection) {
    struct Case {
        std::uint32_t routine;
        std::int32_t code;
        std::int32_t state;
        std::int16_t flash;
        std::uint8_t first_call;
    };
    const Case cases[] = {
        {0x8022080C, 0, 10, 0, 1}, {0x802209E4, 3, 10, 0, 1}, {0x80221114, 1, 1, 4, 1}, {0x8022080C, 2, 1, 4, 1},
        {0x802220E8, 0, 10, 0, 0}, {0x802220E8, 3, 10, 0, 0}, {0x802220E8, 1, 1, 4, 1},
    };
    for (const Case& c : cases) {
        object.state = 1;
        work.first_call = 1;
        work.hit_flash = 4;
        touch(c.routine, c.code);
        EXPECT_EQ(object.state, c.state) << std::hex << c.routine << " " << c.code;
        EXPECT_EQ(work.hit_flash, c.flash) << std::hex << c.routine << " " << c.code;
        EXPECT_EQ(work.first_call, c.first_call) << std::hex << c.routine << " " << c.code;
    }
}

TEST_F(ChildrenTest, TheEffectEndSpawnsItsBurstWhereTheObjectStands) {
    stand_in(fn3::velm_effect_spawn_b, [](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        EXPECT_EQ(guest_fpr_s(c, 12), 8.0f);
        EXPECT_EQ(guest_fpr_s(c, 14), 9.0f);
        EXPECT_EQ(args.float_bits(2), 10.0f);
        EXPECT_EQ(args.float_bits(3), 1.5f);
        EXPECT_EQ(args.u32(4), 0u);
    });
    object.x = 8.0f;
    object.y = 9.0f;
    object.z = 10.0f;
    call().call_at(0x80220948);
    EXPECT_EQ(calls_to(fn3::velm_effect_spawn_b).size(), 1u);
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace children_test
