// Boot video step, controller presence and EEPROM access. Every transfer waits on the serial
// queue; only a 16-Kbit EEPROM is ever read or written.
#include "game/section00/serial_glue.h"

#include "game/section00/addresses.h"
#include "game/section00/pak_screen.h"
#include "game/section00/scene_reset.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kBootOsServiceArgument = 254;
constexpr std::uint32_t kMessageQueueSize = 24;
constexpr std::int32_t kNoTransfer = -1;

std::uint32_t eeprom_probe(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue) {
    return GuestCall{rdram, ctx}.arg(queue).call_os<eeprom_probe_runtime>().v0();
}

// The wrappers take the buffer before the block; the OS calls the other way round.
template <guest_func OsCall>
void eeprom_transfer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t queue = args.u32(0);
    const std::uint32_t buffer = args.u32(1);
    const std::uint32_t block = args.u32(2) & 0xFF;
    const std::uint32_t length = args.u32(3) & 0xFFFF;
    if (eeprom_probe(rdram, ctx, queue) != kEepromKindRequired) {
        guest_return_s32(ctx, kNoTransfer);
        return;
    }
    guest_return(ctx, GuestCall{rdram, ctx}.arg(queue).arg(block).arg(buffer).arg(length).call_os<OsCall>().v0());
}

}  // namespace

void velm_boot_video_and_pak_screen(std::uint8_t* rdram, guest_context* ctx) {
    // An OS service without effect on a PC.
    GuestCall{rdram, ctx}.arg(kBootOsServiceArgument).call(velm_do_nothing);
    GuestCall{rdram, ctx}.arg(1).call_os<vi_blank_runtime>();
    const GuestStackFrame frame(ctx, kMessageQueueSize + 8);
    const std::uint32_t retrace_queue = frame.local(0);
    const std::uint32_t retrace_message = frame.local(kMessageQueueSize);
    GuestCall{rdram, ctx}.arg(retrace_queue).arg(retrace_message).arg(1).call_os<message_queue_create_runtime>();
    GuestCall{rdram, ctx}.arg(retrace_queue).arg(0).arg(1).call_os<vi_set_event_runtime>();
    GuestCall{rdram, ctx}.arg(kBootVideoMode).call_os<vi_set_mode_runtime>();
    GuestCall{rdram, ctx}.arg(1).call_os<vi_blank_runtime>();
    GuestCall{rdram, ctx}.arg(kSerialQueue).arg(retrace_queue).call(velm_pak_screen);
}

// Bit n of the mask: a standard controller without error on port n. Other bits are kept.
void velm_pads_query_present(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(kSerialQueue).call_os<controller_acknowledge_runtime>();
    GuestCall{rdram, ctx}.arg(kSerialQueue).arg(0).arg(osemu::kOsMesgBlock).call_os<message_receive_runtime>();
    GuestCall{rdram, ctx}.arg(kPadStatusRecords).call_os<controller_query_runtime>();
    std::uint8_t mask = mem.u8(kPadPresentMask);
    for (std::uint32_t n = 0; n < 4; ++n) {
        const osemu::velm_os_cont_status status{mem, kPadStatusRecords + osemu::velm_os_cont_status::kSize * n};
        const bool usable = (status.type & kStandardControllerType) == kStandardControllerType && status.error == 0;
        mask = static_cast<std::uint8_t>(usable ? mask | (1u << n) : mask & ~(1u << n));
    }
    mem.set_u8(kPadPresentMask, mask);
}

void velm_eeprom_kind_differs(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_return(ctx, eeprom_probe(rdram, ctx, args.u32(0)) != args.u32(1) ? 1 : 0);
}

void velm_eeprom_read(std::uint8_t* rdram, guest_context* ctx) {
    eeprom_transfer<osEepromLongRead_runtime>(rdram, ctx);
}

void velm_eeprom_write(std::uint8_t* rdram, guest_context* ctx) {
    eeprom_transfer<osEepromLongWrite_runtime>(rdram, ctx);
}
