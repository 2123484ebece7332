#pragma once
// The graphics task the game sends for each frame: its microcode's text and data at their
// addresses and sizes, and a display list at `list` of `size` bytes.

#include "osemu/os_records.h"

#include <cstdint>

namespace app_test {

// Frame bank 0's own display-list area.
constexpr std::uint32_t kBank0DisplayList = 0x80120638;

inline osemu::OSTask game_graphics_task(std::uint32_t list = kBank0DisplayList, std::uint32_t size = 0x100) {
    osemu::OSTask task{};
    task.type = osemu::kTaskTypeGraphics;
    task.ucode = 0x80063510;
    task.ucode_size = 0x1000;
    task.ucode_data = 0x80078E00;
    task.ucode_data_size = 0x800;
    task.data_ptr = list;
    task.data_size = size;
    return task;
}

}  // namespace app_test
