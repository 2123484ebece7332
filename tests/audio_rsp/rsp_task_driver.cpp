#include "rsp_task_driver.h"

#include "audio_rsp/dmem.h"
#include "runtime/guest_memory.h"

#include <cstring>

namespace audio_rsp_test {

void prepare_dmem(std::uint8_t* rdram, const audio_rsp::OSTask& task) {
    const audio_rsp::Dmem dmem{audio_rsp::dmem_image()};
    std::uint32_t words[16];
    std::memcpy(words, &task, sizeof words);
    for (std::uint32_t i = 0; i < 16; ++i) {
        dmem.set_u32(0xFC0 + 4 * i, words[i]);
    }
    const GuestMemory mem{rdram};
    const std::uint32_t data = kGuestRamBase | (task.ucode_data & 0xFFFFF8u);
    for (std::uint32_t i = 0; i < 0xF80; ++i) {
        dmem.set_u8(i, mem.u8(data + i));
    }
}

bool run_rsp_task(std::uint8_t* rdram, const audio_rsp::OSTask& task) {
    const audio_rsp::RspMicrocodeFunction microcode = native_select_rsp_microcode(task);
    prepare_dmem(rdram, task);
    return microcode(rdram, task.ucode) == audio_rsp::kExitTaskDone;
}

audio_rsp::OSTask audio_task(std::uint32_t list, std::uint32_t size) {
    audio_rsp::OSTask task{};
    task.type = 2;
    task.ucode = 0x800626F0;
    task.ucode_size = 4096;
    task.ucode_data = kMicrocodeDataAddress;
    task.ucode_data_size = 2048;
    task.data_ptr = list;
    task.data_size = size;
    return task;
}

}  // namespace audio_rsp_test
