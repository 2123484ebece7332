#pragma once
// The game's audio microcode as a host routine, and the lookup the application installs so that the
// runtime's RSP task path can run audio tasks. The runtime copies the task record and the
// microcode data into DMEM (dmem_image(), bound to the runtime's image at program entry) and calls
// the routine the lookup returned.

#include "osemu/os_records.h"

#include <cstdint>

namespace audio_rsp {

using OSTask = osemu::OSTask;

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
