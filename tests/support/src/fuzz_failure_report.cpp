// The fuzz runs' failure report (test_support/fuzz_failure_report.h).

#include "test_support/fuzz_failure_report.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

// The sanitizers' run-time calls the death callback before it ends the process on a report, and
// writes its reports where the report descriptor says; without them the weak references are null.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));
extern "C" void __sanitizer_set_report_fd(void* fd) __attribute__((weak));

namespace test_support::fuzz {

namespace {

// Everything the report writes is set before any input runs, or is a plain word.
std::string g_hex_path;
std::string g_input_path;
std::string g_replay_text;
std::atomic<const std::uint8_t*> g_data{nullptr};
std::atomic<std::size_t> g_size{0};
std::atomic<const char*> g_origin{nullptr};
std::atomic<std::uint64_t> g_mutation{0};
unsigned g_seconds_per_input = 0;
std::atomic_flag g_reported = ATOMIC_FLAG_INIT;
// Standard error as it was at the start, which the target's quiet output leaves alone.
int g_error_fd = STDERR_FILENO;

// Standard error's share of the hex: enough for the small inputs the readers fail on, without
// flooding the log with a large one, which the file holds whole.
constexpr std::size_t kHexOnStandardError = 4096;

void put(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void put(int fd, const char* text) { put(fd, text, std::strlen(text)); }

void put_number(int fd, std::uint64_t number) {
    char digits[20];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    put(fd, digits + sizeof digits - count, count);
}

void put_hex(int fd, const std::uint8_t* data, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    char line[128];
    std::size_t used = 0;
    for (std::size_t i = 0; i < size; ++i) {
        line[used++] = kDigits[data[i] >> 4];
        line[used++] = kDigits[data[i] & 0xF];
        if (used == 64 || i + 1 == size) {
            line[used++] = '\n';
            put(fd, line, used);
            used = 0;
        }
    }
}

void report(const char* cause) {
    if (g_reported.test_and_set()) {
        return;
    }
    const std::uint8_t* data = g_data.load();
    const std::size_t size = g_size.load();
    put(g_error_fd, "\nfuzz: ");
    put(g_error_fd, cause);
    if (data == nullptr) {
        put(g_error_fd, ", outside any input (the leak check at the end, say)\n");
        return;
    }
    put(g_error_fd, ", on ");
    if (g_mutation.load() == 0) {
        put(g_error_fd, "corpus file ");
    } else {
        put(g_error_fd, "mutated input ");
        put_number(g_error_fd, g_mutation.load());
        put(g_error_fd, " (from ");
    }
    put(g_error_fd, g_origin.load());
    put(g_error_fd, g_mutation.load() == 0 ? "" : ")");
    put(g_error_fd, ", ");
    put_number(g_error_fd, size);
    put(g_error_fd, " bytes");
    put(g_error_fd, g_replay_text.c_str());
    const int hex = ::open(g_hex_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (hex >= 0) {
        put_hex(hex, data, size);
        ::close(hex);
    }
    const int raw = ::open(g_input_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (raw >= 0) {
        put(raw, reinterpret_cast<const char*>(data), size);
        ::close(raw);
    }
    if (size <= kHexOnStandardError) {
        put(g_error_fd, "fuzz: the input's bytes:\n");
        put_hex(g_error_fd, data, size);
    }
}

void on_sanitizer_death() { report("a sanitizer ended the run"); }

// An exception nothing caught says what it was before the abort reports the input: the quiet
// output would swallow the standard library's own words about it.
void on_terminate() {
    try {
        if (const std::exception_ptr thrown = std::current_exception()) {
            std::rethrow_exception(thrown);
        }
        put(g_error_fd, "\nfuzz: the target ended the run (std::terminate)\n");
    } catch (const std::exception& error) {
        put(g_error_fd, "\nfuzz: an exception nothing caught: ");
        put(g_error_fd, error.what());
        put(g_error_fd, "\n");
    } catch (...) {
        put(g_error_fd, "\nfuzz: an exception nothing caught, of no standard type\n");
    }
    std::abort();
}

void on_fatal_signal(int signal_number) {
    report(signal_number == SIGALRM ? "an input ran too long" : "a fatal signal ended the run");
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

// A signal a sanitizer already handles keeps its handler: its report is worth more, and it calls
// the death callback.
void handle_if_unhandled(int signal_number) {
    struct sigaction current {};
    if (::sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction handler {};
    handler.sa_handler = on_fatal_signal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESETHAND;
    ::sigaction(signal_number, &handler, nullptr);
}

}  // namespace

void install_failure_report(const std::string& prefix, const std::string& program, std::uint64_t seed,
                            unsigned seconds_per_input) {
    g_hex_path = prefix + ".hex";
    g_input_path = prefix + ".input";
    g_replay_text = " (seed " + std::to_string(seed) + ")\nfuzz: its bytes are in " + g_hex_path + " and " +
                    g_input_path + "; replay it with: " + program + " " + g_input_path + "\n";
    g_seconds_per_input = seconds_per_input;
    if (const int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); kept >= 0) {
        g_error_fd = kept;
    }
    if (__sanitizer_set_report_fd != nullptr) {
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::uintptr_t>(g_error_fd)));
    }
    std::set_terminate(on_terminate);
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(on_sanitizer_death);
    }
    for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM}) {
        handle_if_unhandled(signal_number);
    }
}

void quiet_target_output() {
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) {
        return;
    }
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    ::close(nowhere);
}

void say(const std::string& line) {
    put(g_error_fd, line.c_str(), line.size());
    put(g_error_fd, "\n");
}

void set_current_input(const std::uint8_t* data, std::size_t size, const char* origin, std::uint64_t mutation) {
    g_size.store(size);
    g_origin.store(origin);
    g_mutation.store(mutation);
    g_data.store(data);
    if (g_seconds_per_input != 0) {
        ::alarm(data == nullptr ? 0 : g_seconds_per_input);
    }
}

}  // namespace test_support::fuzz
