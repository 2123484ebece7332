// The follow cameras: mode 5 against a reference written step by step from its description, in
// single precision where the game keeps floats and double where it multiplies by its double
// constants; mode 4's differences; mode 3's capped turn and its wall states.
#include "game/section03/camera_follow.h"
#include "camera_fixture.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace camera_follow_test {

using namespace section03_test;
using namespace game::section03;
using namespace game::section03::camera;
namespace globals = game::section03::velm_world_globals;

constexpr std::uint32_t kNewPress = game::section00::kCurrentPadNewlyPressed;
constexpr std::uint16_t kZ = osemu::kContButtonZ;

// Everything mode 5 keeps across ticks, as floats and halfwords.
struct Mode5State {
    float tx, ty, tz, pitch, yaw, distance;
    float desired, previous_distance, previous_error, px, py, pz, height_change, height_before;
    std::int16_t side, far, blocked;
    bool operator==(const Mode5State&) const = default;
};

std::vector<std::uint32_t> bits_of(const Mode5State& s) {
    std::vector<std::uint32_t> b;
    for (const float v : {s.tx, s.ty, s.tz, s.pitch, s.yaw, s.distance, s.desired, s.previous_distance,
                          s.previous_error, s.px, s.py, s.pz, s.height_change, s.height_before}) {
        b.push_back(std::bit_cast<std::uint32_t>(v));
    }
    for (const std::int16_t v : {s.side, s.far, s.blocked}) {
        b.push_back(static_cast<std::uint16_t>(v));
    }
    return b;
}

class FollowCameraTest : public CameraTest {
protected:
    FollowCameraTest() {
        player().x = 100.0f;
        player().y = 20.0f;
        player().z = -50.0f;
        player().rotation_y = 30.0f;
        params().stick_level = 1;
        follow_view_point();
    }

    // The world puts the view point on the player before the camera runs.
    void follow_view_point() {
        mem.set_f32(kViewPointX, player().x);
        mem.set_f32(kViewPointY, player().y);
        mem.set_f32(kViewPointZ, player().z);
    }

    Mode5State mode5_state() const {
        const FollowWords& w = kMode5Words;
        return {camera().target_x,
                camera().target_y,
                camera().target_z,
                camera().pitch,
                camera().yaw,
                camera().distance,
                mem.f32(w.desired_distance),
                mem.f32(w.previous_distance),
                mem.f32(w.previous_error),
                mem.f32(w.previous_x),
                mem.f32(w.previous_y),
                mem.f32(w.previous_z),
                mem.f32(w.height_change),
                mem.f32(w.height_before),
                mem.s16(w.side_counter),
                mem.s16(w.far_counter),
                mem.s16(w.blocked)};
    }

    // The game's primitives the reference uses as they are.
    float wrap(float a, float b) { return call().f12(a).f14(b).call(velm_angle_add_wrap360).f0(); }
    float sine(float degrees, std::uint32_t factor) {
        return call().f12(static_cast<float>(degrees * mem.f64(factor))).call(velm_sinf).f0();
    }
    float cosine(float degrees, std::uint32_t factor) {
        return call().f12(static_cast<float>(degrees * mem.f64(factor))).call(velm_cosf).f0();
    }
    float root(float x) { return call().f12(x).call(velm_sqrtf).f0(); }
    float heading(float x, float z) { return call().f12(x).f14(z).call(velm_atan2_deg360).f0(); }
    double k(std::uint32_t address) const { return mem.f64(address); }
    static float half_turn(float d) { return d > 180.0f ? d - 360.0f : (d < -180.0f ? d + 360.0f : d); }
    static float magnitude(float v) { return v < 0.0f ? -v : v; }

