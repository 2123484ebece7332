#pragma once
// Where section 47 lives: stage slot C, which the overlays of the stages' objects share; and the
// sequence state that its puzzle's kinds share, in the ten bytes behind the overlay's image.

#include "game/section03/spawner.h"
#include "runtime/guest_record.h"

#include <array>
#include <cstdint>

namespace game::section47 {

constexpr std::uint32_t kRomAddress = 0x15A960;
constexpr std::uint32_t kRamAddress = game::section03::kOverlaySlotC;
constexpr std::uint32_t kSize = 0x2AD0;
// Loaded over the world (section 3) and section 1: the game copies it only while both stay
// loaded.
constexpr std::array<std::uint8_t, 2> kLoadedOver{3, 1};
// The code ends with the master's behaviour; the overlay's data begins a word later, with the
// answer table.
constexpr std::uint32_t kCodeEnd = 0x8023FC9C;

// The sequence state: armed, the three entered elements, their count, the answer row, the result
// (0 pending, 1 right, -1 wrong or too late) and the frames since the last reset or entry. The
// first word (armed and entries) is cleared as one.
constexpr std::uint32_t kSequenceState = 0x802401A0;
struct velm_sequence_state : GuestRecord {
    using GuestRecord::GuestRecord;

    GuestField<std::uint32_t> armed_and_entries{this, 0x0};
    GuestField<std::int8_t> armed{this, 0x0};
    GuestArrayField<std::int8_t, 3> entries{this, 0x1};
    GuestField<std::int8_t> count{this, 0x4};
    GuestField<std::int8_t> row{this, 0x5};
    GuestField<std::int16_t> result{this, 0x6};
    GuestField<std::int16_t> frames{this, 0x8};
};
constexpr std::int16_t kSequencePending = 0;
constexpr std::int16_t kSequenceRight = 1;
constexpr std::int16_t kSequenceWrong = -1;
// The variables it names end behind the sequence's record (its frames, 16-bit, last).
constexpr std::uint32_t kVariablesEnd = kSequenceState + 0xA;

// The answer table: rows of three elements, as many as fit before the plate's list.
constexpr std::uint32_t kAnswerTable = 0x8023FCA0;
constexpr std::uint32_t kAnswerRows = 6;

}  // namespace game::section47
