#pragma once
// In-world screen B, the part-set screen: up to fourteen part sets on a grid, bought with money
// (item 4), described page by page and put on, which makes one the player's current part set and
// dresses the player's model with it. Its update and draw run inside the in-world screen frame
// (screen_frame.h) while the world mode is 2.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PART_SET_SCREEN(F, ALIAS) \
    F(velm_s3_801F5AC8, 0x801F5AC8, 0x164)       \
    F(velm_part_set_screen_draw, 0x801F5C2C, 0x15C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PART_SET_SCREEN)
// The name the world's draw has for the draw.
VELM_FUNCTION_NAME_ALIAS(section03, velm_s3_801F5C2C, velm_part_set_screen_draw)

namespace game::section03::velm_part_set_screen {
// Sub-states: 0 browse, 1 menu, 2 notice, 3 purchase confirmation, 4 description.
constexpr std::uint32_t kSubState = 0x8021BE18;  // u8
constexpr std::uint8_t kBrowse = 0;
constexpr std::uint8_t kMenu = 1;
constexpr std::uint8_t kNotice = 2;
constexpr std::uint8_t kConfirm = 3;
constexpr std::uint8_t kDescription = 4;
constexpr std::uint32_t kDrawnSubState = 0x8021BE46;    // u8, as the draw last saw it
constexpr std::uint32_t kCursor = 0x8021BE54;           // s8 cell 0..13
constexpr std::uint32_t kLayout = 0x8021BE43;           // u8: bit 0 cell 12, bit 1 cell 13
constexpr std::uint32_t kAlpha = 0x8021BE50;            // s16 80..255, the cursor frame's
constexpr std::uint32_t kAlphaLowByte = kAlpha + 1;     // the alpha as the draw reads it
constexpr std::uint32_t kAlphaDirection = 0x8021BFCA;   // u8: 1 falling
constexpr std::uint32_t kMenuCursor = 0x8021BF72;       // s16 0..2: put on, buy, description
constexpr std::uint32_t kPutOnTimer = 0x8021BE52;       // s16: -1 idle, else frames since chosen
constexpr std::uint32_t kChoice = 0x8021BE4E;           // u8: 0 buy, 1 cancel
constexpr std::uint32_t kPurchaseWait = 0x8021BF82;     // s8 frames
constexpr std::uint32_t kDescriptionPage = 0x8021BF8C;  // u32 line pointer, 0 = not started
constexpr std::uint32_t kLineCount = 0x8021BF81;        // s8
constexpr std::uint32_t kLastPage = 0x8021BF80;         // u8
constexpr std::uint32_t kArrowOffset = 0x8021BE48;      // s8 0..6
constexpr std::uint32_t kArrowDirection = 0x8021BF8B;   // u8
constexpr std::uint32_t kImageHandles = 0x8021BF98;     // 20 x s16 by slot
constexpr std::uint32_t kImageCount = 20;
constexpr std::uint32_t kCursorFrameImage = 0x8021BFEE;  // s16

// Section data.
constexpr std::uint32_t kPartSetAtCell = 0x8020F540;  // u8[14]
constexpr std::uint32_t kCellOfPartSet = 0x8020F550;  // u8[14]
// For layouts 0-3: per cell the next cell to the right, left, up and down.
constexpr std::uint32_t kNavigation[] = {0x8020F5E8, 0x8020F618, 0x8020F64C, 0x8020F684};
constexpr std::uint32_t kRows = 0x8020F1F4;             // velm_screen_model_row by part set
constexpr std::uint32_t kPutOnSounds = 0x8020F398;      // s16 by part set
constexpr std::uint32_t kPutOnAnimations = 0x8020F6F4;  // s16 by part set
constexpr std::uint32_t kDescriptions = 0x8020F504;     // u32 by part set
constexpr std::uint32_t kNames = 0x8020F35C;            // u32 by part set
constexpr std::uint32_t kImageList = 0x8020F560;        // 20 x {s16 ROM item, s16 slot}
constexpr std::uint32_t kCellPositions = 0x8020F5B0;    // 14 x {s16 x, s16 y}
constexpr std::uint32_t kFramePositions = 0x8020F6BC;   // 14 x {s16 x, s16 y}
constexpr std::int32_t kCells = 14;

// Which part sets are for sale. The saved game's counters 13 and 14 enable cells 12 and 13, and
// the player's current part set is its current item (velm_game_state, also current_part_set).
constexpr std::uint32_t kAvailability = 0x801B8419;  // second byte of each two-byte entry
constexpr std::int32_t kCell12Counter = 13;
constexpr std::int32_t kCell13Counter = 14;

constexpr std::int32_t kPreviewRecord = 600;
constexpr std::int32_t kEffectRecord = 611;
constexpr std::int32_t kFirstModelRecord = 612;
constexpr std::int32_t kFirstMarkerRecord = 630;
constexpr std::int32_t kSelectionRecord = 648;
constexpr std::int32_t kMenuCursorRecord = 649;
}  // namespace game::section03::velm_part_set_screen
