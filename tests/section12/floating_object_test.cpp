// Section 12's floating object, kind 559, through its spawn and behaviour routines.
#include "game/section12/floating_object.h"
#include "game/section12/addresses.h"
#include "section12_world.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace section12_floating_object_test {

using namespace game::section12;
using namespace section12_world;

class FloatingObjectTest : public Section12Test {
protected:
    FloatingObjectTest() {
        stand_ins({fn0::velm_object_part_create_model, fn0::velm_object_part_attach_node});
        stand_in(fn0::velm_sinf, [this](std::uint8_t*, guest_context* c) {
            const float x = guest_fpr_s(c, 12);
            sine_arguments.push_back(x);
            guest_set_fpr_s(c, 0, x == 0.0f ? 0.0f : 0.456f);
        });
        mem.set_f64(0x8023FBA0, 0.625);
        mem.set_f64(0x8023FBA8, 13.3);
        mem.set_f64(0x8023FBB0, 0.1);
        work.home_y = 37;
    }
};

// Made, the object bobs only when its parameter names a switch whose flag is set.
TEST_F(FloatingObjectTest, ItBobsOnlyWhenItsSwitchWasPressedBeforeItWasMade) {
    struct Case {
        std::int16_t parameter;
        std::initializer_list<std::uint32_t> flags;
        std::int32_t state;
    };
    const Case cases[] = {{1, {106}, 2},      {2, {107}, 2},      {1, {107}, 1}, {2, {106}, 1},
                          {0, {106, 107}, 1}, {3, {106, 107}, 1}, {1, {}, 1}};
    created = made.address();
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        set_flags(c.flags);
        made.state = 1;
        forget_calls();
        spawn_at(5, 6, 7, 8, c.parameter);
        call().call_at(fn::velm_s12_8023EB7C);
        ASSERT_EQ(recent(fn3::velm_object_create_group).size(), 1u);
        EXPECT_EQ(recent(fn3::velm_object_create_group)[0].args[0], 0x8023FB28u);
        EXPECT_EQ(made.state, c.state);
    }
}

// Its height: b C1 + C2 rounded to a float, plus ((b + 50) sin, in single precision) C1, rounded,
// less 50, handed to the native layer at its site; the angle steps 3 degrees and wraps at 360.
TEST_F(FloatingObjectTest, ItsHeightFollowsTheSineOfItsAngleAboutItsCreationHeight) {
    object.state = 2;
    work.first_call = 0;
    const auto middle = static_cast<float>(37 * 0.625 + 13.3);
    const auto swung = static_cast<float>(static_cast<double>(middle) + static_cast<double>(87.0f * 0.456f) * 0.625);
    call().call_at(fn::velm_s12_8023EDA4);
    EXPECT_EQ(work.counter[0], 3);
    ASSERT_EQ(sine_arguments.size(), 1u);
    EXPECT_EQ(bits(sine_arguments[0]), bits(static_cast<float>(3 * 0.1)));
    EXPECT_EQ(bits(object.y), bits(swung - 50.0f));
    ASSERT_FALSE(stage_overlay_test::g_world_equation_sites.empty());
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.back(), 0x8023ED88u);

    for (int n = 1; n < 120; ++n) {
        call().call_at(fn::velm_s12_8023EDA4);
    }
    EXPECT_EQ(work.counter[0], 0) << "357 + 3 wraps";
    EXPECT_EQ(bits(object.y), bits(middle - 50.0f)) << "sine 0 at angle 0";
}

// At angle 0 the sine term is 0 and the height is (float)(b C1 + C2) less 50, for any b.
TEST_F(FloatingObjectTest, AtAngleZeroTheHeightIsTheRoundedMiddleLessFifty) {
    struct Case {
        std::int16_t b;
        float height;
    };
    // (float)(b 0.625 + 13.3) - 50.0f, worked in single precision by hand.
    const Case cases[] = {{37, static_cast<float>(37 * 0.625 + 13.3) - 50.0f},
                          {-250, static_cast<float>(-250 * 0.625 + 13.3) - 50.0f},
                          {1001, static_cast<float>(1001 * 0.625 + 13.3) - 50.0f}};
    object.state = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b);
        work.home_y = c.b;
        work.first_call = 1;
        work.counter[0] = 357;
        call().call_at(fn::velm_s12_8023EDA4);
        EXPECT_EQ(work.counter[0], 0);
        EXPECT_EQ(bits(object.y), bits(c.height));
    }
}

// Flag 105 gives it its second model, once; it bobs only in state 2.
TEST_F(FloatingObjectTest, Flag105GivesItsSecondModelOnce) {
    for (const bool flag105 : {false, true}) {
        SCOPED_TRACE(flag105);
        set_flags(flag105 ? std::initializer_list<std::uint32_t>{105} : std::initializer_list<std::uint32_t>{106});
        work.counter[8] = 0;
        object.state = 1;
        object.y = 9.5f;
        forget_calls();
        call().call_at(fn::velm_s12_8023EDA4);
        call().call_at(fn::velm_s12_8023EDA4);
        const auto links = recent(fn0::velm_object_part_attach_node);
        ASSERT_EQ(recent(fn0::velm_object_part_create_model).size(), flag105 ? 1u : 0u);
        ASSERT_EQ(links.size(), flag105 ? 1u : 0u);
        if (flag105) {
            EXPECT_EQ(recent(fn0::velm_object_part_create_model)[0].args[1], 1u);
            EXPECT_EQ(links[0].args, (std::array<std::uint32_t, 4>{object.address(), 0, 1, 1}));
        }
        EXPECT_EQ(bits(object.y), bits(9.5f)) << "no bob in state 1";
        EXPECT_TRUE(sine_arguments.empty());
    }
}

}  // namespace section12_floating_object_test
