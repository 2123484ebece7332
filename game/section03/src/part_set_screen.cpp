// In-world screen B, the part-set screen. Its routines other than the update and the draw are
// reached only from them; they keep the names the game's documentation gives them. The player's
// parts are applied through the parts job at its address, as the player's own states do.
#include "game/section03/part_set_screen.h"

#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/item_screen.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "screen_steps.h"
#include "shop_steps.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace ps = game::section03::velm_part_set_screen;
namespace frame = game::section03::velm_screen_frame;
namespace steps = game::section03::screen_steps;
namespace shop = game::section03::shop_steps;
using game::section00::velm_game_state;

namespace part_set_screen {

constexpr std::int16_t kAlphaMenu = 250;
constexpr std::int16_t kTimerIdle = -1;
constexpr std::int16_t kEffectTime = 20;
constexpr std::int16_t kPutOnTime = 50;
constexpr std::uint32_t kLayer = 9;

constexpr float kPreviewX = -160.0f;
constexpr float kPreviewY = -140.0f;
constexpr float kPreviewTurn = 15.0f;
constexpr float kPreviewScale = 0.7f;
constexpr std::uint32_t kPreviewSpritePart = 4;
constexpr std::int32_t kEffectModel = 2634;
constexpr std::int32_t kEffectAnimation = 2635;
constexpr float kEffectScale = 1.6f;
constexpr float kSelectionRise = 59.0f;
constexpr float kSelectionTurn = 10.0f;

class PartSetScreen {
public:
    PartSetScreen(std::uint8_t* rdram, guest_context* ctx) : rdram(rdram), ctx(ctx), mem(rdram) {}

    GuestCall call() const { return GuestCall{rdram, ctx}; }
    velm_object_record record(std::int32_t n) const { return steps::screen_record(mem, n); }
    std::uint8_t sub_state() const { return mem.u8(ps::kSubState); }
    void set_sub_state(std::uint8_t s) const { mem.set_u8(ps::kSubState, s); }
    std::int8_t cursor() const { return mem.s8(ps::kCursor); }
    std::int32_t at_cell(std::int32_t cell) const {
        return mem.u8(ps::kPartSetAtCell + static_cast<std::uint32_t>(cell));
    }
    std::int32_t selected() const { return at_cell(cursor()); }
    velm_screen_model_row row(std::int32_t p) const {
        return velm_screen_model_row{mem, ps::kRows + velm_screen_model_row::kSize * static_cast<std::uint32_t>(p)};
    }
    bool owned(std::int32_t p) const { return call().arg(p).call(velm_stat_counter_get).s_v0() != 0; }
    std::int32_t price(std::int32_t p) const { return call().arg(p).call(velm_item_default_pair_get).s_v0(); }
    std::int32_t money() const { return call().arg(shop::kMoneyItem).call(velm_item_count_get).s_v0(); }
    // The availability bit the player's model chooses: bit 0, or bit 1 while the flight model is on.
    bool available(std::int32_t p) const {
        const std::uint8_t bits = mem.u8(ps::kAvailability + 2 * static_cast<std::uint32_t>(p));
        const bool flight = mem.u8(mem.u32(kPlayerParameters) + kPlayerFlightMode) != 0;
        return (bits & (flight ? 2 : 1)) != 0;
    }
    std::int16_t timer() const { return mem.s16(ps::kPutOnTimer); }
    void play(std::int32_t sound) const { steps::play(rdram, ctx, sound); }
    std::uint32_t cell_position(std::uint32_t table, std::int32_t cell, std::uint32_t axis) const {
        return table + 4 * static_cast<std::uint32_t>(cell) + 2 * axis;
    }

    // Closing from inside the screen: the next frame after the blank ones goes back to play.
    void end() const {
        mem.set_s8(frame::kSubState, frame::kClosing);
        velm_part_set_screen_close(rdram, ctx);
        call().arg(frame::kBlankFrames).call(velm_world_blank_frames_set);
    }

