#pragma once
// The ending screen, game mode 38: the credits scroll up the left over the ending's scene, five
// pictures cross-fade once the showcase object has arrived, a shutter closes near the end, and an
// end title rises before the screen returns to the title.

#include "game/function_table.h"
#include "game/section02/addresses.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_ENDING_SCREEN(F, ALIAS)       \
    F(velm_ending_leave, 0x801C0E84, 0x80)           \
    F(velm_ending_load_assets, 0x801C0F04, 0x90)     \
    F(velm_ending_setup, 0x801C0F94, 0xD4)           \
    /* Two identical entries of the set-up. */       \
    F(velm_ending_setup_entry, 0x801C1068, 0x1C)     \
    ALIAS(velm_ending_setup_entry, 0x801C1084, 0x1C) \
    F(velm_ending_scroll_step, 0x801C1A90, 0xEC)     \
    F(velm_ending_title_step, 0x801C1CA0, 0x50)      \
    F(velm_ending_picture_step, 0x801C1DEC, 0xC0)    \
    F(velm_ending_update, 0x801C24A4, 0x1D8)         \
    F(velm_ending_init, 0x801C27E0, 0x160)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_ENDING_SCREEN)

namespace game::section02 {

// The screen's variables (signed words unless marked).
constexpr std::uint32_t kEndingLeaveCountdown = 0x801C69BC;
constexpr std::uint32_t kEndingTitleHold = 0x801C69C0;
constexpr std::uint32_t kEndingTitleY = 0x801C69C4;
constexpr std::uint32_t kEndingBobAngle = 0x801C69CC;  // float, degrees
constexpr std::uint32_t kEndingPictureCounter = 0x801C69D0;
constexpr std::uint32_t kEndingFirstLine = 0x801C69D4;
constexpr std::uint32_t kEndingLineTicks = 0x801C69D8;
constexpr std::uint32_t kEndingPicture = 0x801C69DC;
constexpr std::uint32_t kEndingLineY = 0x801C69E0;
constexpr std::uint32_t kEndingTitleDelay = 0x801C69E8;
constexpr std::uint32_t kEndingShutterInset = 0x801C69EC;
constexpr std::uint32_t kEndingPicturePhase = 0x801C69F0;
constexpr std::uint32_t kEndingBob = 0x801C69F4;  // float
constexpr std::uint32_t kEndingLinesAvailable = 0x801C69F8;
constexpr std::uint32_t kEndingDone = 0x801C69FC;
constexpr std::uint32_t kEndingEndMarker = 0x801C6A00;

constexpr std::uint32_t kEndingAssetList = 0x801C41F8;
constexpr std::uint32_t kEndingHandles = 0x801C6A20;

// The credits: one word per line, the guest address of its 16-bit text; the text 0x97B9 ends them.
// The table fills the section's data up to the screen's static display lists.
constexpr std::uint32_t kEndingCredits = 0x801C3F50;
constexpr std::uint32_t kEndingCreditsEnd = 0x801C4138;
constexpr std::uint16_t kEndingCreditsEndCode = 0x97B9;
// The double that turns the bob's degrees into radians.
constexpr std::uint32_t kEndingBobRadians = 0x801C6350;

// The text of credit line n; 0 for a line past the table or whose text lies outside the section's
// data, where a patched table would send the screen.
std::uint32_t ending_credit_text(GuestMemory mem, std::int32_t n);

enum EndingPicturePhase : std::int32_t { kPictureFading = 0, kPictureHolding = 1, kPicturesFinished = 2 };

}  // namespace game::section02
