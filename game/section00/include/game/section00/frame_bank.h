#pragma once
// One of the game's two graphics banks (game::section00::frame_bank(i)): the graphics task record
// at its start, the two reply messages the scheduler sends back, the framebuffers, the drawing
// code's per-frame work area and the game's own display-list area.

#include "game/section00/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

struct velm_frame_bank : GuestRecord {
    using GuestRecord::GuestRecord;

    static constexpr std::uint32_t kDoneMessageOffset = 0xC0;
    static constexpr std::uint32_t kPreNmiMessageOffset = 0xE0;
    static constexpr std::uint32_t kWorkAreaOffset = 0x108;
    static constexpr std::uint32_t kWorkAreaSize = 0x12220;
    static constexpr std::uint32_t kDisplayListOffset = kWorkAreaOffset + kWorkAreaSize;
    // At most 16,000 commands; the other bank's task record, or the scheduler's stack, follows.
    static constexpr std::uint32_t kDisplayListSize = 0x1F400;
    // The matrix slots that fit in the work area after the camera's.
    static constexpr std::uint32_t kMatrixSlots = (kWorkAreaSize - kMatrixSlotsOffset) / kMatrixSlotBytes;

    // The message types of the two reply messages (task done, pre-NMI).
    GuestField<std::int16_t> done_message_type{this, kDoneMessageOffset};
    GuestField<std::int16_t> pre_nmi_message_type{this, kPreNmiMessageOffset};
    // The framebuffer this bank draws into, and the other one (the previous picture).
    GuestField<std::uint32_t> framebuffer{this, 0x100};
    GuestField<std::uint32_t> previous_framebuffer{this, 0x104};

    std::uint32_t done_message() const { return address() + kDoneMessageOffset; }
    std::uint32_t pre_nmi_message() const { return address() + kPreNmiMessageOffset; }
    std::uint32_t work_area() const { return address() + kWorkAreaOffset; }
    std::uint32_t display_list() const { return address() + kDisplayListOffset; }
    std::uint32_t display_list_end() const { return display_list() + kDisplayListSize; }
};

}  // namespace game::section00