    static void velm_part_set_screen_close(std::uint8_t* rdram, guest_context* ctx);

    std::uint8_t* rdram;
    guest_context* ctx;
    GuestMemory mem;
};

std::int32_t selected_part_set(std::uint8_t* rdram, guest_context* ctx) { return PartSetScreen{rdram, ctx}.selected(); }

void buy(std::uint8_t* rdram, guest_context* ctx, std::int32_t p) {
    const PartSetScreen s{rdram, ctx};
    const std::int32_t price = s.price(p);
    s.call().arg(p).arg(1).call(velm_stat_counter_add);
    s.call().arg(shop::kMoneyItem).arg(-price).call(velm_item_count_add);
}

constexpr shop::ShopLayout kShop = {
    .state_byte = ps::kSubState,
    .menu_state = ps::kMenu,
    .wait_byte = ps::kPurchaseWait,
    .answer_byte = ps::kChoice,
    .cell_byte = ps::kCursor,
    .first_model_record = ps::kFirstModelRecord,
    .first_marker_record = ps::kFirstMarkerRecord,
    .description_page = ps::kDescriptionPage,
    .descriptions = ps::kDescriptions,
    .line_count_byte = ps::kLineCount,
    .last_page_byte = ps::kLastPage,
    .mark_offset_byte = ps::kArrowOffset,
    .mark_direction_byte = ps::kArrowDirection,
    .description_back_sound = steps::kSoundMove,
    .selected = selected_part_set,
    .buy = buy,
};

// ---- Models and images ----

void velm_part_set_screen_load_images(const PartSetScreen& s) {
    shop::load_images(s.rdram, s.ctx, ps::kImageList, ps::kImageCount, ps::kImageHandles);
}

void velm_part_set_screen_close_images(const PartSetScreen& s) {
    for (std::uint32_t slot = 0; slot < ps::kImageCount; ++slot) {
        steps::keep_image(s.rdram, s.ctx, s.mem.s16(ps::kImageHandles + 2 * slot));
    }
}

void velm_part_set_screen_create_character(const PartSetScreen& s) {
    const velm_object_record preview = s.record(ps::kPreviewRecord);
    s.call()
        .arg(preview.address())
        .arg(static_cast<std::uint32_t>(velm_game_state{s.mem}.current_character))
        .call(velm_screen_character_create);
    s.call().arg(preview.address()).arg(0).arg(0).call(velm_object_part_set_animation);
    preview.view_x = kPreviewX;
    preview.view_y = kPreviewY;
    preview.rotation_y = kPreviewTurn;
    steps::set_uniform_scale(preview, kPreviewScale);
}

void velm_part_set_screen_create_rows(const PartSetScreen& s) {
    const std::uint8_t layout = s.mem.u8(ps::kLayout);
    for (std::int32_t c = 0; c < ps::kCells; ++c) {
        const std::int32_t p = s.at_cell(c);
        const velm_screen_model_row row = s.row(p);
        const std::int16_t x = s.mem.s16(s.cell_position(ps::kCellPositions, c, 0));
        const std::int16_t y = s.mem.s16(s.cell_position(ps::kCellPositions, c, 1));
        const bool shown = (c != 12 || (layout & 1) != 0) && (c != 13 || (layout & 2) != 0);

        const velm_object_record model = s.record(ps::kFirstModelRecord + c);
        shop::create_cell_model(s.rdram, s.ctx, model, row, x, y);
        velm_object_work{s.mem, model.work}.target_scale = s.available(p) ? 1.0f : 0.5f;

        const velm_object_record marker = s.record(ps::kFirstMarkerRecord + c);
        shop::create_cell_marker(s.rdram, s.ctx, marker, x, y);
        if (s.owned(p)) {
            steps::hide_part(s.rdram, s.ctx, marker);
        }
        if (!shown) {
            steps::hide_part(s.rdram, s.ctx, model);
            steps::hide_part(s.rdram, s.ctx, marker);
        }
    }
}

// The selection model of the cursor's part set, rebuilt; it also dresses the preview character.
void velm_part_set_screen_show_selection(const PartSetScreen& s) {
    const std::int32_t p = s.selected();
    const velm_screen_model_row row = s.row(p);
    const velm_object_record selection = s.record(ps::kSelectionRecord);
    if (selection.state != 0) {
        release(s.rdram, s.ctx, selection);
    }
    steps::give_work_block(s.rdram, s.ctx, selection);
    selection.state = 1;
    steps::create_single_model(s.rdram, s.ctx, selection, row.model);
    steps::set_axis_order(s.rdram, s.ctx, selection);
    selection.view_x = row.x_offset;
    selection.view_y = row.y_offset + kSelectionRise;
    selection.view_z = 0.0f;
    selection.rotation_x = row.rotation_x;
    selection.rotation_y = row.rotation_y;
    const float doubled = 2.0f * row.scale;
    steps::set_uniform_scale(selection, s.timer() != kTimerIdle ? doubled + 1.0f : doubled);
    s.call()
        .arg(s.record(ps::kPreviewRecord).address())
        .arg(p)
        .call_at(game::section03::fn::velm_player_model_apply_parts);
}

void velm_part_set_screen_create_effect(const PartSetScreen& s) {
    const velm_object_record effect = s.record(ps::kEffectRecord);
    effect.state = 1;
    s.call().arg(effect.address()).arg(1).arg(1).call(velm_s0_8002E5D0);
    s.call().arg(effect.address()).arg(2).arg(1).call(velm_s0_8002E5D0);
    s.call().arg(effect.address()).arg(1).arg(0).arg(0).arg(kEffectModel).call(velm_s0_8002E214);
    s.call().arg(effect.address()).arg(2).arg(0).arg(0).arg(kEffectAnimation).call(velm_s0_8002E214);
    s.call().arg(effect.address()).arg(0).arg(0).call(velm_object_part_create_model);
    s.call().arg(effect.address()).arg(0).arg(0).call(velm_object_part_set_animation);
    steps::set_axis_order(s.rdram, s.ctx, effect);
    effect.view_x = 0.0f;
    effect.view_y = 50.0f;
    effect.view_z = 100.0f;
    steps::set_uniform_scale(effect, kEffectScale);
}

void PartSetScreen::velm_part_set_screen_close(std::uint8_t* rdram, guest_context* ctx) {
    const PartSetScreen s{rdram, ctx};
    velm_part_set_screen_close_images(s);
    if (s.record(ps::kPreviewRecord).state != 0) {
        release(rdram, ctx, s.record(ps::kPreviewRecord));
    }
    for (std::int32_t c = 0; c < ps::kCells; ++c) {
        release(rdram, ctx, s.record(ps::kFirstModelRecord + c));
    }
    for (std::int32_t c = 0; c < ps::kCells; ++c) {
        release(rdram, ctx, s.record(ps::kFirstMarkerRecord + c));
    }
    for (const std::int32_t n : {ps::kSelectionRecord, ps::kEffectRecord}) {
        if (s.record(n).state != 0) {
            release(rdram, ctx, s.record(n));
        }
    }
    steps::keep_image(rdram, ctx, s.mem.s16(ps::kCursorFrameImage));
    s.call().call(velm_part_set_screen_release_menu_cursor);
    s.call().call(velm_screen_backdrop_release);
}

void velm_part_set_screen_open(const PartSetScreen& s) {
    const GuestMemory mem = s.mem;
    s.set_sub_state(ps::kBrowse);
    mem.set_u8(ps::kDrawnSubState, ps::kBrowse);
    mem.set_s8(ps::kCursor,
               static_cast<std::int8_t>(
                   mem.u8(ps::kCellOfPartSet + static_cast<std::uint32_t>(velm_game_state{mem}.current_part_set))));
    mem.set_s16(ps::kAlpha, shop::kPulseHigh);
    mem.set_u8(ps::kAlphaDirection, 0);
    mem.set_s16(ps::kMenuCursor, 0);
    mem.set_s16(ps::kPutOnTimer, kTimerIdle);
    mem.set_s8(ps::kPurchaseWait, 0);
    mem.set_s8(ps::kLineCount, 0);
    mem.set_u8(ps::kChoice, 0);
    mem.set_u32(ps::kDescriptionPage, 0);
    mem.set_u8(ps::kLastPage, 0);
    mem.set_s8(ps::kArrowOffset, 0);
    mem.set_u8(ps::kArrowDirection, 0);
    mem.set_u8(ps::kLayout, static_cast<std::uint8_t>((velm_game_state{mem}.counter(ps::kCell12Counter) != 0 ? 1 : 0) |
                                                      (velm_game_state{mem}.counter(ps::kCell13Counter) != 0 ? 2 : 0)));
    velm_part_set_screen_load_images(s);
    velm_part_set_screen_create_character(s);
    velm_part_set_screen_create_rows(s);
    velm_part_set_screen_show_selection(s);
    mem.set_s16(ps::kCursorFrameImage, steps::load_image(s.rdram, s.ctx, shop::kCursorFrameItem));
    steps::create_menu_cursor(s.rdram, s.ctx, s.record(ps::kMenuCursorRecord));
    s.call().arg(0).call(velm_screen_backdrop_create);
}

// ---- The sub-states ----

void velm_part_set_screen_browse(const PartSetScreen& s) {
    const GuestMemory mem = s.mem;
    shop::pulse_step(mem, ps::kAlpha, ps::kAlphaDirection);
    const std::uint16_t presses = steps::new_presses(mem);
    if ((presses & osemu::kContButtonA) != 0) {
        s.set_sub_state(ps::kMenu);
        mem.set_s16(ps::kMenuCursor, 0);
        mem.set_s16(ps::kAlpha, kAlphaMenu);
        mem.set_u8(ps::kAlphaDirection, 1);
        s.play(steps::kSoundConfirm);
        return;
    }
    if ((presses & osemu::kContButtonB) != 0) {
        s.end();
        s.play(steps::kSoundBack);
        return;
    }
    const std::uint16_t pad = steps::pad_repeat(mem);
    constexpr std::uint16_t kDirections[] = {osemu::kContButtonRight, osemu::kContButtonLeft, osemu::kContButtonUp,
                                             osemu::kContButtonDown};
    for (std::uint32_t d = 0; d < std::size(kDirections); ++d) {
        if ((pad & kDirections[d]) != 0) {
            const std::uint32_t table = ps::kNavigation[mem.u8(ps::kLayout) & 3];
            mem.set_s8(ps::kCursor,
                       static_cast<std::int8_t>(mem.u8(table + 4 * static_cast<std::uint32_t>(s.cursor()) + d)));
            velm_part_set_screen_show_selection(s);
            s.play(steps::kSoundMove);
            return;
        }
    }
}

void velm_part_set_screen_menu(const PartSetScreen& s) {
    const GuestMemory mem = s.mem;
    const std::int32_t p = s.selected();
    if (s.timer() == kTimerIdle) {
        const std::uint16_t presses = steps::new_presses(mem);
        const std::int16_t option = mem.s16(ps::kMenuCursor);
        if ((presses & osemu::kContButtonA) != 0) {
            if (option == 0) {
                if (s.owned(p) && s.available(p)) {
                    mem.set_s16(ps::kPutOnTimer, 0);
                    s.play(mem.s16(ps::kPutOnSounds + 2 * static_cast<std::uint32_t>(p)));
                    s.call()
                        .arg(s.record(ps::kPreviewRecord).address())
                        .arg(0)
                        .arg(static_cast<std::int32_t>(
                            mem.s16(ps::kPutOnAnimations + 2 * static_cast<std::uint32_t>(p))))
                        .call(velm_object_part_set_animation);
                } else {
                    s.set_sub_state(ps::kNotice);
                    s.play(steps::kSoundRefused);
                }
            } else if (option == 1) {
                if (!s.owned(p) && s.money() >= s.price(p)) {
                    s.set_sub_state(ps::kConfirm);
                    mem.set_u8(ps::kChoice, 0);
                    s.play(steps::kSoundConfirm);
                } else {
                    s.play(steps::kSoundRefused);
                }
            } else if (option == 2) {
                s.set_sub_state(ps::kDescription);
                mem.set_u32(ps::kDescriptionPage, 0);
                s.play(steps::kSoundConfirm);
            }
        } else if ((presses & osemu::kContButtonB) != 0) {
            s.set_sub_state(ps::kBrowse);
            s.play(steps::kSoundBack);
        } else {
            const std::uint16_t pad = steps::pad_repeat(mem);
            if ((pad & osemu::kContButtonUp) != 0) {
                mem.set_s16(ps::kMenuCursor, static_cast<std::int16_t>(option == 0 ? 2 : option - 1));
                s.play(steps::kSoundMove);
            } else if ((pad & osemu::kContButtonDown) != 0) {
                mem.set_s16(ps::kMenuCursor, static_cast<std::int16_t>(option == 2 ? 0 : option + 1));
                s.play(steps::kSoundMove);
            }
        }
        steps::place_menu_cursor(s.rdram, s.ctx, s.record(ps::kMenuCursorRecord), mem.s16(ps::kMenuCursor));
        return;
    }
    const auto timer = static_cast<std::int16_t>(s.timer() + 1);
    mem.set_s16(ps::kPutOnTimer, timer);
    if (timer == kEffectTime) {
        velm_part_set_screen_create_effect(s);
        velm_part_set_screen_show_selection(s);
        s.play(steps::kSoundRevived);
    } else if (timer == kPutOnTime) {
        velm_game_state{mem}.current_part_set = p;
        s.call().arg(mem.u32(kPlayerObject)).arg(p).call_at(game::section03::fn::velm_player_model_apply_parts);
        s.end();
    }
}

void velm_part_set_screen_notice(const PartSetScreen& s) {
    if (steps::new_presses(s.mem) >= steps::kAOrBPressed) {
        s.set_sub_state(ps::kMenu);
    }
}

void velm_part_set_screen_confirm_purchase(const PartSetScreen& s) { shop::purchase_step(s.rdram, s.ctx, kShop); }

void velm_part_set_screen_description(const PartSetScreen& s) { shop::description_step(s.rdram, s.ctx, kShop); }

// ---- Per-frame model steps ----

void velm_part_set_screen_animate_character(const PartSetScreen& s) {
    const velm_object_record preview = s.record(ps::kPreviewRecord);
    if (preview.state != 0) {
        steps::advance_animation(s.rdram, s.ctx, preview);
        s.call().arg(preview.address()).arg(kPreviewSpritePart).call(velm_object_part_sprite_anim_step);
    }
}

void velm_part_set_screen_update_rows(const PartSetScreen& s) {
    velm_native_ui_mark_screen(s.rdram, shop::kCellsScreenBit);
    for (std::int32_t c = 0; c < ps::kCells; ++c) {
        const velm_object_record model = s.record(ps::kFirstModelRecord + c);
        if (model.state == 0) {
            continue;
        }
        const std::int32_t p = s.at_cell(c);
        const float scale = s.row(p).scale;
        const velm_object_work work{s.mem, model.work};
        if (work.counter[0] != 0) {
            work.counter[0] = static_cast<std::int16_t>(work.counter[0] - 1);
            steps::set_uniform_scale(model, scale);
            steps::limit_part_scale(s.rdram, s.ctx, model);
        } else if (s.owned(p)) {
            steps::set_uniform_scale(model, scale);
            steps::limit_part_scale(s.rdram, s.ctx, model);
        } else {
            steps::set_uniform_scale(model, scale / 2.0f);
            steps::set_part_scale(s.rdram, s.ctx, model, 0.5f);
            work.scaled = 1;
        }
    }
    for (std::int32_t c = 0; c < ps::kCells; ++c) {
        const velm_object_record marker = s.record(ps::kFirstMarkerRecord + c);
        if (marker.state != 0) {
            steps::animate_cell_marker(s.rdram, s.ctx, marker);
        }
    }
}

void velm_part_set_screen_animate_effect(const PartSetScreen& s) {
    const velm_object_record effect = s.record(ps::kEffectRecord);
    if (effect.state == 1) {
        steps::advance_animation(s.rdram, s.ctx, effect);
    }
}

void velm_part_set_screen_spin_selection(const PartSetScreen& s) {
    velm_native_ui_mark_screen(s.rdram, shop::kTurningModelScreenBit);
    const velm_object_record selection = s.record(ps::kSelectionRecord);
    selection.rotation_y = steps::wrap_degrees(s.rdram, s.ctx, selection.rotation_y, kSelectionTurn);
}

// ---- Drawing ----

void draw_slot(const PartSetScreen& s, std::uint32_t slot, float x, float y) {
    steps::draw_image(s.rdram, s.ctx, s.mem.s16(ps::kImageHandles + 2 * slot), x, y);
}

void velm_part_set_screen_draw_number(const PartSetScreen& s, std::int32_t value, std::int32_t x, std::int32_t y) {
    steps::draw_two_digits(s.rdram, s.ctx, ps::kImageHandles, 9, value, x, y);
}

void velm_part_set_screen_draw_panel(const PartSetScreen& s, std::uint8_t drawn) {
    steps::world_state_a(s.rdram, s.ctx);
    s.call().call(velm_dl_emit_screen_panel);
    steps::world_state_a(s.rdram, s.ctx);
    const bool money_shown = drawn != ps::kNotice && drawn != ps::kDescription;
    draw_slot(s, 1, 21, 61);
    draw_slot(s, 2, 291, 61);
    draw_slot(s, 3, 21, 22);
    draw_slot(s, 4, 21, 145);
    draw_slot(s, 6, 130, 61);
    if (money_shown && drawn != ps::kConfirm) {
        draw_slot(s, 5, 128, 151);
    }
    draw_slot(s, 7, 219, 38);
    draw_slot(s, 19, 249, 46);
    if (money_shown) {
        draw_slot(s, 8, 224, 179);
        draw_slot(s, 19, 239, 190);
    }
    const std::int32_t p = s.selected();
    velm_part_set_screen_draw_number(s, s.owned(p) ? 0 : s.price(p), 258, 46);
    if (money_shown) {
        velm_part_set_screen_draw_number(s, s.money(), 248, 190);
    }
}

void draw_model(const PartSetScreen& s, const velm_object_record& object, std::uint32_t mode) {
    steps::set_draw_mode(s.rdram, s.ctx, mode);
    steps::load_object_matrices(s.rdram, s.ctx, object);
    s.call().call(velm_world_fog_clear);
}

void velm_part_set_screen_draw_character(const PartSetScreen& s) {
    const velm_object_record preview = s.record(ps::kPreviewRecord);
    if (preview.state == 0) {
        return;
    }
    draw_model(s, preview, 1);
    s.call().arg(preview.address()).arg(kPreviewSpritePart).call(velm_object_part_bind_sprite_frame);
    steps::draw_part(s.rdram, s.ctx, preview);
}

void velm_part_set_screen_draw_rows(const PartSetScreen& s, std::uint32_t pass) {
    for (const std::int32_t first : {ps::kFirstModelRecord, ps::kFirstMarkerRecord}) {
        for (std::int32_t c = 0; c < ps::kCells; ++c) {
            const velm_object_record object = s.record(first + c);
            if (object.state == 0) {
                continue;
            }
            const bool dim = velm_object_work{s.mem, object.work}.scaled != 0;
            if (pass == 0) {
                steps::load_object_matrices(s.rdram, s.ctx, object);
                if (dim) {
                    continue;
                }
                steps::set_draw_mode(s.rdram, s.ctx, 1);
            } else {
                s.call().arg(object.address()).call(velm_set_node_anchor_point);
                steps::set_draw_mode(s.rdram, s.ctx, dim ? 3 : 2);
            }
            steps::screen_fog(s.rdram, s.ctx);
            steps::draw_part(s.rdram, s.ctx, object);
        }
    }
}

void velm_part_set_screen_draw_name_and_frame(const PartSetScreen& s) {
    steps::text_setup(s.rdram, s.ctx);
    steps::draw_text(s.rdram, s.ctx, s.mem.u32(ps::kNames + 4 * static_cast<std::uint32_t>(s.selected())), 40, 40);
    steps::world_state_b(s.rdram, s.ctx, s.mem.u8(ps::kAlphaLowByte));
    const steps::ScreenImage image = steps::screen_image(s.rdram, s.ctx, s.mem.s16(ps::kCursorFrameImage));
    steps::draw_image(s.rdram, s.ctx, image, s.mem.s16(s.cell_position(ps::kFramePositions, s.cursor(), 0)),
                      s.mem.s16(s.cell_position(ps::kFramePositions, s.cursor(), 1)), 40, 34);
}

void velm_part_set_screen_draw_menu_cursor(const PartSetScreen& s, std::uint8_t drawn) {
    if (drawn == ps::kMenu) {
        const velm_object_record cursor = s.record(ps::kMenuCursorRecord);
        draw_model(s, cursor, 1);
        steps::draw_part(s.rdram, s.ctx, cursor);
    }
}

void velm_part_set_screen_draw_notice(const PartSetScreen& s, std::uint8_t drawn) {
    if (drawn != ps::kNotice) {
        return;
    }
    steps::text_setup(s.rdram, s.ctx);
    if (s.owned(s.selected())) {
        steps::draw_text(s.rdram, s.ctx, steps::shop_text::kHeldLine, 128, 168);
    } else {
        steps::draw_text(s.rdram, s.ctx, steps::shop_text::kNotHeldLines[0], 128, 162);
        steps::draw_text(s.rdram, s.ctx, steps::shop_text::kNotHeldLines[1], 128, 174);
    }
}

void velm_part_set_screen_draw_confirm(const PartSetScreen& s, std::uint8_t drawn) {
    if (drawn != ps::kConfirm) {
        return;
    }
    steps::text_setup(s.rdram, s.ctx);
    steps::draw_text(s.rdram, s.ctx, steps::shop_text::kQuestion, 120, 160);
    steps::draw_text(s.rdram, s.ctx, steps::shop_text::kAnswers[0], 132, 176);
    steps::draw_text(s.rdram, s.ctx, steps::shop_text::kAnswers[1], 180, 176);
    steps::draw_text(s.rdram, s.ctx, steps::shop_text::kAnswerMark, 120 + 48 * s.mem.u8(ps::kChoice), 176);
}

void velm_part_set_screen_draw_description(const PartSetScreen& s, std::uint8_t drawn) {
    const std::uint32_t page = s.mem.u32(ps::kDescriptionPage);
    if (drawn != ps::kDescription || page == 0) {
        return;
    }
    steps::text_setup(s.rdram, s.ctx);
    const std::int8_t lines = s.mem.s8(ps::kLineCount);
    for (std::int32_t i = 0; i < lines; ++i) {
        steps::draw_text_of(s.rdram, s.ctx, page + 4 * static_cast<std::uint32_t>(i), 112, 152 + 12 * i);
    }
    if (s.mem.u8(ps::kLastPage) == 0) {
        steps::draw_text(s.rdram, s.ctx, steps::shop_text::kMoreMark, 264, 188 + s.mem.s8(ps::kArrowOffset));
    }
}

void velm_part_set_screen_draw_effect(const PartSetScreen& s) {
    const velm_object_record effect = s.record(ps::kEffectRecord);
    if (effect.state != 0) {
        draw_model(s, effect, 0);
        steps::draw_part(s.rdram, s.ctx, effect);
    }
}

void velm_part_set_screen_draw_selection(const PartSetScreen& s) {
    const velm_object_record selection = s.record(ps::kSelectionRecord);
    draw_model(s, selection, 1);
    steps::draw_part(s.rdram, s.ctx, selection);
}

}  // namespace part_set_screen

