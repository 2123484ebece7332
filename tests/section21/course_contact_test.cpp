// The racers' contact with the course: the ground step on a small collision mesh (the floor, a
// slope over part of it, and the slope standing above a body beneath it), and each view's camera
// chosen by phase and place with the call reports the recorder keys on.
#include "game/section21/course_contact.h"
#include "course_mesh_fixture.h"
#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section21/view_cameras.h"
#include "recording_fixture.h"
#include "runtime/native_hooks/minigames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace course_contact_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;
using section21_test::TaggedStores;

constexpr std::uint32_t kWrap = 0x80031A0C;
constexpr std::uint32_t kIntroZoom = 0x801C5730;
constexpr std::uint32_t kFollowBehind = 0x801C578C;
constexpr std::uint32_t kTurnToFront = 0x801C5908;

class ViewCameraStep : public section21_test::RecordingTest {
protected:
    static constexpr std::uint32_t kView = 3;
    ViewCameraStep()
        : RecordingTest({fn::velm_s21_mini_801C5B64, fn::velm_s21_camera_intro_zoom, fn::velm_s21_camera_follow_behind,
                         fn::velm_s21_camera_turn_to_front}) {
        // The set-up's timer before the zoom, and a racer facing 90 whose camera looks along its
        // facing: B is 0 for the winner's camera and 180 for the follow camera.
        mem.set_s16(kPhaseTimer, 50);
        s0::velm_object_record{mem, s0::objects::record(kView + 1)}.rotation_y = 90.0f;
        camera().yaw = 90.0f;
        camera().pitch = 40.0f;
        camera().distance = 600.0f;
    }
    s0::velm_camera camera(std::uint32_t v = kView) const {
        return {mem, s0::kSceneRecords + s0::kSceneRecordSize * v};
    }
};

TEST_F(ViewCameraStep, ThePhaseAndTheViewsPlaceChooseTheCameraAndTheExitReportsTheFollowCamera) {
    enum Camera { none, zoom, follow, front };
    struct Case {
        std::int16_t phase;
        std::int16_t place;
        Camera camera;
    };
    for (const Case& c :
         {Case{0, 1, zoom}, Case{1, 1, follow}, Case{2, 1, front}, Case{2, 2, follow}, Case{3, 0, follow},
          Case{4, 1, front}, Case{5, 5, follow}, Case{5, 1, front}, Case{6, 1, none}, Case{-1, 1, none}}) {
        mem.set_s16(kPhase, c.phase);
        player(static_cast<std::int32_t>(kView)).place = c.place;
        camera().distance = 600.0f;
        camera().pitch = 40.0f;
        camera().yaw = 90.0f;
        run([&] { call(velm_s21_mini_801C5B64, {kView}); });
        Calls expected;
        switch (c.camera) {
            case zoom:  // the timer is above 40: nothing moves
                expected = {{kIntroZoom, 1}, {kFollowBehind, 1}};
                EXPECT_EQ(camera().distance, 600.0f);
                break;
            case follow:  // B 180: three wraps, the yaw down by 6
                expected = {{kWrap, 0}, {kWrap, 0}, {kWrap, 0}, {kFollowBehind, 1}};
                EXPECT_EQ(camera().distance, 350.0f) << c.phase;
                EXPECT_EQ(camera().yaw, 84.0f) << c.phase;
                break;
            case front:  // B 0: the yaw is left
                expected = {{kWrap, 0}, {kWrap, 0}, {kTurnToFront, 1}, {kFollowBehind, 1}};
                EXPECT_EQ(camera().distance, 595.0f) << c.phase;
                EXPECT_EQ(camera().yaw, 90.0f) << c.phase;
                break;
            case none:
                expected = {{kFollowBehind, 1}};
                EXPECT_EQ(camera().pitch, 40.0f) << c.phase;
                break;
        }
        EXPECT_EQ(calls(), expected) << c.phase << " " << c.place;
        EXPECT_EQ(camera(kView - 1).distance, 0.0f) << "only view v's camera";
    }
}

class GroundStep : public section21_test::RecordingTest {
protected:
    static constexpr std::int32_t kPlayer = 1;
    static constexpr std::uint32_t kSlopeSurface = section21_test::kSlopeSurface;

