// Drawing bundle models node by node: the float matrix stack, the mesh preambles and the matrix
// slots of the frame bank.
#include "game/section00/bundle_draw.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/damaged_data.h"
#include "game/section00/display_list.h"
#include "game/section00/float_matrix.h"
#include "game/section00/float_matrix_ops.h"
#include "game/section00/frame_build.h"
#include "game/section00/matrix.h"
#include "game/section00/model_bundle.h"
#include "runtime/guest_address_map.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/models.h"

#include <algorithm>
#include <array>
#include <cstdio>

using namespace game::section00;

namespace {

// The commands this job writes.
constexpr std::uint32_t kOnePrimitive = gbi::other_mode_h::Pipeline::put(gbi::other_mode_h::kPipelineOnePrimitive);
constexpr std::uint32_t kSegmentAddressBias = kGuestRamBase;

// The four segment bases of a draw; base 0 is the bundle.
using Bases = std::array<std::uint32_t, 4>;

// Appends one command at the word `dlp` points to.
// The stack holds 20 levels; a deeper tree would write past it, so deeper levels share the last
// one: their nodes are drawn with the matrix of level 19.
std::uint32_t stack_matrix(std::int32_t level) {
    const std::int32_t stored = std::clamp(level, 0, kBundleStackLevels - 1);
    return kBundleMatrixStack + FloatMatrix::kBytes * static_cast<std::uint32_t>(stored);
}

std::uint32_t stack_top(GuestMemory mem) { return stack_matrix(mem.s32(kBundleStackLevel)); }

void note_stack_full_once() {
    static bool noted = false;
    if (!noted) {
        noted = true;
        std::fprintf(stderr,
                     "Bundle matrix stack full: nodes deeper than %d levels are drawn with the last level's matrix\n",
                     kBundleStackLevels);
    }
}

// level := level + 1; stack[level] := m x stack[level - 1].
void push_level(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m) {
    const GuestMemory mem{rdram};
    const std::int32_t level = mem.s32(kBundleStackLevel) + 1;
    mem.set_s32(kBundleStackLevel, level);
    if (level >= kBundleStackLevels) {
        note_stack_full_once();
        return;
    }
    GuestCall{rdram, ctx}.arg(m).arg(stack_matrix(level - 1)).arg(stack_matrix(level)).call(velm_mtxf_multiply);
}

void pop_levels(GuestMemory mem, std::int32_t count) {
    mem.set_s32(kBundleStackLevel, mem.s32(kBundleStackLevel) - count);
}

void identity(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m) {
    GuestCall{rdram, ctx}.arg(m).call(velm_mtxf_identity);
}

void scale_in_place(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m, const std::array<float, 3>& s) {
    GuestCall{rdram, ctx}.arg(m).arg_float_bits(s[0]).arg_float_bits(s[1]).arg_float_bits(s[2]).call(
        velm_mtxf_scale_in_place);
}

void rotate_node_in_place(std::uint8_t* rdram, guest_context* ctx, std::uint32_t m, std::uint32_t axis,
                          const std::array<float, 3>& r) {
    const auto rotate = [&](guest_func routine, float angle) {
        GuestCall{rdram, ctx}.arg(m).arg_float_bits(angle).call(routine);
    };
    if (axis == transform_code::kAxisX) {
        rotate(velm_mtxf_rotate_x_in_place, r[0]);
    } else if (axis == transform_code::kAxisY) {
        rotate(velm_mtxf_rotate_y_in_place, r[1]);
    } else if (axis == transform_code::kAxisZ) {
        rotate(velm_mtxf_rotate_z_in_place, r[2]);
    }
}

// Builds the local transform of a pose in the draw order of the current bundle state and pushes
// it; steps that would leave the matrix unchanged are skipped, and a pose of only such steps
// pushes nothing. Returns whether a level was pushed.
bool push_local_transform(std::uint8_t* rdram, guest_context* ctx, const velm_node_pose& pose) {
    using namespace transform_code;
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, FloatMatrix::kBytes);
    const std::uint32_t local = frame.local(0);
    identity(rdram, ctx, local);
    const std::array<float, 3> t = pose.translation.get();
    const std::array<float, 3> r = pose.rotation.get();
    const std::array<float, 3> s = pose.scale.get();
    bool changed = false;
    for (const std::uint32_t step_word : bundle_state::kDrawSteps) {
        const std::uint32_t step = mem.u32(step_word);
        if (step == kRotate && (r[0] != 0.0f || r[1] != 0.0f || r[2] != 0.0f)) {
            for (const std::uint32_t axis_word : bundle_state::kDrawAxes) {
                rotate_node_in_place(rdram, ctx, local, mem.u32(axis_word), r);
            }
            changed = true;
        } else if (step == kTranslate && (t[0] != 0.0f || t[1] != 0.0f || t[2] != 0.0f)) {
            GuestCall{rdram, ctx}.arg(local).arg_float_bits(t[0]).arg_float_bits(t[1]).arg_float_bits(t[2]).call(
                velm_mtxf_translate_in_place);
            changed = true;
        } else if (step == kScale && (s[0] != 1.0f || s[1] != 1.0f || s[2] != 1.0f)) {
            scale_in_place(rdram, ctx, local, s);
            changed = true;
        }
    }
    if (changed) {
        push_level(rdram, ctx, local);
    }
    return changed;
}

