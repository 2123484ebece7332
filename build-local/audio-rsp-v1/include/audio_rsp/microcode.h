#pragma once
// The game's audio microcode as a host routine, and the lookup the application installs so that the
// runtime's RSP task path can run audio tasks. The runtime copies the task record and the
// microcode data into DMEM (dmem_image(), bound to the runtime's image at program entry) and calls
// the routine the lookup returned.

#include <cstdint>

namespace audio_rsp {

// The 64-byte RSP task record, sixteen words in host order (the runtime's record has this layout).
struct OSTask {
    std::uint32_t type;
    std::uint32_t flags;
    std::uint32_t ucode_boot;
    std::uint32_t ucode_boot_size;
    std::uint32_t ucode;
    std::uint32_t ucode_size;
    std::uint32_t ucode_data;
    std::uint32_t ucode_data_size;
    std::uint32_t dram_stack;
    std::uint32_t dram_stack_size;
    std::uint32_t output_buff;
    std::uint32_t output_buff_size;
    std::uint32_t data_ptr;
    std::uint32_t data_size;
    std::uint32_t yield_data_ptr;
    std::uint32_t yield_data_size;
};
static_assert(sizeof(OSTask) == 64);

// A host microcode: (guest RAM base, the task's microcode address) -> exit reason.
using RspMicrocodeFunction = int (*)(std::uint8_t* rdram, std::uint32_t microcode_address);

constexpr int kExitTaskDone = 1;
constexpr int kExitUnhandledJumpTarget = 3;

// Process exit statuses when an audio task cannot run.
constexpr int kExitStatusUnsupportedTask = 78;
constexpr int kExitStatusMicrocodeFailed = 82;

}  // namespace audio_rsp

// Runs the audio command list named by the task record in DMEM: 1 when the list is finished, 3 after
// an unrecognised jump target (reported on standard output with a register dump).
int velm_aspMain(std::uint8_t* rdram);

// The runner the lookup hands out: ends the process with status 82 unless the microcode finished.
int native_run_audio_microcode(std::uint8_t* rdram, std::uint32_t microcode_address);

// Accepts only the game's audio task (its microcode, microcode data and a command list inside the
// first 4 MiB); any other task ends the process with status 78. Never returns null.
audio_rsp::RspMicrocodeFunction native_select_rsp_microcode(const audio_rsp::OSTask& task);
