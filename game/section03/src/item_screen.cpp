// In-world screen A, the item screen: its update inside the screen frame, the six page states,
// the objects of the page, the detail model and the action cursor, and its images. What the use
// check and the trigger started for an item do is the world's item use.
#include "game/section03/item_screen.h"

#include "game/section00/camera.h"
#include "game/section00/game_heap.h"
#include "game/section00/object_parts.h"
#include "game/section00/point_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/item_use.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_frame.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "screen_steps.h"
#include "shop_steps.h"
#include "world_steps.h"

#include <cstdint>

using namespace game::section03;
namespace item = game::section03::velm_item_screen;
namespace frame = game::section03::velm_screen_frame;
namespace steps = game::section03::screen_steps;
namespace shop = game::section03::shop_steps;
using game::section00::velm_game_state;

namespace item_screen {

constexpr std::int32_t kReviveItem = 2;
constexpr std::int32_t kNeverObtained = -1;
constexpr std::int8_t kOptionUse = 0;
constexpr std::int8_t kOptionBuy = 1;
constexpr std::int8_t kOptionDescription = 2;
constexpr std::int8_t kOptions = 3;

constexpr float kFallenItemScale = 0.5f;
constexpr float kDetailTurn = 4.0f;

class ItemScreen {
public:
    ItemScreen(std::uint8_t* rdram, guest_context* ctx) : rdram_(rdram), ctx_(ctx), mem(rdram) {}

    GuestCall call() const { return GuestCall{rdram_, ctx_}; }
    std::int8_t page() const { return mem.s8(item::kPage); }
    std::int8_t cell() const { return mem.s8(item::kCell); }
    void set_state(std::int8_t state) const { mem.set_s8(item::kPageState, state); }
    std::int32_t grid_item(std::int32_t page, std::int32_t cell) const {
        return static_cast<std::int32_t>(call().arg(page).arg(cell).call(velm_item_grid_item).v0());
    }
    std::int32_t selected_item() const { return grid_item(page(), cell()); }
    std::int32_t count(std::int32_t n) const { return call().arg(n).call(velm_item_count_get).s_v0(); }
    std::int32_t price(std::int32_t n) const { return call().arg(n).call(velm_item_default_get).s_v0(); }
    void add(std::int32_t n, std::int32_t delta) const { call().arg(n).arg(delta).call(velm_item_count_add); }
    void play(std::int32_t sound) const { steps::play(rdram_, ctx_, sound); }
    velm_screen_model_row row(std::int32_t n) const {
        return velm_screen_model_row{mem,
                                     item::kItemRecords + velm_screen_model_row::kSize * static_cast<std::uint32_t>(n)};
    }
    static velm_object_record record(const GuestMemory& mem, std::int32_t n) {
        return velm_object_record{mem, object_record_address(n)};
    }
    velm_object_record record(std::int32_t n) const { return record(mem, n); }

    // Every path that ends the screen: closing on the frame after the blank frames, its sound.
    void end(std::int32_t sound) const {
        mem.set_s8(frame::kSubState, frame::kClosing);
        call().call(velm_item_screen_release);
        call().arg(frame::kBlankFrames).call(velm_world_blank_frames_set);
        play(sound);
    }

    std::uint8_t* rdram_;
    guest_context* ctx_;
    GuestMemory mem;
};

std::int32_t selected_item(std::uint8_t* rdram, guest_context* ctx) { return ItemScreen{rdram, ctx}.selected_item(); }

void buy(std::uint8_t* rdram, guest_context* ctx, std::int32_t n) {
    const ItemScreen s{rdram, ctx};
    s.add(n, 1);
    s.add(shop::kMoneyItem, -s.price(n));
}

constexpr shop::ShopLayout kShop = {
    .state_byte = item::kPageState,
    .menu_state = static_cast<std::uint8_t>(item::kActions),
    .wait_byte = item::kBuyWait,
    .answer_byte = item::kBuyAnswer,
    .cell_byte = item::kCell,
    .first_model_record = item::kFirstItemRecord,
    .first_marker_record = item::kFirstMarkerRecord,
    .description_page = item::kDescriptionPage,
    .descriptions = item::kItemDescriptions,
    .line_count_byte = item::kLineCount,
    .last_page_byte = item::kLastPage,
    .mark_offset_byte = item::kMarkOffset,
    .mark_direction_byte = item::kMarkDirection,
    .description_back_sound = steps::kSoundBack,
    .selected = selected_item,
    .buy = buy,
};

}  // namespace item_screen

