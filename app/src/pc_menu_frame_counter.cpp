// The presented-frame counter apart from the menu's window, so that the renderer context can count
// frames without drawing anything.
#include "pc_menu_state.h"

#include <atomic>

namespace app::menu {

namespace {
std::atomic<std::uint64_t> g_presented_frames{0};
}  // namespace

void count_presented_frame() { g_presented_frames.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t presented_frames() { return g_presented_frames.load(std::memory_order_relaxed); }

}  // namespace app::menu
