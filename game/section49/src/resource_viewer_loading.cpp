// The resource viewer's loaders, controls and draws of record 0, and the resource classifier.
#include "game/section00/controller_tables.h"
#include "game/section00/draw_state.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_parts.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/pool_models.h"
#include "game/section00/random_angles.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/strings.h"
#include "game/section00/text_output.h"
#include "game/section49/resource_viewer.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <array>
#include <initializer_list>

using namespace game::section49;
namespace s0 = game::section00;

namespace resource_viewer_loading {

constexpr std::uint32_t kRecord = s0::objects::kArray;  // object record 0
constexpr std::uint32_t kPoolEntryList = s0::kListPoolEntry;
constexpr std::uint32_t kModelList = s0::kListModels;
constexpr std::uint32_t kAnimationList = s0::kListAnimations;

// The scale steps of the model and image controls (doubles of the overlay's data): grow, shrink,
// and the smallest scale before it is held at 0.1.
struct ScaleSteps {
    std::uint32_t grow;
    std::uint32_t shrink;
    std::uint32_t floor;
};
constexpr ScaleSteps kModelScaleSteps{0x801B7C48, 0x801B7C50, 0x801B7C58};
constexpr ScaleSteps kPoolModelScaleSteps{0x801B7C30, 0x801B7C38, 0x801B7C40};
constexpr ScaleSteps kImageScaleSteps{0x801B7C60, 0x801B7C68, 0x801B7C70};
constexpr float kSmallestScale = 0.1f;
constexpr float kLargestScale = 30.0f;
constexpr float kMoveStep = 10.0f;
constexpr float kAnimationStep = 2.0f;

constexpr std::uint32_t kInfoFormats[5] = {0x801B7C9C, 0x801B7CA4, 0x801B7CAC, 0x801B7CB4, 0x801B7CBC};
constexpr std::uint32_t kInfoCursorFormat = 0x801B7CC4;

s0::velm_object_record record(GuestMemory mem) { return s0::velm_object_record{mem, kRecord}; }

std::int32_t viewer_table(GuestMemory mem) {
    return velm_viewer_table{
        mem, kViewerTables + velm_viewer_table::kSize * static_cast<std::uint32_t>(mem.s32(kViewerTableIndex))}
        .table;
}

// The transform fields in the order of the saved pose.
GuestField<float> pose_field(const s0::velm_object_record& r, std::uint32_t k) {
    return GuestField<float>{r.memory(), r.address() + 4 * k};
}

void pose_to_record(GuestMemory mem) {
    for (std::uint32_t k = 0; k < 9; ++k) {
        pose_field(record(mem), k) = mem.f32(kViewerPose[k]);
    }
}

void record_to_pose(GuestMemory mem) {
    for (std::uint32_t k = 0; k < 9; ++k) {
        mem.set_f32(kViewerPose[k], pose_field(record(mem), k));
    }
}

void load_list(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::int32_t item) {
    GuestCall{rdram, ctx}.arg(kRecord).arg(list).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(kRecord)
        .arg(list)
        .arg(0u)
        .arg(viewer_table(GuestMemory{rdram}))
        .arg(item)
        .call(velm_s0_8002E214);
}

void scale_control(std::uint8_t* rdram, const ScaleSteps& steps) {
    const GuestMemory mem{rdram};
    const s0::velm_object_record r = record(mem);
    const std::uint16_t held = mem.u16(s0::kCurrentPadHeld);
    float scale = r.scale_x;
    if ((held & osemu::kContButtonR) != 0) {
        scale = static_cast<float>(static_cast<double>(scale) + mem.f64(steps.grow));
    }
    if ((held & osemu::kContButtonL) != 0) {
        scale = static_cast<float>(static_cast<double>(scale) - mem.f64(steps.shrink));
    }
    if (mem.f64(steps.floor) >= static_cast<double>(scale)) {
        scale = kSmallestScale;
    } else if (scale >= kLargestScale) {
        scale = kLargestScale;
    }
    r.scale_x = scale;
    r.scale_y = scale;
    r.scale_z = scale;
}

float turned(std::uint8_t* rdram, guest_context* ctx, float angle, float step) {
    return GuestCall{rdram, ctx}.f12(angle).f14(step).call(velm_angle_add_wrap360).f0();
}

void draw_record(std::uint8_t* rdram, guest_context* ctx, std::uint32_t matrix_mode) {
    GuestCall{rdram, ctx}.arg(kRecord).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(kRecord).arg(matrix_mode).call(velm_object_load_matrix);
}

// What tells the heap-model and the pooled-model paths apart: the part they make in slot 0 from
// the model list, the animation bind from the animation list and the animation's advance.
struct ModelPath {
    guest_func create;
    guest_func bind;
    guest_func advance;
    ScaleSteps scale_steps;
};
constexpr ModelPath kHeapModel{velm_object_part_create_model, velm_object_part_set_animation,
                               velm_object_part_advance_anim, kModelScaleSteps};
constexpr ModelPath kPoolModel{velm_object_part_create_pool_model, velm_object_part_set_pool_model_anim,
                               velm_object_part_advance_pool_model_anim, kPoolModelScaleSteps};

// A live record 0 gives up the slot lists named and its attachments before a new model.
void release_for_model(std::uint8_t* rdram, guest_context* ctx, std::initializer_list<std::uint32_t> lists) {
    if (record(GuestMemory{rdram}).state == 0) {
        return;
    }
    for (const std::uint32_t list : lists) {
        GuestCall{rdram, ctx}.arg(kRecord).arg(list).call(velm_s0_8002E754);
    }
    GuestCall{rdram, ctx}.arg(kRecord).arg(s0::objects::kReleaseParts).call(velm_object_release_resources);
}

// The model item's model in part slot 0, with the animation item's animation when there is one,
// posed as the viewer last left a model.
void load_posed_model(std::uint8_t* rdram, guest_context* ctx, const ModelPath& path) {
    const GuestMemory mem{rdram};
    load_list(rdram, ctx, kModelList, mem.s32(kViewerModelItem));
    GuestCall{rdram, ctx}.arg(kRecord).arg(0u).arg(0u).call(path.create);
    record(mem).state = s0::velm_object_record::kActive;
    if (mem.s32(kViewerAnimationItem) != kNoItem) {
        load_list(rdram, ctx, kAnimationList, mem.s32(kViewerAnimationItem));
        GuestCall{rdram, ctx}.arg(kRecord).arg(0u).arg(0u).call(path.bind);
    }
    pose_to_record(mem);
}

void control_posed_model(std::uint8_t* rdram, guest_context* ctx, const ModelPath& path) {
    const GuestMemory mem{rdram};
    const s0::velm_object_record r = record(mem);
    if (r.state == 0) {
        return;
    }
    scale_control(rdram, path.scale_steps);
    const std::uint16_t held = mem.u16(s0::kCurrentPadHeld);
    if ((held & osemu::kContButtonCUp) != 0) {
        r.view_y = r.view_y + kMoveStep;
    }
    if ((held & osemu::kContButtonCDown) != 0) {
        r.view_y = r.view_y - kMoveStep;
    }
    if ((held & osemu::kContButtonCLeft) != 0) {
        r.view_x = r.view_x - kMoveStep;
    }
    if ((held & osemu::kContButtonCRight) != 0) {
        r.view_x = r.view_x + kMoveStep;
    }
    const float stick_x = mem.f32(s0::kCurrentPadStickX);
    const float stick_y = mem.f32(s0::kCurrentPadStickY);
    if (stick_y > kStickDeadZone || stick_y < -kStickDeadZone) {
        r.rotation_x = turned(rdram, ctx, r.rotation_x, -stick_y / 10.0f);
    }
    if (stick_x > kStickDeadZone || stick_x < -kStickDeadZone) {
        r.rotation_y = turned(rdram, ctx, r.rotation_y, stick_x / 10.0f);
    }
    if (mem.s32(kViewerAnimationItem) != kNoItem) {
        GuestCall{rdram, ctx}.arg(kRecord).arg(0u).arg_float_bits(kAnimationStep).call(path.advance);
    }
    record_to_pose(mem);
}

}  // namespace resource_viewer_loading

