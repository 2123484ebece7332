// Section 12's switches, kinds 560 and 561, through their spawn, contact and behaviour routines.
#include "game/section12/switches.h"
#include "game/section12/addresses.h"
#include "section12_world.h"

#include <array>
#include <cstdint>

namespace section12_switches_test {

using namespace game::section12;
using namespace section12_world;

struct SwitchCase {
    std::int16_t kind;
    std::uint32_t spawn;
    std::uint32_t list;
    std::uint32_t flag;
};
const SwitchCase kSwitches[] = {{560, fn::velm_s12_8023EE58, 0x8023FB40, 106},
                                {561, fn::velm_s12_8023EF40, 0x8023FB54, 107}};

using SwitchesTest = Section12Test;

// A switch gets its child at its own place; made with its flag set, it sits 20 units low.
TEST_F(SwitchesTest, ASwitchMadeWithItsFlagSetSitsLow) {
    created = made.address();
    for (const SwitchCase& c : kSwitches) {
        for (const bool pressed : {false, true}) {
            SCOPED_TRACE(c.kind * 10 + pressed);
            set_flags(pressed ? std::initializer_list<std::uint32_t>{c.flag}
                              : std::initializer_list<std::uint32_t>{c.flag == 106 ? 107u : 106u});
            made.x = 7.5f;
            made.y = 40.25f;
            forget_calls();
            call().call_at(c.spawn);
            ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
            EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], c.list);
            const auto children = recent(fn3::velm_object_create_child);
            ASSERT_EQ(children.size(), 1u);
            EXPECT_EQ(children[0].args,
                      (std::array<std::uint32_t, 4>{made.address(), 0, game::section03::kPlateChildList, bits(7.5f)}));
            EXPECT_EQ(bits(made.y), bits(pressed ? 20.25f : 40.25f));
        }
    }
    created = 0;
    forget_calls();
    call().call_at(fn::velm_s12_8023EE58);
    EXPECT_TRUE(recent(fn3::velm_object_create_child).empty());
}

// Only the player's body on the switch itself presses it, and only while its flag is clear: the
// press sound, state 2 and the flag of its kind (107 for any kind but 560).
TEST_F(SwitchesTest, OnlyTheBodysTouchOfAnUnpressedSwitchPressesIt) {
    struct Case {
        std::int16_t kind;
        std::int32_t code;
        std::int32_t part;
        bool flag_before;
        bool presses;
        std::uint32_t flag;
    };
    const Case cases[] = {{560, 3, -1, false, true, 106},  {561, 3, -1, false, true, 107},
                          {489, 3, -1, false, true, 107},  {560, 3, 0, false, false, 106},
                          {560, 2, -1, false, false, 106}, {561, 3, -1, true, false, 107}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        set_flags(c.flag_before ? std::initializer_list<std::uint32_t>{c.flag}
                                : std::initializer_list<std::uint32_t>{});
        work.kind = c.kind;
        object.state = 1;
        contact(c.code, c.part);
        forget_calls();
        call().call_at(fn::velm_s12_8023F028);
        const auto sounds = recent(fn0::velm_object_play_sound);
        ASSERT_EQ(sounds.size(), c.presses ? 1u : 0u);
        if (c.presses) {
            EXPECT_EQ(sounds[0].args[1], 0u);
            EXPECT_EQ(sounds[0].args[2], 224u);
        }
        EXPECT_EQ(object.state, c.presses ? 2 : 1);
        EXPECT_EQ(flag(c.flag), c.presses || c.flag_before);
        EXPECT_EQ(flag(c.flag == 106 ? 107 : 106), false);
    }
}

// Pressed, the switch sinks at 10 a tick onto 20 below its creation height and stays there; its
// vertical velocity follows its pitch every tick.
TEST_F(SwitchesTest, APressedSwitchSinksTwentyAndStaysDown) {
    work.home_y = 75;
    object.y = 76.5f;
    object.state = 2;
    work.first_call = 0;
    int ticks = 0;
    while (object.state == 2 && ticks < 10) {
        call().call_at(fn::velm_s12_8023F1C8);
        object.y = object.y - 10.0f;
        ++ticks;
    }
    object.y = object.y + 10.0f;
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(bits(object.y), bits(55.0f));
    EXPECT_EQ(bits(work.pitch), bits(90.0f));
    EXPECT_EQ(bits(work.vertical_speed), bits(0.0f));
    EXPECT_EQ(work.first_call, 0);
    const auto effects = recent(fn3::velm_object_create_group);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].args[0], game::section03::kPlateEffectList);
    for (int n = 0; n < 5; ++n) {
        call().call_at(fn::velm_s12_8023F1C8);
    }
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.y), bits(55.0f));
    EXPECT_EQ(recent(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 9u);
}

}  // namespace section12_switches_test
