#include "test_support/test_game.h"

#include "game/section00/overlay_hooks.h"
#include "hardware_runtime/events.h"

#include <xxhash.h>

#include <fstream>

namespace test_support {

void FakeRendererContext::process_task(const osemu::OSTask& task) {
    std::lock_guard lock(log_.mutex);
    log_.processed_tasks.push_back(task);
    ++log_.tasks;
}

void FakeRendererContext::present_vi_screen(bool) {
    const std::uint32_t* registers = osemu::get_presented_vi_registers();
    std::lock_guard lock(log_.mutex);
    log_.presented_origins.push_back(registers[formats::vi::kOrigin]);
    ++log_.presents;
}

TestGame::TestGame() {
    rom_.resize(kRomSize);
    for (std::uint32_t i = 0; i < kRomSize; ++i) {
        rom_[i] = rom_byte(i);
    }
    entry_.internal_name = "VELMTEST";
    entry_.display_name = "Velmarch test game";
    entry_.game_id = kGameId;
    entry_.save_type = runtime::SaveType::Eep16k;
    entry_.entry_addr = guest_sext32(kEntryAddress);
}

TestGame::~TestGame() {
    runtime::reset_runtime();
    runtime::register_section_table({nullptr, 0, 0}, {nullptr, 0});
    runtime::reset_sections();
}

void TestGame::add_function(std::uint32_t offset, GuestBody body) {
    const guest_func func = make_guest_function(std::move(body));
    section0_functions_.push_back({func, offset, 4});
    if (offset == 0) {
        entry_.entrypoint = func;
    }
}

void TestGame::add_host_function(std::uint32_t offset, guest_func func) {
    section0_functions_.push_back({func, offset, 4});
    if (offset == 0) {
        entry_.entrypoint = func;
    }
}

void TestGame::add_overlay_function(std::uint32_t offset, GuestBody body) {
    overlay_functions_.push_back({make_guest_function(std::move(body)), offset, 4});
}

void TestGame::install() {
    {
        std::ofstream out(folder_ / (std::string(kGameId) + ".z64"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(rom_.data()), static_cast<std::streamsize>(rom_.size()));
    }
    entry_.rom_hash = XXH3_64bits(rom_.data(), rom_.size());
    // Listed out of ROM order on purpose: the runtime sorts the table.
    sections_ = {
        {kOverlayRom, kOverlayRam, kOverlaySize, 0, overlay_functions_.data(), overlay_functions_.size(), nullptr, 0,
         1},
        {kSection0Rom, kEntryAddress, kSection0Size, 0, section0_functions_.data(), section0_functions_.size(), nullptr,
         0, 0},
    };
    runtime::register_section_table({sections_.data(), sections_.size(), 2}, {nullptr, 0});
    // The game's own hooks, as program entry registers them: a test may run the game's routines.
    runtime::register_overlay_hooks(game::section00::kOverlayHooks);
    runtime::set_program_folder(folder_.path());
    runtime::register_game(entry_);
}

runtime::RuntimeConfiguration TestGame::configuration() {
    runtime::RuntimeConfiguration config;
    config.renderer.create_render_context = [this](std::uint8_t*, osemu::renderer::WindowHandle, bool) {
        return std::make_unique<FakeRendererContext>(renderer_, renderer_valid_);
    };
    config.events.vi = [this] {
        if (!launched_.exchange(true)) {
            runtime::launch_game(kGameId, "");
        }
    };
    config.message_requeue_flags = {true, true, true, false, false, false, true};
    return config;
}

void TestGame::run() {
    install();
    runtime::start_runtime(configuration());
}

}  // namespace test_support