namespace game::section49 {

std::int32_t velm_resource_kind_of(GuestMemory mem, std::uint32_t data) {
    const auto byte = [&](std::uint32_t k) { return static_cast<char>(mem.u8(data + k)); };
    if (byte(0) == 'G' && byte(1) == 'I' && byte(2) == 'M') {
        if (byte(3) == 'O') {
            return kResourceModel;
        }
        if (byte(3) == 'M') {
            return kResourceAnimation;
        }
    }
    if (byte(0) == 'B' && byte(1) == 'M' && byte(2) == 'P') {
        return kResourceImage;
    }
    if (byte(0) == 'H' && byte(1) == 'I' && byte(2) == 'T') {
        return kResourceHitShape;
    }
    return kResourceUnknown;
}

void velm_resource_viewer_load_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    release_for_model(rdram, ctx, {kModelList, kAnimationList});
    load_posed_model(rdram, ctx, kHeapModel);
}

// A pooled model takes the entry index of its bundle from a resource of its own (list 0): with no
// item named for it (nothing in the viewer sets one) or no model item, nothing is loaded and
// record 0 keeps what it shows, rather than asking the loader for item -1. The entry list is given
// up with the others, since this load makes a new one.
void velm_resource_viewer_load_pool_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    const GuestMemory mem{rdram};
    const std::int32_t entry_item = mem.s32(kViewerTextureItem);
    if (entry_item == kNoItem || mem.s32(kViewerModelItem) == kNoItem) {
        return;
    }
    release_for_model(rdram, ctx, {kPoolEntryList, kModelList, kAnimationList});
    load_list(rdram, ctx, kPoolEntryList, entry_item);
    load_posed_model(rdram, ctx, kPoolModel);
}

