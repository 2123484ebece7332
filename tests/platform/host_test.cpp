#include "death_test_folder.h"
#include "platform/dynamic_library.h"
#include "platform/fatal_signals.h"
#include "platform/files.h"
#include "platform/known_folders.h"
#include "platform/os_semaphore.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/thread_name.h"
#include "platform/virtual_memory.h"
#include "test_support/temp_folder.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(OsSemaphore, ATimedWaitEndsWithoutASignalAndTakesOneCountPerWait) {
    platform::OsSemaphore semaphore;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore.wait_for(20ms));
    // The wait lasts at least what it was given (Windows waits in whole milliseconds).
    EXPECT_GE(std::chrono::steady_clock::now() - start, 20ms);
    EXPECT_FALSE(semaphore.wait_for(1us));  // less than a millisecond still waits, never forever
    semaphore.signal(2);
    EXPECT_TRUE(semaphore.wait_for(0us));
    EXPECT_TRUE(semaphore.wait_for(1ms));
    EXPECT_FALSE(semaphore.wait_for(0us));
    std::thread signaller([&] { semaphore.signal(); });
    semaphore.wait();
    signaller.join();
}

TEST(HostPaths, TheExecutableIsThisTestProgram) {
    const auto path = platform::executable_path();
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_EQ(path.stem(), "platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    EXPECT_EQ(platform::executable_folder(), path.parent_path());
}

TEST(HostPaths, TheNullDeviceTakesWrites) {
    std::ofstream device(platform::null_device());
    device << "discarded";
    device.flush();
    EXPECT_TRUE(device.good());
}

TEST(KnownFolders, TheLocalApplicationDataFolderIsAnAbsolutePath) {
    const auto folder = platform::local_application_data_folder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute()) << folder;
}

TEST(ThreadName, TheFullNameStaysReadableOnTheThread) {
    const std::string name = "Game Thread \xC3\xA9t\xC3\xA9 12345678";  // longer than pthreads hold, not ASCII
    std::string seen;
    std::thread([&] {
        platform::set_current_thread_name(name);
        seen = platform::current_thread_name();
    }).join();
    EXPECT_EQ(seen, name);
    EXPECT_EQ(platform::current_thread_name(), "");  // this thread was never named
}

#if defined(_WIN32)
// The host's own description of the thread is the whole name, converted from UTF-8.
TEST(ThreadName, WindowsShowsTheWholeName) {
    std::wstring described;
    std::thread([&] {
        platform::set_current_thread_name("Audio \xE2\x99\xAA thread of the game");
        // Looked up as the host layer looks up its setter: the compiler's headers lack both.
        using GetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
        const auto get_description = reinterpret_cast<GetDescription>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
        ASSERT_NE(get_description, nullptr);
        PWSTR description = nullptr;
        if (SUCCEEDED(get_description(GetCurrentThread(), &description))) {
            described = description;
            LocalFree(description);
        }
    }).join();
    EXPECT_EQ(described, L"Audio \u266A thread of the game");
}

TEST(DynamicLibrary, ASystemLibraryLoadsAndAnswersForItsExports) {
    wchar_t system[MAX_PATH];
    ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const auto library = platform::DynamicLibrary::open(std::filesystem::path(system) / "kernel32.dll");
    ASSERT_TRUE(library.loaded());
    EXPECT_EQ(library.symbol("GetCurrentProcessId"),
              reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetCurrentProcessId")));
    EXPECT_EQ(library.symbol("NoSuchExportAnywhere"), nullptr);
}
#endif

TEST(DynamicLibrary, AMissingLibraryIsAnEmptyObject) {
    test_support::TempFolder folder;
    auto library = platform::DynamicLibrary::open(folder / (std::string("absent") + platform::kDynamicLibrarySuffix));
    EXPECT_FALSE(library.loaded());
    EXPECT_EQ(library.symbol("anything"), nullptr);
    platform::DynamicLibrary moved = std::move(library);
    EXPECT_FALSE(moved.loaded());
}

// A library the system keeps is found by its name alone, and what it exports is the process's own.
TEST(DynamicLibrary, ASystemLibraryOpensByItsNameAlone) {
#if defined(_WIN32)
    const auto library = platform::DynamicLibrary::open_system("kernel32.dll");
    using ProcessId = DWORD (*)();
    const auto process_id = reinterpret_cast<ProcessId>(library.symbol("GetCurrentProcessId"));
    const auto expected = static_cast<unsigned long>(GetCurrentProcessId());
#else
    const auto library = platform::DynamicLibrary::open_system("libc.so.6");
    using ProcessId = pid_t (*)();
    const auto process_id = reinterpret_cast<ProcessId>(library.symbol("getpid"));
    const auto expected = static_cast<unsigned long>(getpid());
#endif
    ASSERT_TRUE(library.loaded());
    ASSERT_NE(process_id, nullptr);
    EXPECT_EQ(static_cast<unsigned long>(process_id()), expected);
    EXPECT_FALSE(platform::DynamicLibrary::open_system(std::string("velm-absent-system-library") +
                                                       platform::kDynamicLibrarySuffix)
                     .loaded());
}

// A fault ends the process with the chosen exit code after one report line on standard error
// (and in the log), which the program's describer completes. The describer compares the reported
// address with the page the fault was made on, in the process that faults.
std::uint8_t* g_no_access_page = nullptr;

void describe_fault(const platform::FatalSignal& signal, platform::SignalText& text) {
    text.append(signal.fault_address == reinterpret_cast<std::uintptr_t>(g_no_access_page + 8) ? "; on the page"
                                                                                               : "; elsewhere");
}

[[noreturn]] void fault_on_a_no_access_page(const std::filesystem::path& log) {
    g_no_access_page = static_cast<std::uint8_t*>(platform::reserve_address_space(1 << 16));
    platform::install_fatal_signal_handler(log, 77, describe_fault);
    *static_cast<volatile std::uint8_t*>(g_no_access_page + 8) = 1;
    std::abort();
}

TEST(FatalSignals, AnInvalidAccessIsReportedWithItsAddressAndEndsWithTheExitCode) {
    EXPECT_EXIT(fault_on_a_no_access_page({}), testing::ExitedWithCode(77),
                "Fatal signal SIGSEGV \\(invalid memory access\\).*: host address 0x\\w+, host instruction "
                "0x\\w+.*; on the page");
}

TEST(FatalSignals, TheReportIsAppendedToTheLog) {
    const platform_tests::DeathTestFolder folder;
    const auto log = folder / "crash.log";
    if (!folder.in_death_test_process()) {
        std::ofstream(log) << "earlier line\n";
    }
    EXPECT_EXIT(fault_on_a_no_access_page(log), testing::ExitedWithCode(77), "");
    std::ifstream in(log);
    std::string first;
    std::string second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "earlier line");
    // POSIX hosts name the thread between the two.
    EXPECT_EQ(second.rfind("Fatal signal SIGSEGV (invalid memory access)", 0), 0u) << second;
    EXPECT_NE(second.find(": host address 0x"), std::string::npos) << second;
    EXPECT_NE(second.find("; on the page"), std::string::npos) << second;
}

