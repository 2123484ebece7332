#include "platform/fatal_signals.h"

#include "alternate_signal_stack.h"
#include "named_threads.h"
#include "platform/thread_scratch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string_view>

namespace platform {

namespace {
using posix_detail::kAlternateStackSize;
constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kLogPathCapacity = 4096;

// Written once before the handler is installed, only read by the handler.
char g_log_path[kLogPathCapacity];
int g_exit_code = 1;
FatalSignalDescriber g_describer = nullptr;

void write_whole_text(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::uintptr_t faulting_instruction(const void* context) {
#if defined(__x86_64__)
    return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
    return 0;
#endif
}

// Parses one line of /proc/self/maps ("start-end perms offset dev inode path"); whether it maps
// `address`, and then the path and the file offset the address lies at.
bool mapping_holds(std::string_view line, std::uintptr_t address, std::string_view& path, std::uint64_t& offset) {
    const auto hex_field = [&line](std::uint64_t& value) {
        value = 0;
        std::size_t used = 0;
        for (; used < line.size(); ++used) {
            const char c = line[used];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0) {
                break;
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
        }
        line.remove_prefix(used);
        return used > 0;
    };
    const auto skip = [&line](char separator) {
        while (!line.empty() && line.front() != separator) {
            line.remove_prefix(1);
        }
        while (!line.empty() && line.front() == separator) {
            line.remove_prefix(1);
        }
    };
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    if (!hex_field(start) || line.empty() || line.front() != '-') {
        return false;
    }
    line.remove_prefix(1);
    if (!hex_field(end) || address < start || address >= end) {
        return false;
    }
    skip(' ');  // to the permissions
    skip(' ');  // to the offset
    std::uint64_t file_offset = 0;
    if (!hex_field(file_offset)) {
        return false;
    }
    skip(' ');  // to the device
    skip(' ');  // to the inode
    skip(' ');  // to the path, empty for an anonymous mapping
    path = line;
    offset = address - start + file_offset;
    return true;
}

// Appends " in <file>+0x<offset>" for the mapped file that holds `address`, read from
// /proc/self/maps with nothing but open, read and close: a fault in a library (a driver, the
// windowing system's) then names where to look with addr2line.
void append_mapping_of(SignalText& text, std::uintptr_t address) {
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0) {
        return;
    }
    char chunk[2048];
    char line[512];
    std::size_t line_size = 0;
    bool found = false;
    for (ssize_t got = 0; !found && (got = ::read(maps, chunk, sizeof chunk)) > 0;) {
        for (ssize_t i = 0; i < got && !found; ++i) {
            if (chunk[i] != '\n') {
                if (line_size < sizeof line) {
                    line[line_size++] = chunk[i];  // a longer path is cut: the offset stays right
                }
                continue;
            }
            std::string_view path;
            std::uint64_t offset = 0;
            if (mapping_holds({line, line_size}, address, path, offset) && !path.empty()) {
                text.append(" in ");
                text.append(path);
                text.append("+");
                text.append_hex(offset);
                found = true;
            }
            line_size = 0;
        }
    }
    ::close(maps);
}

void on_fatal_signal(int number, siginfo_t* info, void* context) {
    const bool has_address = number == SIGSEGV || number == SIGBUS;
    const FatalSignal signal{number, has_address ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0,
                             faulting_instruction(context)};
    SignalText text;
    text.append("Fatal signal ");
    text.append(fatal_signal_name(number));
    char thread[17] = {};
    if (::prctl(PR_GET_NAME, thread) == 0 && thread[0] != '\0') {
        text.append(" in thread \"");
        text.append(thread);
        text.append("\"");
        // The main thread shows the program's own name.
        if (!posix_detail::current_thread_named() && ::gettid() != ::getpid()) {
            text.append(" (a thread the program did not name)");
        }
    }
    if (has_address) {
        text.append(": host address ");
        text.append_hex(signal.fault_address);
    }
    if (signal.instruction != 0) {
        text.append(", host instruction ");
        text.append_hex(signal.instruction);
        append_mapping_of(text, signal.instruction);
    }
    if (g_describer != nullptr) {
        g_describer(signal, text);
    }
    text.append("\n");
    write_whole_text(STDERR_FILENO, text.view());
    if (g_log_path[0] != '\0') {
        const int log = ::open(g_log_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (log >= 0) {
            write_whole_text(log, text.view());
            ::close(log);
        }
    }
    ::_exit(g_exit_code);
}

struct AlternateStack {
    void* pages = nullptr;
    std::size_t size = 0;  // 0: lent by the thread's owner, who unmaps it

    ~AlternateStack() {
        if (pages == nullptr) {
            return;
        }
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        if (size != 0) {
            ::munmap(pages, size);
        }
    }
};
thread_local ThreadScratch<AlternateStack> t_alternate_stack;
}  // namespace

const char* fatal_signal_name(int number) {
    switch (number) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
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
    AlternateStack& stack = *t_alternate_stack;
    if (stack.pages != nullptr) {
        return;
    }
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t size = kAlternateStackSize + page;
    void* pages = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        return;
    }
    // The lowest page guards against the handler itself overflowing into other memory.
    ::mprotect(pages, page, PROT_NONE);
    stack_t alternate{};
    alternate.ss_sp = static_cast<char*>(pages) + page;
    alternate.ss_size = kAlternateStackSize;
    if (::sigaltstack(&alternate, nullptr) != 0) {
        ::munmap(pages, size);
        return;
    }
    stack.pages = pages;
    stack.size = size;
}

void posix_detail::use_lent_alternate_signal_stack(void* lent) {
    AlternateStack& stack = *t_alternate_stack;
    stack_t alternate{};
    alternate.ss_sp = lent;
    alternate.ss_size = kAlternateStackSize;
    if (stack.pages != nullptr || ::sigaltstack(&alternate, nullptr) != 0) {
        return;
    }
    stack.pages = lent;
    stack.size = 0;
}

void install_fatal_signal_handler(const std::filesystem::path& log_file, int exit_code,
                                  FatalSignalDescriber describer) {
    const std::string path = log_file.string();
    const std::size_t length = path.size() < kLogPathCapacity ? path.size() : 0;
    std::memcpy(g_log_path, path.data(), length);
    g_log_path[length] = '\0';
    g_exit_code = exit_code;
    g_describer = describer;
    use_alternate_signal_stack();
    struct sigaction action {};
    action.sa_sigaction = on_fatal_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int number : kFatalSignals) {
        sigaddset(&action.sa_mask, number);
    }
    for (const int number : kFatalSignals) {
        ::sigaction(number, &action, nullptr);
    }
}

}  // namespace platform