    // The eye probe: the orbit's eye in world coordinates, off the ground when past the grid's
    // edge (the room spans -1000 to 1000, points rounded to whole units) or under the floor at 0.
    bool blocked(const Mode5State& s) {
        const float heading = wrap(360.0f - s.yaw, 90.0f);
        float p = s.pitch;
        if (p == 90.0f || p == 270.0f) {
            p -= 1.0f;
        }
        const std::uint32_t r = 0x80210C80;
        const float x = s.tx + mem.f32(kViewPointX) + s.distance * cosine(p, r) * cosine(heading, r);
        const float y = s.ty + mem.f32(kViewPointY) + s.distance * sine(p, r);
        const float z = s.tz + mem.f32(kViewPointZ) + s.distance * cosine(p, r) * sine(heading, r);
        const auto inside = [](float v) { return v > -1000.5f && v < 999.5f; };
        return !inside(x) || !inside(z) || y < 0.0f;
    }

    // One tick of mode 5 for a player in a free state, no world message and no Z press.
    Mode5State reference_tick(Mode5State s) {
        const velm_object_record p = player();
        const velm_player_params params = this->params();
        const std::uint8_t n = params.stick_level;
        // 1. height change
        const float h = s.py - p.y;
        if (n != 0) {
            s.height_change = h;
        }
        // 2, 3. the filtered yaw error
        float e = half_turn(wrap(p.rotation_y, -180.0f) - s.yaw);
        if (magnitude(e) < 90.0f) {
            e = static_cast<float>(e + (s.previous_error - e) * k(0x80210C90));
        } else if (magnitude(e) < 150.0f) {
            e = static_cast<float>(e + (s.previous_error - e) * k(0x80210C98));
        }
        // 4. the turn
        float t = 0.0f;
        if (magnitude(e) >= 1.0f && magnitude(e) < 90.0f) {
            t = static_cast<float>(e * k(0x80210CA0));
        } else if (e >= 90.0f && e <= 150.0f) {
            t = static_cast<float>((180.0f - e) * k(0x80210CB0));
        } else if (e >= -150.0f && e <= -90.0f) {
            t = static_cast<float>(-(e + 180.0f) * k(0x80210CA8));
        }
        // 5. the drag
        {
            const float g = wrap(360.0f - s.yaw, 90.0f);
            const float d = s.distance;
            float x = d * cosine(s.pitch, 0x80210CB8) * cosine(g, 0x80210CB8);
            const float y = d * sine(s.pitch, 0x80210CB8);
            float z = d * cosine(s.pitch, 0x80210CB8) * sine(g, 0x80210CB8);
            if ((magnitude(e) > 90.0f && d > 500.0f) || (magnitude(e) < 90.0f && d < 700.0f)) {
                x += s.px - p.x;
                z += s.pz - p.z;
            }
            float length = root(x * x + y * y + z * z);
            if (length > 700.0f) {
                length = 700.0f;
            }
            if (length < 500.0f) {
                length = static_cast<float>(length + (500.0f - length) * k(0x80210CC0));
            }
            s.distance = length;
            s.desired = length;
        }
        // 7. the lead
        if (n == 0) {
            s.tx = static_cast<float>(s.tx + (0.0f - s.tx) * k(0x80210CC8));
            s.tz = static_cast<float>(s.tz + (0.0f - s.tz) * k(0x80210CC8));
        } else {
            s.yaw = wrap(s.yaw, t);
            const float a = wrap(p.rotation_y, 180.0f);
            s.tx = static_cast<float>(s.tx + (30.0f * sine(a, 0x80210CD0) - s.tx) * k(0x80210CD8));
            s.tz = static_cast<float>(s.tz + (30.0f * cosine(a, 0x80210CD0) - s.tz) * k(0x80210CD8));
        }
        // 8.
        if (s.blocked != 0) {
            s.desired = 700.0f;
        }
        // 9. the line-of-sight search
        if (magnitude(e) <= 90.0f) {
            if (s.side == 0) {
                s.yaw = wrap(s.yaw, static_cast<float>(-e * k(0x80210CE0)));
                for (s.distance = 10.0f;; s.distance += 5.0f) {
                    if (blocked(s)) {
                        s.side = 1;
                        break;
                    }
                    if (s.distance >= 300.0f) {
                        break;
                    }
                }
                s.yaw = wrap(s.yaw, static_cast<float>(e * k(0x80210CE8)));
            }
            for (s.distance = 100.0f;; s.distance += 10.0f) {
                if (blocked(s)) {
                    s.blocked = 1;
                    break;
                }
                if (s.distance >= 700.0f) {
                    break;
                }
            }
        } else {
            s.distance = 100.0f;
            if (s.desired > 100.0f) {
                for (;; s.distance += 10.0f) {
                    if (blocked(s)) {
                        s.far = 1;
                        s.blocked = 1;
                        break;
                    }
                    s.blocked = 0;
                    if (s.distance >= s.desired) {
                        break;
                    }
                }
            }
        }
        if (s.blocked == 0) {
            s.distance = s.desired;
        } else {
            s.distance -= 10.0f;
            while (s.distance < 700.0f && !blocked(s)) {
                s.distance += 2.0f;
            }
        }
        // 10, 11. the side and far-side turns
        if (s.side != 0) {
            s.yaw = wrap(s.yaw, static_cast<float>(t * k(0x80210CF0)));
            s.distance = s.previous_distance;
            s.side = s.side + 1 > 6 ? 0 : static_cast<std::int16_t>(s.side + 1);
        }
        if (s.far != 0) {
            s.yaw = wrap(s.yaw, magnitude(e) > 175.0f ? 5.0f : static_cast<float>(e * k(0x80210CF8)));
            s.far = s.far + 1 == 10 ? 0 : static_cast<std::int16_t>(s.far + 1);
        }
        // 12. the rate limit
        if (s.previous_distance - s.distance > 30.0f) {
            s.distance = s.previous_distance - 25.0f;
        } else if (s.previous_distance - s.distance < -30.0f) {
            s.distance = s.previous_distance + 25.0f;
        }
        // 13. on the ground: the height returns, the pitch tilts after the ground ahead
        const float returned = static_cast<float>(s.ty + (100.0f - s.ty) * k(0x80210D00));
        s.height_before = s.ty;
        const float kept_pitch = s.pitch;
        const float kept_distance = s.distance;
        s.pitch = 15.0f;
        s.ty = 50.0f;
        s.distance = -(50.0f / sine(15.0f, 0x80210D08));
        float c = 0.0f;
        if (blocked(s)) {
            s.pitch = kept_pitch;
            if (n != 0) {
                c = wrap(heading(s.height_change, 50.0f), 15.0f) - s.pitch;
            }
        } else if (params.animation != 0 && params.animation != 7) {
            while (s.pitch < 89.0f) {
                s.pitch += 1.0f;
                if (blocked(s)) {
                    break;
                }
            }
            c = s.pitch - kept_pitch;
        }
        s.pitch = kept_pitch;
        s.distance = kept_distance;
        if (params.support_slot != -1) {
            c = 45.0f - s.pitch;
        }
        if (params.float_mode == 1) {
            c = 20.0f - s.pitch;
        }
        c = half_turn(c);
        s.pitch = wrap(s.pitch, static_cast<float>(c * k(0x80210D10)));
        s.ty = returned;
        // 15. saved for the next tick
        s.previous_error = e;
        s.previous_distance = s.distance;
        s.px = p.x;
        s.py = p.y;
        s.pz = p.z;
        return s;
    }
};

