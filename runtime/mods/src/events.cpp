#include "runtime/mods/events.h"

#include "osemu/errors.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace runtime::mods {

namespace {

std::vector<std::vector<ModCallback>>& event_table() {
    static std::vector<std::vector<ModCallback>> events;
    return events;
}

}  // namespace

void resize_event_table(std::uint64_t count) { event_table().resize(count); }

void register_event_callback(std::uint64_t event, std::uint64_t mod_index, guest_func function) {
    event_table()[event].push_back({mod_index, function});
}

void sort_event_callbacks(std::span<const std::size_t> order_positions) {
    for (auto& callbacks : event_table()) {
        std::sort(callbacks.begin(), callbacks.end(), [&](const ModCallback& a, const ModCallback& b) {
            return order_key(order_positions, a.mod_index) < order_key(order_positions, b.mod_index);
        });
    }
}

void clear_event_callbacks() { event_table().clear(); }
std::uint64_t event_count() { return event_table().size(); }

}  // namespace runtime::mods

void runtime_trigger_event(std::uint8_t* rdram, guest_context* ctx, std::uint32_t event_index) {
    const auto& events = runtime::mods::event_table();
    if (event_index >= events.size()) {
        std::printf("Event %u triggered, but only %zu events have been registered!\n", event_index, events.size());
        std::fflush(stdout);
        osemu::report_error("Encountered an error with loaded mods: event index out of bounds");
        osemu::error_exit(__FILE__, __LINE__, "runtime_trigger_event", 1);
    }
    const guest_context saved = *ctx;
    for (const auto& callback : events[event_index]) {
        callback.function(rdram, ctx);
        *ctx = saved;
    }
}
