// Calls by guest address with nothing but the guest ABI: this program links no runtime, so the
// lookup it installs is the one every call_at and call_os asks, as the runtime's is in the program.
#include "runtime/guest_call.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::uint32_t> g_asked;

void answers_seven(std::uint8_t*, guest_context* ctx) { guest_return(ctx, 7); }

guest_func answer_every_address(std::uint32_t address) {
    g_asked.push_back(address);
    return answers_seven;
}

// Says what it was handed and returns, where the runtime's ends the program itself.
void report_miss(std::uint32_t address, const runtime::CallSite* caller) {
    std::fprintf(stderr, "missed 0x%08X from line %u\n", address, caller != nullptr ? caller->line() : 0u);
}

guest_func answer_nowhere(std::uint32_t address) {
    g_asked.push_back(address);
    return nullptr;
}

class GuestCallLookup : public ::testing::Test {
protected:
    void SetUp() override {
        g_asked.clear();
        runtime::install_guest_function_lookup({&answer_every_address, &report_miss});
        guest_context_clear(&ctx_);
    }

    test_support::GuestRam ram_;
    guest_context ctx_;
};

TEST_F(GuestCallLookup, CallAtEntersWhatTheLookupAnswersAtTheAddress) {
    EXPECT_EQ(GuestCall(ram_.rdram(), &ctx_).call_at(0x801B8EE0).v0(), 7u);
    EXPECT_EQ(g_asked, (std::vector<std::uint32_t>{0x801B8EE0}));
}

TEST_F(GuestCallLookup, CallOsAsksForTheLibraryFunctionsAddress) {
    // The console OS library's message receive lies at 0x800583E0.
    EXPECT_EQ(GuestCall(ram_.rdram(), &ctx_).call_os<message_receive_runtime>().v0(), 7u);
    EXPECT_EQ(g_asked, (std::vector<std::uint32_t>{0x800583E0}));
}

TEST_F(GuestCallLookup, FindFunctionAnswersNullWhereNothingAnswers) {
    runtime::install_guest_function_lookup({&answer_nowhere, &report_miss});
    EXPECT_EQ(find_function(0x801B8EE0), nullptr);
    EXPECT_EQ(g_asked, (std::vector<std::uint32_t>{0x801B8EE0}));
}

// A miss hands the lookup the line of the call, so that its report can name the site that made
// it, and the program ends even where the report returns.
TEST_F(GuestCallLookup, AMissNamesTheCallSiteAndEnds) {
    runtime::install_guest_function_lookup({&answer_nowhere, &report_miss});
    // The call stands on a line of its own: a macro's arguments over several lines take the line of
    // its first or its last by the compiler.
    const unsigned line = __LINE__ + 1;
    const auto miss = [&] { GuestCall(ram_.rdram(), &ctx_).call_at(0x801B8EE0); };
    EXPECT_DEATH(miss(), "missed 0x801B8EE0 from line " + std::to_string(line));
    EXPECT_DEATH(get_function(0x801B8EE0), "missed 0x801B8EE0 from line 0");
}

}  // namespace
