#pragma once
// The records of the console's OS library, declared once for the runtime's replacements and the
// game's translated code alike: the message queue and its block flag, the I/O message of a
// cartridge transfer, the controller status and data records, and the RSP task (as the game lays
// it out in guest RAM, and as a host copy of its sixteen words).

#include "runtime/guest_record.h"

#include <cstddef>
#include <cstdint>

namespace osemu {

// The third argument of every send and receive: wait until the queue can take or give a message.
constexpr std::int32_t kOsMesgBlock = 1;
constexpr std::int32_t kOsMesgNoBlock = 0;

// A message queue (24 bytes); the message array holds `capacity` words.
struct velm_os_mesg_queue : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::uint32_t> receive_waiters{this, 0};
    GuestField<std::uint32_t> send_waiters{this, 4};
    GuestField<std::int32_t> valid_count{this, 8};
    GuestField<std::int32_t> first{this, 12};
    GuestField<std::int32_t> capacity{this, 16};
    GuestField<std::uint32_t> messages{this, 20};
};

// The I/O message of one cartridge transfer (24 bytes); its address is the message the transfer's
// completion posts to the reply queue.
struct velm_os_io_mesg : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::uint16_t> type{this, 0x00};
    GuestField<std::uint8_t> priority{this, 0x02};
    GuestField<std::uint8_t> status{this, 0x03};
    GuestField<std::uint32_t> reply_queue{this, 0x04};
    GuestField<std::uint32_t> ram_address{this, 0x08};
    GuestField<std::uint32_t> device_address{this, 0x0C};
    GuestField<std::uint32_t> size{this, 0x10};
    GuestField<std::uint32_t> handle{this, 0x14};
};

// The direction argument of a cartridge transfer that reads the cartridge into RAM.
constexpr std::uint32_t kOsReadCartridge = 0;

// One controller port's status record (4 bytes) of the status query.
struct velm_os_cont_status : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 4;
    GuestField<std::uint16_t> type{this, 0};
    GuestField<std::uint8_t> status{this, 2};
    GuestField<std::uint8_t> error{this, 3};
};

// One controller's data record (6 bytes) of a pad read, and its buttons' bits: the four Up .. Right
// are the control pad's, CUp .. CRight the C buttons', L, R and Z the triggers.
constexpr std::uint16_t kContButtonA = 0x8000;
constexpr std::uint16_t kContButtonB = 0x4000;
constexpr std::uint16_t kContButtonZ = 0x2000;
constexpr std::uint16_t kContButtonStart = 0x1000;
constexpr std::uint16_t kContButtonUp = 0x0800;
constexpr std::uint16_t kContButtonDown = 0x0400;
constexpr std::uint16_t kContButtonLeft = 0x0200;
constexpr std::uint16_t kContButtonRight = 0x0100;
constexpr std::uint16_t kContButtonL = 0x0020;
constexpr std::uint16_t kContButtonR = 0x0010;
constexpr std::uint16_t kContButtonCUp = 0x0008;
constexpr std::uint16_t kContButtonCDown = 0x0004;
constexpr std::uint16_t kContButtonCLeft = 0x0002;
constexpr std::uint16_t kContButtonCRight = 0x0001;
struct velm_os_cont_pad : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 6;
    GuestField<std::uint16_t> buttons{this, 0};
    GuestField<std::int8_t> stick_x{this, 2};
    GuestField<std::int8_t> stick_y{this, 3};
    GuestField<std::uint8_t> error{this, 4};
};

// The RSP task record's sixteen words, in order.
#define VELM_OS_TASK_FIELDS(X) \
    X(type)                    \
    X(flags)                   \
    X(ucode_boot)              \
    X(ucode_boot_size)         \
    X(ucode)                   \
    X(ucode_size)              \
    X(ucode_data)              \
    X(ucode_data_size)         \
    X(dram_stack)              \
    X(dram_stack_size)         \
    X(output_buff)             \
    X(output_buff_size)        \
    X(data_ptr)                \
    X(data_size)               \
    X(yield_data_ptr)          \
    X(yield_data_size)

// A host copy of the task record (its words in host order, as guest RAM keeps them).
struct OSTask {
#define VELM_OS_TASK_WORD(name) std::uint32_t name;
    VELM_OS_TASK_FIELDS(VELM_OS_TASK_WORD)
#undef VELM_OS_TASK_WORD
};
static_assert(sizeof(OSTask) == 64);

// The same record where it lies in guest RAM. output_buff_size holds the address of the 64-bit
// output size, not a size.
struct velm_os_task : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = sizeof(OSTask);
#define VELM_OS_TASK_FIELD(name) GuestField<std::uint32_t> name{this, offsetof(OSTask, name)};
    VELM_OS_TASK_FIELDS(VELM_OS_TASK_FIELD)
#undef VELM_OS_TASK_FIELD
};

constexpr std::uint32_t kTaskTypeGraphics = 1;
constexpr std::uint32_t kTaskTypeAudio = 2;

// The words the console's boot code leaves below the game for the OS library, which the runtime's
// boot writes and the game reads.
constexpr std::uint32_t kTvType = 0x80000300;  // 0 PAL, 1 NTSC, 2 MPAL
constexpr std::uint32_t kTvTypeNtsc = 1;
constexpr std::uint32_t kRomBase = 0x80000308;
constexpr std::uint32_t kResetType = 0x8000030C;
constexpr std::uint32_t kColdReset = 0;
constexpr std::uint32_t kMemorySize = 0x80000318;

}  // namespace osemu
