#pragma once
// A menu screen as the dispatcher leaves it: a display list to write into, a framebuffer address,
// the common overlay's loaders stood in (their images are the common overlay's tests' business),
// a cartridge whose items of ROM table 0 are the images a screen loads, served through the
// runtime's DMA, and what the screen drew read back as events: each image the 2D image draw was
// handed (named by its ROM item, which each image's first pixel word holds), each widescreen
// layer, each music request.

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_build.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section01/game_state.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "runtime/native_hooks.h"
#include "runtime/os_calls.h"
#include "section02_fixture.h"
#include "test_support/cartridge.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace section02_test {

using Words = std::vector<std::uint32_t>;
using Events = std::vector<std::string>;

class MenuScreenTest : public Section02Test {
protected:
    // The game state's progress index, the stage map's current point, by its documented address
    // apart from the record that declares it, so that a wrong offset there shows here.
    static constexpr std::uint32_t kCurrentMapPoint = 0x801B369C;
    static constexpr std::uint32_t kDisplayList = 0x80300000;
    // The bank's work area, where the stage map's camera puts its matrices.
    static constexpr std::uint32_t kWorkArea = 0x80310000;
    static constexpr std::uint32_t kFramebuffer = 0x803DA000;
    static constexpr std::uint32_t kFrameBank = 0x8010E310;
    static constexpr std::uint32_t kModeArguments = 0x80171C50;
    static constexpr std::uint32_t kPlayingSong = 0x31;
    // ROM table 0: its offsets word table and where its items lie in the cartridge.
    static constexpr std::uint32_t kTable0Offsets = 0x80071B80;
    static constexpr std::uint32_t kTable0Base = 0x1C5DE0;
    static constexpr std::uint32_t kTable51Offsets = 0x8007517C;
    static constexpr std::uint32_t kTable51Base = 0x682240;
    // An item: its 16-byte header, then the image block's header and 32 bytes of pixels.
    static constexpr std::uint32_t kImageBlockBytes = 16 + 32;
    static constexpr std::uint32_t kItemBytes = 16 + kImageBlockBytes;
    static constexpr std::uint32_t item_offset(std::uint32_t item) { return (item % 0x800) * kItemBytes; }

