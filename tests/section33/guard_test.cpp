// Section 33's guard: its growth with the creature's animation, its ride above the creature while
// the native layer replays it, and its pulse.
#include "../section00/trig_constants.h"
#include "runtime/native_hooks/object_library.h"
#include "section33_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section33_test {
namespace {

using namespace game::section33;

class Section33Guard : public Section33World {
protected:
    Section33Guard() {
        parent.state = 2;
        parent.work = 0x80570000;
        work.parent = 45;
        work.kind = 401;
    }
    void update() { call().call_at(fn33::velm_s33_guard_update); }
    static std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

    const velm_object_record parent{mem, game::section03::object_record_address(45)};
};

TEST_F(Section33Guard, GrowsFromFrame18AndIsHittableOnlyAtFullSize) {
    struct Case {
        float parent_time;
        std::uint32_t scale;  // bits
        std::int32_t state;
        std::uint8_t immune;
        std::size_t sounds;
    };
    // The parent's animation 48 long: the guard grows over its frames 18 to 48.
    const Case cases[] = {{10.0f, bits(0.0f), 1, 1, 0},
                          {18.0f, bits(0.0f), 1, 1, 0},
                          {33.0f, 0x3F000000u, 1, 1, 1},
                          {47.0f, 0x3F777777u, 1, 1, 2},
                          {48.0f, bits(1.0f), 2, 0, 3}};
    animation_length = 48.0f;
    enter(guard_state::kGrow);
    for (const Case& c : cases) {
        animation_time = c.parent_time;
        update();
        EXPECT_EQ(bits(object.scale_x), c.scale) << c.parent_time;
        EXPECT_EQ(bits(object.scale_y), c.scale) << c.parent_time;
        EXPECT_EQ(object.state, c.state) << c.parent_time;
        EXPECT_EQ(work.contact_handling, c.immune) << c.parent_time;
        EXPECT_EQ(sounds().size(), c.sounds) << c.parent_time;
    }
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites.front(), 0x8021EF2Cu);
}

TEST_F(Section33Guard, WhileReplayedItRidesTheCreatureAndRunsNoStateWork) {
    section00_test::plant_trig_constants(mem);
    velm_native_enemy_original_replay_active.install([] { return true; });
    parent.x = 100.0f;
    parent.y = 5.0f;
    parent.rotation_y = 0.0f;
    enter(guard_state::kGrow);
    object.scale_x = 0.25f;
    update();
    EXPECT_EQ(object.y, 175.0f) << "170 above the creature";
    EXPECT_EQ(object.rotation_y, 0.0f);
    EXPECT_EQ(work.first_call, 0) << "the grow state's entry waits";
    EXPECT_EQ(object.scale_x, 0.25f);
    EXPECT_TRUE(calls.calls().empty());
}

TEST_F(Section33Guard, ThePulseKeepsItImmuneFor30FramesThenRestoresItsSize) {
    mem.set_f64(kPulseFactor, 0.5);
    mem.set_f64(kPulseAmplitude, 0.4);
    mem.set_f64(kPulseBaseBelow, 0.9);
    mem.set_f64(kPulseBaseAbove, 1.0);
    mem.set_f64(kPulseScaleOffset, 0.05);
    sine = 0.25f;
    enter(guard_state::kPulse);
    update();
    // 1.0 less 0.25 x 0.4, and 0.05 over it on the model.
    EXPECT_EQ(bits(work.target_scale), 0x3F666666u);
    EXPECT_EQ(bits(object.scale_x), 0x3F733333u);
    EXPECT_EQ(bits(std::bit_cast<float>(calls_to(fn3::velm_object_set_scale).at(0).args[2])), 0x3F666666u);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
              (std::vector<std::uint32_t>{0x8021F080, 0x8021F0B8, 0x8021F0BC, 0x8021F0D0}));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(sine_arguments.at(0)), bits(6.0f)) << "12 x 0.5";
    EXPECT_EQ(work.contact_handling, 1);
    // A negative product takes the other base: 0.9 + (-0.25 x 0.4).
    sine = -0.25f;
    update();
    EXPECT_EQ(bits(work.target_scale), 0x3F4CCCCDu);
    for (int frame = 3; frame <= 29; ++frame) {
        update();
    }
    EXPECT_EQ(object.state, guard_state::kPulse);
    update();
    EXPECT_EQ(object.state, guard_state::kIdle);
    EXPECT_EQ(work.contact_handling, 0);
    EXPECT_EQ(object.scale_x, 1.0f);
    EXPECT_EQ(object.scale_y, 1.0f);
}

}  // namespace
}  // namespace section33_test
