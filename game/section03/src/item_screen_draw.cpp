// The item screen's draw: the screen model with its own camera, then a green panel with its
// images, the name, price and money, the pulsing cell frame, the page's models in two passes, and
// the window of the page state. The state-dependent parts read the drawn state, the page state as
// the previous frame left it, so a change shows one frame after the logic made it.
#include "game/section03/item_screen.h"

#include "game/section00/point_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section01/window_frames.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/screen_frame.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "screen_steps.h"
#include "shop_steps.h"

#include <cstdint>

using namespace game::section03;
namespace item = game::section03::velm_item_screen;
namespace frame = game::section03::velm_screen_frame;
namespace steps = game::section03::screen_steps;
namespace text = game::section03::screen_steps::shop_text;
using game::section00::velm_game_state;

namespace item_screen_draw {

constexpr std::uint32_t kLayer = 9;
constexpr std::uint32_t kFirstDigitSlot = 10;
constexpr std::uint32_t kFirstLivingMemberSlot = 21;
constexpr std::uint32_t kFirstFallenMemberSlot = 27;
constexpr std::uint32_t kLivingMemberAlpha = 128;
constexpr std::int8_t kBounceHighest = 5;
constexpr std::uint32_t kRevivePrompt = 0x80216828;
constexpr std::uint32_t kCellFrameWidth = 40;
constexpr std::uint32_t kCellFrameHeight = 34;

std::int8_t drawn(const GuestMemory& mem) { return mem.s8(item::kDrawnState); }
std::int16_t handle(const GuestMemory& mem, std::uint32_t slot) { return mem.s16(item::kImageHandles + 2 * slot); }
void draw_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, float x, float y) {
    steps::draw_image(rdram, ctx, handle(GuestMemory{rdram}, slot), x, y);
}
std::int32_t selected_item(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    return static_cast<std::int32_t>(GuestCall{rdram, ctx}
                                         .arg(static_cast<std::int32_t>(mem.s8(item::kPage)))
                                         .arg(static_cast<std::int32_t>(mem.s8(item::kCell)))
                                         .call(velm_item_grid_item)
                                         .v0());
}
std::int32_t count(std::uint8_t* rdram, guest_context* ctx, std::int32_t n) {
    return GuestCall{rdram, ctx}.arg(n).call(velm_item_count_get).s_v0();
}
void number(std::uint8_t* rdram, guest_context* ctx, std::int32_t value, std::int32_t x, std::int32_t y) {
    GuestCall{rdram, ctx}.arg(value).arg(x).arg(y).call(velm_screen_draw_number);
}
void cell_frame(std::uint8_t* rdram, guest_context* ctx, float x, float y, float scale_y) {
    const steps::ScreenImage image = steps::screen_image(rdram, ctx, GuestMemory{rdram}.s16(item::kCellFrameImage));
    steps::draw_image(rdram, ctx, image, x, y, kCellFrameWidth, kCellFrameHeight, 1.0f, scale_y);
}
velm_object_record record(const GuestMemory& mem, std::int32_t n) { return steps::screen_record(mem, n); }

}  // namespace item_screen_draw

namespace isd = item_screen_draw;

void velm_screen_draw_number(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    steps::draw_two_digits(rdram, ctx, item::kImageHandles, isd::kFirstDigitSlot, args.s32(0), args.s32(1),
                           args.s32(2));
}