TEST_F(FollowCameraTest, AStillPlayerKeepsTheCameraAt700BehindItsBack) {
    call(velm_camera_mode5_setup);
    for (int i = 0; i < 8; ++i) {
        tick(velm_camera_mode5);
        EXPECT_EQ(camera().distance, 700.0f) << i;
    }
    EXPECT_EQ(camera().yaw, 210.0f) << "behind a player facing 30";
}

TEST_F(FollowCameraTest, ModeFiveFollowsEachMotionAsItsStepsSay) {
    struct Motion {
        const char* what;
        float x, z, yaw;         // where the player starts
        float dx, dy, dz, dyaw;  // per tick
        std::uint8_t stick_level;
        std::int32_t animation;
        std::int32_t support_slot;
        std::uint8_t float_mode;
    };
    const Motion motions[] = {
        {"standing", 100.0f, -50.0f, 30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1, 0, -1, 0},
        {"walking and turning", 0.0f, 0.0f, 10.0f, 3.0f, 0.0f, 12.0f, 7.0f, 2, 1, -1, 0},
        {"running sideways", -300.0f, 100.0f, 90.0f, 40.0f, 0.0f, 0.0f, 0.0f, 3, 1, -1, 0},
        {"turning round", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 5.0f, 35.0f, 1, 2, -1, 0},
        {"towards the edge", 600.0f, 0.0f, 270.0f, 30.0f, 0.0f, 0.0f, 0.0f, 1, 1, -1, 0},
        {"walking off a drop", 0.0f, 400.0f, 180.0f, 0.0f, -15.0f, -10.0f, 0.0f, 1, 7, -1, 0},
        {"standing on something", 0.0f, 0.0f, 45.0f, 2.0f, 0.0f, 0.0f, 0.0f, 1, 0, 3, 0},
        {"floating", 0.0f, 0.0f, 45.0f, 0.0f, 0.0f, 2.0f, 3.0f, 1, 0, -1, 1},
        {"no stick", 200.0f, 0.0f, 300.0f, 0.0f, 0.0f, 8.0f, 0.0f, 0, 3, -1, 0},
    };
    for (const Motion& m : motions) {
        SCOPED_TRACE(m.what);
        player().x = m.x;
        player().y = 20.0f;
        player().z = m.z;
        player().rotation_y = m.yaw;
        params().stick_level = m.stick_level;
        params().animation = m.animation;
        params().support_slot = m.support_slot;
        params().float_mode = m.float_mode;
        follow_view_point();
        call(velm_camera_mode5_setup);
        camera().target_y = 20.0f;  // starts away from the height it returns to
        Mode5State expected = mode5_state();
        for (int i = 0; i < 12; ++i) {
            player().x = player().x + m.dx;
            player().y = player().y + m.dy;
            player().z = player().z + m.dz;
            player().rotation_y = wrap(player().rotation_y, m.dyaw);
            follow_view_point();
            expected = reference_tick(expected);
            tick(velm_camera_mode5);
            ASSERT_EQ(bits_of(mode5_state()), bits_of(expected)) << "tick " << i;
        }
    }
}