void velm_resource_viewer_load_image(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    const GuestMemory mem{rdram};
    const s0::velm_object_record r = record(mem);
    if (r.state != 0) {
        GuestCall{rdram, ctx}.arg(kRecord).arg(s0::objects::kReleaseEverything).call(velm_object_release_resources);
    }
    const std::uint32_t asset =
        GuestCall{rdram, ctx}.arg(viewer_table(mem)).arg(mem.s32(kViewerItem)).call(velm_load_rom_item).v0() & 0xFFFF;
    r.asset = static_cast<std::int16_t>(asset);
    const s0::velm_image_header image = s0::read_image_header(rdram, ctx, s0::asset_records(mem)[asset].data);
    const auto width = static_cast<std::int32_t>(image.width);
    const auto height = static_cast<std::int32_t>(image.height);
    GuestCall{rdram, ctx}
        .arg(kRecord)
        .arg(0u)
        .arg(image.pixels)
        .arg(image.palette)
        .arg(width)
        .arg(height)
        .arg(0u)
        .call(velm_object_part_create_image);
    r.state = s0::velm_object_record::kActive;
    r.view_x = static_cast<float>(width <= 320 ? guest_quotient(320 - width, 2) : 0);
    r.view_y = static_cast<float>(height <= 240 ? guest_quotient(240 - height, 2) : 0);
}

void velm_resource_viewer_control_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    control_posed_model(rdram, ctx, kHeapModel);
}

void velm_resource_viewer_control_pool_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    control_posed_model(rdram, ctx, kPoolModel);
}

void velm_resource_viewer_control_image(std::uint8_t* rdram, guest_context*) {
    using namespace resource_viewer_loading;
    if (record(GuestMemory{rdram}).state != 0) {
        scale_control(rdram, kImageScaleSteps);
    }
}

void velm_resource_viewer_draw_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    const GuestMemory mem{rdram};
    if (mem.s32(kViewerFog) != 0) {
        GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).arg(255u).arg(990u).arg(1000u).call(velm_dl_set_fog);
        GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param2);
    } else {
        GuestCall{rdram, ctx}.call(velm_dl_set_3d_render_state);
        GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_param2);
    }
    if (record(mem).state == 0) {
        return;
    }
    draw_record(rdram, ctx, 1);
    GuestCall{rdram, ctx}.arg(kRecord).arg(0u).call(velm_object_part_compute_node_matrices);
    for (const std::uint32_t mode : {1u, 2u}) {
        GuestCall{rdram, ctx}.arg(mode).call(velm_set_draw_mode);
        GuestCall{rdram, ctx}.arg(kRecord).arg(0u).call(velm_object_part_draw);
    }
}

void velm_resource_viewer_draw_image(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    if (record(GuestMemory{rdram}).state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    GuestCall{rdram, ctx}.arg(kRecord).arg(0u).arg(0u).call(velm_object_part_draw_image);
}

void velm_resource_viewer_draw_pool_model(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    if (record(GuestMemory{rdram}).state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_dl_call_fixed_list);
    draw_record(rdram, ctx, 1);
    GuestCall{rdram, ctx}.arg(kRecord).arg(0u).call(velm_object_part_draw_pool_model);
}

void velm_resource_viewer_draw_info(std::uint8_t* rdram, guest_context* ctx) {
    using namespace resource_viewer_loading;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(255u).arg(255u).arg(255u).call(velm_text_set_colour);
    const std::array<std::uint32_t, 5> values{kViewerItem, kViewerTableIndex, kViewerModelItem, kViewerAnimationItem,
                                              kViewerFog};
    for (std::uint32_t line = 0; line < values.size(); ++line) {
        GuestCall{rdram, ctx}
            .arg(s0::kTextBuffer)
            .arg(kInfoFormats[line])
            .arg(mem.u32(values[line]))
            .call(velm_sprintf);
        GuestCall{rdram, ctx}.arg(32u).arg(16u + 16u * line).call(velm_text_draw_buffer);
    }
    GuestCall{rdram, ctx}.arg(s0::kTextBuffer).arg(kInfoCursorFormat).call(velm_sprintf);
    GuestCall{rdram, ctx}
        .arg(16u)
        .arg(static_cast<std::uint32_t>(16 + 16 * mem.s32(kViewerRow)))
        .call(velm_text_draw_buffer);
}

}  // namespace game::section49