    GroundStep() : RecordingTest({fn::velm_s21_player_follow_ground}) {
        section21_test::plant_course_mesh(mem, ram);
        tracked.clear();
        velm_native_minigame_track_object.install(
            [](std::uint8_t*, guest_context* c, std::uint32_t section, std::uint32_t kind) {
                tracked.push_back({section, kind, static_cast<std::uint32_t>(c->r[reg::a1]),
                                   static_cast<std::uint32_t>(c->r[reg::sp])});
            });
    }
    s0::velm_object_record body() const { return {mem, s0::objects::record(kPlayer + 1)}; }
    void step() {
        run([&] { call(velm_s21_player_follow_ground, {kPlayer, body().address()}); });
    }

    struct Tracked {
        std::uint32_t section, kind, body, sp;
        bool operator==(const Tracked&) const = default;
    };
    static inline std::vector<Tracked> tracked;
};

TEST_F(GroundStep, TheBodyStandsOnTheSurfaceTheQueryChoosesAndTakesItsAttribute) {
    struct Case {
        const char* name;
        float x, y, z;
        float y_after;
        std::uint32_t surface;
        std::uint32_t height_site;
    };
    for (const Case& c : {
             Case{"floor", 20.0f, 30.0f, 60.0f, 0.0f, velm_s21_road_surface, 0x801C7874},
             Case{"slope below", 60.0f, 100.0f, 20.0f, 40.0f, kSlopeSurface, 0x801C7874},
             Case{"slope above", 60.0f, 20.0f, 20.0f, 40.0f, kSlopeSurface, 0x801C7868},
         }) {
        tracked.clear();
        body().x = c.x;
        body().y = c.y;
        body().z = c.z;
        body().rotation_y = 123.0f;
        player(kPlayer).surface = 7;
        step();
        EXPECT_EQ(body().y, c.y_after) << c.name;
        EXPECT_EQ(player(kPlayer).surface, c.surface) << c.name;
        EXPECT_EQ(body().x, c.x) << c.name;
        EXPECT_EQ(body().z, c.z) << c.name;
        EXPECT_EQ(body().rotation_y, 123.0f) << "the facing is not touched";
        EXPECT_EQ(tagged_stores(), (TaggedStores{{c.height_site, 3}, {0x801C78E0, 3}, {0x801C78E4, 3}})) << c.name;
        EXPECT_EQ(calls(), (Calls{{s0::fn::velm_collision_query_height, 0}, {s0::fn::velm_vector_tilt_angles, 0}}));
        // Tracked before the first instruction ran: the stack not yet lowered, the body in a1.
        EXPECT_EQ(tracked, (std::vector<Tracked>{{kRomAddress, 1, body().address(), SectionTest::kStackTop}}));
    }
}

}  // namespace course_contact_test

