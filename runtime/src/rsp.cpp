#include "runtime/rsp.h"

#include "runtime/guest_memory.h"
#include "runtime/rsp_dmem.h"

#include <cstdio>
#include <cstring>

namespace runtime {

namespace {
alignas(16) std::uint8_t g_dmem[kRspDmemSize];
std::array<std::uint16_t, 512> g_reciprocal{};
std::array<std::uint16_t, 512> g_inverse_sqrt{};
RspMicrocodeLookup g_lookup;
}  // namespace

void set_rsp_microcode_lookup(RspMicrocodeLookup lookup) { g_lookup = std::move(lookup); }

void init_rsp_tables() {
    g_reciprocal[0] = 0xFFFF;
    for (std::uint64_t i = 1; i < 512; ++i) {
        g_reciprocal[i] = static_cast<std::uint16_t>((((1ull << 34) / (512 + i)) + 1) >> 8);
    }
    for (std::uint64_t j = 0; j < 512; ++j) {
        const std::uint64_t m = (512 + j) >> (j & 1);
        std::uint64_t a = 0x20000;
        if (m * 0x20001ull * 0x20001ull < (1ull << 44)) {
            // The largest a with m * a^2 < 2^44.
            std::uint64_t lo = 0x20001;
            std::uint64_t hi = 1ull << 22;
            while (lo + 1 < hi) {
                const std::uint64_t mid = (lo + hi) / 2;
                (m * mid * mid < (1ull << 44) ? lo : hi) = mid;
            }
            a = lo;
        }
        g_inverse_sqrt[j] = static_cast<std::uint16_t>(a >> 1);
    }
}

bool run_rsp_task(std::uint8_t* rdram, const osemu::OSTask* task) {
    const RspUcodeFunc ucode = g_lookup ? g_lookup(*task) : nullptr;
    if (ucode == nullptr) {
        std::fprintf(stderr, "No registered RSP ucode for %u (returned `nullptr`)\n", task->type);
        return false;
    }
    std::memcpy(g_dmem + kDmemTaskOffset, task, sizeof *task);
    const GuestMemory mem{rdram};
    const RspDmem dmem{g_dmem};
    const std::uint32_t data = kGuestRamBase | (task->ucode_data & 0xFFFFF8u);
    for (std::uint32_t i = 0; i < kDmemDataSize; i += 4) {
        dmem.set_u32(i, mem.u32(data + i));
    }
    const int exit_reason = ucode(rdram, task->ucode);
    if (exit_reason == 1) {
        return true;
    }
    std::fprintf(stderr, "RSP ucode %u exited unexpectedly. exit_reason: %i\n", task->type, exit_reason);
    return false;
}

std::uint8_t* rsp_dmem() { return g_dmem; }
const std::array<std::uint16_t, 512>& rsp_reciprocal_table() { return g_reciprocal; }
const std::array<std::uint16_t, 512>& rsp_inverse_sqrt_table() { return g_inverse_sqrt; }

}  // namespace runtime
