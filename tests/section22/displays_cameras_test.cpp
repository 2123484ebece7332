// The race clock's split and cells, the start signal's images and sounds, the cameras' zoom,
// easing and pull-in with their routes, the followers' spin and the shadows' size.
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_instance.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section22/shadows.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/world_module.h"
#include "section22_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace displays_cameras_test {

using namespace game::section22;
namespace s0 = game::section00;
using section22_test::bits;
using section22_test::Calls;
using section22_test::Section22Test;

using Clock = Section22Test;

TEST_F(Clock, TheSplitGivesMinutesTensSecondsAndTenths) {
    struct Case {
        std::int32_t ticks;
        std::array<std::int16_t, 4> cells;  // minutes, tens, seconds, tenths
    };
    mem.set_s16(kSplitCells + 2, 10);
    mem.set_s16(kSplitCells + 8, 11);
    for (const Case& c : {Case{0, {0, 0, 0, 0}}, Case{21, {0, 0, 1, 0}}, Case{1199, {0, 5, 9, 9}},
                          Case{6000, {5, 0, 0, 0}}, Case{1201, {1, 0, 0, 0}}, Case{239, {0, 1, 1, 9}}}) {
        recorded(velm_s22_time_split, {static_cast<std::uint32_t>(c.ticks)});
        EXPECT_EQ(mem.s16(kSplitCells), c.cells[0]) << c.ticks;
        EXPECT_EQ(mem.s16(kSplitCells + 4), c.cells[1]) << c.ticks;
        EXPECT_EQ(mem.s16(kSplitCells + 6), c.cells[2]) << c.ticks;
        EXPECT_EQ(mem.s16(kSplitCells + 10), c.cells[3]) << c.ticks;
        // The separators keep the image's cells.
        EXPECT_EQ(mem.s16(kSplitCells + 2), 10);
        EXPECT_EQ(mem.s16(kSplitCells + 8), 11);
    }
}

TEST_F(Clock, TheUpdateRefreshesTheRunningTimeAndTheFinishersTimesOnly) {
    mem.set_s32(kRaceTicks, 1199);
    const std::array<std::int32_t, 4> states{0, 2, 5, 4};
    for (std::int32_t i = 0; i < 4; ++i) {
        player(i).state = states[i];
        player(i).finish_time = 21 + 200 * i;
        for (std::uint32_t k = 0; k < 6; ++k) {
            mem.set_s16(kFinishCells + 12 * static_cast<std::uint32_t>(i) + 2 * k, 77);
        }
    }
    recorded(velm_s22_clock_update);
    EXPECT_EQ(mem.s16(kRunningCells + 4), 5);
    EXPECT_EQ(mem.s16(kRunningCells + 6), 9);
    EXPECT_EQ(mem.s16(kRunningCells + 10), 9);
    // Player 1 finished at 221 ticks: 0:11.0; player 3 at 621: 0:31.0; 0 and 2 keep their cells.
    EXPECT_EQ(mem.s16(kFinishCells + 12 + 4), 1);
    EXPECT_EQ(mem.s16(kFinishCells + 12 + 6), 1);
    EXPECT_EQ(mem.s16(kFinishCells + 12 + 10), 0);
    EXPECT_EQ(mem.s16(kFinishCells + 36 + 4), 3);
    EXPECT_EQ(mem.s16(kFinishCells + 36 + 6), 1);
    EXPECT_EQ(mem.s16(kFinishCells + 4), 77);
    EXPECT_EQ(mem.s16(kFinishCells + 24 + 4), 77);
}

using StartSignal = Section22Test;

TEST_F(StartSignal, EachSoundPlaysOnceAtFortyTwentyAndZero) {
    mem.set_s32(kPhase, kPhaseCountdown);
    std::vector<std::pair<std::int32_t, std::int32_t>> sounds;  // timer, effect
    for (std::int32_t t = 65; t >= 0; --t) {
        for (int again = 0; again < 2; ++again) {
            mem.set_s32(kPhaseTimer, t);
            clear_effect();
            recorded(velm_s22_start_signal_update);
            if (last_effect() != kNoEffect) {
                sounds.emplace_back(t, last_effect());
            }
        }
        const std::int32_t image = t > 40 ? 0 : (t > 20 ? 1 : (t > 0 ? 2 : 3));
        EXPECT_EQ(mem.s32(kSignalImage), image) << t;
    }
    EXPECT_EQ(sounds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{40, 232}, {20, 232}, {0, 265}}));
    EXPECT_EQ(mem.s32(kSignalSounds), 3);
}

