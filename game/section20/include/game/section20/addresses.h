#pragma once
// Where section 20, the minigame framework, lives, and the words and numbers its files share.
// Function addresses come from the job tables (game::section20::fn, game/function_table.h); words
// one file owns are named at the top of that file.

#include <array>
#include <cstdint>

namespace game::section20 {

constexpr std::uint32_t kRomAddress = 0x18BDF0;
// The framework takes the world's load slot; the minigame overlays follow it at kVariablesEnd.
constexpr std::uint32_t kRamAddress = 0x801B8ED0;
constexpr std::uint32_t kSize = 0xA3C0;
// Loaded over section 1: the game copies it only while section 1 stays loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{1};
// The code ends where the initialised data begins, with the message table.
constexpr std::uint32_t kCodeEnd = 0x801C1E90;
// Alias: velm_minigame_state, the zero-initialised words behind the data, ends here.
constexpr std::uint32_t kVariablesEnd = 0x801C3680;
// The minigame overlays load right behind those words, each over the others' bytes.
constexpr std::uint32_t kMinigameSlot = kVariablesEnd;

// ROM table 0, which holds every picture the framework loads.
constexpr std::uint32_t kPictureTable = 0;

// The menu sounds, always played with the restart flag 1.
constexpr std::uint32_t kSoundCursor = 225;
constexpr std::uint32_t kSoundAccept = 226;
constexpr std::uint32_t kSoundQuit = 227;
constexpr std::uint32_t kSoundBack = 228;
constexpr std::uint32_t kRestartSound = 1;

// A loaded picture: the words that keep its asset record index, its texels and its palette.
struct PictureWords {
    std::uint32_t asset;
    std::uint32_t texels;
    std::uint32_t palette;
};

}  // namespace game::section20

namespace game::section20 {

// The pause state of a session (zero-initialised section words), shared by the pause routines
// and the common draw.
// Alias: velm_minigame_paused.
constexpr std::uint32_t kPaused = 0x801C33EC;  // s32: 0 running, 1 paused
// Alias: velm_minigame_pause_player.
constexpr std::uint32_t kPausePlayer = 0x801C3408;  // s32: the controller that paused
// Alias: velm_minigame_pause_option.
constexpr std::uint32_t kPauseOption = 0x801C33FC;  // s32: 0 continue, 1 quit
// Alias: velm_minigame_quit_option.
constexpr std::uint32_t kQuitOption = 0x801C3304;  // s32: 0 confirm quitting, 1 back
// Alias: velm_minigame_pause_result.
constexpr std::uint32_t kPauseResult = 0x801C3490;  // s32: 0 menu, 1 confirmation, 2 quit
// Alias: velm_minigame_cursor_tick.
constexpr std::uint32_t kCursorTick = 0x801C3478;  // s32: the cursor animation counter
// Alias: velm_minigame_cursor_assets.
constexpr std::uint32_t kCursorAssets = 0x801C3420;  // 5 x s32: the cursor frames' asset records
// Alias: velm_minigame_panel_assets.
constexpr std::uint32_t kPanelAssets = 0x801C3294;  // 4 x s16: the panel pieces' asset records
constexpr std::uint32_t kCursorFrameCount = 5;
constexpr std::uint32_t kPanelPieceCount = 4;

// The pictures of the pause panel, each loaded with its asset record, texels and palette.
// Alias: velm_minigame_pause_images, the five pictures from here on.
constexpr PictureWords kPauseTitle{0x801C32F4, 0x801C34B8, 0x801C3444};
constexpr PictureWords kPauseContinueLine{0x801C3440, 0x801C32F8, 0x801C3370};
constexpr PictureWords kPauseQuitLine{0x801C3364, 0x801C3450, 0x801C335C};
constexpr PictureWords kQuitChoiceConfirm{0x801C3338, 0x801C33DC, 0x801C3438};
constexpr PictureWords kQuitChoiceBack{0x801C3488, 0x801C32EC, 0x801C346C};

}  // namespace game::section20

namespace game::section20 {

// The message and countdown display, which the minigames' updates step and show.
// Alias: velm_minigame_message.
constexpr std::uint32_t kMessage = 0x801C345C;  // s32: 1..12, 0 none
// Alias: velm_minigame_message_x.
constexpr std::uint32_t kMessageX = 0x801C32E4;
// Alias: velm_minigame_message_y.
constexpr std::uint32_t kMessageY = 0x801C344C;
// Alias: velm_minigame_message_alpha.
constexpr std::uint32_t kMessageAlpha = 0x801C33E4;
// Alias: velm_minigame_message_time.
constexpr std::uint32_t kMessageTime = 0x801C348C;
// Section data: per message number k the entry {fade value, display time, x, y} at +16k.
// Alias: velm_minigame_message_table.
constexpr std::uint32_t kMessageTable = 0x801C1E90;
constexpr std::uint32_t kMessageEntrySize = 16;
// Alias: velm_minigame_timer_state.
constexpr std::uint32_t kTimerState = 0x801C32E0;
// Alias: velm_minigame_timer_count.
constexpr std::uint32_t kTimerCount = 0x801C3368;
// Alias: velm_minigame_timer_fade.
constexpr std::uint32_t kTimerFade = 0x801C347C;

}  // namespace game::section20

namespace game::section20 {

// The persistent game state's members that the selection screens write and the minigames read
// are velm_game_state's (game/section00/progress_record.h): the players' characters and computer
// flags, the two options, the minigame number and the players choice.
constexpr std::uint32_t kPlayerCount = 4;
constexpr std::uint32_t kCharacterCount = 6;

}  // namespace game::section20
