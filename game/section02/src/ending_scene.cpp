// The ending's camera and its showcase object. The native UI frame runs the showcase step on its
// own image of guest RAM between ticks, so the step reads and writes nothing but guest memory and
// takes its per-tick amounts through the frame's hooks.
#include "game/section02/ending_scene.h"

#include "game/section00/camera.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section02/ending_screen.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>

using namespace game::section02;
namespace s0 = game::section00;

namespace ending_scene {

constexpr std::uint32_t kCameraRecordBytes = 52;
constexpr float kCameraPitch = 10.0f;
constexpr float kCameraDistance = 800.0f;

constexpr std::uint32_t kShowcaseScreenBit = 0x10;
constexpr std::uint32_t kShowcaseModelItem = 1169;
constexpr std::uint32_t kModelList = 1;
constexpr float kShowcaseStartY = -410.0f;
constexpr float kShowcaseStartZ = -3600.0f;
constexpr float kArrivalSpeedStep = 1.0f;
constexpr float kArrivalStep = 18.0f;
constexpr float kLeavingStep = 12.0f;
constexpr float kLeftZ = 960.0f;
constexpr float kHoverDepth = 50.0f;
constexpr float kLeavingDrop = 1.0f;
constexpr std::int32_t kLeavingLine = 111;

}  // namespace ending_scene

void velm_ending_camera_reset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const s0::velm_camera camera{GuestMemory{rdram}, kMenuCamera + kCameraRecordBytes * n};
    camera.target_x = 0.0f;
    camera.target_y = 0.0f;
    camera.target_z = 0.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.pitch = kCameraPitch;
    camera.distance = kCameraDistance;
}

void velm_ending_create_showcase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const GuestMemory mem{rdram};
    const s0::velm_object_record showcase{mem, kShowcaseObject};
    showcase.state = s0::velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(kShowcaseObject).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(kShowcaseObject)
        .arg(kModelList)
        .arg(0u)
        .arg(0u)
        .arg(kShowcaseModelItem)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(kShowcaseObject).arg(0u).arg(0u).call(velm_object_part_create_model);
    showcase.view_x = 0.0f;
    mem.set_f32(kShowcaseSpeed, 0.0f);
    showcase.view_y = kShowcaseStartY;
    showcase.view_z = kShowcaseStartZ;
}

void velm_menu_showcase_step(std::uint8_t* rdram, guest_context*) {
    using namespace ending_scene;
    velm_native_ui_mark_screen(rdram, kShowcaseScreenBit);
    const GuestMemory mem{rdram};
    const s0::velm_object_record showcase{mem, kShowcaseObject};
    if (showcase.state == 0) {
        return;
    }
    const float bob = mem.f32(kEndingBob);
    switch (mem.s32(kShowcaseState)) {
        case kShowcaseArriving: {
            const float speed = mem.f32(kShowcaseSpeed);
            const double scale = mem.f64(kShowcaseArrivalScale);
            double y = static_cast<double>(bob) + static_cast<double>(speed) * scale - mem.f64(kShowcaseArrivalDrop);
            if (velm_native_ui_frame_active()) {
                y = velm_native_ui_lagged_double(y, scale);
            }
            const float next_speed = speed + velm_native_ui_scale_float(kArrivalSpeedStep);
            const float z = showcase.view_z + velm_native_ui_scale_float(kArrivalStep);
            showcase.view_y = static_cast<float>(y);
            mem.set_f32(kShowcaseSpeed, next_speed);
            showcase.view_z = z;
            if (z > 0.0f) {
                showcase.view_z = 0.0f;
                mem.set_s32(kShowcaseState, kShowcaseHovering);
            }
            break;
        }
        case kShowcaseHovering:
            showcase.view_y = bob - kHoverDepth;
            if (mem.s32(kEndingFirstLine) == kLeavingLine) {
                mem.set_s32(kShowcaseState, kShowcaseLeaving);
            }
            break;
        case kShowcaseLeaving:
            showcase.view_y = bob - kHoverDepth - kLeavingDrop;
            showcase.view_z = std::min(showcase.view_z + velm_native_ui_scale_float(kLeavingStep), kLeftZ);
            break;
        default:
            break;
    }
}
