#include "runtime/heap.h"

#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"
#include "runtime/sections.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace runtime {

namespace {

constexpr std::uint32_t kBinCount = 32;
constexpr std::uint32_t kMinBlock = 32;
constexpr std::uint32_t kBlockHeader = 16;

// Offset of the heap start from the start of guest RAM; 0 while no heap is formatted.
std::uint32_t g_heap_offset = 0;
bool g_heap_valid = false;

struct HeapHeader : GuestRecord {
    using GuestRecord::GuestRecord;
    std::uint32_t bin_head_address(std::uint32_t bin) const { return address() + 4 * bin; }
    GuestField<std::uint32_t> mask{this, 128};
    GuestField<std::uint32_t> capacity{this, 136};
    GuestField<std::uint32_t> used{this, 140};
    GuestField<std::uint32_t> peak_used{this, 144};
    GuestField<std::uint32_t> largest_request{this, 148};
    GuestField<std::uint32_t> failures{this, 152};
};

struct Block : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{this, 0};
    GuestField<std::uint32_t> previous{this, 4};
    GuestField<std::uint32_t> size{this, 8};
    GuestField<std::uint8_t> in_use{this, 12};
    GuestField<std::uint32_t> next_free{this, 16};
    GuestField<std::uint32_t> previous_free{this, 20};
};

std::uint32_t bin_of(std::uint32_t size) { return static_cast<std::uint32_t>(std::bit_width(size / kMinBlock)) - 1; }

class Heap {
public:
    explicit Heap(std::uint8_t* rdram) : mem_(rdram), base_(kGuestRamBase + g_heap_offset), header_(mem_, base_) {}

    Block block(std::uint32_t offset) const { return Block{mem_, base_ + offset}; }
    HeapHeader& header() { return header_; }

    void push(std::uint32_t offset) {
        Block b = block(offset);
        const std::uint32_t bin = bin_of(b.size);
        const std::uint32_t head_address = header_.bin_head_address(bin);
        const std::uint32_t head = mem_.u32(head_address);
        b.next_free = head;
        b.previous_free = 0;
        if (head != 0) {
            block(head).previous_free = offset;
        }
        mem_.set_u32(head_address, offset);
        header_.mask = header_.mask | (1u << bin);
    }

    void unlink(std::uint32_t offset) {
        Block b = block(offset);
        const std::uint32_t bin = bin_of(b.size);
        const std::uint32_t next = b.next_free;
        const std::uint32_t previous = b.previous_free;
        if (previous != 0) {
            block(previous).next_free = next;
        } else {
            mem_.set_u32(header_.bin_head_address(bin), next);
        }
        if (next != 0) {
            block(next).previous_free = previous;
        }
        if (mem_.u32(header_.bin_head_address(bin)) == 0) {
            header_.mask = header_.mask & ~(1u << bin);
        }
    }

    // Folds `absorbed`, the block after `keeper` in memory, into `keeper`.
    void merge(std::uint32_t keeper, std::uint32_t absorbed) {
        Block k = block(keeper);
        Block a = block(absorbed);
        k.size = k.size + a.size;
        const std::uint32_t after = a.next;
        k.next = after;
        if (after != 0) {
            block(after).previous = keeper;
        }
    }

    std::uint32_t offset_of(std::uint32_t guest_address) const { return guest_address - base_; }
    std::uint32_t guest_address(std::uint32_t offset) const { return base_ + offset; }

private:
    GuestMemory mem_;
    std::uint32_t base_;
    HeapHeader header_;
};

bool format_heap(std::uint8_t* rdram, std::uint32_t size) {
    if (size < 192) {
        return false;
    }
    Heap heap{rdram};
    GuestMemory{rdram}.fill(kGuestRamBase + g_heap_offset, 0, kHeapHeaderSize);
    auto& header = heap.header();
    std::uint32_t capacity = ((size - kHeapHeaderSize) / kMinBlock) * kMinBlock;
    capacity = std::min(capacity, std::uint32_t{1} << 31);
    header.capacity = capacity;
    Block first = heap.block(kHeapHeaderSize);
    first.next = 0;
    first.previous = 0;
    first.size = capacity;
    first.in_use = 0;
    heap.push(kHeapHeaderSize);
    return true;
}

}  // namespace

void init_guest_heap(std::uint8_t* rdram, std::uint32_t start_address) {
    const std::uint32_t start = (start_address + kHeapAlignment - 1) & ~(kHeapAlignment - 1);
    g_heap_offset = start - kGuestRamBase;
    const std::uint32_t size = start < kGuestHeapEnd ? kGuestHeapEnd - start : 0;
    std::fprintf(stderr, "Initializing runtime heap at offset 0x%08X with size 0x%08X\n", g_heap_offset, size);
    g_heap_valid = format_heap(rdram, size);
}

std::uint32_t guest_heap_start() { return kGuestRamBase + g_heap_offset; }

