#include "audio_rsp/audio_commands.h"
#include "audio_rsp/audio_rsp.h"
#include "audio_rsp/dmem_layout.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

namespace audio_rsp {
namespace {

// Guest RAM is reached through its cached window; a physical address is at most 24 bits here.
std::uint32_t guest_address_of(std::uint32_t physical) { return kGuestRamBase | physical; }
std::uint32_t dma_physical(std::uint32_t guest_address) { return guest_address & 0xFFFFF8u; }

// Both memories keep big-endian words as host words, so word-aligned stretches move as plain runs
// of host memory; the order of the bytes within a transfer cannot be observed, the memories being
// distinct.
std::int32_t whole_words(std::uint32_t dmem_address, std::int32_t length_field) {
    return (dmem_address & 3) == 0 && length_field >= 0 ? (length_field + 1) & ~3 : 0;
}

// The whole words of a transfer as runs of host memory: one run, or two where DMEM wraps at 4 KiB.
// `copy` gets the DMEM words, the run's offset in the transfer and its length in bytes.
template <typename Copy>
void copy_words(const Dmem& dmem, std::uint32_t dmem_address, std::int32_t words, Copy copy) {
    std::uint32_t offset = 0;
    while (offset < static_cast<std::uint32_t>(words)) {
        const std::uint32_t at = (dmem_address + offset) & kDmemAddressMask;
        const std::uint32_t run = std::min(static_cast<std::uint32_t>(words) - offset, kDmemSize - at);
        copy(dmem.word_at(at), offset, run);
        offset += run;
    }
}

// A run of whole words in 16-byte moves, the last few words one by one. Transfers are tens of bytes
// and the command that asked for one reads its DMEM side back at once: every block it reads then
// comes from one store, where a library copy's overlapping wide stores would make it wait for
// both to reach the cache.
void copy_run(std::uint8_t* to, const std::uint8_t* from, std::uint32_t bytes) {
    std::uint32_t i = 0;
    for (; i + 16 <= bytes; i += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i)));
    }
    for (; i < bytes; i += 4) {
        std::memcpy(to + i, from + i, 4);
    }
}

}  // namespace

std::uint32_t segmented_address(const AudioRsp& rsp, std::uint32_t word) {
    return rsp.dmem.u32(layout::kSegmentTable + 4 * audio::SegmentId::get(word)) + audio::SegmentOffset::get(word);
}

void rsp_dma_rdram_to_dmem(const AudioRsp& rsp, std::uint32_t dmem_address, std::uint32_t guest_address,
                           std::int32_t length_field) {
    const std::uint32_t source = guest_address_of(dma_physical(guest_address));
    const std::int32_t words = whole_words(dmem_address, length_field);
    copy_words(rsp.dmem, dmem_address, words, [&](std::uint8_t* dmem_words, std::uint32_t offset, std::uint32_t bytes) {
        copy_run(dmem_words, rsp.rdram.host(source + offset), bytes);
    });
    for (std::int32_t i = words; i <= length_field; ++i) {
        const auto offset = static_cast<std::uint32_t>(i);
        rsp.dmem.set_u8(dmem_address + offset, rsp.rdram.u8(source + offset));
    }
}

void rsp_dma_dmem_to_rdram(const AudioRsp& rsp, std::uint32_t dmem_address, std::uint32_t guest_address,
                           std::int32_t length_field) {
    const std::uint32_t destination = guest_address_of(dma_physical(guest_address));
    const std::int32_t words = whole_words(dmem_address, length_field);
    copy_words(rsp.dmem, dmem_address, words, [&](std::uint8_t* dmem_words, std::uint32_t offset, std::uint32_t bytes) {
        copy_run(rsp.rdram.host(destination + offset), dmem_words, bytes);
    });
    for (std::int32_t i = words; i <= length_field; ++i) {
        const auto offset = static_cast<std::uint32_t>(i);
        rsp.rdram.set_u8(destination + offset, rsp.dmem.u8(dmem_address + offset));
    }
}

}  // namespace audio_rsp
