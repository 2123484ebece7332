#include "osemu/runtime_services.h"

#include "osemu/errors.h"

#include <atomic>

namespace osemu {

namespace {
std::atomic<decltype(RuntimeServices::get_program_folder)> g_program_folder{nullptr};
std::atomic<decltype(RuntimeServices::run_guest_thread_function)> g_run_guest_thread_function{nullptr};
std::atomic<decltype(RuntimeServices::exit_requested)> g_exit_requested{nullptr};
std::atomic<decltype(RuntimeServices::is_game_started)> g_is_game_started{nullptr};
}  // namespace

void install_runtime_services(const RuntimeServices& services) {
    g_program_folder.store(services.get_program_folder);
    g_run_guest_thread_function.store(services.run_guest_thread_function);
    g_exit_requested.store(services.exit_requested);
    g_is_game_started.store(services.is_game_started);
}

std::filesystem::path program_folder() {
    const auto service = g_program_folder.load();
    return service != nullptr ? service() : std::filesystem::path{};
}

void run_guest_thread_function(std::uint8_t* rdram, std::uint32_t address, std::uint32_t sp, std::uint32_t arg) {
    const auto service = g_run_guest_thread_function.load();
    if (service == nullptr) {
        fatal_exit("A guest thread was started before the runtime was\n", 1);
    }
    service(rdram, address, sp, arg);
}

bool exit_requested() {
    const auto service = g_exit_requested.load();
    return service != nullptr && service();
}

bool is_game_started() {
    const auto service = g_is_game_started.load();
    return service != nullptr && service();
}

}  // namespace osemu
