#pragma once
// What the in-world screens' routines share: the sound effects with their second argument, an
// image of an asset handle read through its image block's header and drawn at a size and scale,
// the presses of the current controller and the d-pad's auto-repeat, and the render states.

#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/draw_state.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_draw.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_interface.h"
#include "game/section01/text_drawing.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_frame.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <cstdint>

namespace game::section03::screen_steps {

// The strings of the two shops' windows (section data): the refusal's lines for an item or part
// set held and for one not held, the buy question, its answers and their mark, the more-pages mark.
namespace shop_text {
constexpr std::uint32_t kHeldLine = 0x80216868;
constexpr std::uint32_t kNotHeldLines[] = {0x80216840, 0x80216858};
constexpr std::uint32_t kQuestion = 0x80216880;
constexpr std::uint32_t kAnswers[] = {0x80216894, 0x8021689C};
constexpr std::uint32_t kAnswerMark = 0x802168A4;
constexpr std::uint32_t kMoreMark = 0x802168A8;
}  // namespace shop_text

// A new-press word at or above this has A or B among its presses.
constexpr std::uint16_t kAOrBPressed = osemu::kContButtonB;

// The screens' sound effects.
constexpr std::int32_t kSoundMove = 225;
constexpr std::int32_t kSoundConfirm = 226;
constexpr std::int32_t kSoundBack = 228;
constexpr std::int32_t kSoundRevived = 229;
constexpr std::int32_t kSoundBought = 209;
constexpr std::int32_t kSoundRefused = 238;

// The images of the screens are items of ROM table 0.
constexpr std::uint32_t kImageTable = 0;

inline std::uint16_t new_presses(const GuestMemory& mem) { return mem.u16(section00::kCurrentPadNewlyPressed); }
inline std::uint16_t pad_repeat(const GuestMemory& mem) { return mem.u16(section00::kStickRepeatDirection); }

inline void play(std::uint8_t* rdram, guest_context* ctx, std::int32_t sound) {
    GuestCall{rdram, ctx}.arg(sound).arg(1).call(velm_sound_play_effect);
}

inline std::int16_t load_image(std::uint8_t* rdram, guest_context* ctx, std::int32_t item) {
    return static_cast<std::int16_t>(GuestCall{rdram, ctx}.arg(kImageTable).arg(item).call(velm_load_rom_item).v0());
}

inline void keep_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle) {
    GuestCall{rdram, ctx}.arg(static_cast<std::int32_t>(handle)).call(velm_asset_add_ref);
}

// A row of a screen's image list: the image's ROM item and the slot of the screen's handles that
// keeps its handle.
struct velm_screen_image_entry : GuestRecord {
    static constexpr std::uint32_t kSize = 4;
    using GuestRecord::GuestRecord;
    GuestField<std::int16_t> item{this, 0x0};
    GuestField<std::int16_t> handle_slot{this, 0x2};
};
inline velm_screen_image_entry screen_image_entry(GuestMemory mem, std::uint32_t list, std::uint32_t i) {
    return {mem, list + velm_screen_image_entry::kSize * i};
}

struct ScreenImage {
    std::uint32_t pixels;
    std::uint32_t palette;
    std::uint32_t width;
    std::uint32_t height;
};

// The image block an asset handle names, through its header.
inline ScreenImage screen_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle) {
    const std::uint32_t block = section00::asset_records(GuestMemory{rdram})[static_cast<std::uint16_t>(handle)].data;
    const section00::velm_image_header header = section00::read_image_header(rdram, ctx, block);
    return {header.pixels, header.palette, header.width, header.height};
}

inline void draw_image(std::uint8_t* rdram, guest_context* ctx, const ScreenImage& image, float x, float y,
                       std::uint32_t width, std::uint32_t height, float scale_x = 1.0f, float scale_y = 1.0f) {
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(width)
        .arg(height)
        .arg_float_bits(scale_x)
        .arg_float_bits(scale_y)
        .arg(image.pixels)
        .arg(image.palette)
        .arg(0u)
        .call(velm_draw_image);
}

