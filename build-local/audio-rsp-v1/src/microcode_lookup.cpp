#include "audio_rsp/microcode.h"

#include "osemu/errors.h"
#include "platform/process.h"

#include <cstdio>

namespace {

using audio_rsp::OSTask;

constexpr std::uint32_t kAudioTaskType = 2;
constexpr std::uint32_t kAudioMicrocode = 0x626F0;
constexpr std::uint32_t kAudioMicrocodeSize = 4096;
constexpr std::uint32_t kAudioMicrocodeData = 0x78B40;
constexpr std::uint32_t kAudioMicrocodeDataSize = 2048;
constexpr std::uint32_t kCommandListLimit = 0x400000;

constexpr std::uint32_t physical(std::uint32_t address) { return address & 0x1FFFFFFFu; }

bool is_supported_audio_task(const OSTask& task) {
    const std::uint32_t list = physical(task.data_ptr);
    return task.type == kAudioTaskType && physical(task.ucode) == kAudioMicrocode &&
           task.ucode_size == kAudioMicrocodeSize && physical(task.ucode_data) == kAudioMicrocodeData &&
           task.ucode_data_size == kAudioMicrocodeDataSize && list % 8 == 0 && task.data_size != 0 &&
           task.data_size % 8 == 0 && list < kCommandListLimit && task.data_size <= kCommandListLimit - list;
}

}  // namespace

int native_run_audio_microcode(std::uint8_t* rdram, std::uint32_t) {
    if (velm_aspMain(rdram) != audio_rsp::kExitTaskDone) {
        std::fflush(stdout);
        platform::quick_exit(audio_rsp::kExitStatusMicrocodeFailed);
    }
    return audio_rsp::kExitTaskDone;
}

audio_rsp::RspMicrocodeFunction native_select_rsp_microcode(const OSTask& task) {
    if (!is_supported_audio_task(task)) {
        char text[192];
        std::snprintf(text, sizeof text,
                      "Unsupported RSP task: type %u, microcode 0x%08X (%u bytes), microcode data 0x%08X (%u bytes), "
                      "command list 0x%08X (%u bytes)\n",
                      task.type, task.ucode, task.ucode_size, task.ucode_data, task.ucode_data_size, task.data_ptr,
                      task.data_size);
        osemu::fatal_exit(text, audio_rsp::kExitStatusUnsupportedTask);
    }
    return native_run_audio_microcode;
}
