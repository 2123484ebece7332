// The views' cameras: the start view per course, the zoom of the set-up's last 40 ticks, the
// yaw's turn behind the racer and to the winner's front (worked by hand and, for the uneven
// steps, in single precision), the winner's camera closing in to 250, the tags on their stores
// and the orbit from a controller.
#include "game/section21/view_cameras.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace view_cameras_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;

constexpr std::uint32_t kWrap = 0x80031A0C;
// Where the recorder looks for the yaw stores of a camera turning after its racer.
constexpr std::uint32_t kFollowYawStore = 0x801C58E8;
constexpr std::uint32_t kFrontYawStore = 0x801C5A84;
// The tagged stores by the camera field they write: field offset, tag.
using FieldTags = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class ViewCameras : public section21_test::RecordingTest {
protected:
    static constexpr std::uint32_t kView = 2;
    ViewCameras()
        : RecordingTest(
              {fn::velm_s21_camera_intro_zoom, fn::velm_s21_camera_follow_behind, fn::velm_s21_camera_turn_to_front}) {}

    s0::velm_camera camera(std::uint32_t n = kView) const {
        return {mem, s0::kSceneRecords + s0::kSceneRecordSize * n};
    }
    // The facing of view n's racer, body slot n + 1.
    void facing(float degrees) const {
        s0::velm_object_record{mem, s0::objects::record(kView + 1)}.rotation_y = degrees;
    }
    void zoom() {
        run([&] { call(velm_s21_camera_intro_zoom, {camera().address()}); });
    }
    void follow() {
        run([&] { call(velm_s21_camera_follow_behind, {camera().address(), kView}); });
    }
    void turn_to_front() {
        run([&] { call(velm_s21_camera_turn_to_front, {camera().address(), kView}); });
    }
    FieldTags field_tags() const {
        FieldTags out;
        for (const auto& [address, tag] : tagged_stores()) {
            const test_support::MinigameHookEvent* event = nullptr;
            for (const auto& e : lockstep.events()) {
                if (e.kind == test_support::MinigameHookEvent::instruction && e.address == address) {
                    event = &e;
                }
            }
            out.emplace_back(event->word & 0xFFFFu, tag);
        }
        return out;
    }
};

TEST_F(ViewCameras, TheStartViewLooksFromItsCoursesSideAndAnUnknownCourseKeepsTheYaw) {
    for (const auto& [course, yaw] :
         {std::pair<std::int16_t, float>{0, 270.0f}, {1, 90.0f}, {2, 90.0f}, {3, 90.0f}, {4, 12.5f}, {-1, 12.5f}}) {
        for (std::uint32_t i = 0; i < s0::kSceneRecordSize; i += 4) {
            mem.set_f32(camera(3).address() + i, 12.5f);
        }
        mem.set_s16(kCourse, course);
        call(velm_s21_camera_start, {3});
        EXPECT_EQ(camera(3).target_x, 0.0f);
        EXPECT_EQ(camera(3).target_y, 150.0f);
        EXPECT_EQ(camera(3).target_z, 0.0f);
        EXPECT_EQ(camera(3).cleared_with_yaw, 0.0f);
        EXPECT_EQ(camera(3).pitch, 50.0f);
        EXPECT_EQ(camera(3).distance, 670.0f);
        EXPECT_EQ(camera(3).yaw, yaw) << course;
        EXPECT_EQ(camera(3).eye_x, 12.5f) << "the eye is the orbit's";
        EXPECT_EQ(camera(2).pitch, 0.0f) << "one view's camera only";
    }
}

TEST_F(ViewCameras, TheZoomRunsOnTheSetUpsLast40TicksFromTheStartViewToTheFollowCameras) {
    camera().distance = 670.0f;
    camera().pitch = 50.0f;
    for (std::int16_t timer = 60; timer >= 0; --timer) {
        mem.set_s16(kPhaseTimer, timer);
        zoom();
        if (timer >= 40) {
            EXPECT_EQ(camera().distance, 670.0f) << timer;
            EXPECT_TRUE(calls().empty());
        } else {
            EXPECT_EQ(calls(), (Calls{{kWrap, 0}}));
            EXPECT_EQ(field_tags(), (FieldTags{{0x30, 1}, {0x18, 2}}));
        }
    }
    EXPECT_EQ(camera().distance, 350.0f);
    EXPECT_EQ(camera().pitch, 10.0f);
    // A timer gone negative still counts as below 40; the pitch wraps below 0.
    mem.set_s16(kPhaseTimer, -5);
    camera().pitch = 0.5f;
    zoom();
    EXPECT_EQ(camera().distance, 342.0f);
    EXPECT_EQ(camera().pitch, 359.5f);
}

struct TurnCase {
    float facing;
    float yaw;
    std::uint32_t yaw_after;  // bits
    std::size_t wraps;
};

