// The game heap. Blocks tile the region in address order, each behind a 16-byte header; the
// allocation takes the smallest free block that fits (the lowest of equals) and splits it only
// when a header and one 16-byte unit would be left, and a free merges with free neighbours.
#include "game/section00/game_heap.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_services.h"
#include "game/section00/hook_sites.h"
#include "osemu/errors.h"
#include "runtime/guest_call.h"
#include "runtime/guest_record.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/game_heap.h"
#include "runtime/native_hooks/models.h"
#include "runtime/os_calls.h"

#include <cstdio>
#include "runtime/overlays.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace game_heap {

constexpr std::uint32_t kHeaderSize = velm_heap_block::kSize;
constexpr std::uint32_t kAllocationUnit = 16;
constexpr std::uint32_t kMinimumRegion = 32;
constexpr std::uint32_t kSplitSlack = 32;  // a header and one unit
constexpr std::uint32_t kFailed = 0xFFFFFFFF;

// Default memory layout: a 320 x 240 screen, the depth image below the code, both colour
// framebuffers at the top of the 4 MiB and the heap below them.
constexpr std::uint32_t kDefaultWidth = 320;
constexpr std::uint32_t kDefaultHeight = 240;
constexpr std::uint32_t kDefaultDepthImage = 0x80000400;
constexpr std::uint32_t kDefaultFramebufferA = default_layout::kFramebufferA;
constexpr std::uint32_t kDefaultFramebufferB = default_layout::kFramebufferB;
constexpr std::uint32_t kDefaultHeapStart = 0x80335000;
constexpr std::uint32_t kDefaultHeapSize = 0x80000;

std::uint32_t payload_of(std::uint32_t header) { return header + kHeaderSize; }

}  // namespace game_heap

void velm_heap_region_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t start = args.u32(0);
    const std::uint32_t size = args.u32(1);
    velm_native_function_entry_hook(rdram, ctx, fn::velm_heap_region_init, kRomAddress);
    NativeHookSite site{ctx};
    site.a1 = size;
    velm_native_distance_spill_reset(rdram, ctx);
    site.a0 = start;
    velm_native_model_animation_hook(rdram, ctx, site::kHeapRegionSite);
    if (size < game_heap::kMinimumRegion) {
        guest_return(ctx, game_heap::kFailed);
        return;
    }
    const std::uint32_t first = (start + 15u) & ~15u;
    const std::uint32_t length = start + size - first;
    const velm_heap_block block{rdram, first};
    block.next = 0;
    block.size = length - game_heap::kHeaderSize;
    block.in_use = 0;
    block.region_size = length;
    guest_return(ctx, first);
}

void velm_heap_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t start = args.u32(0);
    const std::uint32_t size = args.u32(1);
    const GuestMemory mem{rdram};
    mem.set_u32(kHeapHighWater, 0);
    const std::uint32_t head = GuestCall{rdram, ctx}.arg(start).arg(size).call(velm_heap_region_init).v0();
    mem.set_u32(kHeapHead, head);
    guest_return(ctx, head == game_heap::kFailed ? game_heap::kFailed : 0);
}

void velm_heap_alloc(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t size = GuestArgs{rdram, ctx}.u32(0);
    NativeHookSite site{ctx};
    site.a0 = size;
    velm_native_distance_allocator_begin(rdram, ctx);
    const std::uint32_t head = GuestMemory{rdram}.u32(kHeapHead);
    const std::uint32_t payload =
        head == kNoHeap ? 0 : GuestCall{rdram, ctx}.arg(head).arg(size).call(velm_heap_alloc_in).v0();
    site.v0 = payload;
    velm_native_distance_allocator_end(rdram, ctx);  // may put the spill storage's block in v0
}

void velm_heap_alloc_in(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t head = args.u32(0);
    const std::uint32_t n = (args.u32(1) + 15u) & ~15u;
    if (n == 0) {
        guest_return(ctx, 0);
        return;
    }
    std::uint32_t best = 0;
    std::uint32_t best_size = 0;
    for (std::uint32_t at = head; at != 0;) {
        const velm_heap_block block{rdram, at};
        if (block.in_use == 0 && block.size >= n && (best == 0 || block.size < best_size)) {
            best = at;
            best_size = block.size;
        }
        at = block.next;
    }
    if (best == 0) {
        guest_return(ctx, 0);
        return;
    }
    const velm_heap_block kept{rdram, best};
    kept.in_use = 1;
    if (best_size >= n + game_heap::kSplitSlack) {
        const velm_heap_block rest{rdram, game_heap::payload_of(best) + n};
        rest.next = kept.next;
        rest.size = best_size - n - game_heap::kHeaderSize;
        rest.in_use = 0;
        kept.size = n;
        kept.next = rest.address();
    }
    GuestCall{rdram, ctx}.arg(game_heap::payload_of(best)).arg(n).call(velm_heap_note_high_water);
    guest_return(ctx, game_heap::payload_of(best));
}

