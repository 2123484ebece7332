#pragma once
// What the OS emulation asks of the runtime that starts it. The runtime hands these four down when
// it starts, so the OS emulation names nothing of the runtime and links without it (its tests
// need neither the mod system nor its libraries). Each one may be left unset: the program folder
// is then unknown (no fatal log is written), no exit and no running game are reported, and running
// a guest thread's entry is a fatal error.

#include <cstdint>
#include <filesystem>

namespace osemu {

struct RuntimeServices {
    std::filesystem::path (*get_program_folder)() = nullptr;
    void (*run_guest_thread_function)(std::uint8_t* rdram, std::uint32_t address, std::uint32_t sp,
                                      std::uint32_t arg) = nullptr;
    bool (*exit_requested)() = nullptr;
    bool (*is_game_started)() = nullptr;
};

// Safe to call while the OS emulation's threads run: each service is replaced as one word.
void install_runtime_services(const RuntimeServices& services);

std::filesystem::path program_folder();
void run_guest_thread_function(std::uint8_t* rdram, std::uint32_t address, std::uint32_t sp, std::uint32_t arg);
bool exit_requested();
bool is_game_started();

}  // namespace osemu
