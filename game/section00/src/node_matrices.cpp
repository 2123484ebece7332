// Node float matrices of heap model instances. A node whose transform is the identity pushes
// nothing and shares its parent's level.
#include "game/section00/node_matrices.h"

#include "game/section00/addresses.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_build.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <cstdio>

using namespace game::section00;

namespace {

constexpr std::uint32_t kTranslateStep = 0;
constexpr std::uint32_t kRotateStep = 1;
constexpr std::uint32_t kScaleStep = 2;
constexpr std::uint32_t kAboutX = 3;
constexpr std::uint32_t kAboutY = 4;
constexpr std::uint32_t kAboutZ = 5;

void translate(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m, const velm_model_node& node) {
    GuestCall{rdram, ctx}
        .arg(m)
        .arg_float_bits(node.translation_x)
        .arg_float_bits(node.translation_y)
        .arg_float_bits(node.translation_z)
        .call(velm_mtxf_translate_in_place);
}

void scale(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m, const velm_model_node& node) {
    GuestCall{rdram, ctx}
        .arg(m)
        .arg_float_bits(node.scale_x)
        .arg_float_bits(node.scale_y)
        .arg_float_bits(node.scale_z)
        .call(velm_mtxf_scale_in_place);
}

void rotate(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m, const velm_model_node& node,
            const velm_model_instance& model) {
    for (unsigned a = 0; a < 3; ++a) {
        const std::uint32_t axis = model.axis_order[a];
        if (axis == kAboutX) {
            GuestCall{rdram, ctx}.arg(m).arg_float_bits(node.rotation_x).call(velm_mtxf_rotate_x_in_place);
        } else if (axis == kAboutY) {
            GuestCall{rdram, ctx}.arg(m).arg_float_bits(node.rotation_y).call(velm_mtxf_rotate_y_in_place);
        } else if (axis == kAboutZ) {
            GuestCall{rdram, ctx}.arg(m).arg_float_bits(node.rotation_z).call(velm_mtxf_rotate_z_in_place);
        }
    }
}

bool is_zero(float x, float y, float z) { return x == 0.0f && y == 0.0f && z == 0.0f; }

}  // namespace

void velm_model_node_local_matrix(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_model_node node{mem, args.u32(0)};
    const std::uint32_t result = args.u32(1);
    const velm_model_instance model{mem, mem.u32(kCurrentModel)};
    const GuestStackFrame frame(ctx, FloatMatrix::kBytes);
    const std::uint32_t m = frame.local(0);
    GuestCall{rdram, ctx}.arg(m).call(velm_mtxf_identity);
    bool applied = false;
    for (unsigned k = 0; k < 3; ++k) {
        switch (model.step_order[k]) {
            case kTranslateStep:
                if (!is_zero(node.translation_x, node.translation_y, node.translation_z)) {
                    translate(rdram, ctx, m, node);
                    applied = true;
                }
                break;
            case kRotateStep:
                if (!is_zero(node.rotation_x, node.rotation_y, node.rotation_z)) {
                    rotate(rdram, ctx, m, node, model);
                    applied = true;
                }
                break;
            case kScaleStep:
                if (!(node.scale_x == 1.0f && node.scale_y == 1.0f && node.scale_z == 1.0f)) {
                    scale(rdram, ctx, m, node);
                    applied = true;
                }
                break;
            default:
                break;
        }
    }
    const std::uint32_t level = mem.u32(kFloatMatrixLevel);
    if (applied && level + 1 >= kFloatMatrixLevels) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            std::fprintf(stderr,
                         "Model node tree deeper than %u matrix levels: deeper nodes keep their parent's matrix\n",
                         kFloatMatrixLevels);
        }
        applied = false;
    }
    if (applied) {
        mem.set_u32(kFloatMatrixLevel, level + 1);
        GuestCall{rdram, ctx}
            .arg(m)
            .arg(float_matrix_level(level))
            .arg(float_matrix_level(level + 1))
            .call(velm_mtxf_multiply);
    }
    mem.set_u32(result, applied ? 1 : 0);
}

void velm_model_node_matrices_recursive(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_node node{mem, GuestArgs{rdram, ctx}.u32(0)};
    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t pushed = frame.local(0);
    GuestCall{rdram, ctx}.arg(node.address()).arg(pushed).call(velm_model_node_local_matrix);
    const std::uint32_t level = float_matrix_level(mem.u32(kFloatMatrixLevel));
    for (std::uint32_t w = 0; w < 16; ++w) {
        mem.set_u32(node.matrix() + 4 * w, mem.u32(level + 4 * w));
    }
    for (std::int32_t j = 0; j < node.child_count; ++j) {
        GuestCall{rdram, ctx}.arg(node.child(j)).call(velm_model_node_matrices_recursive);
    }
    if (mem.u32(pushed) != 0) {
        mem.set_u32(kFloatMatrixLevel, mem.u32(kFloatMatrixLevel) - 1);
    }
}

void velm_model_compute_node_matrices(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (!model_instance_usable(GuestArgs{rdram, ctx}.u32(0), "the node matrices")) {
        return;
    }
    const velm_model_instance instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    mem.set_u32(kCurrentModel, instance.address());
    mem.set_u32(kFloatMatrixLevel, 0);
    GuestCall{rdram, ctx}
        .arg(float_matrix_level(0))
        .arg(mem.u32(kCurrentWorkArea) + kBaseMatrixOffset)
        .call(velm_mtx_fixed_to_float);
    GuestCall{rdram, ctx}.arg(instance.root).call(velm_model_node_matrices_recursive);
}
