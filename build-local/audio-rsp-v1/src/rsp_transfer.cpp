#include "audio_rsp/audio_rsp.h"
#include "audio_rsp/dmem_layout.h"

namespace audio_rsp {
namespace {

// Guest RAM is reached through its cached window; a physical address is at most 24 bits here.
std::uint32_t guest_address_of(std::uint32_t physical) { return kGuestRamBase | physical; }
std::uint32_t dma_physical(std::uint32_t guest_address) { return guest_address & 0xFFFFF8u; }

// Both memories keep big-endian words as host words, so word-aligned stretches move a word at a
// time; the order of the bytes within a transfer cannot be observed, the memories being distinct.
std::int32_t whole_words(std::uint32_t dmem_address, std::int32_t length_field) {
    return (dmem_address & 3) == 0 && length_field >= 0 ? (length_field + 1) & ~3 : 0;
}

}  // namespace

std::uint32_t segmented_address(const AudioRsp& rsp, std::uint32_t word) {
    return rsp.dmem.u32(layout::kSegmentTable + 4 * (word >> 24)) + (word & 0xFFFFFFu);
}

void rsp_dma_rdram_to_dmem(const AudioRsp& rsp, std::uint32_t dmem_address, std::uint32_t guest_address,
                           std::int32_t length_field) {
    const std::uint32_t source = guest_address_of(dma_physical(guest_address));
    const std::int32_t words = whole_words(dmem_address, length_field);
    for (std::int32_t i = 0; i < words; i += 4) {
        const auto offset = static_cast<std::uint32_t>(i);
        rsp.dmem.set_u32(dmem_address + offset, rsp.rdram.u32(source + offset));
    }
    for (std::int32_t i = words; i <= length_field; ++i) {
        const auto offset = static_cast<std::uint32_t>(i);
        rsp.dmem.set_u8(dmem_address + offset, rsp.rdram.u8(source + offset));
    }
}

void rsp_dma_dmem_to_rdram(const AudioRsp& rsp, std::uint32_t dmem_address, std::uint32_t guest_address,
                           std::int32_t length_field) {
    const std::uint32_t destination = guest_address_of(dma_physical(guest_address));
    const std::int32_t words = whole_words(dmem_address, length_field);
    for (std::int32_t i = 0; i < words; i += 4) {
        const auto offset = static_cast<std::uint32_t>(i);
        rsp.rdram.set_u32(destination + offset, rsp.dmem.u32(dmem_address + offset));
    }
    for (std::int32_t i = words; i <= length_field; ++i) {
        const auto offset = static_cast<std::uint32_t>(i);
        rsp.rdram.set_u8(destination + offset, rsp.dmem.u8(dmem_address + offset));
    }
}

}  // namespace audio_rsp
