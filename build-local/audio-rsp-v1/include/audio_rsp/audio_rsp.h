#pragma once
// The state of one audio microcode run: guest RAM, DMEM, the vector unit and the scalar register
// file. Everything but DMEM and guest RAM starts at zero and dies with the run.

#include "audio_rsp/dmem.h"
#include "audio_rsp/vector_memory.h"
#include "audio_rsp/vector_unit.h"
#include "runtime/guest_memory.h"

#include <array>
#include <cstdint>

namespace audio_rsp {

struct AudioRsp {
    AudioRsp(std::uint8_t* rdram_base, std::uint8_t* dmem_base) : rdram(rdram_base), dmem(dmem_base) {}

    GuestMemory rdram;
    Dmem dmem;
    RspVectorUnit vu{};
    std::array<std::uint32_t, 32> r{};
};

// Segment translation of a segmented address word: table entry of the whole top byte plus the low
// 24 bits. The segment number is not masked, so segment 0x20 reads inside the command buffer.
std::uint32_t segmented_address(const AudioRsp& rsp, std::uint32_t word);

// A buffer offset of a command: relative to the sample buffers, the sum taken modulo 65536.
constexpr std::uint32_t buffer_address(std::uint32_t offset) { return (offset + 0x5C0u) & 0xFFFFu; }

// Transfers between guest RAM and DMEM. `length_field` + 1 bytes are copied in ascending order
// (-1 copies nothing); the guest address is taken as a physical address aligned down to 8.
void rsp_dma_rdram_to_dmem(const AudioRsp& rsp, std::uint32_t dmem_address, std::uint32_t guest_address,
                           std::int32_t length_field);
void rsp_dma_dmem_to_rdram(const AudioRsp& rsp, std::uint32_t dmem_address, std::uint32_t guest_address,
                           std::int32_t length_field);

}  // namespace audio_rsp