TEST_F(FollowCameraTest, OutsideTheSwingTheDistanceMovesAtMostThirtyAndIsCutBackToTwentyFive) {
    struct Case {
        float previous;
        std::int32_t wall;  // the room's edge along +x
        float expected;
    };
    // With the camera at yaw 60 behind a player facing 0 (an error of 120), the line of sight runs
    // towards +x at 0.84 of the distance: a wall at 250 pulls the search in to 300.
    for (const Case& c : {Case{700.0f, 250, 675.0f}, Case{300.0f, 1000, 325.0f}, Case{680.0f, 1000, 700.0f}}) {
        player().x = 0.0f;
        player().z = 0.0f;
        player().rotation_y = 0.0f;
        follow_view_point();
        call(velm_camera_mode5_setup);
        camera().yaw = 60.0f;
        set_room_bounds(-1000, -1000, c.wall, 1000);
        mem.set_f32(kMode5Words.previous_distance, c.previous);
        tick(velm_camera_mode5);
        EXPECT_EQ(camera().distance, c.expected) << c.previous;
    }
}

TEST_F(FollowCameraTest, TheZSwingTurnsByTheErrorInFiveTicksAndIgnoresSmallErrorsAndSecondPresses) {
    for (const float facing : {3.0f, 80.0f}) {
        SCOPED_TRACE(facing);
        player().rotation_y = 0.0f;
        call(velm_camera_mode5_setup);
        player().rotation_y = facing;  // the error is the turn to the player's back
        std::vector<std::int16_t> counters;
        std::vector<std::uint8_t> locks;
        for (int i = 0; i < 5; ++i) {
            mem.set_u16(kNewPress, kZ);
            tick(velm_camera_mode5);
            counters.push_back(mem.s16(kMode5Words.swing_counter));
            locks.push_back(params().input_lock);
        }
        if (facing == 3.0f) {
            EXPECT_EQ(counters, (std::vector<std::int16_t>{0, 0, 0, 0, 0})) << "an error of 5 or less";
            continue;
        }
        EXPECT_EQ(counters, (std::vector<std::int16_t>{2, 3, 4, 5, 0})) << "the presses during it change nothing";
        EXPECT_EQ(locks, (std::vector<std::uint8_t>{1, 1, 1, 1, 0}));
    }
}

