// Section 37's alternate-body state (state 6): three walking cycles before the swing, a hurt-phase
// flag acted on only at the third end, the spinning rise of 30 frames, the swing that stops after
// 80 frames whatever its angle, and the descent in which the spin falls by 1 a frame.
#include "game/section03/object_orientation.h"
#include "game/section37/alternate_body_state.h"
#include "section37_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section37_test {
namespace {

using namespace game::section37;

class Section37AlternateBody : public Section37World {
protected:
    Section37AlternateBody() {
        stand_ins({fn0::velm_object_part_set_hidden, fn0::velm_object_part_copy_model_data,
                   fn0::velm_object_part_drop_model_data_copies, fn3::velm_object_set_anim_rate});
        make_child(object, 4);
        object.state = creature_state::kAlternateBody;
        work.first_call = 1;
        step() = 2;
        animation_time = 5.0f;
    }
    GuestField<std::int16_t> count() const { return work.counter[1]; }
    GuestField<std::int16_t> swing_frames() const { return work.counter[3]; }
};

TEST_F(Section37AlternateBody, AHurtFlagDuringTheWalkIsSeenOnlyAtTheThirdEnd) {
    for (const std::int16_t hurt_flag : {1, 0}) {
        step() = 2;
        count() = 0;
        hurt() = hurt_flag;
        ended = 1;
        forget_calls();
        tick();
        tick();
        EXPECT_EQ(step(), 2);
        EXPECT_EQ(hurt(), hurt_flag);
        tick();
        EXPECT_EQ(step(), hurt_flag != 0 ? 5 : 3);
        EXPECT_EQ(hurt(), 0);
        EXPECT_EQ(count(), 0);
        EXPECT_EQ(animations_since(), hurt_flag != 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{2});
    }
}

TEST_F(Section37AlternateBody, TheSwingLasts80FramesBetweenARiseAndADescentOf30) {
    step() = 3;
    count() = 0;
    object.y = 0.0f;
    object.rotation_y = 0.0f;
    for (int frame = 0; frame < 30; ++frame) {
        tick();
    }
    EXPECT_EQ(count(), 30);
    EXPECT_EQ(bits(object.y.get()), bits(60.0f));
    // The yaw spun by 1, 2, .. 30.
    EXPECT_EQ(bits(object.rotation_y.get()), bits(105.0f));
    tick();
    EXPECT_EQ(step(), 4);
    for (int frame = 0; frame < 80; ++frame) {
        tick();
        ASSERT_EQ(count(), 30) << frame;
    }
    EXPECT_EQ(swing_frames(), 80);
    EXPECT_EQ(step(), 4);
    for (int frame = 29; frame >= 0; --frame) {
        tick();
        ASSERT_EQ(count(), frame);
    }
    EXPECT_EQ(bits(object.y.get()), 0u);
    EXPECT_EQ(step(), 4);
    tick();
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(work.counter[2], 10) << "turn rate";
}

}  // namespace
}  // namespace section37_test
