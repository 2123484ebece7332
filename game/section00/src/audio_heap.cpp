// The sound heap and the sound code's byte routines. Every address the heap hands out is a multiple
// of 16 and the block starts zeroed; nothing is ever freed short of laying the heap anew.
#include "game/section00/audio_heap.h"

#include "osemu/errors.h"
#include "runtime/guest_call.h"

#include <cstdio>

using namespace game::section00;

namespace {

constexpr std::uint32_t kAlignment = 16;

constexpr std::uint64_t round_up(std::uint64_t bytes) {
    return (bytes + kAlignment - 1) & ~std::uint64_t{kAlignment - 1};
}

}  // namespace

void velm_audio_heap_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_heap heap{rdram, args.u32(0)};
    const std::uint32_t block = args.u32(1);
    const std::int32_t length = args.s32(2);
    const std::uint32_t base = static_cast<std::uint32_t>(round_up(block));
    // The base moves up to the alignment; the length shrinks by as much, so that allocations end
    // at the block's end and not past it.
    const std::int32_t skipped = static_cast<std::int32_t>(base - block);
    heap.base = base;
    heap.current = base;
    heap.length = length > skipped ? length - skipped : 0;
    heap.count = 0;
}

void velm_audio_heap_alloc(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_audio_heap heap{rdram, args.u32(2)};
    // Worked in 64 bits: a request near the top of the address space must not wrap round and fit.
    const std::uint64_t bytes = round_up(std::uint64_t{args.u32(3)} * args.u32(4));
    const std::uint32_t current = heap.current;
    const std::uint64_t end = std::uint64_t{heap.base} + static_cast<std::uint32_t>(heap.length.get());
    if (current + bytes > end) {
        guest_return(ctx, 0u);
        return;
    }
    heap.current = static_cast<std::uint32_t>(current + bytes);
    guest_return(ctx, current);
}

void velm_sound_heap_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t block = args.u32(0);
    const std::uint32_t length = args.u32(1);
    GuestCall{rdram, ctx}.arg(block).arg(0u).arg(length).call(velm_audio_memset);
    GuestCall{rdram, ctx}.arg(kSoundHeap).arg(block).arg(length).call(velm_audio_heap_init);
}

void velm_sound_heap_alloc(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t size = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t address =
        GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(kSoundHeap).arg(1u).arg(size).call(velm_audio_heap_alloc).v0();
    guest_return(ctx, address);
}

void velm_audio_heap_used(std::uint8_t* rdram, guest_context* ctx) {
    const velm_audio_heap heap{rdram, kSoundHeap};
    guest_return(ctx, heap.current - heap.base);
}

void velm_audio_heap_get(std::uint8_t*, guest_context* ctx) { guest_return(ctx, kSoundHeap); }

void velm_audio_memset(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t address = args.u32(0);
    const auto value = static_cast<std::uint8_t>(args.u32(1));
    const std::uint32_t count = args.u32(2);
    for (std::uint32_t i = 0; i < count; ++i) {
        mem.set_u8(address + i, value);
    }
}

void velm_audio_memmove(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t destination = args.u32(0);
    const std::uint32_t source = args.u32(1);
    const std::uint32_t count = args.u32(2);
    if (source < destination) {
        for (std::uint32_t i = count; i > 0; --i) {
            mem.set_u8(destination + i - 1, mem.u8(source + i - 1));
        }
    } else {
        for (std::uint32_t i = 0; i < count; ++i) {
            mem.set_u8(destination + i, mem.u8(source + i));
        }
    }
}

namespace game::section00 {

namespace {

std::uint32_t exit_unless_allocated(std::uint32_t address, std::uint64_t bytes, const char* what) {
    if (address == 0) {
        char message[160];
        std::snprintf(message, sizeof message, "Sound heap exhausted: no %llu bytes for %s",
                      static_cast<unsigned long long>(bytes), what);
        osemu::fatal_exit(message, osemu::kFatalErrorStatus);
    }
    return address;
}

}  // namespace

std::uint32_t sound_heap_alloc_or_exit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t size, const char* what) {
    return exit_unless_allocated(GuestCall{rdram, ctx}.arg(size).call(velm_sound_heap_alloc).v0(), size, what);
}

std::uint32_t audio_heap_alloc_or_exit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t heap, std::uint32_t count,
                                       std::uint32_t size, const char* what) {
    const std::uint32_t address =
        GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(heap).arg(count).arg(size).call(velm_audio_heap_alloc).v0();
    return exit_unless_allocated(address, std::uint64_t{count} * size, what);
}

}  // namespace game::section00