using item_screen::ItemScreen;

void velm_item_grid_item(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t page = args.u32(0);
    const std::uint32_t cell = args.u32(1);
    guest_return(ctx, GuestMemory{rdram}.u8(item::kGridItems + item::kCells * page + cell));
}

void velm_item_screen_load_images(std::uint8_t* rdram, guest_context* ctx) {
    shop::load_images(rdram, ctx, item::kImageList, item::kImageCount, item::kImageHandles);
}

void velm_item_screen_keep_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < item::kImageCount; ++i) {
        const steps::velm_screen_image_entry entry = steps::screen_image_entry(mem, item::kImageList, i);
        steps::keep_image(rdram, ctx, mem.s16(item::kImageHandles + 2 * entry.handle_slot));
    }
}

void velm_item_screen_load_cursor_image(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s16(item::kCellFrameImage, steps::load_image(rdram, ctx, shop::kCursorFrameItem));
    mem.set_s16(item::kPulseLevel, shop::kPulseHigh);
    mem.set_s8(item::kPulseDirection, 0);
}

void velm_item_screen_keep_cursor_image(std::uint8_t* rdram, guest_context* ctx) {
    steps::keep_image(rdram, ctx, GuestMemory{rdram}.s16(item::kCellFrameImage));
}

void velm_item_screen_page_create(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    const std::int8_t page = s.page();
    for (std::int32_t k = 0; k < item::kCells; ++k) {
        const std::int32_t n = s.grid_item(page, k);
        const std::int32_t count = s.count(n);
        const velm_screen_model_row row = s.row(n);
        const game::section00::velm_screen_point position{
            s.mem,
            item::kCellModelPositions + game::section00::velm_screen_point::kSize * static_cast<std::uint32_t>(k)};
        const std::int16_t x = position.x;
        const std::int16_t y = position.y;

        const velm_object_record object = s.record(item::kFirstItemRecord + k);
        shop::create_cell_model(rdram, ctx, object, row, x, y);
        steps::set_uniform_scale(object, row.scale);
        velm_object_work{s.mem, object.work}.target_scale = 1.0f;
        if (count == item_screen::kNeverObtained) {
            steps::hide_part(rdram, ctx, object);
        }

        const velm_object_record marker = s.record(item::kFirstMarkerRecord + k);
        shop::create_cell_marker(rdram, ctx, marker, x, y);
        if (page == 0 || count != 0) {
            steps::hide_part(rdram, ctx, marker);
        }
    }
}

void velm_item_screen_page_release(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t n = item::kFirstItemRecord; n < item::kDetailRecord; ++n) {
        release(rdram, ctx, ItemScreen::record(mem, n));
    }
}

void velm_item_screen_page_animate(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    velm_native_ui_mark_screen(rdram, shop::kCellsScreenBit);
    const std::int8_t page = s.page();
    for (std::int32_t k = 0; k < item::kCells; ++k) {
        const velm_object_record object = s.record(item::kFirstItemRecord + k);
        if (object.state == 0) {
            continue;
        }
        const std::int32_t n = s.grid_item(page, k);
        const float scale = s.row(n).scale;
        if (page == 0) {
            steps::set_uniform_scale(object, scale);
            continue;
        }
        const velm_object_work work{s.mem, object.work};
        if (work.counter[0] != 0) {
            work.counter[0] = static_cast<std::int16_t>(work.counter[0] - 1);
            steps::limit_part_scale(rdram, ctx, object);
            steps::set_uniform_scale(object, scale);
        } else if (s.count(n) > 0) {
            steps::set_uniform_scale(object, scale);
            steps::limit_part_scale(rdram, ctx, object);
        } else {
            steps::set_uniform_scale(object, scale * item_screen::kFallenItemScale);
            steps::set_part_scale(rdram, ctx, object, item_screen::kFallenItemScale);
            work.scaled = 1;
        }
    }
    for (std::int32_t k = 0; k < item::kCells; ++k) {
        const velm_object_record marker = s.record(item::kFirstMarkerRecord + k);
        if (marker.state == 0) {
            continue;
        }
        steps::animate_cell_marker(rdram, ctx, marker);
    }
}