#if !defined(_WIN32)
// The report names the mapped file that holds the faulting instruction and the offset in it, so
// that a fault in a library says where to look: here the instruction is this test's own code.
TEST(FatalSignals, TheReportNamesTheFileThatHoldsTheFaultingInstruction) {
    const platform_tests::DeathTestFolder folder;
    const auto log = folder / "crash.log";
    EXPECT_EXIT(fault_on_a_no_access_page(log), testing::ExitedWithCode(77), "");
    std::ifstream in(log);
    std::string line;
    std::getline(in, line);
    const std::string expected = " in " + std::filesystem::read_symlink("/proc/self/exe").string() + "+0x";
    EXPECT_NE(line.find(", host instruction 0x"), std::string::npos) << line;
    EXPECT_NE(line.find(expected), std::string::npos) << line << "\nexpected: " << expected;
}
#endif

#if !defined(_WIN32)
// A Linux thread starts with the name of the thread that started it: a driver's worker started by
// a named thread shows that thread's name. The report tells such a thread from the one the program
// named, and leaves the remark off the one it named and off the main thread, which shows the
// program's own name.
TEST(FatalSignals, AThreadTheProgramDidNotNameIsToldFromTheNamedOne) {
    enum class Faulting { main_thread, started_by_a_named_thread, named_by_the_program };
    struct Case {
        const char* name;
        Faulting faulting;
        const char* expected;
    };
    const Case cases[] = {
        {"the main thread", Faulting::main_thread, "in thread \"[^\"]+\": host address 0x"},
        {"started by a named thread", Faulting::started_by_a_named_thread,
         "in thread \"Fault Starter\" \\(a thread the program did not name\\): host address 0x"},
        {"named by the program", Faulting::named_by_the_program, "in thread \"Fault Starter\": host address 0x"},
    };
    for (const Case& c : cases) {
        const auto fault = [](Faulting faulting) {
            if (faulting == Faulting::main_thread) {
                fault_on_a_no_access_page({});
            }
            std::thread([faulting] {
                platform::set_current_thread_name("Fault Starter");
                std::thread([faulting] {
                    if (faulting == Faulting::named_by_the_program) {
                        platform::set_current_thread_name("Fault Starter");
                    }
                    fault_on_a_no_access_page({});
                }).join();
            }).join();
        };
        EXPECT_EXIT(fault(c.faulting), testing::ExitedWithCode(77), c.expected) << c.name;
    }
}
#endif

[[noreturn]] void abort_with_the_handler() {
    platform::install_fatal_signal_handler({}, 78, nullptr);
    std::abort();
}

TEST(FatalSignals, AnAbortIsReported) {
    EXPECT_EXIT(abort_with_the_handler(), testing::ExitedWithCode(78), "Fatal signal SIGABRT \\(abort\\)");
}

// Ending at once runs no atexit handler: the handler's file never appears.
std::filesystem::path g_atexit_marker;

[[noreturn]] void quick_exit_after_registering_a_handler(const std::filesystem::path& marker) {
    g_atexit_marker = marker;
    std::atexit([] { std::ofstream(g_atexit_marker) << "ran"; });
    platform::quick_exit(5);
}

TEST(QuickExit, EndsWithTheStatusAndRunsNoExitHandler) {
    const platform_tests::DeathTestFolder folder;
    const auto marker = folder / "atexit ran";
    EXPECT_EXIT(quick_exit_after_registering_a_handler(marker), testing::ExitedWithCode(5), "");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
