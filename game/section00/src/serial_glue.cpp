// Boot video step, controller presence and EEPROM access. Every transfer waits on the serial
// queue; only a 16-Kbit EEPROM is ever read or written.
#include "game/section00/serial_glue.h"

#include "game/section00/addresses.h"
#include "game/section00/scene_reset.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kBootOsServiceArgument = 254;
constexpr std::uint32_t kMessageQueueSize = 24;
constexpr std::int32_t kNoTransfer = -1;

std::uint32_t eeprom_probe(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue) {
    return GuestCall{rdram, ctx}.arg(queue).call(get_function(os::kEepromProbe)).v0();
}

// The wrappers take the buffer before the block; the OS calls the other way round.
void eeprom_transfer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t os_call) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t buffer = args.u32(1);
    const std::uint32_t block = args.u32(2) & 0xFF;
    const std::uint32_t length = args.u32(3) & 0xFFFF;
    if (eeprom_probe(rdram, ctx, queue) != kEepromKindRequired) {
        guest_return_s32(ctx, kNoTransfer);
        return;
    }
    guest_return(ctx,
                 GuestCall{rdram, ctx}.arg(queue).arg(block).arg(buffer).arg(length).call(get_function(os_call)).v0());
}

}  // namespace

void velm_boot_video_and_pak_screen(std::uint8_t* rdram, guest_context* ctx) {
    // An OS service without effect on a PC.
    GuestCall{rdram, ctx}.arg(kBootOsServiceArgument).call(velm_do_nothing);
    GuestCall{rdram, ctx}.arg(1).call(get_function(os::kViBlank));
    const GuestStackFrame frame(ctx, kMessageQueueSize + 8);
    const std::uint32_t retrace_queue = frame.local(0);
    const std::uint32_t retrace_message = frame.local(kMessageQueueSize);
    GuestCall{rdram, ctx}.arg(retrace_queue).arg(retrace_message).arg(1).call(get_function(os::kMessageQueueCreate));
    GuestCall{rdram, ctx}.arg(retrace_queue).arg(0).arg(1).call(get_function(os::kViSetEvent));
    GuestCall{rdram, ctx}.arg(kBootVideoMode).call(get_function(os::kViSetMode));
    GuestCall{rdram, ctx}.arg(1).call(get_function(os::kViBlank));
    GuestCall{rdram, ctx}.arg(kSerialQueue).arg(retrace_queue).call(get_function(kPakScreenAddress));
}

// Bit n of the mask: a standard controller without error on port n. Other bits are kept.
void velm_pads_query_present(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(kSerialQueue).call(get_function(os::kControllerStartQuery));
    GuestCall{rdram, ctx}.arg(kSerialQueue).arg(0).arg(os::kMessageBlock).call(get_function(os::kMessageReceive));
    GuestCall{rdram, ctx}.arg(kPadStatusRecords).call(get_function(os::kControllerQuery));
    std::uint8_t mask = mem.u8(kPadPresentMask);
    for (std::uint32_t n = 0; n < 4; ++n) {
        const std::uint32_t record = kPadStatusRecords + kPadStatusRecordSize * n;
        const bool usable =
            (mem.u16(record) & kStandardControllerType) == kStandardControllerType && mem.u8(record + 3) == 0;
        mask = static_cast<std::uint8_t>(usable ? mask | (1u << n) : mask & ~(1u << n));
    }
    mem.set_u8(kPadPresentMask, mask);
}

void velm_eeprom_kind_differs(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return(ctx, eeprom_probe(rdram, ctx, args.u32(0)) != args.u32(1) ? 1 : 0);
}

void velm_eeprom_read(std::uint8_t* rdram, guest_context* ctx) { eeprom_transfer(rdram, ctx, os::kEepromRead); }

void velm_eeprom_write(std::uint8_t* rdram, guest_context* ctx) { eeprom_transfer(rdram, ctx, os::kEepromWrite); }