void velm_item_screen_detail_create(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    const std::int32_t n = s.selected_item();
    const velm_screen_model_row row = s.row(n);
    const velm_object_record detail = s.record(item::kDetailRecord);
    detail.state = 1;
    steps::create_single_model(rdram, ctx, detail, row.model);
    steps::set_axis_order(rdram, ctx, detail);
    const double factor = s.mem.f64(item::kDetailOffsetFactor);
    detail.view_x = static_cast<float>(static_cast<double>(row.x_offset) * factor + s.mem.f64(item::kDetailX));
    detail.view_y = static_cast<float>(static_cast<double>(row.y_offset) * factor + s.mem.f64(item::kDetailY));
    detail.view_z = 0.0f;
    detail.rotation_x = row.rotation_x;
    detail.rotation_y = row.rotation_y;
    detail.rotation_z = 0.0f;
    steps::set_uniform_scale(detail,
                             static_cast<float>(static_cast<double>(row.scale) * s.mem.f64(item::kDetailScaleFactor)));
    if (s.count(n) == item_screen::kNeverObtained) {
        steps::hide_part(rdram, ctx, detail);
    }
}

void velm_item_screen_detail_release(std::uint8_t* rdram, guest_context* ctx) {
    release(rdram, ctx, ItemScreen::record(GuestMemory{rdram}, item::kDetailRecord));
}

void velm_item_screen_detail_turn(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    velm_native_ui_mark_screen(rdram, shop::kTurningModelScreenBit);
    const velm_object_record detail = s.record(item::kDetailRecord);
    if (detail.state != 0) {
        detail.rotation_y = steps::wrap_degrees(rdram, ctx, detail.rotation_y, item_screen::kDetailTurn);
    }
}

void velm_item_screen_action_cursor_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    steps::create_menu_cursor(rdram, ctx, steps::screen_record(mem, item::kActionCursorRecord));
    mem.set_s8(item::kActionOption, 0);
}

void velm_item_screen_action_cursor_release(std::uint8_t* rdram, guest_context* ctx) {
    release(rdram, ctx, ItemScreen::record(GuestMemory{rdram}, item::kActionCursorRecord));
}

void velm_item_screen_grid_step(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    const GuestMemory mem = s.mem;
    shop::pulse_step(mem, item::kPulseLevel, item::kPulseDirection);
    const std::uint16_t presses = steps::new_presses(mem);
    if ((presses & osemu::kContButtonA) != 0) {
        if (s.count(s.selected_item()) == item_screen::kNeverObtained) {
            s.play(steps::kSoundRefused);
        } else {
            s.set_state(item::kActions);
            mem.set_s8(item::kActionOption, 0);
            mem.set_s16(item::kPulseLevel, shop::kPulseHigh);
            s.play(steps::kSoundConfirm);
        }
        return;
    }
    if ((presses & osemu::kContButtonB) != 0) {
        s.end(steps::kSoundBack);
        return;
    }
    const std::uint16_t pad = steps::pad_repeat(mem);
    std::int8_t cell = s.cell();
    std::int8_t page = s.page();
    bool page_changed = false;
    if ((pad & osemu::kContButtonLeft) != 0) {
        if (cell % item::kColumns != 0) {
            cell -= 1;
        } else {
            cell += item::kColumns - 1;
            page = page == 0 ? item::kPages - 1 : page - 1;
            page_changed = true;
        }
    } else if ((pad & osemu::kContButtonRight) != 0) {
        if (cell % item::kColumns == item::kColumns - 1) {
            cell -= item::kColumns - 1;
            page = page == item::kPages - 1 ? 0 : page + 1;
            page_changed = true;
        } else {
            cell += 1;
        }
    } else if ((pad & osemu::kContButtonUp) != 0) {
        cell = cell >= item::kColumns ? cell - item::kColumns : cell + 2 * item::kColumns;
    } else if ((pad & osemu::kContButtonDown) != 0) {
        cell = cell < 2 * item::kColumns ? cell + item::kColumns : cell - 2 * item::kColumns;
    } else {
        return;
    }
    mem.set_s8(item::kCell, cell);
    mem.set_s8(item::kPage, page);
    s.play(steps::kSoundMove);
    if (page_changed) {
        s.call().call(velm_item_screen_page_release);
        s.call().call(velm_item_screen_page_create);
    }
    s.call().call(velm_item_screen_detail_release);
    s.call().call(velm_item_screen_detail_create);
}

