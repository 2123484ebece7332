#pragma once
// The last words of a process that a fault ends: a handler for the signals that mean the program
// itself went wrong (a bad memory access, an illegal instruction, an arithmetic trap, an abort),
// which writes one report line to standard error and to a log file and ends the process with a
// chosen exit code. The handler runs on an alternate stack, so a thread whose own stack overflowed
// still reports; everything it does is safe inside a signal handler (no allocation, no locks, no
// stdio).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace platform {

// A line of report text built without allocating: what does not fit is dropped.
class SignalText {
public:
    void append(std::string_view text);
    void append_hex(std::uint64_t value);  // "0x" and at least 8 digits
    void append_decimal(std::uint64_t value);
    std::string_view view() const { return {buffer_, size_}; }

private:
    static constexpr std::size_t kCapacity = 768;
    char buffer_[kCapacity];
    std::size_t size_ = 0;
};

struct FatalSignal {
    int number;
    std::uintptr_t fault_address;  // the address the access went to (SIGSEGV, SIGBUS), else 0
    std::uintptr_t instruction;    // the host instruction that faulted, 0 when unknown
};

// Appends what the program can tell beyond the host's view (guest addresses, translated code).
// Runs inside the signal handler: only signal-safe code, and no memory the faulting thread may
// have been changing.
using FatalSignalDescriber = void (*)(const FatalSignal& signal, SignalText& text);

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, with an alternate stack
// for the calling thread. `log_file` is appended to (created when missing); empty for none.
void install_fatal_signal_handler(const std::filesystem::path& log_file, int exit_code, FatalSignalDescriber describer);

// Gives the calling thread an alternate stack for the handler, freed when the thread ends; a
// second call on the same thread does nothing.
void use_alternate_signal_stack();

// "SIGSEGV (invalid memory access)" and so on; "signal" for a number it does not know.
const char* fatal_signal_name(int number);

}  // namespace platform