void* guest_heap_alloc(std::uint8_t* rdram, std::uint32_t size) {
    if (!g_heap_valid) {
        return nullptr;
    }
    Heap heap{rdram};
    auto& header = heap.header();
    const std::uint32_t capacity = header.capacity;
    const auto fail = [&]() -> void* {
        if (size != 0) {
            header.failures = header.failures + 1;
        }
        return nullptr;
    };
    if (size > header.largest_request) {
        header.largest_request = size;
    }
    if (size == 0 || size > capacity - kBlockHeader) {
        return fail();
    }
    const std::uint64_t block_size = std::bit_floor(static_cast<std::uint64_t>(size) + 15) * 2;
    if (block_size > capacity) {
        return fail();
    }
    const auto units = static_cast<std::uint32_t>(block_size / kMinBlock);
    const std::uint32_t smallest_bin = units <= 1 ? 0 : static_cast<std::uint32_t>(std::bit_width(units - 1));
    const std::uint32_t usable = smallest_bin >= kBinCount ? 0 : header.mask & ~((1u << smallest_bin) - 1u);
    if (usable == 0) {
        return fail();
    }
    const auto bin = static_cast<std::uint32_t>(std::countr_zero(usable));
    const std::uint32_t offset = GuestMemory{rdram}.u32(header.bin_head_address(bin));
    heap.unlink(offset);

    Block found = heap.block(offset);
    const auto c = static_cast<std::uint32_t>(block_size);
    if (found.size - c >= kMinBlock) {
        const std::uint32_t rest_offset = offset + c;
        Block rest = heap.block(rest_offset);
        rest.size = found.size - c;
        rest.in_use = 0;
        rest.previous = offset;
        rest.next = found.next;
        if (found.next != 0) {
            heap.block(found.next).previous = rest_offset;
        }
        found.next = rest_offset;
        found.size = c;
        heap.push(rest_offset);
    }
    header.used = header.used + found.size;
    if (header.used > header.peak_used) {
        header.peak_used = header.used;
    }
    found.in_use = 1;
    return GuestMemory{rdram}.host(heap.guest_address(offset + kBlockHeader));
}

void guest_heap_free(std::uint8_t* rdram, void* payload) {
    if (payload == nullptr || !g_heap_valid) {
        return;
    }
    Heap heap{rdram};
    const std::ptrdiff_t host_offset = static_cast<std::uint8_t*>(payload) - rdram;
    const std::uint64_t guest = static_cast<std::uint64_t>(host_offset) + kGuestRamBase;
    const std::uint64_t first_payload = heap.guest_address(kHeapHeaderSize + kBlockHeader);
    // A pointer that cannot be a live block of this heap (foreign, misaligned, or freed already)
    // would corrupt the bookkeeping; it is refused.
    if (host_offset < 0 || guest < first_payload || guest >= kGuestHeapEnd ||
        (guest - first_payload) % kMinBlock != 0) {
        std::fprintf(stderr, "Guest heap: ignored a free of 0x%08llX, not a block of the heap\n",
                     static_cast<unsigned long long>(guest));
        return;
    }
    const std::uint32_t offset = heap.offset_of(static_cast<std::uint32_t>(guest)) - kBlockHeader;
    Block freed = heap.block(offset);
    if (freed.in_use != 1 || offset + freed.size > kHeapHeaderSize + heap.header().capacity) {
        std::fprintf(stderr, "Guest heap: ignored a free of 0x%08llX, not an allocated block\n",
                     static_cast<unsigned long long>(guest));
        return;
    }
    freed.in_use = 0;
    heap.header().used = heap.header().used - freed.size;

    const std::uint32_t previous = freed.previous;
    const std::uint32_t next = freed.next;
    const bool previous_free = previous != 0 && heap.block(previous).in_use == 0;
    const bool next_free = next != 0 && heap.block(next).in_use == 0;
    std::uint32_t result = offset;
    if (previous_free) {
        heap.unlink(previous);
        heap.merge(previous, offset);
        result = previous;
    }
    if (next_free) {
        heap.unlink(next);
        heap.merge(result, next);
    }
    heap.push(result);
}

GuestHeapStats guest_heap_stats(std::uint8_t* rdram) {
    Heap heap{rdram};
    auto& h = heap.header();
    return {h.capacity, h.used, h.peak_used, h.largest_request, h.failures};
}

void register_heap_exports() {
    register_base_export("runtime_alloc", runtime_alloc);
    register_base_export("runtime_free", runtime_free);
}

}  // namespace runtime

void runtime_alloc(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    void* payload = runtime::guest_heap_alloc(rdram, args.u32(0));
    const std::uint32_t address =
        payload == nullptr ? 0
                           : static_cast<std::uint32_t>(static_cast<std::uint8_t*>(payload) - rdram) + kGuestRamBase;
    guest_return(ctx, address);
}

void runtime_free(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t address = GuestArgs{rdram, ctx}.u32(0);
    if (address != 0) {
        runtime::guest_heap_free(rdram, GuestMemory{rdram}.host(address));
    }
}