namespace course_contact_test {

class ZoneStep : public section21_test::RecordingTest {
protected:
    static constexpr std::int32_t kPlayer = 2;
    static constexpr std::int16_t kLast = 3;
    ZoneStep() : RecordingTest({fn::velm_s21_checkpoint_zone_step}) {
        // Course 1: zones 0..4 from record 5, zone k over x 100k..100k + 100 and z 0..50, zone 4
        // reaching back into zone 3 from x 350; record 10 ends them.
        const std::int16_t first[4] = {0, 5, static_cast<std::int16_t>(kZoneCount - 1), -1};
        const std::int16_t last[4] = {2, kLast, 0, 1};
        for (std::uint32_t c = 0; c < 4; ++c) {
            mem.set_s16(kCourseFirstCheckpoint + 2 * c, first[c]);
            mem.set_s16(kCourseLastCheckpoint + 2 * c, last[c]);
        }
        for (std::uint32_t k = 0; k < 5; ++k) {
            box(5 + k, k == 4 ? 350.0f : 100.0f * k, 100.0f * k + 100.0f, 0.0f, 50.0f);
            mem.set_f32(zone(5 + k) + 0x10, 1234.0f + k);  // the line data is not the box
        }
        // Course 0's first record is empty; course 2's zone 0 is the table's last record.
        box(kZoneCount - 1, -50.0f, 50.0f, -50.0f, 50.0f);
        mem.set_s16(kCourse, 1);
    }
    static std::uint32_t zone(std::uint32_t i) { return kCheckpointZones + kZoneSize * i; }
    void box(std::uint32_t i, float x_min, float x_max, float z_min, float z_max) const {
        mem.set_f32(zone(i), x_min);
        mem.set_f32(zone(i) + 4, x_max);
        mem.set_f32(zone(i) + 8, z_min);
        mem.set_f32(zone(i) + 12, z_max);
    }
    s0::velm_object_record body() const { return {mem, s0::objects::record(kPlayer + 1)}; }
    std::int32_t step(float x, float z, float prev_x, float prev_z, std::int32_t checkpoint) {
        body().x = x;
        body().z = z;
        player(kPlayer).prev_x = prev_x;
        player(kPlayer).prev_z = prev_z;
        player(kPlayer).checkpoint = checkpoint;
        std::int32_t answer = -1;
        run([&] { answer = call(velm_s21_checkpoint_zone_step, {player_record(kPlayer), body().address()}).s_v0(); });
        EXPECT_TRUE(calls().empty());
        EXPECT_TRUE(tagged_stores().empty());
        return answer;
    }
};

// The middle of zone k of course 1, and a point in none.
constexpr float in_zone(std::int32_t k) { return 100.0f * static_cast<float>(k) + 50.0f; }
constexpr float kNowhere = -500.0f;

TEST_F(ZoneStep, TellsForwardBackSkippedAndTheLapLineFromTheTwoZones) {
    struct Case {
        const char* name;
        float x, prev_x;
        std::int32_t checkpoint;
        std::int32_t answer;
    };
    for (const Case& c : {
             Case{"same zone", in_zone(2), in_zone(2), 0, 3},
             Case{"both nowhere", kNowhere, kNowhere, 0, 3},
             Case{"forward by one", in_zone(2), in_zone(1), 0, 1},
             Case{"forward by two", in_zone(3), in_zone(1), 0, 0},
             Case{"back by one", in_zone(1), in_zone(2), 0, 0},
             Case{"into no zone", kNowhere, in_zone(2), 0, 0},
             Case{"out of no zone", in_zone(2), kNowhere, 0, 0},
             Case{"out of no zone into 0, lap counted", in_zone(0), kNowhere, kLast, 2},
             Case{"out of no zone into 0, not counted", in_zone(0), kNowhere, kLast - 1, 0},
             Case{"last to 0, counted", in_zone(0), in_zone(3), kLast, 2},
             Case{"past the last to 0, counted beyond", in_zone(0), in_zone(4), kLast + 2, 2},
             Case{"last to 0, not counted", in_zone(0), in_zone(3), kLast - 1, 1},
             Case{"last to 0, a lap behind", in_zone(0), in_zone(3), -1, 1},
             Case{"other to 0, not counted", in_zone(0), in_zone(2), kLast - 1, 0},
             Case{"a shared edge is the lower zone's", 200.0f, in_zone(0), 0, 1},
             Case{"an overlap is the lower zone's", 375.0f, in_zone(2), 0, 1},
             Case{"the far edge", 500.0f, in_zone(3), 0, 1},
             Case{"just past the far edge", 500.03125f, in_zone(4), 0, 0},
         }) {
        EXPECT_EQ(step(c.x, 25.0f, c.prev_x, 25.0f, c.checkpoint), c.answer) << c.name;
    }
    // The z range counts as much as the x range: z 50 is in, 50.5 out.
    EXPECT_EQ(step(in_zone(2), 50.0f, in_zone(1), 0.0f, 0), 1);
    EXPECT_EQ(step(in_zone(2), 50.5f, in_zone(1), 0.0f, 0), 0);
}

TEST_F(ZoneStep, ACourseWithoutZonesNeverStepsAndTheTableEndStopsTheSearch) {
    for (const std::int16_t course : {0, 3}) {
        mem.set_s16(kCourse, course);
        EXPECT_EQ(step(0.0f, 0.0f, kNowhere, kNowhere, 9), 3) << course;
        EXPECT_EQ(step(in_zone(2), 25.0f, in_zone(1), 25.0f, 9), 3) << course;
    }
    // Course 2's only zone is the table's last record: the search ends there.
    mem.set_s16(kCourse, 2);
    EXPECT_EQ(step(0.0f, 0.0f, kNowhere, kNowhere, 0), 2);
    EXPECT_EQ(step(kNowhere, kNowhere, 0.0f, 0.0f, 0), 0);
}

}  // namespace course_contact_test
