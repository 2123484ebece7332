// The object matrix. The steps multiply on the right, so with row vectors the first step of the
// order acts first on a point: order (scale, rotate, translate) with axes (x, y, z) scales, turns
// about x, y and z, then moves.
#include "game/section00/object_matrix.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/float_matrix.h"
#include "game/section00/frame_build.h"
#include "game/section00/matrix.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/models.h"

#include <cstdint>

using namespace game::section00;
using objects::velm_object_record;

namespace {

constexpr std::uint32_t kSteps = 3;
constexpr std::uint32_t kAxes = 3;
constexpr std::uint32_t kAxisOn = 0x3F800000;  // 1.0f
constexpr std::uint32_t kAxisOff = 0;

// The transform goes to the matrix routines as float bits, unchanged.
std::uint32_t float_word(GuestMemory mem, const GuestField<float>& field) { return mem.u32(field.address()); }

void multiply_into(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t by) {
    GuestCall{rdram, ctx}.arg(r).arg(by).arg(r).call(velm_mtxf_multiply);
}

void copy_scale_to_billboards(GuestMemory mem, const velm_object_record& object) {
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        mem.set_u32(kBillboardScale[axis], float_word(mem, object.scale(axis)));
    }
}

}  // namespace

void velm_object_build_matrix(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record object{mem, GuestArgs{rdram, ctx}.u32(0)};
    const GuestStackFrame frame(ctx, 5 * FloatMatrix::kBytes);
    const std::uint32_t translate = frame.local(0);
    const std::uint32_t scale = frame.local(FloatMatrix::kBytes);
    const std::uint32_t rotate[kAxes] = {frame.local(2 * FloatMatrix::kBytes), frame.local(3 * FloatMatrix::kBytes),
                                         frame.local(4 * FloatMatrix::kBytes)};
    const std::uint32_t r = object.matrix();

    GuestCall{rdram, ctx}.arg(r).call(velm_mtxf_identity);
    GuestCall{rdram, ctx}
        .arg(translate)
        .arg(float_word(mem, object.position(0)))
        .arg(float_word(mem, object.position(1)))
        .arg(float_word(mem, object.position(2)))
        .call(velm_mtxf_translate);
    GuestCall{rdram, ctx}
        .arg(scale)
        .arg(float_word(mem, object.scale(0)))
        .arg(float_word(mem, object.scale(1)))
        .arg(float_word(mem, object.scale(2)))
        .call(velm_mtxf_scale);
    for (std::uint32_t axis = 0; axis < kAxes; ++axis) {
        GuestCall{rdram, ctx}
            .arg(rotate[axis])
            .arg(float_word(mem, object.rotation(axis)))
            .arg(axis == kAxisX ? kAxisOn : kAxisOff)
            .arg(axis == kAxisY ? kAxisOn : kAxisOff)
            .arg(axis == kAxisZ ? kAxisOn : kAxisOff)
            .call(velm_mtxf_rotate_axis);
    }

    for (std::uint32_t step = 0; step < kSteps; ++step) {
        switch (object.transform_order(step).get()) {
            case kStepTranslate:
                multiply_into(rdram, ctx, r, translate);
                break;
            case kStepScale:
                multiply_into(rdram, ctx, r, scale);
                break;
            case kStepRotate:
                for (std::uint32_t i = 0; i < kAxes; ++i) {
                    const std::uint8_t axis = object.rotation_axis_order(i);
                    if (axis < kAxes) {
                        multiply_into(rdram, ctx, r, rotate[axis]);
                    }
                }
                break;
            default:
                break;
        }
    }
    object.matrix_valid = 1;
}

void velm_object_load_matrix(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record object{mem, args.u32(0)};
    const std::uint32_t mode = args.u32(1);
    const std::uint32_t area = mem.u32(kCurrentWorkArea);
    const std::uint32_t base = area + kBaseMatrixOffset;
    const std::uint32_t view = area + kViewFloatOffset;
    const GuestStackFrame frame(ctx, 2 * FloatMatrix::kBytes);
    const std::uint32_t through_view = frame.local(0);
    const std::uint32_t fixed = frame.local(FloatMatrix::kBytes);

    switch (mode) {
        case kBaseMatrix:
            copy_scale_to_billboards(mem, object);
            GuestCall{rdram, ctx}.arg(object.matrix()).arg(base).call(velm_mtxf_to_fixed);
            break;
        case kBaseMatrixThroughView:
            GuestCall{rdram, ctx}.arg(object.matrix()).arg(view).arg(through_view).call(velm_mtxf_multiply);
            GuestCall{rdram, ctx}.arg(through_view).arg(base).call(velm_mtxf_to_fixed);
            copy_scale_to_billboards(mem, object);
            break;
        case kDrawMatrix: {
            GuestCall{rdram, ctx}.arg(object.matrix()).arg(view).arg(through_view).call(velm_mtxf_multiply);
            GuestCall{rdram, ctx}.arg(through_view).arg(fixed).call(velm_mtxf_to_fixed);
            const std::uint32_t slot = mem.u32(kMatrixSlotCounter);
            const std::uint32_t stored = velm_native_distance_matrix_address(
                rdram, slot, area + kMatrixSlotsOffset + FloatMatrix::kBytes * slot);
            for (std::uint32_t i = 0; i < FloatMatrix::kBytes; i += 4) {
                mem.set_u32(stored + i, mem.u32(fixed + i));
            }
            // The microcode is handed the slot's guest address itself, not its physical one.
            dl_append(mem, gbi::kLoadModelView, stored);
            mem.set_u32(kMatrixSlotCounter, slot + 1);
            break;
        }
        default:
            break;
    }
}
