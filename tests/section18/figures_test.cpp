// Section 18's figures and flyers: which of them come by spawn mode and flags, the figures'
// companion made once (kinds 33 and 34 shrink it to 0.7), and the flyers' first frame on their
// circle of 800 around home with their bob.
#include "game/section00/math.h"
#include "section18_world.h"

#include <cstdint>
#include <vector>

namespace section18_figures_test {

using namespace section18_world;

class FiguresTest : public Section18Test {
protected:
    FiguresTest() {
        answer_float(fn0::velm_cosf, cosine);
        answer(fn3::velm_object_create_child, companion_made);
    }
    float cosine = 0.5f;
    std::uint32_t companion_made = 0;
};

// 33/34 only while flag 126 is clear; 42/43 unless mode 1 meets flag 126; 44 unless mode 1 lacks
// flag 126; 45 unless mode 1 lacks flag 112.
TEST_F(FiguresTest, TheSpawnModeAndFlagsChooseWhichCome) {
    struct Case {
        std::uint32_t spawn;
        std::int16_t mode;
        std::initializer_list<std::uint32_t> flags;
        bool comes;
    };
    const Case cases[] = {
        {fn::velm_s18_8022E880, 1, {}, true},     {fn::velm_s18_8022E910, 0, {126}, false},
        {fn::velm_s18_80230C14, 1, {126}, false}, {fn::velm_s18_80230CB4, 2, {126}, true},
        {fn::velm_s18_80230C14, 1, {}, true},     {fn::velm_s18_80230E00, 1, {}, false},
        {fn::velm_s18_80230E00, 1, {126}, true},  {fn::velm_s18_80230E00, 3, {}, true},
        {fn::velm_s18_80230EA0, 1, {126}, false}, {fn::velm_s18_80230EA0, 1, {112}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.spawn << std::dec << " mode " << c.mode);
        set_flags(c.flags);
        spawn_at(0, 0, 0, 0, c.mode);
        forget_calls();
        call().call_at(c.spawn);
        EXPECT_EQ(recent(fn3::velm_object_create_group).size(), c.comes ? 1u : 0u);
    }
}

// On its first frame a figure makes its companion from the world's list at its place and yaw
// (kinds 33 and 34 at 0.7), and never again; with child 0 in use it makes none.
TEST_F(FiguresTest, AFigureMakesItsCompanionOnce) {
    const velm_object_record companion{mem, game::section03::object_record_address(70)};
    companion_made = companion.address();
    for (const std::uint32_t behaviour : {fn::velm_s18_8022E9A8, fn::velm_s18_80230D5C}) {
        SCOPED_TRACE(testing::Message() << std::hex << behaviour);
        companion.scale_x = companion.scale_y = companion.scale_z = 1.0f;
        work.first_call = 0;
        work.child[0] = -1;
        object.rotation_y = 33.5f;
        forget_calls();
        call().call_at(behaviour);
        call().call_at(behaviour);
        const auto made_children = recent(fn3::velm_object_create_child);
        ASSERT_EQ(made_children.size(), 1u);
        EXPECT_EQ(made_children[0].args[2], 0x801FC718u);
        const float scale = behaviour == fn::velm_s18_8022E9A8 ? 0.7f : 1.0f;
        EXPECT_EQ(bits(companion.scale_x), bits(scale));
        EXPECT_EQ(bits(companion.scale_z), bits(scale));
        work.first_call = 0;
        work.child[0] = 3;
        forget_calls();
        call().call_at(behaviour);
        EXPECT_TRUE(recent(fn3::velm_object_create_child).empty());
    }
}

// The first frame already stands on circle angle 1 and bob angle 15: facing 91, at home + 800 sin
// and + 800 cos of the angle (stood in at 1 and 0.5), 30 sin of the bob above home.
TEST_F(FiguresTest, AFlyersFirstFrameStandsOnItsCircle) {
    mem.set_f64(0x802347C8, 0.017453292519943295);
    work.first_call = 0;
    work.home_x = 100;
    work.home_y = 50;
    work.home_z = -200;
    object.x = 9999.0f;
    sine = 1.0f;
    call().call_at(fn::velm_s18_80230F48);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(work.counter[1], 15);
    EXPECT_EQ(bits(object.rotation_y), bits(91.0f));
    EXPECT_EQ(bits(object.x), bits(900.0f));
    EXPECT_EQ(bits(object.z), bits(200.0f));
    EXPECT_EQ(bits(object.y), bits(80.0f));
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{0x80231080, 0x802310C0, 0x802310F0, 0x80231168}));
    work.counter[0] = 359;
    work.counter[1] = 345;
    call().call_at(fn::velm_s18_80230F48);
    EXPECT_EQ(work.counter[0], 0) << "360 wraps to 0";
    EXPECT_EQ(work.counter[1], 0);
}

}  // namespace section18_figures_test
