// The racers' contact with the course: the ground step on a small collision mesh (the floor, a
// slope over part of it, and the slope standing above a body beneath it), and each view's camera
// chosen by phase and place with the call reports the recorder keys on.
#include "game/section21/course_contact.h"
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
    static constexpr std::uint32_t kMesh = 0x80400000;
    static constexpr std::uint32_t kTriangles = 0x100;
    static constexpr std::uint32_t kLists = 0x800;
    static constexpr std::uint32_t kHeads = 0x900;
    static constexpr std::uint32_t kSlopeSurface = 0x12000000;

    struct Triangle {
        float corners[6];
        float a, b, c, d;
        std::uint32_t attribute;
    };

    GroundStep() : RecordingTest({fn::velm_s21_player_follow_ground}) {
        using namespace s0::collision;
        mem.set_f64(kSnapAddPositiveX, 0.5);
        mem.set_f64(kSnapSubtractNegativeX, 0.5);
        mem.set_f64(kSnapAddPositiveZ, 0.5);
        mem.set_f64(kSnapSubtractNegativeZ, 0.5);
        mem.set_f64(kCellsPerUnit, 0.01);  // one cell of 100 x 100 units
        mem.set_f64(kStartBestGround, kNoGround);
        mem.set_f64(kStartBestCeiling, kNoCeiling);
        ram.write_words(kMesh, {0, 0, 100, 100, kTriangles, kLists, kHeads});
        // The road's floor at height 0 in both halves of the cell; over the half where x > z a
        // slope y = x / 2 + 10 faces up.
        const Triangle triangles[] = {
            {{0, 0, 100, 100, 100, 0}, 0, 1, 0, 0, velm_s21_road_surface},
            {{0, 0, 0, 100, 100, 100}, 0, 1, 0, 0, velm_s21_road_surface},
            {{0, 0, 100, 100, 100, 0}, -0.5f, 1, 0, 10, kSlopeSurface},
        };
        for (std::uint32_t t = 0; t < std::size(triangles); ++t) {
            const std::uint32_t at = kMesh + kTriangles + kTriangleSize * t;
            for (unsigned i = 0; i < 6; ++i) {
                mem.set_f32(at + 4 * i, triangles[t].corners[i]);
            }
            mem.set_f32(at + 0x18, triangles[t].a);
            mem.set_f32(at + 0x1C, triangles[t].b);
            mem.set_f32(at + 0x20, triangles[t].c);
            mem.set_f32(at + 0x24, triangles[t].d);
            mem.set_u32(at + 0x28, triangles[t].attribute);
        }
        const std::uint16_t lists[] = {0, 1, 2, kListEnd};
        for (std::uint32_t i = 0; i < std::size(lists); ++i) {
            mem.set_u16(kMesh + kLists + 2 * i, lists[i]);
        }
        mem.set_u16(kMesh + kHeads, 0);
        mem.set_u32(kCurrentMesh, kMesh);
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
