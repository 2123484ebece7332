#pragma once
// In-world screen A, the item screen: three pages of 18 cells, each item a small 3D model, a
// turning second model of the selected one; items are used, bought with money (item 4) and
// described, and item 2 revives a fallen party member. Its six page states, set-up, teardown and
// objects; it runs inside the in-world screen frame (screen_frame.h).

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_ITEM_SCREEN(F, ALIAS)                        \
    /* a0 page, a1 cell -> v0 item number. */                       \
    F(velm_item_grid_item, 0x801F09CC, 0x20)                        \
    F(velm_item_screen_load_images, 0x801F0BF0, 0x6C)               \
    F(velm_item_screen_keep_images, 0x801F0C5C, 0x5C)               \
    F(velm_item_screen_detail_create, 0x801F13CC, 0x1A8)            \
    F(velm_item_screen_detail_release, 0x801F1574, 0x24)            \
    F(velm_item_screen_detail_turn, 0x801F1598, 0x40)               \
    F(velm_item_screen_page_create, 0x801F1668, 0x35C)              \
    F(velm_item_screen_page_release, 0x801F19C4, 0x74)              \
    F(velm_item_screen_page_animate, 0x801F1A38, 0x28C)             \
    F(velm_item_screen_load_cursor_image, 0x801F1F10, 0x3C)         \
    F(velm_item_screen_keep_cursor_image, 0x801F1F4C, 0x24)         \
    F(velm_item_screen_grid_step, 0x801F1F70, 0x364)                \
    F(velm_item_screen_action_cursor_create, 0x801F2424, 0xCC)      \
    F(velm_item_screen_action_cursor_release, 0x801F24F0, 0x24)     \
    ALIAS(velm_item_screen_action_cursor_release, 0x801F5008, 0x24) \
    F(velm_item_screen_action_step, 0x801F2514, 0x2A8)              \
    F(velm_item_screen_revive_step, 0x801F2840, 0xF8)               \
    F(velm_item_screen_refusal_step, 0x801F2B80, 0x24)              \
    F(velm_item_screen_buy_step, 0x801F2C54, 0x170)                 \
    F(velm_item_screen_description_step, 0x801F2E64, 0x1CC)         \
    F(velm_item_screen_init, 0x801F30F8, 0x98)                      \
    F(velm_item_screen_release, 0x801F3190, 0x64)                   \
    /* The screen's update, called by the world in world mode 1. */ \
    F(velm_s3_801F31F4, 0x801F31F4, 0x164)                          \
    /* Its drawing (item_screen_draw.cpp). */                       \
    /* a0 value 0..99, a1 x, a2 y. */                               \
    F(velm_screen_draw_number, 0x801F09EC, 0x180)                   \
    F(velm_item_screen_draw_base, 0x801F0CB8, 0x714)                \
    /* a0 pass 0 or 1. */                                           \
    F(velm_item_screen_detail_draw, 0x801F15D8, 0x90)               \
    /* a0 pass 0 or 1. */                                           \
    F(velm_item_screen_page_draw, 0x801F1CC4, 0x24C)                \
    F(velm_item_screen_draw_name_and_cursor, 0x801F22D4, 0x150)     \
    F(velm_item_screen_action_cursor_draw, 0x801F27BC, 0x84)        \
    F(velm_item_screen_revive_draw, 0x801F2938, 0x248)              \
    F(velm_item_screen_refusal_draw, 0x801F2BA4, 0xB0)              \
    F(velm_item_screen_buy_draw, 0x801F2DC4, 0xA0)                  \
    F(velm_item_screen_description_draw, 0x801F3030, 0xC8)          \
    /* The screen's draw, called by the world in world mode 1. */   \
    F(velm_item_screen_draw, 0x801F3358, 0x2FC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_ITEM_SCREEN)

// The part-set screen releases its menu cursor, the same record, with the same code.
VELM_FUNCTION_NAME_ALIAS(section03, velm_part_set_screen_release_menu_cursor, velm_item_screen_action_cursor_release)