void velm_item_screen_action_step(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    const GuestMemory mem = s.mem;
    const std::int32_t n = s.selected_item();
    const std::uint16_t presses = steps::new_presses(mem);
    const std::int8_t option = mem.s8(item::kActionOption);
    if ((presses & osemu::kContButtonA) != 0) {
        if (option == item_screen::kOptionUse) {
            if (s.count(n) == 0 || s.call().arg(n).call(velm_s3_801D4978).v0() == 0) {
                s.set_state(item::kRefusal);
                s.play(steps::kSoundRefused);
            } else if (n == item_screen::kReviveItem) {
                mem.set_s8(item::kReviveCursor,
                           static_cast<std::int8_t>(
                               s.call().arg(-1).arg(1).arg(frame::kFallenMember).call(velm_party_find_next).v0()));
                s.set_state(item::kRevive);
            } else {
                s.call().arg(n).call(velm_item_use_begin);
                const std::uint8_t member = velm_game_state{mem}.current_character;
                s.end(mem.s16(item::kUseSounds + 2 * member));
            }
        } else if (option == item_screen::kOptionBuy) {
            if (s.page() != 0 && s.count(n) == 0 && s.count(shop::kMoneyItem) >= s.price(n)) {
                s.set_state(item::kBuy);
                mem.set_s8(item::kBuyAnswer, 0);
                s.play(steps::kSoundConfirm);
            } else {
                s.play(steps::kSoundRefused);
            }
        } else if (option == item_screen::kOptionDescription) {
            s.set_state(item::kDescription);
            mem.set_u32(item::kDescriptionPage, 0);
            s.play(steps::kSoundConfirm);
        }
    } else if ((presses & osemu::kContButtonB) != 0) {
        s.set_state(item::kGrid);
        s.play(steps::kSoundBack);
    } else {
        const std::uint16_t pad = steps::pad_repeat(mem);
        if ((pad & osemu::kContButtonUp) != 0) {
            mem.set_s8(item::kActionOption, option == 0 ? item_screen::kOptions - 1 : option - 1);
            s.play(steps::kSoundMove);
        } else if ((pad & osemu::kContButtonDown) != 0) {
            mem.set_s8(item::kActionOption, option == item_screen::kOptions - 1 ? 0 : option + 1);
            s.play(steps::kSoundMove);
        }
    }
    steps::place_menu_cursor(rdram, ctx, s.record(item::kActionCursorRecord), mem.s8(item::kActionOption));
}