TEST_F(StartSignal, WithFourComputersTheCountdownShowsItsFirstImageThenTheLastWithoutASound) {
    mem.set_s32(kPhase, kPhaseZoom);
    mem.set_s32(kPhaseTimer, 0);
    recorded(velm_s22_start_signal_update);
    EXPECT_EQ(mem.s32(kSignalImage), 0);
    mem.set_s32(kPhase, kPhaseCountdown);
    mem.set_s32(kPhaseTimer, 65);
    recorded(velm_s22_start_signal_update);
    EXPECT_EQ(mem.s32(kSignalImage), 0);
    for (const std::int32_t phase : {2, 3, 9}) {
        mem.set_s32(kPhase, phase);
        mem.set_s32(kPhaseTimer, 0);
        recorded(velm_s22_start_signal_update);
        EXPECT_EQ(mem.s32(kSignalImage), 3);
    }
    EXPECT_EQ(last_effect(), kNoEffect);
    EXPECT_EQ(mem.s32(kSignalSounds), 0);
}

class Cameras : public Section22Test {
protected:
    s0::velm_camera camera(std::uint32_t i) const { return {mem, s0::kSceneRecords + 52 * i}; }
    void player_yaw(std::int32_t i, float yaw) const {
        s0::objects::velm_object_record{mem, player_object(i)}.rotation_y = yaw;
    }
    // The section's own routines among the calls reported.
    Calls routes() const {
        Calls out;
        for (const auto& call : calls_reported()) {
            if (call.first >= kRamAddress && call.first < kCodeEnd) {
                out.push_back(call);
            }
        }
        return out;
    }
};

TEST_F(Cameras, TheZoomClosesInOverItsLastFortyTicksDownToItsLimits) {
    call(velm_s22_camera_init, {0});
    EXPECT_EQ(bits(camera(0).pitch), bits(40.0f));
    EXPECT_EQ(bits(camera(0).distance), bits(670.0f));
    EXPECT_EQ(bits(camera(0).target_y), bits(60.0f));
    const std::uint32_t c = s0::kSceneRecords;
    mem.set_s32(kPhaseTimer, 40);
    recorded(velm_s22_camera_zoom_in, {c});
    EXPECT_EQ(bits(camera(0).distance), bits(670.0f));
    mem.set_s32(kPhaseTimer, 39);
    recorded(velm_s22_camera_zoom_in, {c});
    EXPECT_EQ(bits(camera(0).distance), bits(660.0f));
    EXPECT_EQ(bits(camera(0).pitch), bits(39.0f));
    for (int tick = 0; tick < 40; ++tick) {
        recorded(velm_s22_camera_zoom_in, {c});
    }
    EXPECT_EQ(bits(camera(0).distance), bits(300.0f));
    EXPECT_EQ(bits(camera(0).pitch), bits(10.0f));
    // With time left only the limits act.
    camera(0).pitch = 9.5f;
    camera(0).distance = 299.0f;
    mem.set_s32(kPhaseTimer, 50);
    recorded(velm_s22_camera_zoom_in, {c});
    EXPECT_EQ(bits(camera(0).pitch), bits(10.0f));
    EXPECT_EQ(bits(camera(0).distance), bits(300.0f));
}

TEST_F(Cameras, TheFollowCameraTurnsAFifteenthUpToNinetyDegreesAndAThirtiethBeyond) {
    // A player yaw of 180 puts the rest angle at 0: the error is the camera's yaw.
    player_yaw(2, 180.0f);
    struct Case {
        float yaw;
        std::uint32_t after;  // by hand, in single precision
    };
    for (const Case& c : {Case{90.0f, bits(84.0f)}, Case{90.5f, 0x42AEF777u}, Case{100.0f, 0x42C15555u},
                          Case{270.0f, bits(276.0f)}, Case{180.0f, bits(174.0f)}, Case{0.0f, bits(0.0f)}}) {
        camera(2).yaw = c.yaw;
        recorded(velm_s22_camera_follow, {s0::kSceneRecords + 104, 2});
        EXPECT_EQ(bits(camera(2).yaw), c.after) << c.yaw;
        EXPECT_EQ(bits(camera(2).distance), bits(300.0f));
        EXPECT_EQ(bits(camera(2).pitch), bits(10.0f));
    }
}

TEST_F(Cameras, ThePullInTurnsToThePlayersFrontAndStopsAtThreeHundred) {
    player_yaw(1, 0.0f);
    camera(1).yaw = 90.0f;
    camera(1).pitch = 30.0f;
    for (const auto& [distance, after] :
         {std::pair{302.0f, 300.0f}, std::pair{400.0f, 395.0f}, std::pair{305.0f, 300.0f}}) {
        camera(1).distance = distance;
        recorded(velm_s22_camera_follow_pull_in, {s0::kSceneRecords + 52, 1});
        EXPECT_EQ(bits(camera(1).distance), bits(after)) << distance;
        EXPECT_EQ(bits(camera(1).pitch), bits(10.0f));
    }
    // 90 less a fifteenth of what is left, three times in single precision: 84, 78.4, 73.17333.
    EXPECT_EQ(bits(camera(1).yaw), 0x429258BFu) << camera(1).yaw;
}

