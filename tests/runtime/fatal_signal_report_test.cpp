// A fault ends the process with the fatal exit code and one report line, on standard error and in
// the log, that names the signal, the host address and, for guest RAM, the guest address and the
// translated function. Each case faults in a child process.
#include "runtime/fatal_signal_report.h"

#include "test_support/guest_ram.h"
#include "test_support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr int kFatalCode = 80;
constexpr std::uint32_t kSectionRam = 0x80400000;
// Outside the 512 MiB window, inside the reservation: the access faults.
constexpr std::uint32_t kUnmappedGuestAddress = 0x00000010;

std::uint8_t* g_rdram = nullptr;
// Where the faulting read's value goes: a global, so the read cannot be left out.
guest_context g_context;

void quiet_guest_function(std::uint8_t*, guest_context*) {}

void faulting_guest_function(std::uint8_t* rdram, guest_context* ctx) {
    ctx->r[2] = GuestMemory{rdram}.u32(kUnmappedGuestAddress);
}

const runtime::FunctionEntry kFunctions[] = {
    {quiet_guest_function, 0x100, 8},
    {faulting_guest_function, 0x240, 16},
};

struct Outcome {
    int exit_code = -1;
    std::string standard_error;
    std::string log;
};

std::string hex(std::uintptr_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%08llx", static_cast<unsigned long long>(value));
    return text;
}

class FatalSignalReport : public ::testing::Test {
protected:
    // Runs `fault` in a child that installed the report over the two functions above, or over no
    // translated function at all (a host fault may lie just after the test's own functions).
    Outcome run_child(const std::function<void()>& fault, bool with_functions = true) {
        std::array<int, 2> pipe_ends{};
        EXPECT_EQ(::pipe(pipe_ends.data()), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipe_ends[1], STDERR_FILENO);
            runtime::SectionRecord record{0x1000, kSectionRam, 0x400, 0, kFunctions, 2, nullptr, 0, 7};
            runtime::install_fatal_signal_report({&record, with_functions ? 1u : 0u, 1}, log_path(), kFatalCode);
            runtime::set_fatal_report_guest_ram(ram_.rdram());
            g_rdram = ram_.rdram();
            fault();
            std::_Exit(0);
        }
        ::close(pipe_ends[1]);
        Outcome outcome;
        char buffer[512];
        for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) {
            outcome.standard_error.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipe_ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        outcome.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
        std::ifstream log(log_path());
        outcome.log.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
        return outcome;
    }

    std::filesystem::path log_path() const { return folder_ / "velmarch3.log"; }

    test_support::GuestRam ram_;
    test_support::TempFolder folder_;
};

TEST_F(FatalSignalReport, AGuestRamFaultNamesTheGuestAddressAndTheTranslatedFunction) {
    const Outcome outcome = run_child([] { faulting_guest_function(g_rdram, &g_context); });
    const std::string host_address = hex(reinterpret_cast<std::uintptr_t>(ram_.rdram()) + 0x80000010u);
    EXPECT_EQ(outcome.exit_code, kFatalCode);
    EXPECT_THAT(outcome.standard_error,
                AllOf(HasSubstr("Fatal signal SIGSEGV (invalid memory access)"),
                      HasSubstr(": host address " + host_address + ", host instruction 0x"),
                      HasSubstr(", guest address 0x00000010, in translated function 0x80400240 of section 7\n")));
    EXPECT_EQ(outcome.log, outcome.standard_error);
}

TEST_F(FatalSignalReport, FaultsOutsideGuestRamAndTranslatedCodeSayOnlyWhatIsKnown) {
    struct Case {
        const char* name;
        void (*fault)();
        const char* signal;
    };
    const Case cases[] = {
        // Address 16, not null: the undefined-behaviour sanitizer would stop a null read before it faults.
        {"host read of the lowest page",
         [] {
             volatile std::uintptr_t address = 16;
             std::printf("%d", *reinterpret_cast<volatile int*>(address));
         },
         "SIGSEGV"},
        {"abort", [] { std::abort(); }, "SIGABRT (abort)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(log_path());
        const Outcome outcome = run_child(c.fault, false);
        EXPECT_EQ(outcome.exit_code, kFatalCode);
        EXPECT_THAT(outcome.standard_error,
                    AllOf(HasSubstr(std::string("Fatal signal ") + c.signal), HasSubstr(", outside translated code\n"),
                          Not(HasSubstr("guest address"))));
        EXPECT_EQ(outcome.log, outcome.standard_error);
    }
}

TEST_F(FatalSignalReport, AStackOverflowIsStillReported) {
    const Outcome outcome = run_child([] {
        std::function<int(int)> deeper = [&](int depth) {
            volatile char frame[4096];
            frame[0] = static_cast<char>(depth);
            return deeper(depth + 1) + frame[0];
        };
        std::printf("%d", deeper(0));
    });
    EXPECT_EQ(outcome.exit_code, kFatalCode);
    EXPECT_THAT(outcome.log, HasSubstr("Fatal signal SIGSEGV (invalid memory access)"));
}

}  // namespace
