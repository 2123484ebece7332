// The resource viewer's processes, its entry, and the selection that picks and loads a resource.
#include "game/section49/resource_viewer.h"

#include "debug_menu_steps.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_modes.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"

using namespace game::section49;
namespace s0 = game::section00;

namespace resource_viewer {

constexpr std::uint32_t kMenuMode = 90;
constexpr std::uint32_t kHitShapeFormat = 0x801B7CC8;
constexpr std::int32_t kTableRow = 1;

velm_viewer_table table_entry(GuestMemory mem, std::int32_t index) {
    return velm_viewer_table{mem, kViewerTables + velm_viewer_table::kSize * static_cast<std::uint32_t>(index)};
}

// Loads item `item` of `table` only to classify it.
std::int32_t kind_of_item(std::uint8_t* rdram, guest_context* ctx, std::int32_t table, std::int32_t item) {
    const GuestMemory mem{rdram};
    const std::uint32_t asset = GuestCall{rdram, ctx}.arg(table).arg(item).call(velm_load_rom_item).v0() & 0xFFFF;
    const std::int32_t kind = velm_resource_kind_of(mem, s0::asset_records(mem)[asset].data);
    GuestCall{rdram, ctx}.arg(asset).call(velm_asset_release);
    return kind;
}

// The nearest model before an animation in its table, or kNoItem when none precedes it: the
// search stops at item 0 rather than asking the loader for a negative item.
std::int32_t model_before(std::uint8_t* rdram, guest_context* ctx, std::int32_t table, std::int32_t item) {
    for (std::int32_t candidate = item - 1; candidate >= 0; --candidate) {
        if (kind_of_item(rdram, ctx, table, candidate) == kResourceModel) {
            return candidate;
        }
    }
    return kNoItem;
}

void reload(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_viewer_table entry = table_entry(mem, mem.s32(kViewerTableIndex));
    const std::int32_t table = entry.table;
    std::int32_t item = mem.s32(kViewerItem);
    if (item < 0) {
        item = entry.count - 1;
    } else if (item > entry.count - 1) {
        item = 0;
    }
    mem.set_s32(kViewerItem, item);
    const std::int32_t kind = kind_of_item(rdram, ctx, table, item);
    mem.set_s32(kViewerKind, kind);
    switch (kind) {
        case kResourceModel:
            mem.set_s32(kViewerAnimationItem, kNoItem);
            mem.set_s32(kViewerModelItem, item);
            velm_resource_viewer_load_model(rdram, ctx);
            break;
        case kResourceAnimation: {
            // An animation with no model before it shows nothing new: record 0 keeps what it shows.
            const std::int32_t model = model_before(rdram, ctx, table, item);
            if (model != kNoItem) {
                mem.set_s32(kViewerModelItem, model);
                mem.set_s32(kViewerAnimationItem, item);
                velm_resource_viewer_load_model(rdram, ctx);
            }
            break;
        }
        case kResourceImage:
            velm_resource_viewer_load_image(rdram, ctx);
            break;
        case kResourcePoolModel:  // never the classifier's answer
            velm_resource_viewer_load_pool_model(rdram, ctx);
            break;
        default:
            break;
    }
}

// Steps the selection by the input; true when the resource must be loaded again.
bool select(GuestMemory mem) {
    const std::uint16_t repeated = mem.u16(s0::kPadRepeatOutput);
    const std::uint16_t pressed = mem.u16(s0::kCurrentPadNewlyPressed);
    const std::int32_t row = mem.s32(kViewerRow);
    const std::int32_t table = mem.s32(kViewerTableIndex);
    if ((repeated & osemu::kContButtonA) != 0) {
        mem.set_s32(kViewerItem, mem.s32(kViewerItem) + 1);
        return true;
    }
    if ((repeated & osemu::kContButtonB) != 0) {
        mem.set_s32(kViewerItem, mem.s32(kViewerItem) - 1);
        return true;
    }
    if ((pressed & osemu::kContButtonUp) != 0) {
        if (row >= 2) {
            mem.set_s32(kViewerRow, row - 1);
        }
        return false;
    }
    if ((pressed & osemu::kContButtonDown) != 0) {
        if (row <= 0) {
            mem.set_s32(kViewerRow, row + 1);
        }
        return false;
    }
    if (row != kTableRow) {
        return false;
    }
    if ((pressed & osemu::kContButtonRight) != 0) {
        if (table_entry(mem, table + 1).table == velm_viewer_table::kEnd) {
            return false;
        }
        mem.set_s32(kViewerTableIndex, table + 1);
        mem.set_s32(kViewerItem, 0);
        return true;
    }
    if ((pressed & osemu::kContButtonLeft) != 0 && table > 0) {
        mem.set_s32(kViewerTableIndex, table - 1);
        mem.set_s32(kViewerItem, 0);
        return true;
    }
    return false;
}

void reset_state(GuestMemory mem) {
    mem.set_s32(kViewerTableIndex, 0);
    mem.set_s32(kViewerItem, 0);
    mem.set_s32(kViewerKind, kResourceUnknown);
    mem.set_s32(kViewerModelItem, kNoItem);
    mem.set_s32(kViewerAnimationItem, kNoItem);
    mem.set_s32(kViewerTextureItem, kNoItem);
    mem.set_s32(kViewerFog, 1);
    mem.set_s32(kViewerRow, kTableRow);
    mem.set_s32(kViewerLeaveCounter, 0);
    for (std::uint32_t k = 0; k < 9; ++k) {
        mem.set_f32(kViewerPose[k], k < 6 ? 0.0f : 1.0f);
    }
}

}  // namespace resource_viewer

