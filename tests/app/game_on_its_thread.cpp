#include "game_on_its_thread.h"

#include "osemu/threads.h"
#include "runtime/runtime.h"

#include <array>

namespace app_test {

namespace {
// Where program entry has the game's entry, and the boot segment with this section is loaded.
constexpr std::uint32_t kBootAddress = 0x80025C00;
constexpr std::uint32_t kThreadFunctionOffset = 0x100;
constexpr std::uint32_t kThreadRecord = 0x80300000;
constexpr std::uint32_t kThreadStackTop = 0x80310000;
constexpr std::int32_t kThreadId = 1;
constexpr std::int32_t kThreadPriority = 10;

guest_func g_body = nullptr;

void thread_function(std::uint8_t* rdram, guest_context* ctx) { g_body(rdram, ctx); }

void entry(std::uint8_t* rdram, guest_context*) {
    osemu::create_guest_thread(rdram, kThreadRecord, kThreadId, kBootAddress + kThreadFunctionOffset, 0,
                               kThreadStackTop, kThreadPriority);
    osemu::start_guest_thread(rdram, kThreadRecord);
}

void no_thread_start(std::uint8_t*, guest_context*) {}

const std::array<runtime::FunctionEntry, 1> kFunctions{{{thread_function, kThreadFunctionOffset, 8}}};
std::array<runtime::SectionRecord, 1> g_sections{
    {{runtime::kBootRomOffset, kBootAddress, 0x200, 0, kFunctions.data(), kFunctions.size(), nullptr, 0, 0, {}}}};
}  // namespace

app::GameCode game_with_one_thread(guest_func body) {
    g_body = body;
    return {{g_sections.data(), g_sections.size(), g_sections.size()}, entry, no_thread_start};
}

}  // namespace app_test
