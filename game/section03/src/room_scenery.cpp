// Loading, animating and drawing a room's scenery. Each piece of the room's main model is an
// object record of the scenery range with its own model, position and rotation; the draw tests
// its distance and its layer, turns facing pieces toward the camera and loads its matrix itself.
#include "game/section03/room_scenery.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_build.h"
#include "game/section00/functions.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/functions.h"
#include "game/section03/addresses.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_parts.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace globals = game::section03::velm_world_globals;
namespace s0 = game::section00;

namespace {

namespace fn1 = game::section01::fn;
using game::section00::velm_game_state;

constexpr std::uint32_t kModelTable = 50;
constexpr std::uint32_t kPieceTable = 51;
// The scenery binds its frames with the widescreen layer's own texture layout.
constexpr std::uint32_t kSceneryFrameLayout = 1;

// Fog the story gives two places.
constexpr std::int32_t kFirstVillageArea = 150;
constexpr std::int32_t kNightMarshAreas[] = {251, 252};

velm_object_record scenery_record(GuestMemory mem, std::uint32_t index) {
    return velm_object_record{mem, object_record_address(static_cast<std::int32_t>(index))};
}

std::uint32_t asset_data(GuestMemory mem, std::int32_t asset) {
    return s0::asset_records(mem)[static_cast<std::uint32_t>(asset)].data;
}

velm_scenery_model_header model_header(GuestMemory mem, const velm_object_record& record) {
    const std::uint32_t model = record.part_handle(0);
    return velm_scenery_model_header{mem, model + mem.u32(model + velm_scenery_model_header::kHeaderOffsetWord)};
}

// Turns a facing piece toward the camera's eye: both rotations, or only the heading.
void face_camera(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, std::uint32_t facing) {
    const GuestMemory mem{rdram};
    if (facing != velm_scenery_model_header::kFacingTurnXY && facing != velm_scenery_model_header::kFacingTurnY) {
        return;
    }
    const s0::velm_vec3 eye{mem, kCameraEyeX};
    const float dx = eye.x - record.view_x;
    const float dy = eye.y - record.view_y;
    const float dz = eye.z - record.view_z;
    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t elevation =
        facing == velm_scenery_model_header::kFacingTurnXY ? record.rotation_x.address() : frame.local(0);
    GuestCall{rdram, ctx}
        .f12(dx)
        .f14(dy)
        .arg_float_bits(dz)
        .arg(elevation)
        .arg(record.rotation_y.address())
        .call(velm_vector_to_angles);
}

// The piece's model-view matrix: translation, heading, pitch, then the camera.
void load_piece_matrix(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    const GuestStackFrame frame(ctx, game::section00::kMatrixBytes);
    const std::uint32_t matrix = frame.local(0);
    GuestCall{rdram, ctx}.arg(matrix).call(velm_mtxf_identity);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(record.view_x)
        .arg_float_bits(record.view_y)
        .arg_float_bits(record.view_z)
        .call(velm_mtxf_translate_in_place);
    if (record.rotation_y != 0.0f) {
        GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(record.rotation_y).call(velm_mtxf_rotate_y_in_place);
    }
    if (record.rotation_x != 0.0f) {
        GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(record.rotation_x).call(velm_mtxf_rotate_x_in_place);
    }
    const std::uint32_t work_area = mem.u32(s0::kCurrentWorkArea);
    GuestCall{rdram, ctx}.arg(matrix).arg(work_area + s0::kViewFloatOffset).arg(matrix).call(velm_mtxf_multiply_affine);

    const std::uint32_t slot = mem.u32(s0::kMatrixSlotCounter);
    const std::uint32_t address = velm_native_distance_matrix_address(
        rdram, slot, work_area + s0::kMatrixSlotBytes * slot + s0::kMatrixSlotsOffset);
    GuestCall{rdram, ctx}.arg(matrix).arg(address).call(velm_mtxf_to_fixed);
    mem.set_u32(s0::kMatrixSlotCounter, slot + 1);
    s0::dl_append(mem, s0::gbi::kLoadModelView, address);
}

// A room's asset list in its data: the count, then the cartridge item of each asset.
struct velm_room_asset_list : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint16_t> count{this, 0x0};
    GuestValueSpan<std::uint16_t> items(std::uint32_t n) const { return {this, 0x2, n}; }
};

}  // namespace

