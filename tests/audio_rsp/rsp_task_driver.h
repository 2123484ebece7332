#pragma once
// Until the runtime's RSP task path exists, this does what it will do for a non-graphics task: ask
// the microcode lookup, put the task record at DMEM 0xFC0 and the 3968 bytes at the microcode-data
// address at DMEM 0, and call the microcode. True when the microcode ended normally.

#include "audio_rsp/microcode.h"

#include <cstdint>

namespace audio_rsp_test {

bool run_rsp_task(std::uint8_t* rdram, const audio_rsp::OSTask& task);

// The DMEM preparation alone, for calling the microcode directly.
void prepare_dmem(std::uint8_t* rdram, const audio_rsp::OSTask& task);

// A task the lookup accepts, with its command list at `list` (a guest address) of `size` bytes.
audio_rsp::OSTask audio_task(std::uint32_t list, std::uint32_t size);

constexpr std::uint32_t kMicrocodeDataAddress = 0x80078B40;

}  // namespace audio_rsp_test