void velm_item_screen_revive_step(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    const GuestMemory mem = s.mem;
    const std::uint16_t presses = steps::new_presses(mem);
    const std::int8_t member = mem.s8(item::kReviveCursor);
    if ((presses & osemu::kContButtonA) != 0) {
        velm_game_state{mem}.health(member) = game::section01::velm_character_record{mem, member}.maximum_health;
        s.add(item_screen::kReviveItem, -1);
        s.end(steps::kSoundRevived);
        return;
    }
    if ((presses & osemu::kContButtonB) != 0) {
        s.set_state(item::kActions);
        s.play(steps::kSoundBack);
        return;
    }
    const std::uint16_t pad = steps::pad_repeat(mem);
    std::int32_t step = 0;
    if ((pad & osemu::kContButtonLeft) != 0) {
        step = -1;
    } else if ((pad & osemu::kContButtonRight) != 0) {
        step = 1;
    } else {
        return;
    }
    mem.set_s8(item::kReviveCursor, static_cast<std::int8_t>(s.call()
                                                                 .arg(static_cast<std::int32_t>(member))
                                                                 .arg(step)
                                                                 .arg(frame::kFallenMember)
                                                                 .call(velm_party_find_next)
                                                                 .v0()));
    s.play(steps::kSoundMove);
}

void velm_item_screen_refusal_step(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    if (steps::new_presses(mem) >= steps::kAOrBPressed) {
        mem.set_s8(item::kPageState, item::kActions);
    }
}

void velm_item_screen_buy_step(std::uint8_t* rdram, guest_context* ctx) {
    shop::purchase_step(rdram, ctx, item_screen::kShop);
}

void velm_item_screen_description_step(std::uint8_t* rdram, guest_context* ctx) {
    shop::description_step(rdram, ctx, item_screen::kShop);
}

void velm_item_screen_init(std::uint8_t* rdram, guest_context* ctx) {
    const ItemScreen s{rdram, ctx};
    const GuestMemory mem = s.mem;
    mem.set_s8(item::kPageState, item::kGrid);
    // The page and the drawn state in one halfword store.
    mem.set_u16(item::kPage, 0);
    mem.set_s8(item::kCell, 0);
    mem.set_s8(item::kBounceOffset, 0);
    mem.set_s8(item::kBounceDirection, 0);
    mem.set_s8(item::kBuyAnswer, 0);
    s.call().call(velm_item_screen_load_images);
    s.call().call(velm_item_screen_load_cursor_image);
    s.call().call(velm_item_screen_action_cursor_create);
    s.call().call(velm_item_screen_page_create);
    mem.set_s8(item::kReviveCursor, 0);
    mem.set_s8(item::kBuyWait, 0);
    s.call().call(velm_item_screen_detail_create);
    s.call().arg(0).call(velm_screen_model_create);
}

void velm_item_screen_release(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_item_screen_keep_images);
    GuestCall{rdram, ctx}.call(velm_item_screen_detail_release);
    GuestCall{rdram, ctx}.call(velm_item_screen_keep_cursor_image);
    GuestCall{rdram, ctx}.call(velm_item_screen_action_cursor_release);
    GuestCall{rdram, ctx}.call(velm_item_screen_page_release);
    GuestCall{rdram, ctx}.call(velm_screen_model_release);
}

void velm_s3_801F31F4(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_screen_cameras_set);
    GuestCall{rdram, ctx}.call(velm_screen_model_animate);
    switch (mem.s8(frame::kSubState)) {
        case frame::kOpening:
            mem.set_s8(frame::kSubState, frame::kRunning);
            GuestCall{rdram, ctx}.call(velm_item_screen_init);
            steps::fade_in_from_black(rdram, ctx);
            break;
        case frame::kRunning: {
            static constexpr guest_func kStateSteps[] = {
                velm_item_screen_grid_step,    velm_item_screen_action_step, velm_item_screen_revive_step,
                velm_item_screen_refusal_step, velm_item_screen_buy_step,    velm_item_screen_description_step,
            };
            const std::int8_t state = mem.s8(item::kPageState);
            if (state >= 0 && state < static_cast<std::int8_t>(std::size(kStateSteps))) {
                GuestCall{rdram, ctx}.call(kStateSteps[state]);
            }
            GuestCall{rdram, ctx}.call(velm_item_screen_detail_turn);
            GuestCall{rdram, ctx}.call(velm_item_screen_page_animate);
            break;
        }
        case frame::kClosing:
            steps::close_to_play(rdram, ctx);
            break;
        default:
            break;
    }
    steps::orbit_cameras(rdram, ctx);
}