// An image at the size its header gives.
inline void draw_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle, float x, float y) {
    const ScreenImage image = screen_image(rdram, ctx, handle);
    draw_image(rdram, ctx, image, x, y, image.width, image.height);
}

inline void world_state_a(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_dl_call_world_state_a);
}
// The second world state, with the primitive alpha it blends by.
inline void world_state_b(std::uint8_t* rdram, guest_context* ctx, std::uint32_t alpha) {
    GuestCall{rdram, ctx}.call(velm_dl_call_world_state_b);
    GuestCall{rdram, ctx}.arg(alpha).call(velm_dl_set_prim_white_alpha);
}

inline void fade_in_from_black(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0).arg(0).arg(0).arg(16).call(velm_fade_set_colour);
    GuestCall{rdram, ctx}.call(velm_fade_set_covered);
    GuestCall{rdram, ctx}.call(velm_fade_in_start);
}

// A screen's closing frame: the room and the cameras back with a fade-in, play, the selector shut.
inline void close_to_play(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(1).call(velm_world_close_screen);
    GuestCall{rdram, ctx}.arg(0).call(velm_world_mode_set);
    GuestMemory{rdram}.set_s8(velm_screen_frame::kSelectorOpen, 0);
}

// The eyes of the two screen cameras from their targets, angles and distances.
inline void orbit_cameras(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(velm_screen_frame::kScreenCamera).call(velm_camera_orbit_position);
    GuestCall{rdram, ctx}.arg(velm_screen_frame::kScreenModelCamera).call(velm_camera_orbit_position);
}

inline velm_object_record screen_record(const GuestMemory& mem, std::int32_t n) {
    return velm_object_record{mem, object_record_address(n)};
}

inline float wrap_degrees(std::uint8_t* rdram, guest_context* ctx, float angle, float step) {
    return GuestCall{rdram, ctx}.f12(angle).f14(step).call(velm_angle_add_wrap360).f0();
}

inline void set_uniform_scale(const velm_object_record& object, float scale) {
    object.scale_x = scale;
    object.scale_y = scale;
    object.scale_z = scale;
}

inline void set_part_scale(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object, float scale) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).arg_float_bits(scale).call(velm_object_part_set_scale);
}

inline void hide_part(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).arg(1).call(velm_object_part_set_hidden);
}

inline void advance_animation(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).arg_float_bits(3.0f).call(velm_object_part_advance_anim);
}

// A cell model's part scale limit: below 1 the model shows at that scale and draws only in the
// second pass (its dim flag).
inline void limit_part_scale(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    const velm_object_work work{GuestMemory{rdram}, object.work};
    if (work.target_scale < 1.0f) {
        set_part_scale(rdram, ctx, object, work.target_scale);
        work.scaled = 1;
    } else {
        work.scaled = 0;
    }
}

// A cell's not-held marker: after a purchase it shrinks over its timer's 20 frames and is then
// hidden; at rest it shows at 0.7. It turns and its animation runs either way.
inline void animate_cell_marker(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& marker) {
    const velm_object_work work{GuestMemory{rdram}, marker.work};
    const std::int16_t timer = work.counter[0];
    if (timer != 0) {
        const auto left = static_cast<std::int16_t>(timer - 1);
        work.counter[0] = left;
        if (left != 0) {
            set_part_scale(rdram, ctx, marker, static_cast<float>(left) / 20.0f);
        } else {
            hide_part(rdram, ctx, marker);
        }
    } else {
        set_part_scale(rdram, ctx, marker, 0.7f);
    }
    marker.rotation_y = wrap_degrees(rdram, ctx, marker.rotation_y, 1.0f);
    advance_animation(rdram, ctx, marker);
}

// The model of the object's only kind-1 resource in part slot 0, turned in the screens' axis order.
inline void create_single_model(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object,
                                std::int32_t model) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(1).arg(1).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(object.address()).arg(1).arg(0).arg(0).arg(model).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).arg(0).call(velm_object_part_create_model);
}

// A fresh 244-byte work block from the game heap for the object.
inline void give_work_block(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    object.work = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
    GuestCall{rdram, ctx}.arg(object.work).call(velm_object_work_init);
}