TEST_F(FollowCameraTest, ModeFourLevelsItsPitchAtFifteenAndItsHeightAtAHundred) {
    call(velm_camera_mode4_setup);
    camera().pitch = 40.0f;
    camera().target_y = 20.0f;
    float pitch = 40.0f;
    for (int i = 0; i < 6; ++i) {
        tick(velm_camera_mode4);
        EXPECT_LT(camera().pitch, pitch);
        EXPECT_GT(camera().pitch, 15.0f);
        pitch = camera().pitch;
    }
    // The first tick's pitch by hand: 40 + (15 - 40) × the pitch approach.
    call(velm_camera_mode4_setup);
    camera().pitch = 40.0f;
    tick(velm_camera_mode4);
    EXPECT_EQ(camera().pitch, static_cast<float>(40.0f + (15.0f - 40.0f) * camera_constant(0x80210DB8)));
    EXPECT_EQ(mem.f32(kMode4Words.height_before), 100.0f);
}

TEST_F(FollowCameraTest, ModeFoursSetUpPullsTheCameraInByTensButNotBelowAHundred) {
    struct Case {
        std::int32_t wall;
        float distance;
    };
    // The eye lies at z = distance cos 15: blocked from 520 on with the edge at 500.
    for (const Case c : {Case{1000, 700.0f}, Case{500, 510.0f}, Case{50, 100.0f}}) {
        player().x = 0.0f;
        player().z = 0.0f;
        player().rotation_y = 30.0f;  // the set-up's yaw 0 puts the eye towards +z
        follow_view_point();
        set_room_bounds(-1000, -1000, 1000, c.wall);
        call(velm_camera_mode4_setup);
        EXPECT_EQ(camera().distance, c.distance) << c.wall;
        EXPECT_EQ(mem.f32(kMode4Words.desired_distance), c.distance);
        EXPECT_EQ(mem.f32(kMode4Words.previous_distance), c.distance);
    }
}

class SteeringCameraTest : public FollowCameraTest {
protected:
    SteeringCameraTest() {
        // A look-ahead turn of a quarter, so turning ahead and back again lands where it began.
        mem.set_f64(0x80210E40, 0.25);
        call(velm_camera_mode3_setup);
    }
    velm_object_work work() const { return {mem, kPlayerWorkBlock}; }
};

TEST_F(SteeringCameraTest, TheYawTurnsAtMostThreeDegreesATickAndOnlyWhileThePlayerMoves) {
    // An error of 80 asks for 80 × 0.185 = 14.8 degrees.
    player().rotation_y = 260.0f;
    work().speed = 0.0f;
    tick(velm_camera_mode3);
    EXPECT_EQ(camera().yaw, 0.0f) << "standing still";
    work().speed = 5.0f;
    std::vector<float> yaws;
    for (int i = 0; i < 4; ++i) {
        tick(velm_camera_mode3);
        yaws.push_back(camera().yaw);
    }
    EXPECT_EQ(yaws, (std::vector<float>{3.0f, 6.0f, 9.0f, 12.0f}));
}

TEST_F(SteeringCameraTest, ThePitchFollowsTheElevationAtMostSeventyAtATime) {
    work().speed = 5.0f;
    player().rotation_y = 180.0f;
    for (const float elevation : {70.0f, 100.0f}) {
        call(velm_camera_mode3_setup);
        work().pitch = elevation;
        tick(velm_camera_mode3);
        EXPECT_EQ(camera().pitch, static_cast<float>(70.0f * camera_constant(0x80210E38))) << elevation;
    }
}