using part_set_screen::PartSetScreen;

void velm_s3_801F5AC8(std::uint8_t* rdram, guest_context* ctx) {
    namespace p = part_set_screen;
    const PartSetScreen s{rdram, ctx};
    s.call().call(velm_screen_cameras_reset);
    s.call().call(velm_screen_backdrop_animate);
    switch (s.mem.s8(frame::kSubState)) {
        case frame::kRunning: {
            using Handler = void (*)(const PartSetScreen&);
            static constexpr Handler kHandlers[] = {
                p::velm_part_set_screen_browse, p::velm_part_set_screen_menu, p::velm_part_set_screen_notice,
                p::velm_part_set_screen_confirm_purchase, p::velm_part_set_screen_description};
            const std::uint8_t sub = s.sub_state();
            if (sub < std::size(kHandlers)) {
                kHandlers[sub](s);
            }
            p::velm_part_set_screen_animate_character(s);
            p::velm_part_set_screen_update_rows(s);
            p::velm_part_set_screen_animate_effect(s);
            p::velm_part_set_screen_spin_selection(s);
            break;
        }
        case frame::kOpening:
            s.mem.set_s8(frame::kSubState, frame::kRunning);
            p::velm_part_set_screen_open(s);
            steps::fade_in_from_black(rdram, ctx);
            break;
        case frame::kClosing:
            steps::close_to_play(rdram, ctx);
            break;
        default:
            break;
    }
    steps::orbit_cameras(rdram, ctx);
}