void velm_world_load_room(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_room_record room{mem, mem.u32(globals::kCurrentRoom)};
    const std::int16_t model = velm_game_state{mem}.alternate_look != 0 ? room.alternate_model_item : room.model_item;
    GuestCall{rdram, ctx}
        .arg(kFirstSceneryRecord)
        .arg(kEndSceneryRecord)
        .arg(room.draw_distance_squared)
        .arg(kModelTable)
        .arg(static_cast<std::int32_t>(model))
        .arg(mem.u32(globals::kAnimatedTextureList))
        .call(velm_world_load_scenery);
    GuestCall{rdram, ctx}.arg(mem.u32(globals::kRoomAssetList)).call(velm_world_load_asset_list);
    GuestCall{rdram, ctx}
        .arg(kModelTable)
        .arg(static_cast<std::int32_t>(room.collision_item))
        .call(velm_collision_set_mesh);
    const velm_object_record player = player_record(mem);
    GuestCall{rdram, ctx}.f12(player.x).f14(player.y).arg_float_bits(player.z).call(velm_view_point_set);

    mem.set_u8(globals::kFogOn, room.fog_on);
    mem.set_u8(globals::kFogRed, room.red);
    mem.set_u8(globals::kFogGreen, room.green);
    mem.set_u8(globals::kFogBlue, room.blue);
    mem.set_s16(globals::kFogNear, room.fog_near);
    mem.set_s16(globals::kFogFar, room.fog_far);

    const std::int32_t area = velm_game_state{mem}.current_area_number;
    if (area == kFirstVillageArea && !event_flag(rdram, ctx, 126) && event_flag(rdram, ctx, 1)) {
        mem.set_u8(globals::kFogRed, 30);
        mem.set_u8(globals::kFogGreen, 10);
        mem.set_u8(globals::kFogBlue, 55);
        mem.set_s16(globals::kFogNear, 992);
        mem.set_s16(globals::kFogFar, 997);
    }
    if ((area == kNightMarshAreas[0] || area == kNightMarshAreas[1]) && event_flag(rdram, ctx, 89)) {
        mem.set_s16(globals::kFogNear, 995);
        mem.set_s16(globals::kFogFar, 1000);
    }
}

void velm_world_release_room(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_world_release_scenery);
    GuestCall{rdram, ctx}.call(velm_world_release_asset_list);
    GuestCall{rdram, ctx}.call(velm_collision_release_mesh);
}

void velm_world_load_asset_list(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t list = GuestArgs{rdram, ctx}.u32(0);
    for (std::uint32_t slot = 0; slot < globals::kRoomAssetSlotCount; ++slot) {
        mem.set_s16(globals::kRoomAssetSlots + 2 * slot, -1);
    }
    if (list == 0) {
        return;
    }
    // The room's data stays within the 50 slots; a longer list would run over the world's words
    // that follow them, so it is cut at the slots' end.
    const velm_room_asset_list room{mem, list};
    const std::uint32_t count = room.count;
    const GuestValueSpan<std::uint16_t> items = room.items(count);
    for (std::uint32_t i = 0; i < count && i < globals::kRoomAssetSlotCount; ++i) {
        const std::uint32_t asset =
            GuestCall{rdram, ctx}.arg(kPieceTable).arg(items[i].get()).call(velm_load_rom_item).v0();
        mem.set_s16(globals::kRoomAssetSlots + 2 * i, static_cast<std::int16_t>(asset));
    }
}

void velm_world_release_asset_list(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 0; slot < globals::kRoomAssetSlotCount; ++slot) {
        const std::int16_t asset = mem.s16(globals::kRoomAssetSlots + 2 * slot);
        if (asset != -1) {
            GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(asset)).call(velm_asset_release_later);
        }
    }
}

