#pragma once
// The minigame selection screen's words, which its input and its drawing share, and its entry
// records (section data).

#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section20::mode37 {

// Alias: velm_mode37_item_count.
constexpr std::uint32_t kItemCount = 0x801C35A8;
// Alias: velm_mode37_phase.
constexpr std::uint32_t kPhase = 0x801C35AC;
// Alias: velm_mode37_option_b.
constexpr std::uint32_t kOptionBCopy = 0x801C35B0;
// Alias: velm_mode37_image_slots.
constexpr std::uint32_t kImageSlots = 0x801C35B8;  // 68 x s16
// Alias: velm_mode37_confirm_state.
constexpr std::uint32_t kConfirmState = 0x801C3640;
// Alias: velm_mode37_glow_rising.
constexpr std::uint32_t kGlowRising = 0x801C3644;
// Alias: velm_mode37_chosen_number.
constexpr std::uint32_t kChosenNumber = 0x801C3648;
// Alias: velm_mode37_leave_countdown.
constexpr std::uint32_t kLeaveCountdown = 0x801C364C;
// Alias: velm_mode37_bob.
constexpr std::uint32_t kBob = 0x801C3650;
// Alias: velm_mode37_cursor.
constexpr std::uint32_t kCursor = 0x801C3654;
// Alias: velm_mode37_option_a.
constexpr std::uint32_t kOptionACopy = 0x801C3658;
// Alias: velm_mode37_flash_step.
constexpr std::uint32_t kFlashStep = 0x801C365C;
// Alias: velm_mode37_digits.
constexpr std::uint32_t kDigits = 0x801C3664;
// The time as the screen draws it, a glyph number each: minutes, a separator, tens of seconds,
// seconds, a separator, tenths (glyph 10 is the separator).
struct velm_mode37_time_digits : GuestRecord {
    static constexpr std::uint32_t kSize = 12;
    using GuestRecord::GuestRecord;
    GuestArrayField<std::int16_t, 6> glyphs{this, 0x0};
    GuestField<std::int16_t> minutes{this, 0x0};
    GuestField<std::int16_t> tens{this, 0x4};
    GuestField<std::int16_t> seconds{this, 0x6};
    GuestField<std::int16_t> tenths{this, 0xA};
};
inline velm_mode37_time_digits time_digits(GuestMemory mem) { return {mem, kDigits}; }
// Alias: velm_mode37_glow.
constexpr std::uint32_t kGlow = 0x801C3670;
// Alias: velm_mode37_flash.
constexpr std::uint32_t kFlash = 0x801C3674;
// Alias: velm_mode37_bob_falling.
constexpr std::uint32_t kBobFalling = 0x801C3678;
// Alias: velm_mode37_yes_no.
constexpr std::uint32_t kYesNo = 0x801C367C;
// Section data.
// Alias: velm_mode37_image_list.
constexpr std::uint32_t kImageList = 0x801C2300;
// Alias: velm_mode37_entries.
constexpr std::uint32_t kEntries = 0x801C2568;  // 9 x velm_mode37_entry_record
constexpr std::uint32_t kListA = 0x801C25D8;
constexpr std::uint32_t kListB = 0x801C2638;

struct velm_mode37_entry_record : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 12;
    GuestField<std::int16_t> title_x{this, 0};
    GuestField<std::int16_t> title_y{this, 2};
    GuestField<std::int16_t> number{this, 4};
    GuestField<std::int16_t> picture{this, 6};
    GuestField<std::int16_t> price{this, 8};
    GuestField<std::int16_t> option_kind{this, 10};
};
constexpr std::int32_t kEntryCount = 9;

inline velm_mode37_entry_record current_entry(GuestMemory mem) {
    return {mem, kEntries + velm_mode37_entry_record::kSize * mem.u32(kCursor)};
}

}  // namespace game::section20::mode37
