#pragma once
// One 32-byte block to or from an accessory in a controller port, a port's status, and the rumble
// motor's command: each a frame in the accessory frame buffer, sent to the serial layer, executed
// and read back, its answer's error bits and data checksum checked.

#include "game/function_table.h"
#include "game/section00/serial_access.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_ACCESSORY_TRANSFERS(F, ALIAS)                        \
    /* a0 pak handle, a1 1 on, 0 off. */                                    \
    F(velm_motor_access, 0x8005B3B0, 0x144)                                 \
    /* a0 queue, a1 port. */                                                \
    F(velm_pak_get_status, 0x8005CD50, 0xF0)                                \
    /* a0 port, a1 command byte. */                                         \
    F(velm_pak_request_status, 0x8005CE40, 0x94)                            \
    /* a0 port, a1 4-byte status record. */                                 \
    F(velm_pak_read_status, 0x8005CED4, 0x8C)                               \
    /* a0 queue, a1 port, a2 block, a3 32-byte destination. */              \
    F(velm_pak_read_block, 0x8005DA60, 0x1F0)                               \
    /* a0 queue, a1 port, a2 block, a3 32-byte source, sp+16 force flag. */ \
    F(velm_pak_write_block, 0x8005DC50, 0x270)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_ACCESSORY_TRANSFERS)

namespace game::section00 {

// The pak handle of a controller port (four of them from 0x80088020).
struct velm_pak_handle : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 104;
    GuestField<std::int32_t> status{this, 0};
    GuestField<std::uint32_t> queue{this, 4};
    GuestField<std::int32_t> port{this, 8};
    // Copies of the pak's ID block and label.
    static constexpr std::uint32_t kId = 12;
    static constexpr std::uint32_t kLabel = 44;
    GuestField<std::int32_t> version{this, 76};
    GuestField<std::int32_t> directory_size{this, 80};
    GuestField<std::int32_t> inode_block{this, 84};
    GuestField<std::int32_t> mirror_block{this, 88};
    GuestField<std::int32_t> directory_block{this, 92};
    GuestField<std::int32_t> first_data_page{this, 96};
    GuestField<std::uint16_t> first_data_page_low{this, 98};
    GuestField<std::uint8_t> banks{this, 100};
    GuestField<std::uint8_t> bank{this, 101};
};

// Status flags of a pak handle.
constexpr std::int32_t kPakOpen = 1;
constexpr std::int32_t kPakRepaired = 2;
constexpr std::int32_t kPakNoValidId = 4;
constexpr std::int32_t kPakMotorReady = 8;

// Results of the accessory layer.
enum AccessoryResult : std::int32_t {
    kAccessoryDone = 0,
    kNoAccessory = 1,
    kAccessoryChanged = 2,
    kAccessoryChecksumError = 4,
    kMotorNotReady = 5,
};

// The status record a status answer fills.
struct velm_pak_status : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint16_t> type{this, 0};
    GuestField<std::uint8_t> status{this, 2};
    GuestField<std::uint8_t> error{this, 3};
};

// A status request's joybus frame: its answer is the accessory's type, low byte first, and its
// status bits; the end mark follows.
struct velm_pak_status_frame : velm_joybus_frame {
    using velm_joybus_frame::velm_joybus_frame;
    static constexpr std::uint32_t kSize = 7;
    GuestField<std::uint8_t> type_low{this, 3};
    GuestField<std::uint8_t> type_high{this, 4};
    GuestField<std::uint8_t> status{this, 5};
    GuestField<std::uint8_t> end{this, 6};
};

}  // namespace game::section00
