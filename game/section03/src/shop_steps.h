#pragma once
// What the two shops, the item screen and the part-set screen, carry as the same code over their
// own words: the cursor frame's pulse, the description's more-pages mark, the image loads, a
// cell's model and not-held marker, the purchase's answer and the description's pages.

#include "game/section03/item_screen.h"
#include "osemu/os_records.h"
#include "screen_steps.h"

#include <cstdint>

namespace game::section03::shop_steps {

// The item that counts the player's money.
constexpr std::int32_t kMoneyItem = 4;
// The image of the frame around the cursor's cell, and the pulse level it starts at.
constexpr std::int32_t kCursorFrameItem = 2665;
constexpr std::int16_t kPulseHigh = 255;
// The screen marks the native UI is told of: the cells' models, and the turning single model.
constexpr std::uint32_t kCellsScreenBit = 0x800;
constexpr std::uint32_t kTurningModelScreenBit = 0x400;

// A level that swings by 10 between 80 and 255 each frame; the direction byte is 1 while it falls.
inline void pulse_step(const GuestMemory& mem, std::uint32_t level_word, std::uint32_t direction_byte) {
    constexpr std::int16_t kLow = 80;
    constexpr std::int16_t kHigh = kPulseHigh;
    constexpr std::int16_t kStep = 10;
    std::int16_t level = mem.s16(level_word);
    if (mem.u8(direction_byte) == 1) {
        level -= kStep;
        if (level <= kLow) {
            level = kLow;
            mem.set_u8(direction_byte, 0);
        }
    } else {
        level += kStep;
        if (level >= kHigh) {
            level = kHigh;
            mem.set_u8(direction_byte, 1);
        }
    }
    mem.set_s16(level_word, level);
}

// A value that swings between 0 and `highest` by one each frame.
inline void swing(const GuestMemory& mem, std::uint32_t value_byte, std::uint32_t direction_byte, std::int8_t highest) {
    std::int8_t value = mem.s8(value_byte);
    if (mem.u8(direction_byte) == 1) {
        value -= 1;
        if (value < 0) {
            value = 0;
            mem.set_u8(direction_byte, 0);
        }
    } else {
        value += 1;
        if (value > highest) {
            value = highest;
            mem.set_u8(direction_byte, 1);
        }
    }
    mem.set_s8(value_byte, value);
}

// The images of the screen's list, each handle into its slot of `handles`.
inline void load_images(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t count,
                        std::uint32_t handles) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < count; ++i) {
        const screen_steps::velm_screen_image_entry entry = screen_steps::screen_image_entry(mem, list, i);
        mem.set_s16(handles + 2 * entry.handle_slot, screen_steps::load_image(rdram, ctx, entry.item));
    }
}

// A cell's model by its row, with a work block, at the cell's point plus the row's offsets.
inline void create_cell_model(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& object,
                              const velm_screen_model_row& row, std::int16_t x, std::int16_t y) {
    screen_steps::give_work_block(rdram, ctx, object);
    object.state = 1;
    screen_steps::create_single_model(rdram, ctx, object, row.model);
    screen_steps::set_axis_order(rdram, ctx, object);
    object.view_x = static_cast<float>(x) + row.x_offset;
    object.view_y = static_cast<float>(y) + row.y_offset;
    object.view_z = 0.0f;
    object.rotation_x = row.rotation_x;
    object.rotation_y = row.rotation_y;
}

// A cell's not-held marker: the animated marker model, small, 20 units above the cell's point.
inline void create_cell_marker(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& marker,
                               std::int16_t x, std::int16_t y) {
    constexpr std::int32_t kModel = 1142;
    constexpr std::int32_t kAnimation = 1143;
    constexpr float kScale = 0.22f;
    constexpr std::int32_t kRise = 20;
    screen_steps::give_work_block(rdram, ctx, marker);
    marker.state = 1;
    GuestCall{rdram, ctx}.arg(marker.address()).arg(1).arg(1).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(marker.address()).arg(2).arg(1).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(marker.address()).arg(1).arg(0).arg(0).arg(kModel).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(marker.address()).arg(2).arg(0).arg(0).arg(kAnimation).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(marker.address()).arg(0).arg(0).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(marker.address()).arg(0).arg(0).call(velm_object_part_set_animation);
    screen_steps::set_axis_order(rdram, ctx, marker);
    marker.view_x = static_cast<float>(x);
    marker.view_y = static_cast<float>(y - kRise);
    screen_steps::set_uniform_scale(marker, kScale);
}

// Where a shop keeps its state and its purchase's and description's words.
struct ShopLayout {
    std::uint32_t state_byte;
    std::uint8_t menu_state;  // the state the purchase and the description go back to
    std::uint32_t wait_byte;
    std::uint32_t answer_byte;  // 0 yes, 1 no
    std::uint32_t cell_byte;
    std::int32_t first_model_record;
    std::int32_t first_marker_record;
    std::uint32_t description_page;  // word: the page's first line pointer, 0 before the first
    std::uint32_t descriptions;      // word per item: its first page
    std::uint32_t line_count_byte;
    std::uint32_t last_page_byte;
    std::uint32_t mark_offset_byte;
    std::uint32_t mark_direction_byte;
    std::int32_t description_back_sound;
    // The selected item or part set, and its purchase: the count added, the price paid.
    std::int32_t (*selected)(std::uint8_t* rdram, guest_context* ctx);
    void (*buy)(std::uint8_t* rdram, guest_context* ctx, std::int32_t selected);
};