inline void set_axis_order(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(2).arg(0).arg(1).call(velm_object_set_rotation_axis_order);
}

// The menu cursor model both shops share: model 2633 at (-70, -67, 0), half size.
inline void create_menu_cursor(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& cursor) {
    cursor.state = 1;
    create_single_model(rdram, ctx, cursor, 2633);
    set_axis_order(rdram, ctx, cursor);
    set_uniform_scale(cursor, 0.5f);
    cursor.view_x = -70.0f;
    cursor.view_y = -67.0f;
    cursor.view_z = 0.0f;
}

// The menu cursor turns about x and stands beside its option.
inline void place_menu_cursor(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& cursor,
                              std::int32_t option) {
    cursor.rotation_x = wrap_degrees(rdram, ctx, cursor.rotation_x, 10.0f);
    cursor.view_y = static_cast<float>(-67 - 30 * option);
}

// The matrices of an object's model for this frame: built, loaded and down its nodes.
inline void load_object_matrices(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    GuestCall{rdram, ctx}.arg(object.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object.address()).arg(1).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).call(velm_object_part_compute_node_matrices);
}

inline void set_draw_mode(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode) {
    GuestCall{rdram, ctx}.arg(mode).call(velm_set_draw_mode);
}

inline void draw_part(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object) {
    GuestCall{rdram, ctx}.arg(object.address()).arg(0).call(velm_object_part_draw);
}

// Black fog from 996 to 1000, which the screens' models are drawn through.
inline void screen_fog(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(0).arg(0).arg(0).arg(996).arg(1000).call(velm_world_fog_set_colour);
}

// The screens' perspective: 45 degrees, 4:3, near 20, far 20000, into matrix slot `slot`, seen
// from `camera`.
inline void screen_view(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::uint32_t camera) {
    GuestCall{rdram, ctx}
        .arg(slot)
        .arg_float_bits(45.0f)
        .arg(0x3FAAAAABu)
        .arg_float_bits(20.0f)
        .arg_float_bits(20000.0f)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(camera).arg(1).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(slot).call(velm_camera_load_projection);
}

// The common overlay's 2D text, reached at its addresses as the world reaches it.
inline void text_setup(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(section01::fn::velm_dl_emit_2d_setup);
}
inline void draw_text(std::uint8_t* rdram, guest_context* ctx, std::uint32_t string, std::int32_t x, std::int32_t y) {
    GuestCall{rdram, ctx}.arg(string).arg(x).arg(y).call_at(section01::fn::velm_text_draw_string);
}
// The text a pointer variable holds; the variable tells the localization which text it is.
inline void draw_text_of(std::uint8_t* rdram, guest_context* ctx, std::uint32_t variable, std::int32_t x,
                         std::int32_t y) {
    NativeHookSite site{ctx};
    site.v1 = variable;
    site.a0 = GuestMemory{rdram}.u32(variable);
    velm_native_localize_text_pointer(rdram, ctx);
    draw_text(rdram, ctx, site.a0, x, y);
}

// Two digits of images from `handles` (slot `first_digit` + d holds digit d), 8 x 8 each, the
// ones nine pixels right of the tens; a leading zero is drawn.
inline void draw_two_digits(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handles, std::uint32_t first_digit,
                            std::int32_t value, std::int32_t x, std::int32_t y) {
    const GuestMemory mem{rdram};
    world_state_a(rdram, ctx);
    const std::int32_t tens = guest_quotient(value, 10);
    const std::int32_t ones = value - 10 * tens;
    const auto digit = [&](std::int32_t d) {
        return mem.s16(handles + 2 * (first_digit + static_cast<std::uint32_t>(d)));
    };
    draw_image(rdram, ctx, screen_image(rdram, ctx, digit(tens)), static_cast<float>(x), static_cast<float>(y), 8, 8);
    draw_image(rdram, ctx, screen_image(rdram, ctx, digit(ones)), static_cast<float>(x + 9), static_cast<float>(y), 8,
               8);
}

}  // namespace game::section03::screen_steps
