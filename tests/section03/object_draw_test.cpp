// The object draw passes: every live record placed relative to the view point, the distance cull
// at 8192 units with its exact threshold, the frame without display-list room, the scaled objects
// left to the second pass with its draw mode, the draw parameter, and which records are turned
// toward the camera.
#include "game/section00/addresses.h"
#include "game/section00/draw_state.h"
#include "game/section03/object_update.h"
#include "object_frame_fixture.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace object_draw_test {

using namespace game::section03;

struct DrawnRecord {
    std::uint32_t record;
    std::uint32_t draw_mode;
    std::uint32_t draw_param;
    bool operator==(const DrawnRecord&) const = default;
};

class ObjectDrawTest : public section03_test::ObjectFrameTest {
protected:
    static constexpr float kViewX = 1000.0f;
    static constexpr float kViewY = -200.0f;
    static constexpr float kViewZ = 50.0f;

    ObjectDrawTest() {
        mem.set_f32(kViewPointX, kViewX);
        mem.set_f32(kViewPointY, kViewY);
        mem.set_f32(kViewPointZ, kViewZ);
        // Every drawn record's part 0 reaches the model draw, whose room check is a native hook.
        drawn.clear();
        velm_native_distance_no_room.install([](std::uint8_t* rdram) {
            const GuestMemory m{rdram};
            drawn.push_back(
                {m.u32(kCurrentObject), m.u32(game::section00::kDrawMode), m.u32(game::section00::kDrawParam)});
            return false;
        });
    }

    // An object `dx` units along x from the view point (and off it by distinct small amounts).
    void place_at(std::int32_t slot, float dx) {
        place(slot);
        record(slot).x = kViewX + dx;
        record(slot).y = kViewY;
        record(slot).z = kViewZ;
    }

    static inline std::vector<DrawnRecord> drawn;
};

TEST_F(ObjectDrawTest, TheFirstPassPlacesEveryLiveRecordAndDrawsThoseWithinTheDistance) {
    place(30);
    record(30).x = 1003.5f;
    record(30).y = -190.0f;
    record(30).z = 42.0f;
    place_at(31, 8192.0f);    // exactly at the limit: drawn
    place_at(32, 8192.001f);  // beyond it: placed, not drawn
    place_at(33, -100.0f);
    work(33).scaled = 1;  // shown by the second pass only
    place_at(34, 10.0f);
    work(34).draw_parameter = 1;
    call(velm_objects_draw);
    EXPECT_EQ(record(30).view_x, 3.5f);
    EXPECT_EQ(record(30).view_y, 10.0f);
    EXPECT_EQ(record(30).view_z, -8.0f);
    EXPECT_EQ(record(32).view_x, 8192.0009765625f);
    EXPECT_EQ(drawn, (std::vector<DrawnRecord>{{object_record_address(30), 1, 1},
                                               {object_record_address(31), 1, 1},
                                               {object_record_address(34), 1, 0}}));
    EXPECT_EQ(mem.u32(game::section00::kProgressWord), kProgressObjectsDraw);
    EXPECT_EQ(mem.u32(kCurrentObject), 0u);
}

TEST_F(ObjectDrawTest, TheSecondPassDrawsWithTheFirstPassPlacesAndScaledObjectsInModeThree) {
    place_at(30, 5.0f);
    place_at(31, 9000.0f);
    place_at(32, -100.0f);
    work(32).scaled = 1;
    work(32).draw_parameter = 1;
    call(velm_objects_draw);
    drawn.clear();
    // Moving the records now changes nothing: the second pass reads the places the first wrote.
    record(31).x = kViewX;
    call(velm_objects_draw_second_pass);
    EXPECT_EQ(drawn, (std::vector<DrawnRecord>{{object_record_address(30), 2, 1}, {object_record_address(32), 3, 0}}));
    EXPECT_EQ(mem.u32(game::section00::kProgressWord), kProgressObjectsDrawSecondPass);
}

TEST_F(ObjectDrawTest, AFrameWithoutDisplayListRoomDrawsNoObjectInEitherPass) {
    place_at(30, 1.0f);
    velm_native_distance_has_room.install([] { return false; });
    call(velm_objects_draw);
    call(velm_objects_draw_second_pass);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(record(30).view_x, 1.0f) << "the place is still written";
}

TEST_F(ObjectDrawTest, TheDrawDistanceMultiplierWidensTheCull) {
    place_at(30, 9000.0f);
    velm_native_scale_draw_distance_squared.install([](float limit) { return limit * 4.0f; });
    call(velm_objects_draw);
    EXPECT_EQ(drawn.size(), 1u);
}

TEST_F(ObjectDrawTest, OnlyARecordWithinTheDistanceIsTurnedTowardTheCamera) {
    place_at(30, 20.0f);
    work(30).draw_variant = 1;
    place_at(31, 9000.0f);
    work(31).draw_variant = 1;
    place_at(32, 30.0f);
    static std::vector<std::uint32_t> turned;
    turned.clear();
    velm_native_enemy_rerun_orientation.install([](std::uint8_t*, guest_context* ctx, guest_func caller) {
        EXPECT_EQ(caller, &velm_object_face_camera);
        turned.push_back(static_cast<std::uint32_t>(ctx->r[reg::a0]));
        return true;
    });
    call(velm_objects_draw);
    EXPECT_EQ(turned, std::vector<std::uint32_t>{object_record_address(30)});
}

}  // namespace object_draw_test
