// The cartridge copy routine. It cuts a copy into chunks of at most 256 bytes and waits for each
// chunk's reply on the one-message DMA reply queue before it starts the next; the overlay
// tracking sees the whole copy through the hooks at its entry and after its last chunk, which is
// how an overlay section's functions come to be registered.
#include "game/section00/rom_dma.h"

#include "game/section00/addresses.h"
#include "game/section00/kernel_addresses.h"
#include "osemu/message_queue.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_record.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"

using namespace game::section00;
using namespace game::section00::kernel;

namespace {

constexpr std::uint32_t kChunkSize = 256;
constexpr std::uint32_t kDmaRead = 0;

// The I/O message record of one chunk; type, status and handle words are left as they are.
struct IoMessage : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 24;
    GuestField<std::uint8_t> priority{at(0x02)};
    GuestField<std::uint32_t> reply_queue{at(0x04)};
    GuestField<std::uint32_t> ram_address{at(0x08)};
    GuestField<std::uint32_t> cartridge_address{at(0x0C)};
    GuestField<std::uint32_t> size{at(0x10)};
};

}  // namespace

void velm_rom_dma(std::uint8_t* rdram, guest_context* ctx) {
    // The entry hook may widen the stream reader's flagged refill, so the arguments are read after it.
    velm_native_function_entry_hook(rdram, ctx, fn::kRomDma, kRomAddress);
    const GuestArgs args{rdram, ctx};
    std::uint32_t cartridge = args.u32(0);
    std::uint32_t ram = args.u32(1);
    std::int32_t remaining = args.s32(2);

    const GuestMemory mem{rdram};
    const GuestStackFrame frame{ctx, IoMessage::kSize};
    const IoMessage message{mem, frame.local(0)};
    const std::uint32_t handle = mem.u32(kCartridgeHandleWord);
    while (remaining > 0) {
        const std::uint32_t chunk =
            static_cast<std::uint32_t>(remaining) <= kChunkSize ? static_cast<std::uint32_t>(remaining) : kChunkSize;
        message.priority = 0;
        message.reply_queue = kRomDmaReplyQueue;
        message.ram_address = ram;
        message.cartridge_address = cartridge;
        message.size = chunk;
        GuestCall{rdram, ctx}.arg(handle).arg(message.address()).arg(kDmaRead).call(pi_dma_start_runtime);
        GuestCall{rdram, ctx}.arg(kRomDmaReplyQueue).arg(0u).arg(osemu::kOsMesgBlock).call(message_receive_runtime);
        cartridge += chunk;
        ram += chunk;
        remaining -= static_cast<std::int32_t>(chunk);
    }
    velm_native_commit_overlay_dma();
}
