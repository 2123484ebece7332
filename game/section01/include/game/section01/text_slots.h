#pragma once
// The eight text slots: free-standing lines of text drawn each frame without a window, optionally
// revealed character by character and removed after a number of frames. A slot names its text by
// a number, resolved through the text source (a table of offsets and a base address).

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION01_TEXT_SLOTS(F, ALIAS)                                                       \
    /* a0 slot. */                                                                                \
    F(velm_text_slot_clear, 0x801B69A4, 0x7C)                                                     \
    F(velm_text_slots_clear_all, 0x801B6A20, 0x48)                                                \
    /* a0 slot, a1 text number, a2 x, a3 y, stack words 5 spacing, 6 kept value, 7 lifetime in  \
       frames (0: until cleared), 8 frames per revealed character (0: all at once). */ \
    F(velm_text_slot_open, 0x801B6A68, 0x94)                                                      \
    /* a0 offset table, a1 base address. */                                                       \
    F(velm_message_set_source, 0x801B6AFC, 0x14)                                                  \
    /* a0 text number: the current text address at that text's variant. */                        \
    F(velm_s1_801B6B10, 0x801B6B10, 0x124)                                                        \
    /* a0 slot record: the next character of the current text. */                                 \
    F(velm_text_slot_draw_char, 0x801B6C34, 0x1E8)                                                \
    F(velm_text_slots_draw, 0x801B6E1C, 0x20C)

VELM_SECTION_FUNCTIONS(section01, VELM_SECTION01_TEXT_SLOTS)

namespace game::section01 {

constexpr std::uint32_t kTextSlots = 0x801B8D98;
constexpr std::uint32_t kTextSlotSize = 36;
constexpr std::uint32_t kTextSlotCount = 8;
constexpr std::uint32_t kTextSourceTable = 0x801B8940;
constexpr std::uint32_t kTextSourceBase = 0x801B8D80;
constexpr std::uint32_t kTextSlotText = 0x801B8D44;  // the current text address

struct velm_text_slot : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = kTextSlotSize;
    GuestField<std::int16_t> active{this, 0x00};
    GuestField<std::int32_t> x{this, 0x04};
    GuestField<std::int32_t> y{this, 0x08};
    GuestField<std::int32_t> spacing{this, 0x0C};  // per glyph and per line
    GuestField<std::int32_t> kept{this, 0x10};     // the open's sixth argument, which nothing reads
    GuestField<std::int16_t> text_number{this, 0x14};
    GuestField<std::int16_t> lifetime{this, 0x16};
    GuestField<std::int16_t> frames_shown{this, 0x18};
    GuestField<std::int16_t> frames_per_char{this, 0x1A};
    GuestField<std::int16_t> reveal_counter{this, 0x1C};
    GuestField<std::int16_t> column{this, 0x1E};
    GuestField<std::int16_t> revealed{this, 0x20};  // characters revealed beyond the first
    GuestField<std::int16_t> line{this, 0x22};      // also added to the text number
};

inline GuestRecordArray<velm_text_slot, kTextSlotCount> text_slots(GuestMemory mem) { return {mem, kTextSlots}; }

}  // namespace game::section01
