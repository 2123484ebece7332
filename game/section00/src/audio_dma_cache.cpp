// The sample DMA cache. A voice that plays through a wave table keeps hitting the buffer that
// holds its stretch for several frames; a miss copies a whole buffer's worth from the cartridge,
// and the sorted in-use list lets a search stop at the first buffer past the address.
#include "game/section00/audio_dma_cache.h"

#include "game/section00/audio_heap.h"
#include "game/section00/service_wrappers.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"

#include <algorithm>

using namespace game::section00;

namespace {

constexpr std::int32_t kFramesToLive = 2;
constexpr std::uint32_t kUnused = 0xFFFFFFFF;
// Each buffer may see two transfers' messages in flight; the reply queue holds as many.
constexpr std::uint32_t kMessagesPerBuffer = 2;
constexpr std::uint32_t kQueueEntrySize = 4;
// The second cartridge region: addresses with this top byte, placed behind the first region's data.
constexpr std::uint32_t kSecondRegionTag = 0xFF000000;
constexpr std::uint32_t kSecondRegionMask = 0x00FFFFFF;
constexpr std::uint32_t kSecondRegionOffset = 0x140000;

bool in_second_region(std::uint32_t address) { return (address & kSecondRegionTag) == kSecondRegionTag; }
std::uint32_t second_region_address(std::uint32_t address) {
    return (address & kSecondRegionMask) + kSecondRegionOffset;
}

velm_audio_dma_buffer record_at(const GuestMemory& mem, std::uint32_t address) {
    return velm_audio_dma_buffer{mem, address};
}

// Links a buffer into the in-use list after `after`, or at the head when `after` is 0.
void link_in_use(const GuestMemory& mem, const velm_audio_dma_buffer& buffer, std::uint32_t after) {
    const std::uint32_t next = after == 0 ? mem.u32(kDmaInUseHead) : record_at(mem, after).next.get();
    buffer.previous = after;
    buffer.next = next;
    if (next != 0) {
        record_at(mem, next).previous = buffer.address();
    }
    if (after == 0) {
        mem.set_u32(kDmaInUseHead, buffer.address());
    } else {
        record_at(mem, after).next = buffer.address();
    }
}

void unlink_in_use(const GuestMemory& mem, const velm_audio_dma_buffer& buffer) {
    const std::uint32_t previous = buffer.previous;
    const std::uint32_t next = buffer.next;
    if (previous == 0) {
        mem.set_u32(kDmaInUseHead, next);
    } else {
        record_at(mem, previous).next = next;
    }
    if (next != 0) {
        record_at(mem, next).previous = previous;
    }
}

void start_transfer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handle,
                    const velm_audio_dma_buffer& buffer) {
    const GuestMemory mem{rdram};
    const std::uint32_t started = mem.u32(kDmaStartedCount);
    const osemu::velm_os_io_mesg message{mem, mem.u32(kDmaMessages) + osemu::velm_os_io_mesg::kSize * started};
    message.priority = 0;
    message.reply_queue = kDmaReplyQueue;
    message.ram_address = buffer.ram_buffer;
    message.device_address = buffer.cartridge_address;
    message.size = mem.u32(kDmaBufferSize);
    GuestCall{rdram, ctx}
        .arg(handle)
        .arg(message.address())
        .arg(osemu::kOsReadCartridge)
        .call_os<pi_dma_start_runtime>();
    mem.set_u32(kDmaStartedCount, started + 1);
}

}  // namespace

void velm_audio_dma_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t count = args.u32(0);
    const std::uint32_t size = args.u32(1);
    mem.set_u32(kDmaCartridgeHandle, GuestCall{rdram, ctx}.call_os<pi_handle_create_runtime>().v0());

    const std::uint32_t messages = sound_heap_alloc_or_exit(
        rdram, ctx, count * kMessagesPerBuffer * osemu::velm_os_io_mesg::kSize, "the sample DMA messages");
    const std::uint32_t entries = sound_heap_alloc_or_exit(rdram, ctx, count * kMessagesPerBuffer * kQueueEntrySize,
                                                           "the sample DMA reply queue");
    const std::uint32_t records =
        sound_heap_alloc_or_exit(rdram, ctx, count * velm_audio_dma_buffer::kSize, "the sample DMA buffer records");
    mem.set_u32(kDmaMessages, messages);
    mem.set_u32(kDmaQueueEntries, entries);
    mem.set_u32(kDmaRecords, records);
    GuestCall{rdram, ctx}.arg(records).arg(0u).arg(count * velm_audio_dma_buffer::kSize).call(velm_audio_memset);

    for (std::uint32_t i = 0; i < count; ++i) {
        const velm_audio_dma_buffer buffer{mem, records + velm_audio_dma_buffer::kSize * i};
        buffer.previous = i == 0 ? 0 : buffer.address() - velm_audio_dma_buffer::kSize;
        buffer.next = i + 1 == count ? 0 : buffer.address() + velm_audio_dma_buffer::kSize;
        buffer.ram_buffer = sound_heap_alloc_or_exit(rdram, ctx, size, "a sample DMA buffer");
        buffer.cartridge_address = kUnused;
    }
    mem.set_u32(kDmaBufferSize, size);
    mem.set_u32(kDmaStartedCount, 0);
    mem.set_u32(kDmaInUseHead, 0);
    mem.set_u32(kDmaFreeHead, count == 0 ? 0 : records);
    GuestCall{rdram, ctx}
        .arg(kDmaReplyQueue)
        .arg(entries)
        .arg(count * kMessagesPerBuffer)
        .call_os<message_queue_create_runtime>();
    guest_return(ctx, fn::velm_audio_dma_new);
}