    MenuScreenTest() {
        namespace s0 = game::section00;
        events().clear();
        cartridge.install();
        mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
        mem.set_u32(s0::kDisplayListPointer, kDisplayList);
        mem.set_u32(s0::kFramebufferA, kFramebuffer);
        mem.set_u32(s0::kCurrentBank, kFrameBank);
        mem.set_u32(s0::kCurrentWorkArea, kWorkArea);
        mem.set_u32(s0::kScreenWidth, 320);
        mem.set_u32(s0::kScreenHeight, 240);
        call(velm_process_init_all);
        // A song is playing, on no player: a music request is remembered and starts nothing.
        game::section00::velm_sound_slot{mem, game::section00::kSequenceSlots}.handle = kPlayingSong;
        stand_ins({game::section01::fn::velm_common_load_assets, game::section01::fn::velm_text_load_assets,
                   game::section01::fn::velm_window_load_assets});
        velm_native_localized_image_hook.install([](std::uint8_t* rdram, guest_context* ctx) {
            const GuestArgs args{rdram, ctx};
            std::ostringstream event;
            event << "image " << GuestMemory{rdram}.u32(args.u32(6)) << " at " << args.f12() << "," << args.f14()
                  << " option " << args.u32(8);
            events().push_back(event.str());
            return true;
        });
        velm_native_widescreen_layer_begin.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
            events().push_back("begin " + std::to_string(kind));
        });
        velm_native_widescreen_layer_end.install([](std::uint8_t*, guest_context*, std::uint32_t kind) {
            events().push_back("end " + std::to_string(kind));
        });
        velm_native_remember_music_request.install([](std::uint8_t*, guest_context* ctx) {
            events().push_back("music " + std::to_string(static_cast<std::uint32_t>(ctx->r[reg::a0])));
        });
    }
    ~MenuScreenTest() override { uninstall_native_hooks(); }

    static Events& events() {
        static Events log;
        return log;
    }
    // Item `item` of ROM table 0: an image block without a palette, its first pixel word the item
    // number, so the draw hook can name it.
    void put_image_item(std::uint32_t item, std::uint32_t width = 16, std::uint32_t height = 8) {
        std::vector<std::uint8_t> block(kImageBlockBytes, 0);
        const auto put_word = [&](std::uint32_t at, std::uint32_t word) {
            for (int k = 0; k < 4; ++k) {
                block[at + k] = static_cast<std::uint8_t>(word >> (24 - 8 * k));
            }
        };
        put_word(8, width);
        put_word(12, height);
        put_word(16, item);
        put_item(kTable0Offsets, kTable0Base, item, block);
    }
    // The stage map's message scene: its models and animations, items of ROM tables 0 and 51, as
    // empty blocks (a model without nodes).
    void put_map_scene_items() {
        // ROM table 51 lies past the image items' part of the cartridge.
        cartridge.bytes().resize(kTable51Base + item_offset(1239));
        const std::vector<std::uint8_t> empty(kImageBlockBytes, 0);
        for (std::uint32_t item = 917; item <= 925; ++item) {
            put_item(kTable0Offsets, kTable0Base, item, empty);
        }
        for (std::uint32_t item = 1235; item <= 1238; ++item) {
            put_item(kTable51Offsets, kTable51Base, item, empty);
        }
    }
    // Each item has a place of its own in its table's part of the cartridge, so neighbouring items
    // share their boundary in the offsets table whatever order they come in.
    void put_item(std::uint32_t offsets, std::uint32_t base, std::uint32_t item,
                  const std::vector<std::uint8_t>& block) {
        const std::uint32_t offset = item_offset(item);
        mem.set_u32(offsets + 4 * item, offset);
        mem.set_u32(offsets + 4 * (item + 1), item_offset(item + 1));
        cartridge.put_item(base + offset, 0, block, static_cast<std::uint32_t>(block.size()));
        cartridge.install();
    }
    // The ROM item an asset handle holds.
    std::int32_t item_of(std::int32_t handle) const {
        return game::section00::asset_records(mem)[static_cast<std::uint32_t>(handle)].id;
    }
    // The mode's argument byte, as the mode change that opened the screen left it.
    void enter_with_argument(std::uint32_t mode, std::uint8_t argument) const {
        mem.set_u32(game::section00::kGameMode, mode);
        mem.set_u8(kModeArguments + mode, argument);
    }
    std::uint32_t game_mode() const { return mem.u32(game::section00::kGameMode); }
    std::uint8_t mode_argument(std::uint32_t mode) const { return mem.u8(kModeArguments + mode); }
    // A new press of controller 1, as the pad read leaves it for the next tick's selection.
    void press(std::uint16_t buttons) const { mem.set_u16(game::section00::kPadNewlyPressed, buttons); }
    // A newly entered d-pad direction of controller 1, which the d-pad repeat reports at once.
    void press_dpad(std::uint16_t direction) const { mem.set_u16(game::section00::kPadStickNewlyEntered, direction); }
    // The opening fade is over: presses count again.
    void fade_finished() const { mem.set_s8(game::section00::fade::kMode, game::section00::fade::kCleared); }

    // The effect the sound interface took last: with no player to start, each effect lands in the
    // first effect slot and keeps its number there.
    std::int32_t last_effect() const { return game::section00::velm_sound_slot{mem, game::section00::kEffectSlots}.id; }
    game::section00::velm_process_slot slot(std::uint32_t n) const { return game::section00::process_slots(mem)[n]; }
    std::int8_t fade_mode() const { return mem.s8(game::section00::fade::kMode); }
    Words display_list() const {
        return ram.read_words(kDisplayList, (mem.u32(game::section00::kDisplayListPointer) - kDisplayList) / 4);
    }
    void restart_list() const { mem.set_u32(game::section00::kDisplayListPointer, kDisplayList); }

    test_support::Cartridge cartridge;
};

}  // namespace section02_test