namespace game::section03::velm_item_screen {
// Page states: 0 grid, 1 action menu, 2 revive choice, 3 refusal, 4 buy question, 5 description.
constexpr std::uint32_t kPageState = 0x8021BE4F;  // s8
constexpr std::int8_t kGrid = 0;
constexpr std::int8_t kActions = 1;
constexpr std::int8_t kRevive = 2;
constexpr std::int8_t kRefusal = 3;
constexpr std::int8_t kBuy = 4;
constexpr std::int8_t kDescription = 5;
constexpr std::uint32_t kDrawnState = 0x8021BE4D;    // s8, the page state as the last draw saw it
constexpr std::uint32_t kPage = 0x8021BE4C;          // s8 0..2
constexpr std::uint32_t kCell = 0x8021BE49;          // s8 0..17: column = cell mod 6, row = cell / 6
constexpr std::uint32_t kActionOption = 0x8021BF88;  // s8: 0 use, 1 buy, 2 description
constexpr std::uint32_t kReviveCursor = 0x8021BF8A;  // s8 party member
constexpr std::uint32_t kBuyAnswer = 0x8021BE45;     // s8: 0 yes, 1 no
constexpr std::uint32_t kBuyWait = 0x8021BE9A;       // s8 frames
// The description: the current page's first line pointer (0 = not started), its line count, the
// last-page flag and the more-pages mark's offset and direction.
constexpr std::uint32_t kDescriptionPage = 0x8021BF84;
constexpr std::uint32_t kLineCount = 0x8021BE47;
constexpr std::uint32_t kLastPage = 0x8021BFF1;
constexpr std::uint32_t kMarkOffset = 0x8021BF89;
constexpr std::uint32_t kMarkDirection = 0x8021C010;
constexpr std::uint32_t kPulseLevel = 0x8021BE32;  // s16 80..255, the cell frame's alpha in its low byte
constexpr std::uint32_t kPulseLevelLowByte = kPulseLevel + 1;
constexpr std::uint32_t kPulseDirection = 0x8021BFEC;  // s8: 1 falling
constexpr std::uint32_t kBounceOffset = 0x8021BFCB;    // s8 0..5
constexpr std::uint32_t kBounceDirection = 0x8021BE42;
constexpr std::uint32_t kImageHandles = 0x8021BE58;  // 33 x s16 by image slot
constexpr std::uint32_t kCellFrameImage = 0x8021BFEA;

// Section data.
constexpr std::uint32_t kGridItems = 0x8020F0A8;    // 3 x 18 item numbers
constexpr std::uint32_t kItemRecords = 0x8020E8C8;  // velm_item_screen_item by item number
constexpr std::uint32_t kItemNames = 0x8020EF88;    // u32 string address per item
constexpr std::uint32_t kItemDescriptions = 0x8020E7A8;
constexpr std::uint32_t kCellModelPositions = 0x8020F164;  // 18 x {s16 x, s16 y}
constexpr std::uint32_t kCellFramePositions = 0x8020F1AC;
constexpr std::uint32_t kImageList = 0x8020F0E0;  // 33 x {s16 ROM item, s16 slot}
constexpr std::uint32_t kImageCount = 33;
constexpr std::uint32_t kUseSounds = 0x8020E380;  // s16 per party member
// The detail model's placement, four doubles: the factor of the item's offsets, x, y, and the
// factor of its scale.
constexpr std::uint32_t kDetailOffsetFactor = 0x80216808;
constexpr std::uint32_t kDetailX = 0x80216810;
constexpr std::uint32_t kDetailY = 0x80216818;
constexpr std::uint32_t kDetailScaleFactor = 0x80216820;

constexpr std::int32_t kCells = 18;
constexpr std::int32_t kColumns = 6;
constexpr std::int32_t kPages = 3;
constexpr std::int32_t kFirstItemRecord = 612;
constexpr std::int32_t kFirstMarkerRecord = 630;
constexpr std::int32_t kDetailRecord = 648;
constexpr std::int32_t kActionCursorRecord = 649;
}  // namespace game::section03::velm_item_screen

namespace game::section03 {

// How a screen shows one item or part set as a model: the model resource, its offset from the
// cell, its two rotations and its scale.
struct velm_screen_model_row : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::int16_t> model{this, 0x00};
    GuestField<float> x_offset{this, 0x04};
    GuestField<float> y_offset{this, 0x08};
    GuestField<float> rotation_x{this, 0x0C};
    GuestField<float> rotation_y{this, 0x10};
    GuestField<float> scale{this, 0x14};
};

}  // namespace game::section03
