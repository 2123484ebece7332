#include "platform/process.h"

#include <windows.h>

#include <bit>
#include <cstdio>
#include <cstdlib>

namespace platform {

std::tm local_time(std::time_t when) {
    std::tm local{};
    localtime_s(&local, &when);
    return local;
}

void quick_exit(int status) {
    std::fflush(nullptr);
    // Ends every thread at once: no atexit handlers, no static destructors, no library detaching.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::_Exit(status);
}

bool runs_under_wine() {
    static const bool under_wine = [] {
        const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return under_wine;
}

unsigned usable_processor_count() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system)) {
        return 1;
    }
    const int count = std::popcount(static_cast<std::uint64_t>(process));
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

bool redirect_standard_output(const std::filesystem::path& target) {
    return _wfreopen(target.c_str(), L"w", stdout) != nullptr;
}

}  // namespace platform