void velm_s49_remaining_801B6B70(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer;
    const GuestMemory mem{rdram};
    // The fog toggles on the second controller's A.
    constexpr std::uint32_t kFogController = 1;
    if ((mem.u16(s0::kPadNewlyPressed + 2 * kFogController) & osemu::kContButtonA) != 0) {
        mem.set_s32(kViewerFog, mem.s32(kViewerFog) == 0 ? 1 : 0);
    }
    const bool force = GuestArgs{rdram, ctx}.u32(0) != 0;
    if (force || select(mem)) {
        reload(rdram, ctx);
    }
}

void velm_resource_viewer_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(0u).call(velm_pad_select_current);
    GuestCall{rdram, ctx}.call(velm_pad_repeat_update_all);
    const std::int32_t left = mem.s32(kViewerLeaveCounter);
    if (left == 1) {
        GuestCall{rdram, ctx}.arg(resource_viewer::kMenuMode).arg(1u).call(velm_game_mode_set);
    }
    if (!test_overlay_leave_step(rdram, ctx, kViewerLeaveCounter)) {
        return;
    }
    GuestCall{rdram, ctx}.arg(0u).call(velm_s49_remaining_801B6B70);
    switch (mem.s32(kViewerKind)) {
        case kResourceModel:
        case kResourceAnimation:
            velm_resource_viewer_control_model(rdram, ctx);
            break;
        case kResourceImage:
            velm_resource_viewer_control_image(rdram, ctx);
            break;
        case kResourcePoolModel:
            velm_resource_viewer_control_pool_model(rdram, ctx);
            break;
        default:
            break;
    }
    GuestCall{rdram, ctx}.arg(kCamera0).call(velm_camera_orbit_position);
}

void velm_s49_remaining_801B70A8(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(80u).arg(80u).arg(80u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(45.0f)
        .arg_float_bits(1.3333334f)
        .arg_float_bits(50.0f)
        .arg_float_bits(20000.0f)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(kCamera0).arg(1u).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    switch (mem.s32(kViewerKind)) {
        case kResourceModel:
        case kResourceAnimation:
            velm_resource_viewer_draw_model(rdram, ctx);
            break;
        case kResourceImage:
            velm_resource_viewer_draw_image(rdram, ctx);
            break;
        case kResourcePoolModel:
            velm_resource_viewer_draw_pool_model(rdram, ctx);
            break;
        case kResourceHitShape:
            GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).call(velm_text_set_colour);
            GuestCall{rdram, ctx}.arg(s0::kTextBuffer).arg(resource_viewer::kHitShapeFormat).call(velm_sprintf);
            GuestCall{rdram, ctx}.arg(128u).arg(112u).call(velm_text_draw_buffer);
            break;
        default:
            break;
    }
    velm_resource_viewer_draw_info(rdram, ctx);
    GuestCall{rdram, ctx}.arg(32u).arg(208u).arg(4u).call(velm_debug_perf_meter_draw);
}

void velm_resource_viewer_entry(std::uint8_t* rdram, guest_context* ctx) {
    test_overlay_scene_begin(rdram, ctx, fn::velm_resource_viewer_update, fn::velm_s49_remaining_801B70A8);
    resource_viewer::reset_state(GuestMemory{rdram});
    GuestCall{rdram, ctx}.arg(1u).call(velm_s49_remaining_801B6B70);
}
