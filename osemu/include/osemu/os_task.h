#pragma once
// The RSP task record as the game writes it in guest RAM (sixteen words, host order).

#include <cstdint>

namespace osemu {

struct OSTask {
    std::uint32_t type;  // 1 graphics, 2 audio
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

constexpr std::uint32_t kTaskTypeGraphics = 1;
constexpr std::uint32_t kTaskTypeAudio = 2;

}  // namespace osemu
