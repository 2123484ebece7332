// The heap model draw. It writes through its own copies of the display-list pointer and of the
// matrix-slot counter, so one instance appends one contiguous block with consecutive slots.
//
// Without the draw-distance storage the display list and the matrices lie in the frame bank's own
// areas, and a busy frame can write more than they hold (50 models of 20 nodes write 18,000
// commands into room for 16,000), over the other bank's task record. So a mesh is drawn only while
// the bank keeps room for it and for the commands that close the frame; once it does not, the
// frame's further meshes are left out, and the first time that happens it is reported. In an
// arena the storage's own room test (velm_native_distance_no_room) decides.
#include "game/section00/model_draw.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/material_builder.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section00/model_morph.h"
#include "game/section00/node_matrices.h"
#include "runtime/guest_address_map.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/models.h"
#include "runtime/os_calls.h"

#include <cstdio>

using namespace game::section00;

namespace {

constexpr std::uint32_t kPassOnlyA = 1;
constexpr std::uint32_t kPassOnlyB = 2;

// What one mesh may write (its segments, matrix and material), and what the frame build appends
// after the draw pass (the fade, the previous-frame overlay's 826 commands, the end), in commands.
constexpr std::uint32_t kMeshCommands = 256;
constexpr std::uint32_t kFrameEndCommands = 1024;

bool bank_has_room(const GuestMemory& mem) {
    const velm_frame_bank bank{mem, mem.u32(kCurrentBank)};
    const std::uint32_t pointer = mem.u32(kModelDlPointer);
    if (pointer < bank.display_list() || pointer > bank.display_list_end()) {
        return true;
    }
    const std::uint32_t commands_left = (bank.display_list_end() - pointer) / kCommandBytes;
    return commands_left >= kMeshCommands + kFrameEndCommands &&
           mem.u32(kModelMatrixSlot) < velm_frame_bank::kMatrixSlots;
}

void report_full_bank(const GuestMemory& mem) {
    static bool reported = false;
    if (!reported) {
        reported = true;
        std::fprintf(stderr, "Frame bank 0x%08X is full: the frame's further models are not drawn\n",
                     mem.u32(kCurrentBank));
    }
}

std::uint32_t virtual_to_physical(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address) {
    return GuestCall{rdram, ctx}.arg(address).call_os<virtual_to_physical_runtime>().v0();
}

void set_segment(GuestMemory mem, std::uint32_t segment, std::uint32_t address) {
    dl_append_at(mem, kModelDlPointer, gbi::kMoveWordSegment0 | ((segment * 4) & 0xFFFF), address - kGuestRamBase);
}

void draw_mesh(std::uint8_t* rdram, guest_context* ctx, std::uint32_t instance, std::int32_t mesh,
               const velm_model_node& node) {
    GuestCall{rdram, ctx}
        .arg(instance)
        .arg(static_cast<std::uint32_t>(mesh))
        .arg_float_bits(node.scale_x)
        .arg_float_bits(node.scale_y)
        .arg_float_bits(node.scale_z)
        .arg(node.matrix())
        .call(velm_model_draw_mesh);
}

// A billboard faces the camera: the inverse of the model-view's rotation part undoes it, scaled
// by the node's and the object's scales, in front of the model-view.
void billboard(std::uint8_t* rdram, guest_context* ctx, std::uint32_t model_view, std::uint32_t out,
               const float scale[3]) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, FloatMatrix::kBytes);
    const std::uint32_t t = frame.local(0);
    GuestCall{rdram, ctx}.arg(t).call(velm_mtxf_identity);
    GuestCall{rdram, ctx}.arg(t).arg(model_view).call(velm_mtxf_invert_3x3);
    const float factors[3] = {scale[0] * mem.f32(kBillboardScale[0]), scale[1] * mem.f32(kBillboardScale[1]),
                              scale[2] * mem.f32(kBillboardScale[2])};
    for (std::uint32_t row = 0; row < 3; ++row) {
        for (std::uint32_t col = 0; col < 4; ++col) {
            const std::uint32_t at = t + 16 * row + 4 * col;
            mem.set_f32(at, mem.f32(at) * factors[row]);
        }
    }
    GuestCall{rdram, ctx}.arg(t).arg(model_view).arg(out).call(velm_mtxf_multiply);
}

}  // namespace

