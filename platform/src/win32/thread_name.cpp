#include "platform/thread_name.h"

#include "platform/thread_scratch.h"
#include "wide_text.h"

#include <windows.h>

namespace platform {

namespace thread_name {
thread_local ThreadScratch<std::string> t_full_name;

// SetThreadDescription came with Windows 10 1607: looked up, so older hosts run with unnamed threads.
using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
SetDescription set_description() {
    static const auto function = reinterpret_cast<SetDescription>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
    return function;
}
}  // namespace thread_name

// Windows keeps a thread's description whole.
std::string host_thread_name(std::string_view name) { return std::string(name); }

void set_current_thread_name(std::string_view name) {
    *thread_name::t_full_name = std::string(name);
    if (const auto set = thread_name::set_description()) {
        set(GetCurrentThread(), wide_text::from_utf8(name).c_str());
    }
}

std::string current_thread_name() { return *thread_name::t_full_name; }

}  // namespace platform
