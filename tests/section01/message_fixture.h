#pragma once
// The message window's tests: the window's defaults and choice row in the section's data, a
// message of pages in guest RAM, ticks with buttons held, and the sound system's effect players,
// on which the window's sound effects start.

#include "game/section00/controller_tables.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sound_player.h"
#include "game/section01/game_state.h"
#include "game/section01/message_window.h"
#include "game/section01/window_frames.h"
#include "osemu/os_records.h"
#include "runtime/native_hooks.h"
#include "text_fixture.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace section01_test {

// The codes as the game's texts hold them.
namespace codes {
constexpr std::uint16_t kMarker2 = 0x90C3;  // character 2's variant
constexpr std::uint16_t kCommon = 0x8BA4;
constexpr std::uint16_t kPageEnd = 0x8F49;
constexpr std::uint16_t kMessageEnd = 0x8AAE;
constexpr std::uint16_t kContinue = 0x91B1;
constexpr std::uint16_t kColourB = 0x90D4;
constexpr std::uint16_t kArrow = 0x8E9F;
constexpr std::uint16_t kJump = 0x94F2;
constexpr std::uint16_t kChoice = 0x939A;
constexpr std::uint16_t kFirstAnswer = 0x905E;
constexpr std::uint16_t kSecondAnswer = 0x8B55;
constexpr std::uint16_t kIndicator = 0x897E;
constexpr std::uint16_t kNoCell = 0x1234;
// The pad's newly pressed buttons and newly entered directions.
constexpr std::uint32_t kButtonA = osemu::kContButtonA;
constexpr std::uint32_t kButtonB = osemu::kContButtonB;
constexpr std::uint32_t kLeft = osemu::kContButtonLeft;
constexpr std::uint32_t kRight = osemu::kContButtonRight;
}  // namespace codes