TEST_F(Cameras, EachPhaseTakesItsRouteAndEveryRoutePassesTheFollowCallsHook) {
    struct Case {
        std::int32_t phase, state;
        Calls routes;
    };
    const std::uint32_t zoom = fn::velm_s22_camera_zoom_in;
    const std::uint32_t follow = fn::velm_s22_camera_follow;
    const std::uint32_t pull_in = fn::velm_s22_camera_follow_pull_in;
    for (const Case& c : {Case{0, 0, {{zoom, 1}, {follow, 1}}}, Case{1, 1, {{follow, 1}}}, Case{2, 0, {{follow, 1}}},
                          Case{2, 1, {{pull_in, 1}, {follow, 1}}}, Case{5, 1, {{pull_in, 1}, {follow, 1}}},
                          Case{6, 1, {{follow, 1}}}, Case{-1, 0, {{follow, 1}}}}) {
        mem.set_s32(kPhase, c.phase);
        mem.set_s32(kPhaseTimer, 10);
        player(3).state = c.state;
        camera(3).yaw = 33.0f;
        camera(3).distance = 500.0f;
        recorded(velm_s22_mini_801C54C0, {3});
        EXPECT_EQ(routes(), c.routes) << c.phase;
        if (c.phase >= 6 || c.phase < 0) {
            EXPECT_EQ(bits(camera(3).yaw), bits(33.0f));
            EXPECT_EQ(bits(camera(3).distance), bits(500.0f));
        }
    }
}

class Followers : public Section22Test {
protected:
    s0::objects::velm_object_record follower(std::uint32_t n) const {
        return {mem, s0::objects::record(kFirstFollowerSlot - 1 + n)};
    }
};

TEST_F(Followers, AFollowerRidesWithItsPlayerAndSpinsFromTheRaceOn) {
    const s0::objects::velm_object_record p{mem, player_object(1)};
    p.x = 11.0f;
    p.y = 22.0f;
    p.z = -33.0f;
    struct Case {
        std::int32_t phase;
        float lag;
        float spin;  // by hand: 2 (40 - lag) from 10
    };
    for (const Case& c : {Case{2, 22.5f, 45.0f}, Case{2, 40.0f, 10.0f}, Case{2, 0.0f, 90.0f}, Case{7, 30.0f, 30.0f},
                          Case{1, 0.0f, 10.0f}, Case{0, 22.5f, 10.0f}}) {
        mem.set_s32(kPhase, c.phase);
        player(1).lag = c.lag;
        follower(2).rotation_z = 10.0f;
        recorded(velm_s22_follower_update, {2});
        EXPECT_EQ(bits(follower(2).rotation_z), bits(c.spin)) << c.phase << " " << c.lag;
        EXPECT_EQ(bits(follower(2).x), bits(11.0f));
        EXPECT_EQ(bits(follower(2).y), bits(22.0f));
        EXPECT_EQ(bits(follower(2).z), bits(-33.0f));
    }
}

class Shadows : public Section22Test {
protected:
    static constexpr std::uint32_t kPlayer = 2;  // n
    static constexpr std::uint32_t kInstance = 0x80300000;
    static constexpr std::uint32_t kRootNode = 0x80300200;
    Shadows() {
        mem.set_f32(game::section03::kViewPointX, 1000.0f);
        mem.set_f32(game::section03::kViewPointY, -200.0f);
        mem.set_f32(game::section03::kViewPointZ, 50.0f);
        s0::velm_model_instance{mem, kInstance}.root = kRootNode;
        mem.set_u32(s0::kCurrentWorkArea, 0x80100000);
        mem.set_u32(s0::kDisplayListPointer, 0x80680000);
        // The race's fog, as its entry sets it.
        call_with_stack(velm_minigame_fog_set, {255, 255, 255, 255, 995, 1000});
        drawn = 0;
        velm_native_distance_no_room.install([](std::uint8_t*) {
            ++drawn;
            return true;
        });
        player_body().state = 1;
        player_body().x = 1020.0f;
        player_body().z = 44.0f;
        shadow().state = 1;
        s0::PartSlot{mem, shadow().address(), 0}.set(s0::kPartModel, kInstance);
        player(static_cast<std::int32_t>(kPlayer) - 1).shadow_size = 4.0f;
    }
    s0::objects::velm_object_record player_body() const { return {mem, s0::objects::record(kPlayer)}; }
    s0::objects::velm_object_record shadow() const {
        return {mem, s0::objects::record(kFirstShadowSlot - 1 + kPlayer)};
    }
    static inline int drawn = 0;
};

