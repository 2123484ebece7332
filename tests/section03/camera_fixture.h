#pragma once
// The world camera's tests on the player's records and a square room of a flat floor: the eye
// probes meet the grid's edge as their wall, which a case moves by narrowing the room. The
// module's camera constants are planted with every degree-to-radian factor at pi / 180 and each
// other constant a value of its own.

#include "game/section00/collision.h"
#include "game/section00/model_instance.h"
#include "game/section03/camera_services.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "player_room.h"
#include "section03_fixture.h"

#include <cstdint>
#include <numbers>

namespace section03_test {

// The camera's doubles in the module's data, 0x80210C80 to 0x80210F58 in steps of 8.
constexpr std::uint32_t kCameraConstantsFirst = 0x80210C80;
constexpr std::uint32_t kCameraConstantsEnd = 0x80210F60;
constexpr std::uint32_t kCameraRadianFactors[] = {0x80210C80, 0x80210CB8, 0x80210CD0, 0x80210D08, 0x80210D70,
                                                  0x80210D88, 0x80210DD0, 0x80210DD8, 0x80210E00, 0x80210E48,
                                                  0x80210EE0, 0x80210EE8, 0x80210F58};
constexpr std::uint32_t kPlayerMainModel = 0x80660000;

inline double camera_constant(std::uint32_t address) {
    for (const std::uint32_t factor : kCameraRadianFactors) {
        if (factor == address) {
            return std::numbers::pi / 180.0;
        }
    }
    return 0.05 + 0.0025 * static_cast<double>((address - kCameraConstantsFirst) / 8);
}

class CameraTest : public Section03Test {
protected:
    CameraTest() {
        plant_player_records(mem);
        build_room(mem, {level_floor(-1000, -1000, 1000, 1000, 0.0f)});
        for (std::uint32_t at = kCameraConstantsFirst; at < kCameraConstantsEnd; at += 8) {
            mem.set_f64(at, camera_constant(at));
        }
        player().part_handle(0) = kPlayerMainModel;
        mem.set_f32(game::section03::velm_world_globals::kFieldOfView, 45.0f);
    }

    game::section03::camera::velm_camera camera() const { return {mem, game::section03::camera::kWorldCamera}; }
    game::section03::velm_object_record player() const { return {mem, game::section03::kPlayerRecord}; }
    game::section03::velm_player_params params() const { return {mem, game::section03::kPlayerParamsRecord}; }
    bool player_hidden() const {
        return (game::section00::velm_model_instance{mem, kPlayerMainModel}.flags &
                game::section00::velm_model_instance::kHidden) != 0;
    }

    // A mode routine's tick on the world camera.
    void tick(guest_func routine) { call(routine, {game::section03::camera::kWorldCamera}); }

    // The grid's edge: points at or beyond it are off the ground, which the probes report.
    void set_room_bounds(std::int32_t min_x, std::int32_t min_z, std::int32_t max_x, std::int32_t max_z) {
        mem.set_s32(kRoomMesh + 0, min_x);
        mem.set_s32(kRoomMesh + 4, min_z);
        mem.set_s32(kRoomMesh + 8, max_x);
        mem.set_s32(kRoomMesh + 12, max_z);
    }

    void place_camera(float target_y, float pitch, float yaw, float distance) {
        camera().target_x = 0.0f;
        camera().target_y = target_y;
        camera().target_z = 0.0f;
        camera().pitch = pitch;
        camera().yaw = yaw;
        camera().distance = distance;
    }
};

}  // namespace section03_test