void velm_item_screen_draw_base(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_ui_draw_boundary(rdram, ctx, game::section03::fn::velm_item_screen_draw_base, 0);
    steps::world_state_a(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_screen_panel_fill);
    steps::world_state_a(rdram, ctx);
    isd::draw_slot(rdram, ctx, 1, 21, 61);
    isd::draw_slot(rdram, ctx, 2, 291, 61);
    isd::draw_slot(rdram, ctx, 3, 21, 22);
    isd::draw_slot(rdram, ctx, 4, 21, 145);
    const std::int8_t state = isd::drawn(mem);
    if (state < item::kRevive || state > item::kDescription) {
        isd::draw_slot(rdram, ctx, 5, 128, 151);
    }
    std::int8_t offset = mem.s8(item::kBounceOffset);
    if (mem.s8(item::kBounceDirection) == 1) {
        offset -= 1;
        if (offset < 0) {
            offset = 0;
            mem.set_s8(item::kBounceDirection, 0);
        }
    } else {
        offset += 1;
        if (offset > isd::kBounceHighest) {
            offset = isd::kBounceHighest;
            mem.set_s8(item::kBounceDirection, 1);
        }
    }
    mem.set_s8(item::kBounceOffset, offset);
    isd::draw_slot(rdram, ctx, 6, static_cast<float>(20 - offset), 91);
    isd::draw_slot(rdram, ctx, 7, static_cast<float>(282 + offset), 91);
    isd::draw_slot(rdram, ctx, 8, 219, 38);
    isd::draw_slot(rdram, ctx, 20, 249, 46);
    const std::int32_t n = isd::selected_item(rdram, ctx);
    std::int32_t price = 0;
    if (isd::count(rdram, ctx, n) == 0) {
        price = GuestCall{rdram, ctx}.arg(n).call(velm_item_default_get).s_v0();
        if (price == -1) {
            price = 0;
        }
    }
    isd::number(rdram, ctx, price, 258, 46);
    if (state != item::kRevive && state != item::kRefusal && state != item::kDescription) {
        isd::draw_slot(rdram, ctx, 9, 224, 179);
        isd::draw_slot(rdram, ctx, 20, 239, 190);
        isd::number(rdram, ctx, isd::count(rdram, ctx, game::section03::shop_steps::kMoneyItem), 248, 190);
    }
    velm_native_ui_draw_boundary(rdram, ctx, game::section03::fn::velm_item_screen_draw_base, 1);
}

void velm_item_screen_draw_name_and_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t n = isd::selected_item(rdram, ctx);
    if (isd::count(rdram, ctx, n) != -1) {
        steps::text_setup(rdram, ctx);
        steps::draw_text(rdram, ctx, mem.u32(item::kItemNames + 4 * static_cast<std::uint32_t>(n)), 40, 40);
    }
    steps::world_state_b(rdram, ctx, mem.u8(item::kPulseLevelLowByte));
    using game::section00::velm_screen_point;
    const velm_screen_point position{
        mem, item::kCellFramePositions + velm_screen_point::kSize * static_cast<std::uint32_t>(mem.s8(item::kCell))};
    isd::cell_frame(rdram, ctx, position.x, position.y, 1.0f);
}

void velm_item_screen_action_cursor_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (isd::drawn(mem) != item::kActions) {
        return;
    }
    const velm_object_record cursor = isd::record(mem, item::kActionCursorRecord);
    steps::set_draw_mode(rdram, ctx, 1);
    steps::load_object_matrices(rdram, ctx, cursor);
    GuestCall{rdram, ctx}.call(velm_world_fog_clear);
    steps::draw_part(rdram, ctx, cursor);
}

void velm_item_screen_page_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    for (std::int32_t n = item::kFirstItemRecord; n < item::kDetailRecord; ++n) {
        const velm_object_record object = isd::record(mem, n);
        if (object.state == 0) {
            continue;
        }
        const bool second_pass_only = velm_object_work{mem, object.work}.scaled != 0;
        if (pass == 0) {
            steps::load_object_matrices(rdram, ctx, object);
            if (second_pass_only) {
                continue;
            }
            steps::set_draw_mode(rdram, ctx, 1);
        } else {
            GuestCall{rdram, ctx}.arg(object.address()).call(velm_set_node_anchor_point);
            steps::set_draw_mode(rdram, ctx, second_pass_only ? 3 : 2);
        }
        steps::screen_fog(rdram, ctx);
        steps::draw_part(rdram, ctx, object);
    }
    if (pass == 1 && mem.s8(item::kPage) == 0) {
        for (std::int32_t t = 0; t < item::kCells; ++t) {
            const auto n =
                static_cast<std::int32_t>(GuestCall{rdram, ctx}.arg(0).arg(t).call(velm_item_grid_item).v0());
            const std::int32_t held = isd::count(rdram, ctx, n);
            if (held >= 0) {
                isd::number(rdram, ctx, held, 65 + 40 * (t % item::kColumns), 80 + 27 * (t / item::kColumns));
            }
        }
    }
}

void velm_item_screen_detail_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    const velm_object_record detail = isd::record(mem, item::kDetailRecord);
    if (detail.state == 0) {
        return;
    }
    steps::set_draw_mode(rdram, ctx, pass + 1);
    if (pass == 0) {
        steps::load_object_matrices(rdram, ctx, detail);
    } else {
        GuestCall{rdram, ctx}.arg(detail.address()).call(velm_set_node_anchor_point);
    }
    GuestCall{rdram, ctx}.call(velm_world_fog_clear);
    steps::draw_part(rdram, ctx, detail);
}

