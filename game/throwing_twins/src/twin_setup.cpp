// The set-up steps both twins share. They run in the entry's set-up, outside the update, and
// report nothing to the recorder.
#include "game/throwing_twins/twin_setup.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/random_angles.h"
#include "game/section00/scene_reset.h"
#include "osemu/os_records.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <string>

namespace s0 = game::section00;

namespace game::twin_throwing {

namespace twin_setup_steps {

constexpr std::uint32_t kCameras = game::section00::kSceneRecords;
constexpr std::uint32_t kCameraSize = 52;
// The generator's period: a draw that has not found a free number by then never will.
constexpr std::uint32_t kDrawBound = 0x10000;

}  // namespace twin_setup_steps

using namespace twin_setup_steps;

void panel_order_shuffle(std::uint8_t* rdram, guest_context* ctx, std::uint32_t order, std::int32_t count,
                         const char* routine) {
    const GuestMemory mem{rdram};
    const auto entry = [&](std::int32_t i) { return order + 2u * static_cast<std::uint32_t>(i); };
    for (std::int32_t i = 0; i < count; ++i) {
        mem.set_s16(entry(i), -1);
    }
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::uint32_t draws = 0;; ++draws) {
            if (draws == kDrawBound) {
                native_fatal_error(std::string(routine) + ": no free number in " + std::to_string(draws) + " draws");
            }
            const std::int16_t drawn = static_cast<std::int16_t>(
                GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(count)).call(velm_random_below).v0());
            mem.set_s16(entry(i), drawn);
            bool taken = false;
            for (std::int32_t j = 0; j < count && !taken; ++j) {
                taken = j != i && mem.s16(entry(j)) == drawn;
            }
            if (!taken) {
                break;
            }
        }
    }
}

void cursor_step_reset(std::uint8_t* rdram, guest_context* ctx, std::uint32_t records, std::uint32_t halfwords) {
    const GuestMemory mem{rdram};
    const std::int16_t player = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    const std::uint32_t record = records + 2u * halfwords * static_cast<std::uint32_t>(player);
    for (std::uint32_t k = 0; k < halfwords; ++k) {
        mem.set_s16(record + 2u * k, 0);
    }
}

void camera_setup(std::uint8_t* rdram, guest_context* ctx, const CameraPose& pose) {
    const GuestMemory mem{rdram};
    const std::int16_t n = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    const s0::velm_camera camera{mem, kCameras + kCameraSize * static_cast<std::uint32_t>(n)};
    camera.target_x = 0.0f;
    camera.target_y = pose.target_y;
    camera.target_z = pose.target_z;
    camera.pitch = pose.pitch;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.distance = pose.distance;
}

void camera_pad_adjust(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const s0::velm_camera camera{mem, args.u32(0)};
    const std::uint32_t n = args.u32(1);
    const std::uint16_t held = mem.u16(s0::kPadHeld + 2u * n);
    const auto turned = [&](float angle, float step) {
        return GuestCall{rdram, ctx}.f12(angle).f14(step).call(velm_angle_add_wrap360).f0();
    };
    if ((held & osemu::kContButtonCRight) != 0) {
        camera.yaw = turned(camera.yaw, 0.5f);
    }
    if ((held & osemu::kContButtonCLeft) != 0) {
        camera.yaw = turned(camera.yaw, -0.5f);
    }
    if ((held & osemu::kContButtonCUp) != 0) {
        camera.pitch = turned(camera.pitch, 0.5f);
    }
    if ((held & osemu::kContButtonCDown) != 0) {
        camera.pitch = turned(camera.pitch, -0.5f);
    }
    if ((held & osemu::kContButtonR) != 0) {
        camera.target_y = camera.target_y + 1.0f;
    }
    if ((held & osemu::kContButtonL) != 0) {
        camera.target_y = camera.target_y - 1.0f;
    }
    if ((held & osemu::kContButtonA) != 0) {
        camera.distance = camera.distance + 2.0f;
    }
    if ((held & osemu::kContButtonB) != 0) {
        camera.distance = camera.distance - 2.0f;
        if (camera.distance < 20.0f) {
            camera.distance = 20.0f;
        }
    }
    if ((held & osemu::kContButtonUp) != 0) {
        camera.target_z = camera.target_z + 2.0f;
    }
    if ((held & osemu::kContButtonDown) != 0) {
        camera.target_z = camera.target_z - 2.0f;
    }
}

}  // namespace game::twin_throwing