void velm_model_draw_mesh(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (!model_instance_usable(args.u32(0), "the mesh draw")) {
        return;
    }
    const velm_model_instance instance{mem, args.u32(0)};
    const std::uint32_t mesh = args.u32(1);
    const float scale[3] = {args.float_bits(2), args.float_bits(3), args.float_bits(4)};
    const std::uint32_t node_matrix = args.u32(5);
    const velm_mesh_entry entry{mem, instance.mesh_table + velm_mesh_entry::kSize * mesh};
    const std::uint32_t mode = mem.u32(kDrawMode);
    if ((mode == kPassOnlyA && entry.pass != velm_mesh_entry::kPassA) ||
        (mode == kPassOnlyB && entry.pass != velm_mesh_entry::kPassB)) {
        return;
    }
    if (!bank_has_room(mem)) {
        report_full_bank(mem);
        return;
    }
    set_segment(mem, instance.first_segment, instance.segment_base);
    if (instance.vertex_segment != 0) {
        const std::uint32_t copy = instance.vertex_copy[mem.u32(kNextBankIndex)];
        set_segment(mem, instance.vertex_segment, copy != 0 ? copy : instance.vertices.get());
    }

    const std::uint32_t area = mem.u32(kCurrentWorkArea);
    const GuestStackFrame frame(ctx, 2 * FloatMatrix::kBytes);
    const std::uint32_t model_view = frame.local(0);
    std::uint32_t placed = model_view;
    GuestCall{rdram, ctx}.arg(node_matrix).arg(area + kViewFloatOffset).arg(model_view).call(velm_mtxf_multiply);
    if (entry.matrix_kind != velm_mesh_entry::kOrdinaryMatrix) {
        placed = frame.local(FloatMatrix::kBytes);
        billboard(rdram, ctx, model_view, placed, scale);
    }

    const std::uint32_t slot = mem.u32(kModelMatrixSlot);
    const std::uint32_t fixed =
        velm_native_distance_matrix_address(rdram, slot, area + kMatrixSlotsOffset + kMatrixSlotBytes * slot);
    GuestCall{rdram, ctx}.arg(placed).arg(fixed).call(velm_mtxf_to_fixed);
    dl_append_at(mem, kModelDlPointer, gbi::kLoadModelView, virtual_to_physical(rdram, ctx, fixed));
    mem.set_u32(kModelMatrixSlot, slot + 1);

    const std::uint32_t alpha = instance.opacity_flag != 0
                                    ? static_cast<std::uint32_t>(guest_trunc_w(instance.opacity * 255.0f))
                                    : entry.default_alpha.get();
    mem.set_u32(kDrawColourMode, instance.colour_mode);
    mem.set_u8(kDrawColourRed, instance.red);
    mem.set_u8(kDrawColourGreen, instance.green);
    mem.set_u8(kDrawColourBlue, instance.blue);
    GuestCall{rdram, ctx}
        .arg(kModelDlPointer)
        .arg(entry.address())
        .arg(instance.model_data)
        .arg(alpha)
        .call(velm_material_build);
}

void velm_model_draw_node(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_node node{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (node.hidden == 0) {
        if (node.follow_model != 0) {
            draw_mesh(rdram, ctx, node.follow_model, node.follow_mesh, node);
        } else if (node.mesh >= 0) {
            draw_mesh(rdram, ctx, mem.u32(kCurrentModel), node.mesh, node);
        }
    }
    for (std::int32_t j = 0; j < node.child_count; ++j) {
        GuestCall{rdram, ctx}.arg(node.child(j)).call(velm_model_draw_node);
    }
}

void velm_model_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_model_instance instance{mem, GuestArgs{rdram, ctx}.u32(0)};
    if (velm_native_distance_no_room(rdram)) {
        return;
    }
    mem.set_u32(kCurrentModel, instance.address());
    if ((instance.flags & velm_model_instance::kHidden) != 0) {
        return;
    }
    mem.set_u32(kModelDlPointer, mem.u32(kDisplayListPointer));
    mem.set_u32(kModelMatrixSlot, mem.u32(kMatrixSlotCounter));
    if (instance.single_mesh == velm_model_instance::kDrawNodeTree) {
        GuestCall{rdram, ctx}.arg(instance.root).call(velm_model_draw_node);
    } else {
        GuestCall{rdram, ctx}
            .arg(float_matrix_level(0))
            .arg(mem.u32(kCurrentWorkArea) + kBaseMatrixOffset)
            .call(velm_mtx_fixed_to_float);
        GuestCall{rdram, ctx}
            .arg(instance.address())
            .arg(static_cast<std::uint32_t>(instance.single_mesh.get()))
            .arg_float_bits(1.0f)
            .arg_float_bits(1.0f)
            .arg_float_bits(1.0f)
            .arg(float_matrix_level(0))
            .call(velm_model_draw_mesh);
    }
    mem.set_u32(kDisplayListPointer, mem.u32(kModelDlPointer));
    mem.set_u32(kMatrixSlotCounter, mem.u32(kModelMatrixSlot));
}
