// The debug camera: each held button one step of 1.5 degrees (wrapped) or 10 units per call.
#include "game/section28/debug_camera.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/random_angles.h"
#include "game/section00/service_wrappers.h"
#include "game/section28/camera_moves.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;
using namespace game::section28;

namespace section28_debug_camera {

constexpr float kTurnStep = 1.5f;
constexpr float kMoveStep = 10.0f;
constexpr std::uint16_t kPrintButton = osemu::kContButtonZ;

enum class Value { pitch, yaw, target_x, target_y, target_z };

struct Step {
    std::uint16_t button;
    Value value;
    float by;
};

// In the order the routine tests them: C-right, C-left, C-up, C-down, R, L, D-right, D-left,
// D-down, D-up.
constexpr Step kSteps[] = {
    {0x0001, Value::yaw, kTurnStep},       {0x0002, Value::yaw, -kTurnStep},      {0x0008, Value::pitch, kTurnStep},
    {0x0004, Value::pitch, -kTurnStep},    {0x0010, Value::target_y, kMoveStep},  {0x0020, Value::target_y, -kMoveStep},
    {0x0100, Value::target_x, kMoveStep},  {0x0200, Value::target_x, -kMoveStep}, {0x0400, Value::target_z, kMoveStep},
    {0x0800, Value::target_z, -kMoveStep},
};

const GuestField<float>& field(const s0::velm_camera& camera, Value value) {
    switch (value) {
        case Value::pitch:
            return camera.pitch;
        case Value::yaw:
            return camera.yaw;
        case Value::target_x:
            return camera.target_x;
        case Value::target_y:
            return camera.target_y;
        case Value::target_z:
            break;
    }
    return camera.target_z;
}

bool is_angle(Value value) { return value == Value::pitch || value == Value::yaw; }

}  // namespace section28_debug_camera

void velm_s28_debug_camera(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_debug_camera;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const s0::velm_camera camera{mem, args.u32(0)};
    const auto pad = static_cast<std::uint32_t>(static_cast<std::int16_t>(args.u32(1)));
    const std::uint16_t held = mem.u16(s0::kPadHeld + 2 * pad);
    for (const Step& step : kSteps) {
        if ((held & step.button) == 0) {
            continue;
        }
        const GuestField<float>& value = field(camera, step.value);
        if (is_angle(step.value)) {
            value = GuestCall{rdram, ctx}.f12(value).f14(step.by).call(velm_angle_add_wrap360).f0();
        } else {
            value = value + step.by;
        }
    }
    if ((mem.u16(s0::kPadNewlyPressed + 2 * pad) & kPrintButton) == 0) {
        return;
    }
    // Through the print's address, where a build with a working print would answer.
    for (std::uint32_t i = 0; i < kCameraValueCount; ++i) {
        const float value = mem.f32(camera.address() + kCameraValueOffsets[i]);
        GuestCall{rdram, ctx}
            .arg(kDebugCameraFormats + kDebugCameraFormatStride * i)
            .arg_double_bits(static_cast<double>(value))
            .call_at(s0::fn::velm_debug_print);
    }
}
