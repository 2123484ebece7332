// The command panel. A button's picture is taken from its asset record at draw time; a label's
// texels and palette are kept when it is loaded.
#include "game/section23/panel.h"

#include "game/section00/game_modes.h"
#include "game/section00/render_state.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_sprites.h"
#include "game/section23/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace s20 = game::section20;
using namespace game::section23;

namespace panel {

struct Command {
    std::uint32_t button_assets[2];  // s32 asset index of the normal and the lit image
    std::uint32_t lit;               // the highlight's word: nonzero shows the lit image
    float button_x, button_y;
    std::uint32_t button_width;
    std::int32_t label_item;
    s20::PictureWords label;
    float label_x, label_y;
};

constexpr std::uint32_t kButtonHeight = 16;
constexpr std::uint32_t kLabelWidth = 40;
constexpr std::uint32_t kLabelHeight = 12;
constexpr std::uint32_t kRowSize = 12;

// By command number.
constexpr Command kCommands[] = {
    {{0x801C9054, 0x801C9058}, kPanelLit0, 140, 204, 64, 2850, {0x801C9038, 0x801C8FEC, 0x801C8FF0}, 152, 192},
    {{0x801C8FD8, 0x801C8FDC}, kPanelLit1, 208, 204, 48, 2851, {0x801C8FF4, 0x801C9034, 0x801C8FAC}, 212, 192},
    {{0x801C9028, 0x801C902C}, kPanelLit2, 88, 204, 48, 2852, {0x801C9048, 0x801C8FE4, 0x801C9210}, 92, 192},
};
// The drawing order, left to right on the screen.
constexpr std::uint32_t kDrawOrder[] = {2, 0, 1};

}  // namespace panel

void velm_s23_load_panel_images(std::uint8_t* rdram, guest_context* ctx) {
    using namespace panel;
    const GuestMemory mem{rdram};
    for (std::uint32_t state = 0; state < 2; ++state) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            const std::uint32_t item = mem.u32(kPanelButtonItems + kRowSize * state + 4 * c);
            mem.set_u32(kCommands[c].button_assets[state],
                        GuestCall{rdram, ctx}.arg(s20::kPictureTable).arg(item).call(velm_load_rom_item).v0());
        }
    }
    for (const Command& command : kCommands) {
        s20::load_picture(rdram, ctx, static_cast<std::uint32_t>(command.label_item), command.label);
    }
}

void velm_s23_draw_panel(std::uint8_t* rdram, guest_context* ctx) {
    using namespace panel;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (const std::uint32_t c : kDrawOrder) {
        const Command& command = kCommands[c];
        const std::uint32_t state = mem.s32(command.lit) != 0 ? 1 : 0;
        const std::uint32_t block = s20::asset_data(mem, mem.u32(command.button_assets[state]));
        s20::draw_picture(rdram, ctx, command.button_x, command.button_y, command.button_width, kButtonHeight,
                          s20::image_pixels(rdram, ctx, block), s20::image_palette(rdram, ctx, block));
    }
    for (const std::uint32_t c : kDrawOrder) {
        const Command& command = kCommands[c];
        s20::draw_picture(rdram, ctx, command.label_x, command.label_y, kLabelWidth, kLabelHeight, command.label);
    }
}