// Converts the stack top into the next matrix slot and loads it; returns the slot after it.
std::uint32_t load_top_into_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t dlp, std::uint32_t slot) {
    const GuestMemory mem{rdram};
    const std::uint32_t in_bank = mem.u32(kCurrentWorkArea) + kMatrixSlotsOffset + kMatrixSlotBytes * slot;
    const std::uint32_t matrix = velm_native_distance_matrix_address(rdram, slot, in_bank);
    GuestCall{rdram, ctx}.arg(stack_top(mem)).arg(matrix).call(velm_mtxf_to_fixed);
    const std::uint32_t physical = GuestCall{rdram, ctx}.arg(matrix).call_os<virtual_to_physical_runtime>().v0();
    dl_append_at(mem, dlp, gbi::kLoadModelView, velm_native_distance_physical_address(physical));
    return slot + 1;
}

// A fixed highlight texture moved by the highlight position the view computed.
void append_highlight_block(GuestMemory mem, std::uint32_t dlp) {
    const velm_hilite hilite{mem, mem.u32(kCurrentWorkArea) + kHiliteRecordOffset};
    const std::uint32_t s = hilite.x;
    const std::uint32_t t = hilite.y;
    constexpr std::uint32_t kTexelSpan = gbi::kHighlightSpanTexels;
    const std::array<std::array<std::uint32_t, 2>, 15> block{{
        {gbi::kOtherModeTextureLut, gbi::kTextureLutNone},
        {gbi::kGeometrySet, gbi::geometry::kTextureGen},
        {gbi::kTextureOnTile0, gbi::kHighlightScale},
        {gbi::kOtherModeTexturePersp, gbi::kTexturePerspOn},
        {gbi::kSetPrimColor, 0xFFFFFFFF},
        {gbi::kSetEnvColor, 0x404040FF},
        {gbi::kCombineHighlightW0, gbi::kCombineHighlightW1},
        {gbi::kHighlightImage, kHighlightTexture},
        {gbi::kHighlightLoadTile, gbi::kTile7 | gbi::kHighlightMasks},
        {gbi::kLoadSync, 0},
        {gbi::kLoadBlock, gbi::kHighlightLoadBlock},
        {gbi::kPipeSync, 0},
        {gbi::kHighlightRenderTile, gbi::kHighlightMasks},
        {gbi::kSetTileSize, gbi::kHighlightTileSize},
        {gbi::tile_coordinates_w0(gbi::op::kSetTileSize, s, t),
         gbi::tile_coordinates_w1(0, s + kTexelSpan, t + kTexelSpan)},
    }};
    for (const auto& [w0, w1] : block) {
        dl_append_at(mem, dlp, w0, w1);
    }
}