// The purchase's question: after a purchase its wait runs out before the menu comes back; A takes
// the answer, B goes back, left and right choose.
inline void purchase_step(std::uint8_t* rdram, guest_context* ctx, const ShopLayout& shop) {
    constexpr std::int16_t kBoughtEffectFrames = 20;
    constexpr std::int8_t kWaitFrames = 22;
    const GuestMemory mem{rdram};
    const std::int8_t wait = mem.s8(shop.wait_byte);
    if (wait != 0) {
        mem.set_s8(shop.wait_byte, static_cast<std::int8_t>(wait - 1));
        if (wait - 1 == 0) {
            mem.set_u8(shop.state_byte, shop.menu_state);
        }
        return;
    }
    const std::uint16_t presses = screen_steps::new_presses(mem);
    if ((presses & osemu::kContButtonA) != 0) {
        const std::uint8_t answer = mem.u8(shop.answer_byte);
        if (answer == 1) {
            mem.set_u8(shop.state_byte, shop.menu_state);
            screen_steps::play(rdram, ctx, screen_steps::kSoundBack);
        } else if (answer == 0) {
            shop.buy(rdram, ctx, shop.selected(rdram, ctx));
            const std::int8_t cell = mem.s8(shop.cell_byte);
            velm_object_work{mem, screen_steps::screen_record(mem, shop.first_marker_record + cell).work}.counter[0] =
                kBoughtEffectFrames;
            velm_object_work{mem, screen_steps::screen_record(mem, shop.first_model_record + cell).work}.counter[0] =
                kBoughtEffectFrames;
            mem.set_s8(shop.wait_byte, kWaitFrames);
            screen_steps::play(rdram, ctx, screen_steps::kSoundBought);
        }
    } else if ((presses & osemu::kContButtonB) != 0) {
        mem.set_u8(shop.state_byte, shop.menu_state);
        screen_steps::play(rdram, ctx, screen_steps::kSoundBack);
    } else {
        const std::uint16_t pad = screen_steps::pad_repeat(mem);
        if ((pad & osemu::kContButtonRight) != 0) {
            mem.set_u8(shop.answer_byte, 1);
            screen_steps::play(rdram, ctx, screen_steps::kSoundMove);
        } else if ((pad & osemu::kContButtonLeft) != 0) {
            mem.set_u8(shop.answer_byte, 0);
            screen_steps::play(rdram, ctx, screen_steps::kSoundMove);
        }
    }
}

// The description's pages: its first page on the first frame, then A turns a page or, on the
// last, goes back, as B does; each frame counts the page's lines (up to ten, to the page's or the
// text's end mark) and swings the more-pages mark.
inline void description_step(std::uint8_t* rdram, guest_context* ctx, const ShopLayout& shop) {
    constexpr std::uint32_t kLinesMeasured = 10;
    constexpr std::uint16_t kTextEnd = 0x88A4;
    constexpr std::uint16_t kPageEnd = 0x97F6;
    constexpr std::int8_t kMarkHighest = 6;
    const GuestMemory mem{rdram};
    if (mem.u32(shop.description_page) == 0) {
        const auto selected = static_cast<std::uint32_t>(shop.selected(rdram, ctx));
        mem.set_u32(shop.description_page, mem.u32(shop.descriptions + 4 * selected));
        mem.set_s8(shop.line_count_byte, 0);
        mem.set_u8(shop.last_page_byte, 0);
        mem.set_s8(shop.mark_offset_byte, 0);
        mem.set_u8(shop.mark_direction_byte, 0);
    } else {
        const std::uint16_t presses = screen_steps::new_presses(mem);
        if ((presses & osemu::kContButtonA) != 0) {
            if (mem.u8(shop.last_page_byte) != 0) {
                mem.set_u8(shop.state_byte, shop.menu_state);
            } else {
                const auto lines = static_cast<std::uint32_t>(mem.s8(shop.line_count_byte));
                mem.set_u32(shop.description_page, mem.u32(shop.description_page) + 4 * lines + 4);
            }
            screen_steps::play(rdram, ctx, screen_steps::kSoundMove);
        } else if ((presses & osemu::kContButtonB) != 0) {
            mem.set_u8(shop.state_byte, shop.menu_state);
            screen_steps::play(rdram, ctx, shop.description_back_sound);
        }
    }
    const std::uint32_t page = mem.u32(shop.description_page);
    for (std::uint32_t i = 0; i < kLinesMeasured; ++i) {
        const std::uint16_t first = mem.u16(mem.u32(page + 4 * i));
        if (first == kTextEnd || first == kPageEnd) {
            mem.set_s8(shop.line_count_byte, static_cast<std::int8_t>(i));
            mem.set_u8(shop.last_page_byte, first == kTextEnd ? 1 : 0);
            break;
        }
    }
    swing(mem, shop.mark_offset_byte, shop.mark_direction_byte, kMarkHighest);
}

}  // namespace game::section03::shop_steps
