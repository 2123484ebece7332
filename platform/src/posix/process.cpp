#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void quick_exit(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

bool redirect_standard_streams(const std::filesystem::path& target) {
    const bool out = std::freopen(target.c_str(), "w", stdout) != nullptr;
    const bool err = std::freopen(target.c_str(), "w", stderr) != nullptr;
    return out && err;
}

}  // namespace platform
