// The camera input between the shell's input layer and the modern camera: what is kept, summed and
// dropped, and how a change of the modern camera setting starts the input afresh.
#include "native/camera_input.h"

#include "slice_helpers.h"

#include <gtest/gtest.h>

namespace camera_input_test {

using native_test::bits;
using velm::native_camera::native_camera_accumulate_input;
using velm::native_camera::native_camera_apply_settings;
using velm::native_camera::native_camera_input_close;
using velm::native_camera::native_camera_input_recent;
using velm::native_camera::native_camera_now_ms;
using velm::native_camera::native_camera_read_settings;
using velm::native_camera::native_camera_request_recentre;
using velm::native_camera::native_camera_take_input;
using velm::native_camera::NativeCameraInput;

constexpr NativeCameraSettings kOff{0, 0, 0, 0, 120.0f, 0.15f};
constexpr NativeCameraSettings kOn{1, 0, 0, 0, 120.0f, 0.15f};

class CameraInput : public testing::Test {
protected:
    void SetUp() override {
        native_camera_apply_settings(kOn);
        native_camera_input_close();
    }
    void TearDown() override {
        native_camera_apply_settings(kOff);
        native_camera_input_close();
    }
    // The modern camera runs now, which opens the input window.
    static void camera_runs() { native_camera_take_input(native_camera_now_ms()); }
};

TEST_F(CameraInput, WhileTheCameraRunsStickRatesAreLatestAndMotionIsSummed) {
    camera_runs();
    EXPECT_TRUE(native_camera_input_recent());
    native_camera_accumulate_input(0.5f, -0.25f, 3.0f, -1.5f, 0.75f, 1.0f, true);
    native_camera_accumulate_input(0.125f, 0.375f, 4.5f, 2.25f, -0.5f, 2.0f, false);
    const NativeCameraInput taken = native_camera_take_input(native_camera_now_ms());
    EXPECT_EQ(bits(taken.stick_yaw), bits(0.125f));
    EXPECT_EQ(bits(taken.stick_pitch), bits(0.375f));
    EXPECT_EQ(bits(taken.mouse_yaw), bits(7.5f));
    EXPECT_EQ(bits(taken.mouse_pitch), bits(0.75f));
    EXPECT_EQ(bits(taken.zoom_stick), bits(-0.5f));
    EXPECT_EQ(bits(taken.zoom_steps), bits(3.0f));
    EXPECT_EQ(taken.recentre, 1u);
    // Taking empties the motion, the steps and the request; the stick is held.
    const NativeCameraInput again = native_camera_take_input(native_camera_now_ms());
    EXPECT_EQ(bits(again.stick_yaw), bits(0.125f));
    EXPECT_EQ(bits(again.zoom_stick), bits(-0.5f));
    EXPECT_EQ(bits(again.mouse_yaw), bits(0.0f));
    EXPECT_EQ(bits(again.zoom_steps), bits(0.0f));
    EXPECT_EQ(again.recentre, 0u);
}

TEST_F(CameraInput, InputOutsideTheWindowIsDroppedAndClearsWhatWasHeld) {
    struct Case {
        const char* name;
        bool ran;
        std::int64_t ago_ms;  // since the camera last ran
    };
    const Case cases[] = {{"never ran", false, 0}, {"ran 200 ms ago", true, 200}, {"ran 150 ms ago", true, 150}};
    for (const Case& c : cases) {
        SetUp();
        camera_runs();
        native_camera_accumulate_input(0.5f, 0.5f, 9.0f, 9.0f, 1.0f, 1.0f, true);
        if (c.ran) {
            native_camera_take_input(native_camera_now_ms() - c.ago_ms);
        } else {
            native_camera_input_close();
        }
        EXPECT_FALSE(native_camera_input_recent()) << c.name;
        native_camera_accumulate_input(0.25f, 0.25f, 2.0f, 2.0f, 1.0f, 1.0f, true);
        native_camera_request_recentre();
        const NativeCameraInput taken = native_camera_take_input(native_camera_now_ms());
        EXPECT_EQ(bits(taken.stick_yaw), bits(0.0f)) << c.name;
        EXPECT_EQ(bits(taken.mouse_yaw), bits(0.0f)) << c.name;
        EXPECT_EQ(bits(taken.zoom_steps), bits(0.0f)) << c.name;
        EXPECT_EQ(taken.recentre, 0u) << c.name;
    }
}

TEST_F(CameraInput, SwitchingTheModernCameraStartsTheInputAfresh) {
    camera_runs();
    native_camera_accumulate_input(0.5f, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f, false);
    const std::uint64_t generation = native_camera_read_settings().generation;

    NativeCameraSettings faster = kOn;
    faster.mouse_sensitivity = 0.3f;
    native_camera_apply_settings(faster);
    EXPECT_EQ(native_camera_read_settings().generation, generation);
    EXPECT_EQ(bits(native_camera_read_settings().settings.mouse_sensitivity), bits(0.3f));
    EXPECT_TRUE(native_camera_input_recent());

    native_camera_apply_settings(kOff);
    EXPECT_EQ(native_camera_read_settings().generation, generation + 1);
    EXPECT_FALSE(native_camera_input_recent());
    const NativeCameraInput taken = native_camera_take_input(native_camera_now_ms());
    EXPECT_EQ(bits(taken.mouse_yaw), bits(0.0f));
    EXPECT_EQ(bits(taken.stick_yaw), bits(0.0f));
}

TEST_F(CameraInput, ARecentreRequestHoldsUntilTaken) {
    camera_runs();
    native_camera_request_recentre();
    EXPECT_EQ(native_camera_take_input(native_camera_now_ms()).recentre, 1u);
    EXPECT_EQ(native_camera_take_input(native_camera_now_ms()).recentre, 0u);
}

}  // namespace camera_input_test
