#pragma once
// Running an RSP task on its translated microcode, the way the console's RSP would start it.

#include "osemu/os_records.h"
#include "runtime/runtime.h"

#include <array>
#include <cstdint>

namespace runtime {

constexpr std::uint32_t kDmemTaskOffset = 0xFC0;
constexpr std::uint32_t kDmemDataSize = 0xF80;

void set_rsp_microcode_lookup(RspMicrocodeLookup lookup);
void init_rsp_tables();
bool run_rsp_task(std::uint8_t* rdram, const osemu::OSTask* task);

// The RSP's 4 KiB data memory (kRspDmemSize bytes), reached through RspDmem.
std::uint8_t* rsp_dmem();
// The vector unit's reciprocal and inverse-square-root tables.
const std::array<std::uint16_t, 512>& rsp_reciprocal_table();
const std::array<std::uint16_t, 512>& rsp_inverse_sqrt_table();

}  // namespace runtime