// A text built code by code, with single digit bytes where a number follows its code.
class Text {
public:
    Text& operator<<(std::uint16_t code) {
        bytes_.push_back(static_cast<std::uint8_t>(code >> 8));
        bytes_.push_back(static_cast<std::uint8_t>(code));
        return *this;
    }
    Text& digits(const char* text) {
        for (; *text != 0; ++text) {
            bytes_.push_back(static_cast<std::uint8_t>(*text));
        }
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

class MessageTest : public TextTest {
protected:
    static constexpr std::uint32_t kMessage = 0x80262000;
    static constexpr std::int32_t kX0 = 40;
    static constexpr std::int32_t kY0 = 184;
    static constexpr std::int32_t kAdvance = 12;
    static constexpr std::int32_t kLine = 16;
    static constexpr std::uint32_t kPageIndex = 0x801B8D8C;
    static constexpr std::uint32_t kFrameBlock = 0x802A0000;
    static constexpr std::uint16_t kFrameAsset = 70;

    static constexpr std::uint32_t page_address(std::uint32_t k) { return 0x80263000 + 0x1000 * k; }

    // Four control players and four effect players, all free, and the game's effect table, whose
    // effect n plays the stream at kEffectStreams + 16 n.
    static constexpr std::uint32_t kPlayers = 0x802B0000;
    static constexpr std::uint32_t kPlayerCount = 8;
    static constexpr std::uint32_t kEffectPlayersFrom = 4;
    static constexpr std::uint32_t kEffectTable = 0x802B1000;
    static constexpr std::uint32_t kEffectStreams = 0x802B4000;
    void plant_effect_players() const {
        namespace s0 = game::section00;
        mem.set_u32(s0::kPlayerArray, kPlayers);
        mem.set_s32(s0::kPlayerCount, static_cast<std::int32_t>(kPlayerCount));
        mem.set_u32(s0::kNextHandle, 1);
        mem.set_u32(s0::kDefaultEffectTable, kEffectTable);
        const s0::velm_effect_table table{mem, kEffectTable};
        table.count = 256;
        for (std::uint32_t n = 0; n < 256; ++n) {
            table.effects()[n].stream = kEffectStreams + 16 * n;
        }
    }

    explicit MessageTest(std::int16_t reveal = 0, std::int16_t auto_ticks = 0) {
        const std::int32_t defaults[6] = {kX0, kY0, kAdvance, kLine, 0x7FFF0000 | auto_ticks, 0x12340000 | reveal};
        for (std::uint32_t i = 0; i < 6; ++i) {
            mem.set_s32(0x801B86B4 + 4 * i, defaults[i]);
        }
        plant_effect_players();
        // Choice glyph k: font column k + 1 of row 2.
        for (std::uint32_t k = 0; k < 8; ++k) {
            mem.set_u32(0x801B86CC + 8 * k, k + 1);
            mem.set_u32(0x801B86CC + 8 * k + 4, 2);
        }
        game::section00::velm_game_state{mem}.current_character = 2;
        // The large frame's pieces, all from one image block.
        mem.set_u8(kFrameBlock + 3, 5);
        mem.set_u16(kFrameBlock + 6, 16);
        plant_asset(kFrameAsset, 2556, kFrameBlock);
        for (std::uint32_t p = 0; p < 4; ++p) {
            mem.set_u16(game::section01::kLargeFrameHandles + 2 * p, kFrameAsset);
        }
    }
    ~MessageTest() override { uninstall_native_hooks(); }

    // The effects started so far, in the order they started.
    std::vector<std::uint32_t> sounds() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> started;
        for (std::uint32_t i = kEffectPlayersFrom; i < kPlayerCount; ++i) {
            const game::section00::velm_sound_player player{mem,
                                                            kPlayers + game::section00::velm_sound_player::kSize * i};
            if (player.handle != 0) {
                started.emplace_back(player.handle, player.effect_number);
            }
        }
        std::sort(started.begin(), started.end());
        std::vector<std::uint32_t> ids;
        for (const auto& [handle, effect] : started) {
            ids.push_back(effect);
        }
        return ids;
    }

    void page(std::uint32_t k, const Text& text) const {
        mem.set_u32(kMessage + 4 * k, page_address(k));
        std::uint32_t at = page_address(k);
        for (const std::uint8_t b : text.bytes()) {
            mem.set_u8(at++, b);
        }
    }
    void open() { call(velm_message_open, {kMessage}); }
    void tick(std::uint32_t pressed = 0, std::uint32_t direction = 0) {
        mem.set_u16(game::section00::kCurrentPadNewlyPressed, static_cast<std::uint16_t>(pressed));
        mem.set_u16(game::section00::kCurrentPadStickNewlyEntered, static_cast<std::uint16_t>(direction));
        call(velm_message_update);
        mem.set_u16(game::section00::kCurrentPadNewlyPressed, 0);
        mem.set_u16(game::section00::kCurrentPadStickNewlyEntered, 0);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
    // Ticks until the page is drawn and the buttons are read again.
    void settle() {
        for (int i = 0; i < 20 && (mem.s32(0x801B8948) != 0 || mem.s32(0x801B8D48) != 0); ++i) {
            tick();
        }
    }
    game::section01::velm_message_window window() const {
        return game::section01::velm_message_window{mem, game::section01::kMessageWindow};
    }
    // The parsed cells, and the stop code's cell after them while there is room.
    std::vector<std::int32_t> cells() const {
        const auto count = static_cast<std::uint32_t>(window().cell_count);
        std::vector<std::int32_t> v;
        for (std::uint32_t i = 0; i < count + 1 && i < game::section01::kMessageCellCount; ++i) {
            v.push_back(mem.s32(game::section01::kMessageCells + 4 * i));
        }
        return v;
    }
    std::uint32_t page_index() const { return mem.u32(kPageIndex); }
    bool is_open() { return call(velm_message_is_open).v0() != 0; }
};

}  // namespace section01_test