TEST_F(Shadows, ItsSizeFollowsTheHeightAboveTheGroundAndVanishesAboveAThousand) {
    // Without a collision mesh the ground is flat at 0.
    struct Case {
        float height;
        std::uint32_t size;  // by hand: (800 - min(h, 500)) x 4 / 800
        bool drawn;
    };
    for (const Case& c : {Case{0.0f, bits(4.0f), true}, Case{250.0f, 0x40300000u, true}, Case{500.0f, bits(1.5f), true},
                          Case{1000.0f, bits(1.5f), true}, Case{1000.5f, bits(0.0f), false}}) {
        drawn = 0;
        shadow().scale_x = 0.0f;
        shadow().scale_z = 0.0f;
        player_body().y = c.height;
        call(velm_s22_shadow_draw, {kPlayer});
        EXPECT_EQ(bits(shadow().scale_x), c.size) << c.height;
        EXPECT_EQ(bits(shadow().scale_z), c.size) << c.height;
        EXPECT_EQ(drawn, c.drawn ? 1 : 0) << c.height;
    }
}

TEST_F(Shadows, ItsProbeIsHigherInsideTheCoursesDepthRange) {
    player_body().y = 100.0f;
    for (const auto& [z, lift] : {std::pair{44.0f, 105.0f}, std::pair{6600.0f, 5.0f}, std::pair{-4800.0f, 5.0f},
                                  std::pair{-4799.0f, 105.0f}, std::pair{6599.0f, 105.0f}}) {
        player_body().z = z;
        call(velm_s22_shadow_draw, {kPlayer});
        // The ground 0 plus the probe's lift, less the view's -200.
        EXPECT_EQ(bits(shadow().view_y), bits(lift + 200.0f)) << z;
        EXPECT_EQ(bits(shadow().view_x), bits(20.0f));
    }
    // No shadow for a player or shadow object out of use.
    shadow().state = 0;
    drawn = 0;
    call(velm_s22_shadow_draw, {kPlayer});
    EXPECT_EQ(drawn, 0);
}

}  // namespace displays_cameras_test

namespace displays_cameras_test {

// The start signal's drawing: the four views' images, and the last image's fade, which only the
// first frame after a tick lowers.
class SignalDraw : public Section22Test {
protected:
    SignalDraw() {
        drawn().clear();
        velm_native_localized_image_hook.install([](std::uint8_t* r, guest_context* c) {
            const GuestArgs a{r, c};
            drawn().push_back({a.s32(2), a.s32(3)});
            return true;
        });
        mem.set_s32(kPhase, kPhaseRace);
        mem.set_u32(s0::kDisplayListPointer, 0x80680000);
    }
    static std::vector<std::pair<std::int32_t, std::int32_t>>& drawn() {
        static std::vector<std::pair<std::int32_t, std::int32_t>> images;
        return images;
    }
    void frame(bool first_after_tick) {
        mem.set_u32(s0::kDrawnFlag, first_after_tick ? 0 : 1);
        drawn().clear();
        call(velm_s22_start_signal_draw);
    }
    static constexpr std::uint32_t kFade = 0x801C87E0;
};

TEST_F(SignalDraw, TheLastImageFadesByTenOnTheFirstFrameAfterEachTickOnly) {
    mem.set_s32(kSignalImage, 2);
    frame(true);
    EXPECT_EQ(mem.s16(kFade), 400);
    EXPECT_EQ(drawn(), (std::vector<std::pair<std::int32_t, std::int32_t>>(4, {56, 22})));
    mem.set_s32(kSignalImage, 3);
    frame(true);
    EXPECT_EQ(mem.s16(kFade), 390);
    frame(false);
    EXPECT_EQ(mem.s16(kFade), 390);
    EXPECT_EQ(drawn().size(), 4u);
    for (int tick = 0; tick < 38; ++tick) {
        frame(true);
    }
    EXPECT_EQ(mem.s16(kFade), 10);
    EXPECT_EQ(drawn().size(), 4u);
    frame(true);
    EXPECT_EQ(mem.s16(kFade), 0);
    EXPECT_TRUE(drawn().empty());
    // Nothing in the zoom.
    mem.set_s32(kPhase, kPhaseZoom);
    mem.set_s32(kSignalImage, 0);
    frame(true);
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(mem.s16(kFade), 0);
}

}  // namespace displays_cameras_test
