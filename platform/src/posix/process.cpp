#include "platform/process.h"

#include <sched.h>
#include <cstdio>
#include <cstdlib>

namespace platform {

bool runs_under_wine() { return false; }

std::tm local_time(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    return local;
}

void quick_exit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

unsigned usable_processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<unsigned>(count) : 1;
}

bool redirect_standard_output(const std::filesystem::path& target) {
    return std::freopen(target.c_str(), "w", stdout) != nullptr;
}

}  // namespace platform
