// The cartridge copy routine. It cuts a copy into chunks of at most 256 bytes and waits for each
// chunk's reply on the one-message DMA reply queue before it starts the next; the overlay
// tracking sees the whole copy through the hooks at its entry and after its last chunk, which is
// how an overlay section's functions come to be registered. Where no one could tell the chunks apart
// from one transfer (each reply stored and taken straight back, nothing else running between), the
// runtime joins them.
#include "game/section00/rom_dma.h"

#include "game/section00/addresses.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_record.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kChunkSize = 256;

}  // namespace

void velm_rom_dma(std::uint8_t* rdram, guest_context* ctx) {
    // The entry hook may widen the stream reader's flagged refill, so the arguments are read after it.
    velm_native_function_entry_hook(rdram, ctx, fn::velm_rom_dma, kRomAddress);
    const GuestArgs args{rdram, ctx};
    std::uint32_t cartridge = args.u32(0);
    std::uint32_t ram = args.u32(1);
    std::int32_t remaining = args.s32(2);

    const GuestMemory mem{rdram};
    // The I/O message of each chunk; its type, status and handle words are left as they are.
    const GuestStackFrame frame{ctx, osemu::velm_os_io_mesg::kSize};
    const osemu::velm_os_io_mesg message{mem, frame.local(0)};
    const std::uint32_t handle = mem.u32(kCartridgeHandleWord);
    while (remaining > 0) {
        const std::uint32_t joined =
            runtime::join_cartridge_chunks(rdram, handle, message.address(), kRomDmaReplyQueue, ram, cartridge,
                                           static_cast<std::uint32_t>(remaining), kChunkSize);
        if (joined != 0) {
            cartridge += joined;
            ram += joined;
            remaining -= static_cast<std::int32_t>(joined);
            continue;
        }
        const std::uint32_t chunk =
            static_cast<std::uint32_t>(remaining) <= kChunkSize ? static_cast<std::uint32_t>(remaining) : kChunkSize;
        message.priority = 0;
        message.reply_queue = kRomDmaReplyQueue;
        message.ram_address = ram;
        message.device_address = cartridge;
        message.size = chunk;
        GuestCall{rdram, ctx}
            .arg(handle)
            .arg(message.address())
            .arg(osemu::kOsReadCartridge)
            .call_os<pi_dma_start_runtime>();
        GuestCall{rdram, ctx}
            .arg(kRomDmaReplyQueue)
            .arg(0u)
            .arg(osemu::kOsMesgBlock)
            .call_os<message_receive_runtime>();
        cartridge += chunk;
        ram += chunk;
        remaining -= static_cast<std::int32_t>(chunk);
    }
    velm_native_commit_overlay_dma();
}
