#include "platform/fatal_signals.h"

#include <windows.h>

#include <csignal>
#include <cstring>
#include <string>

namespace platform {

// Windows reports a fault as a structured exception, not as a signal: the filter of exceptions no
// handler took maps each fault to the signal a POSIX host would raise for it (Windows has no bus
// error: an in-page error, a failed read of a mapped file, counts as an invalid access), and an
// abort() raises SIGABRT as on every host.
namespace fatal_signals {
// Enough for the filter's frame and a describer's after the thread's own stack overflowed.
constexpr ULONG kStackGuarantee = 64 * 1024;
constexpr std::size_t kLogPathCapacity = 4096;

// Written once before the handlers are installed, only read by them.
wchar_t g_log_path[kLogPathCapacity];
int g_exit_code = 1;
FatalSignalDescriber g_describer = nullptr;
thread_local bool t_stack_guaranteed = false;

void write_whole_text(HANDLE file, std::string_view text) {
    while (!text.empty()) {
        DWORD written = 0;
        if (!WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) || written == 0) {
            return;
        }
        text.remove_prefix(written);
    }
}

[[noreturn]] void report_and_end(const FatalSignal& signal) {
    SignalText text;
    text.append("Fatal signal ");
    text.append(fatal_signal_name(signal.number));
    if (signal.number == SIGSEGV) {
        text.append(": host address ");
        text.append_hex(signal.fault_address);
    }
    if (signal.instruction != 0) {
        text.append(", host instruction ");
        text.append_hex(signal.instruction);
    }
    if (g_describer != nullptr) {
        g_describer(signal, text);
    }
    text.append("\n");
    write_whole_text(GetStdHandle(STD_ERROR_HANDLE), text.view());
    if (g_log_path[0] != L'\0') {
        const HANDLE log = CreateFileW(g_log_path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (log != INVALID_HANDLE_VALUE) {
            write_whole_text(log, text.view());
            CloseHandle(log);
        }
    }
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(g_exit_code));
    ExitProcess(static_cast<UINT>(g_exit_code));
}

// The signal of an exception code, 0 for one that is not a fault of the program.
int signal_of(DWORD code) {
    switch (code) {
        case EXCEPTION_ACCESS_VIOLATION:
        case EXCEPTION_IN_PAGE_ERROR:
        case EXCEPTION_STACK_OVERFLOW:
        case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
        case EXCEPTION_DATATYPE_MISALIGNMENT:
            return SIGSEGV;
        case EXCEPTION_ILLEGAL_INSTRUCTION:
        case EXCEPTION_PRIV_INSTRUCTION:
            return SIGILL;
        case EXCEPTION_INT_DIVIDE_BY_ZERO:
        case EXCEPTION_INT_OVERFLOW:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_UNDERFLOW:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_STACK_CHECK:
            return SIGFPE;
    }
    return 0;
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* exception) {
    const EXCEPTION_RECORD& record = *exception->ExceptionRecord;
    const int number = signal_of(record.ExceptionCode);
    if (number == 0) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    // An access violation's second parameter is the address the access went to.
    const bool has_address =
        (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION || record.ExceptionCode == EXCEPTION_IN_PAGE_ERROR) &&
        record.NumberParameters >= 2;
    report_and_end({number, has_address ? static_cast<std::uintptr_t>(record.ExceptionInformation[1]) : 0,
                    reinterpret_cast<std::uintptr_t>(record.ExceptionAddress)});
}

void on_abort(int number) { report_and_end({number, 0, 0}); }
}  // namespace fatal_signals

const char* fatal_signal_name(int number) {
    switch (number) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGABRT:
            return "SIGABRT (abort)";
    }
    return "signal";
}

void use_alternate_signal_stack() {
    if (fatal_signals::t_stack_guaranteed) {
        return;
    }
    ULONG size = fatal_signals::kStackGuarantee;
    fatal_signals::t_stack_guaranteed = SetThreadStackGuarantee(&size) != 0;
}

void install_fatal_signal_handler(const std::filesystem::path& log_file, int exit_code,
                                  FatalSignalDescriber describer) {
    const std::wstring path = log_file.wstring();
    const std::size_t length = path.size() < fatal_signals::kLogPathCapacity ? path.size() : 0;
    std::memcpy(fatal_signals::g_log_path, path.data(), length * sizeof(wchar_t));
    fatal_signals::g_log_path[length] = L'\0';
    fatal_signals::g_exit_code = exit_code;
    fatal_signals::g_describer = describer;
    use_alternate_signal_stack();
    // No error dialog box: the report line and the exit code say what happened.
    SetErrorMode(GetErrorMode() | SEM_NOGPFAULTERRORBOX);
    SetUnhandledExceptionFilter(fatal_signals::on_unhandled_exception);
    std::signal(SIGABRT, fatal_signals::on_abort);
}

}  // namespace platform