TEST_F(SteeringCameraTest, AWallFreezesTheEyeUntilThePlayerIsFarThenTheViewRecovers) {
    player().x = 0.0f;
    player().z = 0.0f;
    player().rotation_y = 180.0f;  // the camera at yaw 0 behind, its eye toward +z
    work().speed = 0.0f;
    follow_view_point();
    tick(velm_camera_mode3);
    EXPECT_EQ(mem.s16(kMode3WallState), 0) << "a free line of sight";

    set_room_bounds(-1000, -1000, 1000, 600);
    tick(velm_camera_mode3);
    EXPECT_EQ(mem.s16(kMode3WallState), 1);
    EXPECT_EQ(mem.f32(kMode3FrozenZ), 0.0f - 700.0f * cosine(wrap(0.0f, -180.0f), 0x80210E48))
        << "the eye's point at the camera's yaw and distance";

    // The player walks away from the frozen point: the camera looks after it from there.
    std::vector<std::int16_t> states;
    for (int i = 0; i < 4; ++i) {
        player().z = player().z - 20.0f;
        follow_view_point();
        tick(velm_camera_mode3);
        states.push_back(mem.s16(kMode3WallState));
    }
    EXPECT_EQ(states, (std::vector<std::int16_t>{1, 1, 2, 2})) << "frozen up to 750 units";

    set_room_bounds(-1000, -1000, 1000, 1000);
    float previous = camera().distance;
    for (int i = 0; i < 40 && mem.s16(kMode3WallState) == 2; ++i) {
        tick(velm_camera_mode3);
        const float step = camera().distance - previous;
        EXPECT_LE(step, 20.0f);
        EXPECT_GE(step, -20.0f);
        previous = camera().distance;
    }
    EXPECT_EQ(mem.s16(kMode3WallState), 0) << "back once the full distance is free";
    EXPECT_EQ(camera().distance, 700.0f);
}

// The frozen eye holds while the player is at most 750 from its point and lets go beyond.
TEST_F(SteeringCameraTest, TheFrozenEyeHoldsUpTo750FromItsPoint) {
    struct Case {
        float reach;
        std::int16_t state;
    };
    for (const Case c : {Case{750.0f, 1}, Case{750.00006103515625f, 2}}) {
        SCOPED_TRACE(c.reach);
        call(velm_camera_mode3_setup);
        set_room_bounds(-1000, -1000, 1000, 1000);
        player().x = 0.0f;
        player().z = 0.0f;
        player().rotation_y = 180.0f;
        work().speed = 0.0f;
        follow_view_point();
        tick(velm_camera_mode3);
        set_room_bounds(-1000, -1000, 1000, 600);
        tick(velm_camera_mode3);
        ASSERT_EQ(mem.s16(kMode3WallState), 1);
        player().z = mem.f32(kMode3FrozenZ) - c.reach;  // x is off the point by under 0.0001
        follow_view_point();
        tick(velm_camera_mode3);
        EXPECT_EQ(mem.s16(kMode3WallState), c.state);
        if (c.state == 1) {
            EXPECT_EQ(camera().distance, c.reach);
        }
    }
}

// Entering mode 3 restarts its swing and its distance but leaves the wall state and the camera.
TEST_F(SteeringCameraTest, TheResetRestartsTheSwingAndTheDistanceOnly) {
    mem.set_s16(kMode3SwingCounter, 4);
    mem.set_f32(kMode3SwingStep, 6.5f);
    mem.set_f32(kMode3PreviousDistance, 123.0f);
    mem.set_s16(kMode3WallState, 2);
    mem.set_f32(kMode3FrozenZ, 17.0f);
    camera().distance = 321.0f;
    call(velm_camera_mode3_reset_state);
    EXPECT_EQ(mem.s16(kMode3SwingCounter), 0);
    EXPECT_EQ(mem.f32(kMode3SwingStep), 0.0f);
    EXPECT_EQ(mem.f32(kMode3PreviousDistance), 700.0f);
    EXPECT_EQ(mem.s16(kMode3WallState), 2);
    EXPECT_EQ(mem.f32(kMode3FrozenZ), 17.0f);
    EXPECT_EQ(camera().distance, 321.0f);
}

}  // namespace camera_follow_test
