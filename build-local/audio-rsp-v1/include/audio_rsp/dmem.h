#pragma once
// The RSP's 4 KiB data memory as the audio microcode sees it, through the guest ABI's accessor.

#include "runtime/rsp_dmem.h"

#include <cstdint>

namespace audio_rsp {

using Dmem = RspDmem;
constexpr std::uint32_t kDmemSize = kRspDmemSize;
constexpr std::uint32_t kDmemAddressMask = kRspDmemAddressMask;

// The process-wide DMEM image that the RSP task runner prepares and the microcode works on. Only
// the SP Task Thread touches it, one task at a time. Until program entry binds the runtime's image,
// the microcode has one of its own.
std::uint8_t* dmem_image();
void bind_dmem_image(std::uint8_t* image);

}  // namespace audio_rsp
