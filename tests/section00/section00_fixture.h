#pragma once
// Guest RAM, a register file with a stack, and section 0's functions reachable at their guest
// addresses, for the tests of section 0's translated code.

#include "game/section.h"
#include "runtime/guest_call.h"
#include "runtime/sections.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

const game::SectionDefinition& velm_section00_definition();

namespace section00_test {

constexpr std::uint32_t kStackTop = 0x80300000;

class Section00Test : public ::testing::Test {
protected:
    Section00Test() : mem(ram.mem()) {
        guest_context_clear(&ctx);
        ctx.r[reg::sp] = guest_sext32(kStackTop);
        const auto& section = velm_section00_definition();
        for (const auto& entry : section.functions) {
            runtime::add_function_at(section.ram_addr + entry.offset, entry.func);
        }
    }

    GuestCall call() { return GuestCall{ram.rdram(), &ctx}; }
    float call_f(guest_func fn, float f12) { return call().f12(f12).call(fn).f0(); }
    float call_ff(guest_func fn, float f12, float f14) { return call().f12(f12).f14(f14).call(fn).f0(); }

    // A call with more stack words than GuestCall places: a0-a3, then the words from sp+16.
    void call_with_stack(guest_func fn, const std::vector<std::uint32_t>& words) {
        GuestCall call{ram.rdram(), &ctx};
        for (const std::uint32_t word : words) {
            call.arg(word);
        }
        call.call(fn);
    }

    void put_string(std::uint32_t address, const std::string& text) const {
        for (std::size_t i = 0; i <= text.size(); ++i) {
            mem.set_u8(address + static_cast<std::uint32_t>(i),
                       i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        }
    }
    std::string read_string(std::uint32_t address) const {
        std::string text;
        for (std::uint8_t c; (c = mem.u8(address)) != 0; ++address) {
            text.push_back(static_cast<char>(c));
        }
        return text;
    }

    test_support::GuestRam ram;
    GuestMemory mem;
    guest_context ctx{};
};

inline std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

}  // namespace section00_test
