#include "runtime/boot_resets.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace runtime {

namespace {

struct Registered {
    BootResetOrder order;
    std::string name;
    BootReset reset;
};

struct BootResets {
    std::mutex mutex;
    std::vector<Registered> resets;  // sorted by order, then by registration
};

BootResets& boot_resets() {
    static auto* instance = new BootResets;
    return *instance;
}

}  // namespace

void register_boot_reset(BootResetOrder order, std::string_view name, BootReset reset) {
    auto& b = boot_resets();
    std::lock_guard lock(b.mutex);
    std::erase_if(b.resets, [&](const Registered& r) { return r.name == name; });
    const auto at = std::upper_bound(b.resets.begin(), b.resets.end(), order,
                                     [](BootResetOrder o, const Registered& r) { return o < r.order; });
    b.resets.insert(at, Registered{order, std::string(name), reset});
}

std::vector<std::string_view> boot_reset_names() {
    auto& b = boot_resets();
    std::lock_guard lock(b.mutex);
    std::vector<std::string_view> names;
    for (const Registered& r : b.resets) {
        names.push_back(r.name);
    }
    return names;
}

void run_boot_resets(std::uint8_t* rdram, guest_context* ctx) {
    std::vector<BootReset> resets;
    {
        auto& b = boot_resets();
        std::lock_guard lock(b.mutex);
        for (const Registered& r : b.resets) {
            resets.push_back(r.reset);
        }
    }
    for (const BootReset reset : resets) {
        reset(rdram, ctx);
    }
}

void clear_boot_resets() {
    auto& b = boot_resets();
    std::lock_guard lock(b.mutex);
    b.resets.clear();
}

}  // namespace runtime