void velm_part_set_screen_draw(std::uint8_t* rdram, guest_context* ctx) {
    namespace p = part_set_screen;
    const PartSetScreen s{rdram, ctx};
    velm_native_widescreen_layer_begin(rdram, ctx, p::kLayer);
    if (s.mem.s8(frame::kSubState) == frame::kRunning) {
        steps::screen_view(rdram, ctx, 1, frame::kScreenModelCamera);
        s.call().call(velm_screen_backdrop_draw);
        steps::screen_view(rdram, ctx, 0, frame::kScreenCamera);
        const std::uint8_t drawn = s.mem.u8(ps::kDrawnSubState);
        p::velm_part_set_screen_draw_panel(s, drawn);
        p::velm_part_set_screen_draw_character(s);
        p::velm_part_set_screen_draw_rows(s, 0);
        p::velm_part_set_screen_draw_rows(s, 1);
        p::velm_part_set_screen_draw_name_and_frame(s);
        p::velm_part_set_screen_draw_menu_cursor(s, drawn);
        p::velm_part_set_screen_draw_notice(s, drawn);
        p::velm_part_set_screen_draw_confirm(s, drawn);
        p::velm_part_set_screen_draw_description(s, drawn);
        p::velm_part_set_screen_draw_effect(s);
        p::velm_part_set_screen_draw_selection(s);
    }
    s.mem.set_u8(ps::kDrawnSubState, s.sub_state());
    velm_native_widescreen_layer_end(rdram, ctx, p::kLayer);
}
