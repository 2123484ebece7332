// Section 19's target (kind 505), hidden object (kind 506), turning object (kind 565) and bobbing
// object (kind 566).
#include "game/section19/flag_objects.h"
#include "game/section19/addresses.h"
#include "game/section19/hook_sites.h"
#include "section19_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace section19_flag_objects_test {

using namespace game::section19;
using namespace section19_world;

class FlagObjectsTest : public Section19Test {
protected:
    FlagObjectsTest() { set_flags({}); }

    void spawn_with(std::int16_t parameter, std::int16_t extra) const {
        spawn_at(5, 6, 7, 45, extra);
        game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter[1] = parameter;
    }
};

// The target's variant names its flag: 1 flag 65, 2 flag 66, anything else flag 0; the target
// shows animation 0 at once when that flag is set already.
TEST_F(FlagObjectsTest, TheTargetsVariantNamesItsFlag) {
    struct Case {
        std::int16_t variant;
        std::int16_t flag;
    };
    const Case cases[] = {{1, 65}, {2, 66}, {0, 0}, {3, 0}, {-1, 0}};
    created = made.address();
    for (const Case& c : cases) {
        for (const bool set : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.variant << " " << set);
            set_flags({});
            if (set) {
                set_flag(static_cast<std::uint32_t>(c.flag));
            }
            made_work.counter[8] = 77;
            spawn_with(0, c.variant);
            forget_calls();
            call().call_at(fn::velm_s19_8023D6D0);
            ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
            EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023ECC0u);
            EXPECT_EQ(made_work.counter[8], c.flag);
            EXPECT_EQ(animations(), set ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
        }
    }
}

// Only a spinning shot (contact type 6) that leaves hit points (code 1) sets the target's flag, with
// animation 0 and sound 224, and only while the flag is clear; other codes and types, and a set
// flag, do nothing, not even a flash.
TEST_F(FlagObjectsTest, OnlyASpinningShotSetsTheTargetsFlagOnce) {
    struct Case {
        std::int32_t code;
        std::int16_t type;
        bool flag_set_before;
        bool reacts;
    };
    const Case cases[] = {{1, 6, false, true},  {1, 5, false, false}, {0, 6, false, false},
                          {3, 6, false, false}, {4, 6, false, false}, {1, 6, true, false}};
    for (const std::int16_t flag : {std::int16_t{65}, std::int16_t{66}, std::int16_t{0}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << flag << " " << c.code << " " << c.type << " " << c.flag_set_before);
            set_flags({});
            if (c.flag_set_before) {
                set_flag(static_cast<std::uint32_t>(flag));
            }
            work.counter[8] = flag;
            work.contact_type = c.type;
            work.hit_flash = 0;
            contact(c.code, -1);
            forget_calls();
            call().call_at(fn::velm_s19_8023D7B0);
            EXPECT_EQ(this->flag(static_cast<std::uint32_t>(flag)), c.reacts || c.flag_set_before);
            EXPECT_EQ(animations(), c.reacts ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{});
            using Sounds = std::vector<std::array<std::uint32_t, 2>>;
            const Sounds target_sound{{0, 224}};
            EXPECT_EQ(sounds(), c.reacts ? target_sound : Sounds{});
            EXPECT_EQ(work.hit_flash, 0);
        }
    }
}

// Kind 506 is made hidden and shown once both flags are set, for good; one flag is not enough.
TEST_F(FlagObjectsTest, TheHiddenObjectShowsOnceBothFlagsAreSet) {
    created = made.address();
    call().call_at(fn::velm_s19_8023D848);
    EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023ECDCu);
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{1});
    work.first_call = 0;
    for (const auto& flags : {std::vector<std::uint32_t>{65}, std::vector<std::uint32_t>{66}}) {
        set_flags({});
        for (const std::uint32_t f : flags) {
            set_flag(f);
        }
        forget_calls();
        call().call_at(fn::velm_s19_8023D8E4);
        EXPECT_TRUE(hidden_modes().empty());
    }
    set_flags({65, 66});
    forget_calls();
    call().call_at(fn::velm_s19_8023D8E4);
    call().call_at(fn::velm_s19_8023D8E4);
    EXPECT_EQ(hidden_modes(), std::vector<std::uint32_t>{0}) << "shown once";
    EXPECT_EQ(work.first_call, 1);
}

// Kind 565's rate is its spawn point's parameter when both flags are set at its creation, else 0
// for good; each tick it turns about z by the rate, wrapped into [0, 360), handed to the native
// layer first.
TEST_F(FlagObjectsTest, TheTurningObjectTurnsOnlyWhenMadeAfterBothFlags) {
    created = made.address();
    struct Case {
        std::vector<std::uint32_t> flags;
        std::int16_t parameter;
        std::int16_t rate;
    };
    const Case cases[] = {{{65, 66}, 7, 7}, {{65, 66}, -30, -30}, {{65}, 7, 0}, {{}, 7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        set_flags({});
        for (const std::uint32_t f : c.flags) {
            set_flag(f);
        }
        made_work.counter[8] = 99;
        spawn_with(c.parameter, 0);
        forget_calls();
        call().call_at(fn::velm_s19_8023DD2C);
        EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023ED18u);
        EXPECT_EQ(made_work.counter[8], c.rate);
    }
    set_flags({65, 66});
    struct Turn {
        std::int16_t rate;
        float from;
        float to;
    };
    const Turn turns[] = {{7, 350.0f, 357.0f}, {7, 355.0f, 2.0f}, {-30, 10.0f, 340.0f}, {0, 12.5f, 12.5f}};
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.from);
        work.counter[8] = t.rate;
        object.rotation_z = t.from;
        stage_overlay_test::g_world_equation_sites.clear();
        call().call_at(fn::velm_s19_8023DDF4);
        EXPECT_EQ(bits(object.rotation_z), bits(t.to));
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{site::kTurnSite});
    }
}

// Kind 566 moves on its first 24 ticks (up, pitch 270, at 10 a tick), rests from its 25th, and on
// its 50th turns, pitch 90, for 24 more, and so on; the pitch alternates exactly.
TEST_F(FlagObjectsTest, TheBobbingObjectMovesTwentyFourTicksAndRestsTwentyFive) {
    created = made.address();
    call().call_at(fn::velm_s19_8023DE3C);
    EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023ED28u);
    work.first_call = 0;
    work.counter[0] = 40;
    std::vector<std::array<std::uint32_t, 2>> moves;
    stand_in(fn3::velm_object_set_vertical_velocity_from_pitch, [&](std::uint8_t*, guest_context*) {
        moves.push_back({bits(work.vertical_speed), bits(work.pitch)});
    });
    for (int t = 1; t <= 147; ++t) {
        call().call_at(fn::velm_s19_8023DEC4);
    }
    ASSERT_EQ(moves.size(), 147u);
    for (int t = 1; t <= 147; ++t) {
        SCOPED_TRACE(t);
        const int leg = (t - 1) / 49;
        const int in_leg = (t - 1) % 49;
        const bool moving = in_leg < 24;
        const float pitch = leg % 2 == 0 ? 270.0f : 90.0f;
        EXPECT_EQ(moves[static_cast<std::size_t>(t - 1)],
                  (std::array<std::uint32_t, 2>{bits(moving ? 10.0f : 0.0f), bits(pitch)}));
    }
}

}  // namespace section19_flag_objects_test