void velm_audio_dma_frame_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t started = mem.u32(kDmaStartedCount);
    for (std::uint32_t i = 0; i < started; ++i) {
        const auto received = GuestCall{rdram, ctx}
                                  .arg(kDmaReplyQueue)
                                  .arg(0u)
                                  .arg(osemu::kOsMesgNoBlock)
                                  .call_os<message_receive_runtime>()
                                  .s_v0();
        if (received == -1) {
            GuestCall{rdram, ctx}.call(velm_debug_print);
        }
    }
    mem.set_u32(kDmaStartedCount, 0);

    for (std::uint32_t address = mem.u32(kDmaInUseHead); address != 0;) {
        const velm_audio_dma_buffer buffer{mem, address};
        address = buffer.next;
        buffer.frames_to_live = buffer.frames_to_live - 1;
        if (buffer.frames_to_live <= 0) {
            unlink_in_use(mem, buffer);
            buffer.previous = 0;
            buffer.next = mem.u32(kDmaFreeHead);
            mem.set_u32(kDmaFreeHead, buffer.address());
        }
    }
}

void velm_audio_dma_new(std::uint8_t*, guest_context* ctx) { guest_return(ctx, fn::velm_audio_dma_callback); }

void velm_audio_dma_fetch(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    std::uint32_t address = args.u32(0);
    const std::uint32_t length = args.u32(1);
    std::uint32_t handle = mem.u32(kDmaCartridgeHandle);
    if (in_second_region(address)) {
        handle = mem.u32(kSecondRegionHandle);
        address = second_region_address(address);
    } else if ((mem.u32(kSoundFlags) & kSoundFlagSamplesInRam) != 0) {
        guest_return(ctx, 0u);
        return;
    }

    const std::uint64_t size = mem.u32(kDmaBufferSize);
    // A request longer than a buffer is served from a buffer that begins at its (even) address and
    // holds as much of it as fits; without the clamp it could never hit, and every call would copy
    // the same range into another buffer until none were left for the other voices.
    const std::uint64_t wanted = std::min<std::uint64_t>(length, size - std::min<std::uint64_t>(size, address & 1u));
    std::uint32_t insert_after = 0;
    for (std::uint32_t candidate = mem.u32(kDmaInUseHead); candidate != 0;) {
        const velm_audio_dma_buffer buffer{mem, candidate};
        const std::uint32_t start = buffer.cartridge_address;
        if (start > address) {
            break;
        }
        if (start + size >= address + wanted) {
            buffer.frames_to_live = kFramesToLive;
            guest_return(ctx, candidate);
            return;
        }
        insert_after = candidate;
        candidate = buffer.next;
    }

    const std::uint32_t free = mem.u32(kDmaFreeHead);
    if (free == 0) {
        // Every buffer is taken this frame; the voice reads another range's samples until one is
        // given back (the callback keeps its address inside that buffer).
        GuestCall{rdram, ctx}.call(velm_debug_print);
        guest_return(ctx, mem.u32(kDmaInUseHead));
        return;
    }
    const velm_audio_dma_buffer buffer{mem, free};
    mem.set_u32(kDmaFreeHead, buffer.next);
    link_in_use(mem, buffer, insert_after);
    buffer.cartridge_address = address & ~1u;
    buffer.frames_to_live = kFramesToLive;
    start_transfer(rdram, ctx, handle, buffer);
    guest_return(ctx, free);
}

void velm_audio_dma_callback(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    std::uint32_t address = args.u32(0);
    const std::uint32_t length = args.u32(1);
    const std::uint32_t found = GuestCall{rdram, ctx}.arg(address).arg(length).call(velm_audio_dma_fetch).v0();
    std::uint32_t source = address;
    if (found != 0) {
        const velm_audio_dma_buffer buffer{mem, found};
        if (in_second_region(address)) {
            address = second_region_address(address);
        }
        // A buffer that does not hold the address (all buffers were taken) is read from its start,
        // never from an offset that may lie anywhere in memory.
        const std::uint32_t offset = address - buffer.cartridge_address;
        const bool inside = address >= buffer.cartridge_address && offset < mem.u32(kDmaBufferSize);
        source = buffer.ram_buffer + (inside ? offset : 0u);
    }
    guest_return(ctx, GuestCall{rdram, ctx}.arg(source).call_os<virtual_to_physical_runtime>().v0());
}
