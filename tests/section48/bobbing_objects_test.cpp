// Section 48's bobbing objects (kinds 550, 551, 553, 554 and 571) and the flag-117 switch (kind
// 552).
#include "game/section48/bobbing_objects.h"
#include "game/section48/addresses.h"
#include "game/section48/hook_sites.h"
#include "section48_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section48_bobbing_objects_test {

using namespace game::section48;
using namespace section48_world;

class BobbingTest : public Section48Test {
protected:
    BobbingTest() {
        mem.set_f64(kFlagBobberFactor, 0.5);
        mem.set_f64(kBobberFactor, 0.25);
        mem.set_f64(kRestingBobberFactor, 2.0);
        mem.set_f64(kDeepBobberFactor, 0.125);
        work.first_call = 0;
        object.y = 1234.0f;
        sine = 0.5f;
    }
    // The phases each tick's sine was taken of, told back from its argument and the kind's factor.
    std::vector<int> phases(double factor) const {
        std::vector<int> found;
        for (const float a : sine_arguments) {
            found.push_back(static_cast<int>(static_cast<double>(a) / factor));
        }
        return found;
    }
};

// Kinds 551 and 571 bob from their first frame, the phase advanced first (5 and 3), about their
// absolute centres whatever their spawn height: -550 + 150 s and -650 + 400 s, the height handed
// to the native layer before its store.
TEST_F(BobbingTest, Kinds551And571AdvanceBeforeTheirFirstHeight) {
    struct Kind {
        std::uint32_t behaviour;
        double factor;
        int step;
        float height;
        std::uint32_t site;
    };
    const Kind kinds[] = {{0x8023D938, 0.25, 5, -475.0f, site::kBobberHeightSite},
                          {0x8023E254, 0.125, 3, -450.0f, site::kDeepBobberHeightSite}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(std::to_string(k.step));
        work.first_call = 0;
        work.counter[0] = 77;
        object.y = 1234.0f;
        sine_arguments.clear();
        for (int t = 1; t <= 3; ++t) {
            stage_overlay_test::g_world_equation_sites.clear();
            call().call_at(k.behaviour);
            EXPECT_EQ(bits(object.y), bits(k.height));
            EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{k.site});
        }
        EXPECT_EQ(phases(k.factor), (std::vector<int>{k.step, 2 * k.step, 3 * k.step}));
    }
}

// The phase holds whole degrees and wraps at 360: 72 steps of 5 bring it back to 0.
TEST_F(BobbingTest, ThePhaseWrapsAt360) {
    for (int t = 0; t < 72; ++t) {
        call().call_at(fn::velm_s48_8023D938);
    }
    EXPECT_EQ(work.counter[0], 0);
    call().call_at(fn::velm_s48_8023D938);
    EXPECT_EQ(work.counter[0], 5);
}

// Kind 550 stays where it was made until flag 117 is set; then state 100 bobs from the next frame
// about -550, its first height from phase 5.
TEST_F(BobbingTest, Kind550WaitsForFlag117) {
    for (int t = 0; t < 5; ++t) {
        call().call_at(fn::velm_s48_8023D85C);
    }
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.y), bits(1234.0f));
    set_flag(kBobbingFlag);
    call().call_at(fn::velm_s48_8023D85C);
    EXPECT_EQ(object.state, kStarted);
    EXPECT_EQ(bits(object.y), bits(1234.0f)) << "it bobs from the next frame";
    call().call_at(fn::velm_s48_8023D85C);
    EXPECT_EQ(bits(object.y), bits(-475.0f));
    EXPECT_EQ(phases(0.5), std::vector<int>{5});
}

// Kinds 553 and 554 start at phase 0 (height -400 + 350 s), step 3 and rest at the top for 20
// frames a pass: the sine is taken of phase 90 on 20 frames in a row, and the pass goes on at 93.
TEST_F(BobbingTest, Kinds553And554HoldTwentyFramesAtTheTop) {
    for (int t = 0; t < 60; ++t) {
        stage_overlay_test::g_world_equation_sites.clear();
        call().call_at(fn::velm_s48_8023DCCC);
        EXPECT_EQ(bits(object.y), bits(-225.0f));
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
                  std::vector<std::uint32_t>{site::kRestingBobberHeightSite});
    }
    const std::vector<int> seen = phases(2.0);
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_EQ(seen[0], 0) << "from phase 0";
    std::vector<int> expected;
    for (int p = 0; p < 90; p += 3) {
        expected.push_back(p);
    }
    expected.insert(expected.end(), 20, 90);
    for (int p = 93; expected.size() < 60; p += 3) {
        expected.push_back(p);
    }
    EXPECT_EQ(seen, expected);
}

// The switch lies flat (rotation x 90) with its resting script in slot 2; made once flag 117 is
// set it shows its struck pose: animation 0 held, the struck script played once.
TEST_F(BobbingTest, TheSwitchIsMadeInItsPose) {
    created = made.address();
    for (const bool set : {false, true}) {
        SCOPED_TRACE(set);
        set_flags({});
        if (set) {
            set_flag(kBobbingFlag);
        }
        made.rotation_x = 0.0f;
        forget_calls();
        call().call_at(fn::velm_s48_8023DA0C);
        EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023E570u);
        EXPECT_EQ(bits(made.rotation_x), bits(90.0f));
        using Scripts = std::vector<std::array<std::uint32_t, 2>>;
        const Scripts resting{{2, 0x8023E558}};
        const Scripts struck{{2, 0x8023E558}, {2, 0x8023E564}};
        EXPECT_EQ(scripts(), set ? struck : resting);
        EXPECT_EQ(animations(), set ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
        EXPECT_EQ(recent(fn0::velm_object_part_set_sprite_anim_once).size(), set ? 1u : 0u);
    }
}

// Only a hit that leaves it hit points (code 1) strikes the switch, once: the struck pose, sound
// 224 and flag 117; a hit that takes its last hit point, a touch, or any hit once the flag is set,
// does nothing.
TEST_F(BobbingTest, TheFirstHitThatLeavesHitPointsSetsFlag117) {
    struct Hit {
        std::int32_t code;
        bool strikes;
    };
    const Hit hits[] = {{0, false}, {3, false}, {4, false}, {1, true}, {1, false}};
    for (const Hit& h : hits) {
        SCOPED_TRACE(h.code);
        contact(h.code, -1);
        forget_calls();
        call().call_at(fn::velm_s48_8023DB14);
        EXPECT_EQ(recent(fn0::velm_object_play_sound).size(), h.strikes ? 1u : 0u);
        EXPECT_EQ(scripts().size(), h.strikes ? 1u : 0u);
        EXPECT_EQ(animations().size(), h.strikes ? 1u : 0u);
    }
    EXPECT_TRUE(flag(kBobbingFlag));
    EXPECT_EQ(object.state, 1) << "not removed";
}

}  // namespace section48_bobbing_objects_test
