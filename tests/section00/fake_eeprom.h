#pragma once
// A 16-Kbit EEPROM behind stand-ins of the runtime's EEPROM calls, recording every write.

#include "game/section00/addresses.h"
#include "runtime/guest_call.h"
#include "test_support/guest_functions.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section00_test {

class FakeEeprom {
public:
    struct Write {
        std::uint32_t block;
        std::uint32_t length;
        std::vector<std::uint8_t> bytes;
    };

    FakeEeprom() {
        using namespace game::section00;
        test_support::add_guest_function(runtime::os_call_address<eeprom_probe_runtime>,
                                         [this](std::uint8_t*, guest_context* ctx) { guest_return(ctx, kind); });
        test_support::add_guest_function(
            runtime::os_call_address<osEepromLongRead_runtime>, [this](std::uint8_t* rdram, guest_context* ctx) {
                const GuestArgs args{rdram, ctx};
                ++reads;
                for (std::uint32_t i = 0; i < args.u32(3); ++i) {
                    GuestMemory{rdram}.set_u8(args.u32(2) + i, contents.at(8 * args.u32(1) + i));
                }
                guest_return(ctx, 0);
            });
        test_support::add_guest_function(runtime::os_call_address<osEepromLongWrite_runtime>,
                                         [this](std::uint8_t* rdram, guest_context* ctx) {
                                             const GuestArgs args{rdram, ctx};
                                             Write write{args.u32(1), args.u32(3), {}};
                                             for (std::uint32_t i = 0; i < args.u32(3); ++i) {
                                                 write.bytes.push_back(GuestMemory{rdram}.u8(args.u32(2) + i));
                                                 contents.at(8 * args.u32(1) + i) = write.bytes.back();
                                             }
                                             writes.push_back(write);
                                             guest_return(ctx, write_result);
                                         });
    }

    std::array<std::uint8_t, 2048> contents{};
    std::vector<Write> writes;
    int reads = 0;
    std::uint32_t kind = 2;
    std::int32_t write_result = 0;
};

}  // namespace section00_test