void velm_heap_free(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    NativeHookSite site{ctx};
    site.a0 = address;
    if (velm_native_distance_spill_free(rdram, ctx)) {
        guest_return(ctx, 0);
        return;
    }
    const std::uint32_t head = GuestMemory{rdram}.u32(kHeapHead);
    if (head == kNoHeap) {
        guest_return(ctx, game_heap::kFailed);
        return;
    }
    guest_return(ctx, GuestCall{rdram, ctx}.arg(head).arg(address).call(velm_heap_free_in).v0());
}

void velm_heap_free_in(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t head = args.u32(0);
    const std::uint32_t payload = args.u32(1);
    if (velm_native_distance_spill_free_address(rdram, payload)) {
        guest_return(ctx, 0);
        return;
    }
    if (payload == 0) {
        guest_return(ctx, 1);
        return;
    }
    const velm_heap_block block{rdram, payload - game_heap::kHeaderSize};
    if (block.in_use == 0) {
        guest_return(ctx, 1);
        return;
    }
    std::uint32_t merged_size = block.size;
    std::uint32_t merged_next = block.next;
    if (merged_next != 0) {
        const velm_heap_block next{rdram, merged_next};
        if (next.in_use == 0) {
            merged_size = block.size + game_heap::kHeaderSize + next.size;
            merged_next = next.next;
        }
    }
    std::uint32_t predecessor = 0;
    for (std::uint32_t at = head;;) {
        const velm_heap_block current{rdram, at};
        if (current.next == block.address()) {
            predecessor = at;
            break;
        }
        if (block.address() < at || current.next == 0) {
            break;
        }
        at = current.next;
    }
    if (predecessor != 0 && velm_heap_block{rdram, predecessor}.in_use == 0) {
        const velm_heap_block before{rdram, predecessor};
        before.next = merged_next;
        before.size = before.size + game_heap::kHeaderSize + merged_size;
        before.in_use = 0;
    } else {
        block.next = merged_next;
        block.size = merged_size;
        block.in_use = 0;
    }
    guest_return(ctx, 0);
}

void velm_scene_heap_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(mem.u32(kSceneMemoryTop)).arg(mem.u32(kHeapSize)).call(velm_heap_init);
}

void velm_memory_layout_set_default(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    mem.set_u32(kScreenWidth, game_heap::kDefaultWidth);
    mem.set_u32(kScreenHeight, game_heap::kDefaultHeight);
    mem.set_u32(kDepthImage, game_heap::kDefaultDepthImage);
    mem.set_u32(kFramebufferA, game_heap::kDefaultFramebufferA);
    mem.set_u32(kFramebufferB, game_heap::kDefaultFramebufferB);
    mem.set_u32(kSceneMemoryTop, game_heap::kDefaultHeapStart);
    mem.set_u32(kHeapSize, game_heap::kDefaultHeapSize);
}

void velm_video_and_heap_setup(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t mode =
        mem.u32(kScreenWidth) == game_heap::kDefaultWidth ? kViModeLowResolution : kViModeHighResolution;
    GuestCall{rdram, ctx}.arg(mode).call_os<vi_set_mode_runtime>();
    velm_frame_bank{mem, frame_bank(0)}.framebuffer = mem.u32(kFramebufferA);
    velm_frame_bank{mem, frame_bank(1)}.framebuffer = mem.u32(kFramebufferB);
    GuestCall{rdram, ctx}.arg(kViSpecialFeatures).call_os<vi_set_special_features_runtime>();
    GuestCall{rdram, ctx}.arg(mem.u32(kSceneMemoryTop)).arg(mem.u32(kHeapSize)).call(velm_heap_init);
}

namespace game::section00 {

std::uint32_t game_heap_alloc_or_exit(std::uint8_t* rdram, guest_context* ctx, std::uint32_t size, const char* what) {
    const std::uint32_t block = GuestCall{rdram, ctx}.arg(size).call(velm_heap_alloc).v0();
    if (block == 0 && size != 0) {
        char message[160];
        std::snprintf(message, sizeof message, "Game heap exhausted: no block of %u bytes for %s", size, what);
        osemu::fatal_exit(message, osemu::kFatalErrorStatus);
    }
    return block;
}

void game_heap_free(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block) {
    GuestCall{rdram, ctx}.arg(block).call(velm_heap_free);
}

}  // namespace game::section00