// The preamble of a mesh kind; returns the levels it pushed.
std::int32_t mesh_preamble(std::uint8_t* rdram, guest_context* ctx, std::uint32_t dlp, std::uint32_t kind) {
    const GuestMemory mem{rdram};
    switch (kind) {
        case bundle_kind::kPlainMesh:
            if (mem.u32(kMeshHighlightOn) != 0) {
                dl_append_at(mem, dlp, gbi::kGeometryClearTextureGen, 0);
                dl_append_at(mem, dlp, gbi::kTextureOff, 0);
                mem.set_u32(kMeshHighlightOn, 0);
            } else if (mem.u32(kMeshTextureGenOn) != 0) {
                dl_append_at(mem, dlp, gbi::kGeometryClearTextureGen, 0);
                mem.set_u32(kMeshTextureGenOn, 0);
            }
            return 0;
        case bundle_kind::kBillboardMesh: {
            // The stack's rotation is cancelled, so the mesh faces the screen at the object's scale.
            identity(rdram, ctx, kBillboardScratch);
            GuestCall{rdram, ctx}.arg(kBillboardScratch).arg(stack_top(mem)).call(velm_mtxf_invert_3x3);
            scale_in_place(rdram, ctx, kBillboardScratch,
                           {mem.f32(kBillboardScale[0]), mem.f32(kBillboardScale[1]), mem.f32(kBillboardScale[2])});
            push_level(rdram, ctx, kBillboardScratch);
            return 1;
        }
        case bundle_kind::kHighlightMesh:
            append_highlight_block(mem, dlp);
            mem.set_u32(kMeshHighlightOn, 1);
            return 0;
        default:  // texture-generated
            dl_append_at(mem, dlp, gbi::kGeometrySet, gbi::geometry::kTextureGen);
            mem.set_u32(kMeshTextureGenOn, 1);
            return 0;
    }
}

std::uint32_t draw_entry(std::uint8_t* rdram, guest_context* ctx, std::uint32_t dlp, const Bases& bases,
                         std::int32_t entry, std::uint32_t slot) {
    GuestCall call{rdram, ctx};
    call.arg(dlp);
    for (const std::uint32_t base : bases) {
        call.arg(base);
    }
    return call.arg(entry).arg(slot).call(velm_bundle_entry_draw).v0();
}

std::uint32_t draw_node(std::uint8_t* rdram, guest_context* ctx, std::uint32_t node, std::uint32_t dlp,
                        const Bases& bases, std::uint32_t slot) {
    GuestCall call{rdram, ctx};
    call.arg(node).arg(dlp);
    for (const std::uint32_t base : bases) {
        call.arg(base);
    }
    return call.arg(slot).call(velm_bundle_node_draw).v0();
}

std::uint32_t draw_desc(std::uint8_t* rdram, guest_context* ctx, std::uint32_t dlp, const Bases& bases,
                        std::uint32_t table_offset, std::int32_t index, std::uint32_t slot) {
    return GuestCall{rdram, ctx}
        .arg(dlp)
        .arg(bases[0])
        .arg(bases[1])
        .arg(bases[2])
        .arg(bases[3])
        .arg(table_offset)
        .arg(index)
        .arg(slot)
        .call(velm_bundle_desc_draw)
        .v0();
}

void return_slot(guest_context* ctx, std::uint32_t slot) { ctx->r[reg::v0] = guest_sext32(slot); }

}  // namespace

void velm_bundle_desc_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t dlp = args.u32(0);
    const Bases bases{args.u32(1), args.u32(2), args.u32(3), args.u32(4)};
    const std::uint32_t table_offset = args.u32(5);
    const std::int32_t index = args.s32(6);
    std::uint32_t slot = args.u32(7);
    const velm_node_desc desc = node_desc(mem, bases[0] + table_offset, index);
    const bool pushed = push_local_transform(rdram, ctx, desc.pose);
    slot = load_top_into_slot(rdram, ctx, dlp, slot);
    if (desc.mesh_entry >= 0) {
        slot = draw_entry(rdram, ctx, dlp, bases, desc.mesh_entry, slot);
    }
    if (desc.first_child != 0) {
        slot = draw_desc(rdram, ctx, dlp, bases, table_offset, index + desc.first_child, slot);
    }
    if (pushed) {
        pop_levels(mem, 1);
    }
    // Siblings hang off the common parent, so they follow once this node's level is gone.
    if (desc.next_sibling != 0) {
        slot = draw_desc(rdram, ctx, dlp, bases, table_offset, index + desc.next_sibling, slot);
    }
    return_slot(ctx, slot);
}