void velm_world_load_scenery(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t distance = args.u32(2);
    const std::uint32_t table = args.u32(3);
    const std::uint32_t item = args.u32(4);
    const std::uint32_t animated_textures = args.u32(5);
    mem.set_u32(kSceneryFirst, args.u32(0));
    mem.set_u32(kSceneryEnd, args.u32(1));
    const std::uint32_t asset = GuestCall{rdram, ctx}.arg(table).arg(item).call(velm_load_rom_item).v0();
    mem.set_u32(kSceneryModelAsset, asset);
    mem.set_u32(kSceneryDrawDistance, distance);
    mem.set_u32(kSceneryModelData, asset_data(mem, static_cast<std::int32_t>(asset)));
    GuestCall{rdram, ctx}.arg(animated_textures).call(velm_world_setup_scenery_records);
}

void velm_world_setup_scenery_records(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t animated_textures = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t first = mem.u32(kSceneryFirst);
    // The range holds 300 pieces; a longer model list would run into the effect records.
    const std::uint32_t end = mem.u32(kSceneryEnd);
    const std::uint32_t model_list = mem.u32(kSceneryModelData);
    for (std::uint32_t n = 0; first + n < end; ++n) {
        const velm_scenery_piece piece{mem, model_list + velm_scenery_piece::kSize * n};
        if (piece.item == velm_scenery_piece::kListEnd) {
            break;
        }
        const velm_object_record record = scenery_record(mem, first + n);
        record.state = static_cast<std::int32_t>(n + 1);
        const std::uint32_t asset =
            GuestCall{rdram, ctx}.arg(kPieceTable).arg(piece.item).call(velm_load_rom_item).v0();
        record.asset = static_cast<std::int16_t>(asset);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0).arg(asset).call(velm_object_part_set_resource);
        if (animated_textures != 0) {
            for (std::uint32_t slot = 1; slot <= kSceneryAnimSlots; ++slot) {
                const std::uint32_t script = animated_textures + kSceneryScriptSize * (slot - 1);
                if (mem.u32(script) == 0) {
                    break;
                }
                GuestCall{rdram, ctx}
                    .arg(record.address())
                    .arg(slot)
                    .arg(script)
                    .call(velm_object_part_start_sprite_anim);
            }
        }
        record.x = piece.x;
        record.y = piece.y;
        record.z = piece.z;
        record.rotation_x = piece.rotation_x;
        record.rotation_y = piece.rotation_y;
        record.rotation_z = piece.rotation_z;
        GuestCall{rdram, ctx}.arg(record.address()).arg(2).arg(0).arg(1).call(velm_object_set_rotation_axis_order);
    }
}

void velm_world_release_scenery_records(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = mem.u32(kSceneryFirst); i < mem.u32(kSceneryEnd); ++i) {
        const velm_object_record record = scenery_record(mem, i);
        if (record.state == velm_object_record::kFree) {
            continue;
        }
        GuestCall{rdram, ctx}.arg(record.address()).arg(kReleaseEverything).call(velm_object_release_resources);
        // A record left in use would be animated and drawn with assets already given back, when
        // the next room has fewer pieces.
        record.state = velm_object_record::kFree;
    }
}

void velm_world_release_scenery(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_world_release_scenery_records);
    GuestCall{rdram, ctx}.arg(GuestMemory{rdram}.u32(kSceneryModelAsset)).call(velm_asset_release);
}

void velm_scenery_step_anims(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(game::section00::kProgressWord, 144);
    for (std::uint32_t i = mem.u32(kSceneryFirst); i < mem.u32(kSceneryEnd); ++i) {
        const velm_object_record record = scenery_record(mem, i);
        if (record.state != velm_object_record::kFree) {
            GuestCall{rdram, ctx}.arg(record.address()).call(velm_scenery_step_record_anims);
        }
    }
}

