// The record of where the menu's navigation cursor is: the drawing pass writes it on the Gfx
// Thread, anyone may read it.

#include "pc_menu_state.h"

#include <atomic>

namespace app::menu {

namespace {
std::atomic<std::uint32_t> g_recorded_item{0};
std::atomic<std::uint64_t> g_recorded_passes{0};
}  // namespace

void record_navigation_cursor(std::uint32_t item) {
    g_recorded_item.store(item, std::memory_order_relaxed);
    g_recorded_passes.fetch_add(1, std::memory_order_release);
}

NavigationCursor navigation_cursor() {
    NavigationCursor cursor;
    cursor.passes = g_recorded_passes.load(std::memory_order_acquire);
    cursor.item = g_recorded_item.load(std::memory_order_relaxed);
    return cursor;
}

}  // namespace app::menu
