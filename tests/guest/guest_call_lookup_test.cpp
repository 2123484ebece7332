// Calls by guest address with nothing but the guest ABI: this program links no runtime, so the
// lookup below is the one every call_at and call_os asks, as the runtime's is in the program.
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<std::uint32_t> g_asked;
std::vector<unsigned> g_asked_from_lines;

void answers_seven(std::uint8_t*, guest_context* ctx) { guest_return(ctx, 7); }

}  // namespace

guest_func get_function(std::uint32_t address) {
    g_asked.push_back(address);
    return answers_seven;
}

guest_func get_function(std::uint32_t address, const std::source_location& caller) {
    g_asked_from_lines.push_back(caller.line());
    return get_function(address);
}

namespace {

class GuestCallLookup : public ::testing::Test {
protected:
    void SetUp() override {
        g_asked.clear();
        g_asked_from_lines.clear();
        guest_context_clear(&ctx_);
    }

    test_support::GuestRam ram_;
    guest_context ctx_;
};

// The lookup learns the line of the call, so that a miss can name the site that made it.
TEST_F(GuestCallLookup, CallAtEntersWhatTheLookupAnswersAtTheAddress) {
    const unsigned line = __LINE__ + 1;
    EXPECT_EQ(GuestCall(ram_.rdram(), &ctx_).call_at(0x801B8EE0).v0(), 7u);
    EXPECT_EQ(g_asked, (std::vector<std::uint32_t>{0x801B8EE0}));
    EXPECT_EQ(g_asked_from_lines, (std::vector<unsigned>{line}));
}

TEST_F(GuestCallLookup, CallOsAsksForTheLibraryFunctionsAddress) {
    // The console OS library's message receive lies at 0x800583E0.
    const unsigned line = __LINE__ + 1;
    EXPECT_EQ(GuestCall(ram_.rdram(), &ctx_).call_os<message_receive_runtime>().v0(), 7u);
    EXPECT_EQ(g_asked, (std::vector<std::uint32_t>{0x800583E0}));
    EXPECT_EQ(g_asked_from_lines, (std::vector<unsigned>{line}));
}

}  // namespace