void velm_scenery_step_record_anims(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t slot = 1; slot <= kSceneryAnimSlots; ++slot) {
        if (record.part_kind(slot) == s0::kPartSpriteAnim) {
            GuestCall{rdram, ctx}.arg(record.address()).arg(slot).call(velm_object_part_sprite_anim_step);
        }
    }
}

void velm_scenery_bind_anim_frames(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, GuestArgs{rdram, ctx}.u32(0)};
    for (std::uint32_t slot = 1; slot <= kSceneryAnimSlots; ++slot) {
        {
            NativeHookSite site{ctx};
            site.s4 = record.address();
            site.s2 = slot;
            velm_native_bind_sprite_frame_texture(rdram, ctx, kSceneryFrameLayout);
        }
        if (record.part_kind(slot) != s0::kPartSpriteAnim) {
            continue;
        }
        const s0::velm_sprite_anim entry{mem, s0::kSpriteAnimTable.record(record.part_handle(slot))};
        const s0::velm_sprite_anim_script script{mem, entry.script};
        const std::uint8_t image = mem.u8(script.frames + entry.frame);
        const std::uint32_t block = asset_data(mem, mem.s16(globals::kRoomAssetSlots + 2 * image));
        const std::uint32_t pixels = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_pixels).v0();
        const std::uint32_t palette = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_palette).v0();
        std::uint32_t pixel_word = pixels - kKseg0;
        {
            NativeHookSite site{ctx};
            site.s0 = pixel_word;
            velm_native_localized_texture_address(rdram, ctx);
            pixel_word = site.s0;
        }
        s0::dl_append(mem, s0::gbi::move_word(s0::gbi::move_word_index::kSegment, script.pixel_segment << 2),
                      pixel_word);
        s0::dl_append(mem, s0::gbi::move_word(s0::gbi::move_word_index::kSegment, script.palette_segment << 2),
                      palette - kKseg0);
    }
}

void velm_scenery_in_draw_distance(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float dx = args.f12() - mem.f32(kViewPointX);
    const float dy = args.f14() - mem.f32(kViewPointY);
    const float dz = args.float_bits(2) - mem.f32(kViewPointZ);
    const float distance_squared = dx * dx + dy * dy + dz * dz;
    // Through a double, so that limits of 2^31 and above stay positive.
    const auto limit = static_cast<float>(static_cast<double>(mem.u32(kSceneryDrawDistance)));
    std::uint32_t within = 0;
    if (velm_native_distance_has_room()) {
        within = velm_native_scale_draw_distance_squared(limit) > distance_squared ? 1 : 0;
    }
    ctx->r[reg::v0] = within;
}

void velm_scenery_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.arg(pass != 0 ? 2 : 1).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    GuestCall{rdram, ctx}.arg(0).arg(0).arg(0).arg(0).call(velm_set_draw_colour);

    for (std::uint32_t i = mem.u32(kSceneryFirst); i < mem.u32(kSceneryEnd); ++i) {
        const velm_object_record record = scenery_record(mem, i);
        if (record.state == velm_object_record::kFree) {
            continue;
        }
        const float x = record.x;
        const float y = record.y;
        const float z = record.z;
        if (GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_scenery_in_draw_distance).v0() == 0) {
            continue;
        }
        const velm_scenery_model_header header = model_header(mem, record);
        const std::uint32_t draw_mode = mem.u32(s0::kDrawMode);
        if ((draw_mode == 1 && header.layer != velm_scenery_model_header::kFirstPassLayer) ||
            (draw_mode == 2 && header.layer != velm_scenery_model_header::kSecondPassLayer)) {
            continue;
        }
        record.view_x = x - mem.f32(kViewPointX);
        record.view_y = y - mem.f32(kViewPointY);
        record.view_z = z - mem.f32(kViewPointZ);
        face_camera(rdram, ctx, record, header.facing);
        load_piece_matrix(rdram, ctx, record);
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_scenery_bind_anim_frames);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0).call(velm_object_part_set_material);
    }
}