void velm_bundle_entry_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t dlp = args.u32(0);
    const Bases bases{args.u32(1), args.u32(2), args.u32(3), args.u32(4)};
    const std::uint32_t index = args.u32(5);
    std::uint32_t slot = args.u32(6);
    const velm_model_bundle bundle{mem, bases[0]};
    for (std::uint32_t k = 0; k < bases.size(); ++k) {
        dl_append_at(mem, dlp, gbi::kMoveWordSegment0 | (4u * bundle.segment_number[k]),
                     bases[k] - kSegmentAddressBias);
    }
    dl_append_at(mem, dlp, gbi::kOtherModePipeline, kOnePrimitive);
    const velm_bundle_entry entry = bundle.entries()[index];
    const std::uint32_t kind = entry.kind;
    if (kind == bundle_kind::kNodeTable) {
        return_slot(ctx, draw_desc(rdram, ctx, dlp, bases, entry.offset, entry.value, slot));
        return;
    }
    if (kind != bundle_kind::kPlainMesh && kind != bundle_kind::kBillboardMesh && kind != bundle_kind::kHighlightMesh &&
        kind != bundle_kind::kTextureGenMesh) {
        return_slot(ctx, slot);
        return;
    }
    const GuestStackFrame frame(ctx, FloatMatrix::kBytes);
    const std::uint32_t local = frame.local(0);
    identity(rdram, ctx, local);
    std::int32_t pushed = mesh_preamble(rdram, ctx, dlp, kind);
    const float scale = entry.mesh_scale;
    if (scale != 1.0f) {
        scale_in_place(rdram, ctx, local, {scale, scale, scale});
        push_level(rdram, ctx, local);
        ++pushed;
    }
    slot = load_top_into_slot(rdram, ctx, dlp, slot);
    dl_append_at(mem, dlp, gbi::kCallDisplayList, bundle.data(entry));
    pop_levels(mem, pushed);
    return_slot(ctx, slot);
}

void velm_bundle_push_node_transform(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_node_pose pose{mem, args.u32(0)};
    const std::uint32_t slot = args.u32(2);
    const std::uint32_t changed_flag = args.u32(5);
    const bool pushed = push_local_transform(rdram, ctx, pose);
    mem.set_u32(changed_flag, pushed ? 1 : 0);
    return_slot(ctx, slot);
}

void velm_bundle_node_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_bundle_node node{mem, args.u32(0)};
    const std::uint32_t dlp = args.u32(1);
    const Bases bases{args.u32(2), args.u32(3), args.u32(4), args.u32(5)};
    std::uint32_t slot = args.u32(6);
    const GuestStackFrame frame(ctx, 4);
    const std::uint32_t changed = frame.local(0);
    slot = GuestCall{rdram, ctx}
               .arg(node.pose.translation.address())
               .arg(dlp)
               .arg(slot)
               .arg(bases[0])
               .arg(node.mesh_entry.get())
               .arg(changed)
               .call(velm_bundle_push_node_transform)
               .v0();
    if (node.mesh_entry >= 0) {
        slot = draw_entry(rdram, ctx, dlp, bases, node.mesh_entry, slot);
    }
    for (std::int32_t k = 0; k < node.child_count; ++k) {
        slot = draw_node(rdram, ctx, node.child(k), dlp, bases, slot);
    }
    if (mem.u32(changed) != 0) {
        pop_levels(mem, 1);
    }
    return_slot(ctx, slot);
}

// A pooled record whose instance word is 0 (or patched to point anywhere else) names no instance.
void velm_bundle_instance_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (!guest_range_in_rdram(args.u32(0), velm_bundle_instance::kSize)) {
        damaged_data_fatal("velm_bundle_instance_draw: the instance at 0x%08X is not in guest RAM",
                           static_cast<unsigned>(args.u32(0)));
    }
    const velm_bundle_instance instance{mem, args.u32(0)};
    const std::uint32_t dlp = args.u32(1);
    const Bases bases{args.u32(2), args.u32(3), args.u32(4), args.u32(5)};
    std::uint32_t slot = args.u32(6);
    mem.set_s32(kBundleStackLevel, 0);
    GuestCall{rdram, ctx}
        .arg(stack_matrix(0))
        .arg(mem.u32(kCurrentWorkArea) + kBaseMatrixOffset)
        .call(velm_mtx_fixed_to_float);
    if (instance.kind == instance_kind::kMesh) {
        slot = draw_entry(rdram, ctx, dlp, bases, instance.mesh_entry, slot);
    } else if (instance.kind == instance_kind::kNodeTree) {
        slot = draw_node(rdram, ctx, instance.root, dlp, bases, slot);
    }
    return_slot(ctx, slot);
}