TEST_F(ViewCameras, TheFollowCameraSwingsTheYawBehindTheRacer) {
    // B = (360 - F + 180) + yaw, each wrapped; the yaw turns by -B/15 up to 90, -B/30 beyond, and
    // past 180 by (360 - B)/15 or /30.
    const TurnCase cases[] = {
        {90.0f, 0.0f, 0x43B10000, 3},    // B 90: -6, to 354
        {90.0f, 270.0f, 0x43870000, 2},  // B 0: left
        {90.0f, 90.0f, 0x42A80000, 3},   // B exactly 180: -180/30 = -6, to 84
        {90.0f, 150.0f, 0x431A0000, 4},  // B 240: 120/30 = 4, to 154
        {90.0f, 210.0f, 0x43560000, 4},  // B 300: 60/15 = 4, to 214
        {100.0f, 0.0f, 0x43B15555, 3},   // B 80: -5.3333335, to 354.66666
        {0.0f, 179.5f, 0x43338889, 4},   // B 359.5: 0.5/15 = 0.033333335, to 179.53334
    };
    for (const TurnCase& c : cases) {
        facing(c.facing);
        camera().yaw = c.yaw;
        camera().distance = 600.0f;
        camera().pitch = 40.0f;
        follow();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(camera().yaw.get()), c.yaw_after) << c.facing << " " << c.yaw;
        EXPECT_EQ(camera().distance, 350.0f);
        EXPECT_EQ(camera().pitch, 10.0f);
        EXPECT_EQ(calls(), Calls(c.wraps, {kWrap, 0}));
        EXPECT_EQ(field_tags(), (FieldTags{{0x1C, 2}}));
        EXPECT_EQ(tagged_stores().back().first, kFollowYawStore);
    }
}

TEST_F(ViewCameras, TheWinnersCameraTurnsToItsFrontAndClosesInTo250) {
    struct Case {
        TurnCase turn;
        float distance;
        float distance_after;
    };
    const Case cases[] = {
        {{90.0f, 0.0f, 0x40C00000, 4}, 300.0f, 295.0f},    // B 270: 90/15 = 6, to 6
        {{90.0f, 90.0f, 0x42B40000, 2}, 252.0f, 250.0f},   // B 0: left; 247 floored
        {{37.5f, 300.0f, 0x4397A000, 4}, 250.0f, 250.0f},  // B 262.5: 97.5/30 = 3.25, to 303.25
        {{0.0f, 45.0f, 0x42280000, 3}, 255.0f, 250.0f},    // B 45: -3, to 42; 250 exactly
    };
    for (const Case& c : cases) {
        facing(c.turn.facing);
        camera().yaw = c.turn.yaw;
        camera().distance = c.distance;
        camera().pitch = 40.0f;
        turn_to_front();
        EXPECT_EQ(std::bit_cast<std::uint32_t>(camera().yaw.get()), c.turn.yaw_after)
            << c.turn.facing << " " << c.turn.yaw;
        EXPECT_EQ(camera().distance, c.distance_after) << c.distance;
        EXPECT_EQ(camera().pitch, 10.0f);
        EXPECT_EQ(calls(), Calls(c.turn.wraps, {kWrap, 0}));
        // The distance before the floor carries the tag; the floor's store does not.
        EXPECT_EQ(field_tags(), (FieldTags{{0x30, 1}, {0x1C, 2}}));
        EXPECT_EQ(tagged_stores().back().first, kFrontYawStore);
    }
}

TEST_F(ViewCameras, ThePadOrbitTurnsZoomsAndKeepsTwentyUnitsAtLeast) {
    struct Case {
        std::uint16_t held;
        float yaw, pitch, distance;
        float yaw_after, pitch_after, distance_after;
    };
    for (const Case& c : {
             Case{0x0001, 358.0f, 30.0f, 100.0f, 2.0f, 30.0f, 100.0f},
             Case{0x0003, 358.0f, 30.0f, 100.0f, 358.0f, 30.0f, 100.0f},  // right then left
             Case{0x0002, 1.0f, 30.0f, 100.0f, 357.0f, 30.0f, 100.0f},
             Case{0x0008, 0.0f, 357.0f, 100.0f, 0.0f, 1.0f, 100.0f},
             Case{0x0004, 0.0f, 30.0f, 100.0f, 0.0f, 26.0f, 100.0f},
             Case{0x0400, 0.0f, 30.0f, 100.0f, 0.0f, 30.0f, 120.0f},
             Case{0x0800, 0.0f, 30.0f, 30.0f, 0.0f, 30.0f, 20.0f},
             Case{0x0800, 0.0f, 30.0f, 20.0f, 0.0f, 30.0f, 20.0f},
             Case{0x0C00, 0.0f, 30.0f, 5.0f, 0.0f, 30.0f, 20.0f},  // 25 then 5, floored
             Case{0x8000, 10.0f, 30.0f, 100.0f, 10.0f, 30.0f, 100.0f},
         }) {
        camera(1).yaw = c.yaw;
        camera(1).pitch = c.pitch;
        camera(1).distance = c.distance;
        mem.set_u16(s0::kPadHeld + 2 * 3, c.held);
        mem.set_u16(s0::kPadHeld + 2 * 2, 0x0C0F);  // another controller's buttons move nothing
        call(velm_minigame_camera_pad_orbit, {camera(1).address(), 3});
        EXPECT_EQ(camera(1).yaw, c.yaw_after) << std::hex << c.held;
        EXPECT_EQ(camera(1).pitch, c.pitch_after) << std::hex << c.held;
        EXPECT_EQ(camera(1).distance, c.distance_after) << std::hex << c.held;
    }
}

}  // namespace view_cameras_test