void velm_item_screen_revive_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (isd::drawn(mem) != item::kRevive) {
        return;
    }
    steps::text_setup(rdram, ctx);
    steps::draw_text(rdram, ctx, isd::kRevivePrompt, 128, 168);
    GuestCall{rdram, ctx}.arg(1).arg(32).arg(92).arg(288).arg(144).call_at(game::section01::fn::velm_window_draw_frame);
    const velm_game_state state{mem};
    for (std::int32_t c = 0; c < frame::kPartySize; ++c) {
        if (state.joined(c) == 0) {
            continue;
        }
        const auto k = static_cast<std::uint32_t>(c);
        std::uint32_t slot = isd::kFirstFallenMemberSlot + k;
        if (state.health(c) != 0) {
            steps::world_state_b(rdram, ctx, isd::kLivingMemberAlpha);
            slot = isd::kFirstLivingMemberSlot + k;
        } else {
            steps::world_state_a(rdram, ctx);
        }
        isd::draw_slot(rdram, ctx, slot, static_cast<float>(44 + 40 * c), 100);
    }
    steps::world_state_a(rdram, ctx);
    isd::cell_frame(rdram, ctx, static_cast<float>(40 + 40 * mem.s8(item::kReviveCursor)), 96, 1.2f);
}

void velm_item_screen_refusal_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (isd::drawn(mem) != item::kRefusal) {
        return;
    }
    steps::text_setup(rdram, ctx);
    if (mem.s8(item::kPage) != 0 && isd::count(rdram, ctx, isd::selected_item(rdram, ctx)) == 0) {
        steps::draw_text(rdram, ctx, text::kNotHeldLines[0], 128, 162);
        steps::draw_text(rdram, ctx, text::kNotHeldLines[1], 128, 174);
    } else {
        steps::draw_text(rdram, ctx, text::kHeldLine, 128, 168);
    }
}

void velm_item_screen_buy_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (isd::drawn(mem) != item::kBuy) {
        return;
    }
    steps::text_setup(rdram, ctx);
    steps::draw_text(rdram, ctx, text::kQuestion, 120, 160);
    steps::draw_text(rdram, ctx, text::kAnswers[0], 132, 176);
    steps::draw_text(rdram, ctx, text::kAnswers[1], 180, 176);
    steps::draw_text(rdram, ctx, text::kAnswerMark, 120 + 48 * mem.s8(item::kBuyAnswer), 176);
}

void velm_item_screen_description_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t page = mem.u32(item::kDescriptionPage);
    if (isd::drawn(mem) != item::kDescription || page == 0) {
        return;
    }
    steps::text_setup(rdram, ctx);
    const std::int8_t lines = mem.s8(item::kLineCount);
    for (std::int32_t i = 0; i < lines; ++i) {
        steps::draw_text_of(rdram, ctx, page + 4 * static_cast<std::uint32_t>(i), 112, 152 + 12 * i);
    }
    if (mem.s8(item::kLastPage) == 0) {
        steps::draw_text(rdram, ctx, text::kMoreMark, 264, 188 + mem.s8(item::kMarkOffset));
    }
}

void velm_item_screen_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    velm_native_widescreen_layer_begin(rdram, ctx, isd::kLayer);
    if (mem.s8(frame::kSubState) == frame::kRunning) {
        steps::screen_view(rdram, ctx, 1, frame::kScreenModelCamera);
        GuestCall{rdram, ctx}.call(velm_screen_model_draw);
        steps::screen_view(rdram, ctx, 0, frame::kScreenCamera);
        GuestCall{rdram, ctx}.call(velm_item_screen_draw_base);
        GuestCall{rdram, ctx}.call(velm_item_screen_draw_name_and_cursor);
        GuestCall{rdram, ctx}.call(velm_item_screen_action_cursor_draw);
        GuestCall{rdram, ctx}.arg(0).call(velm_item_screen_page_draw);
        GuestCall{rdram, ctx}.arg(0).call(velm_item_screen_detail_draw);
        GuestCall{rdram, ctx}.arg(1).call(velm_item_screen_page_draw);
        GuestCall{rdram, ctx}.arg(1).call(velm_item_screen_detail_draw);
        GuestCall{rdram, ctx}.call(velm_item_screen_revive_draw);
        GuestCall{rdram, ctx}.call(velm_item_screen_refusal_draw);
        GuestCall{rdram, ctx}.call(velm_item_screen_buy_draw);
        GuestCall{rdram, ctx}.call(velm_item_screen_description_draw);
    }
    mem.set_s8(item::kDrawnState, mem.s8(item::kPageState));
    velm_native_widescreen_layer_end(rdram, ctx, isd::kLayer);
}
