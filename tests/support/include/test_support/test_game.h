#pragma once
// A test game, registered like the real one: a synthetic cartridge image written into a temporary
// program folder with its own hash, a section table whose boot segment holds test functions, a
// fake renderer context and the runtime configuration the application would give.

#include "osemu/renderer_context.h"
#include "runtime/runtime.h"
#include "runtime/sections.h"
#include "test_support/guest_functions.h"
#include "test_support/temp_folder.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <list>
#include <mutex>
#include <vector>

namespace test_support {

// What the fake renderer context saw, shared because the Gfx Thread creates the context.
struct FakeRendererLog {
    std::atomic<int> tasks{0};
    std::atomic<int> presents{0};
    std::atomic<int> resets{0};
    std::atomic<int> dummy_workloads{0};
    std::atomic<int> shutdowns{0};
    std::mutex mutex;
    std::vector<std::uint32_t> presented_origins;
    std::vector<osemu::OSTask> processed_tasks;
};

class FakeRendererContext : public osemu::renderer::RendererContext {
public:
    FakeRendererContext(FakeRendererLog& log, bool valid) : log_(log), valid_(valid) {}
    bool is_valid() override { return valid_; }
    osemu::renderer::SetupResult get_setup_result() override {
        return valid_ ? osemu::renderer::SetupResult::Success : osemu::renderer::SetupResult::GraphicsDeviceNotFound;
    }
    osemu::renderer::GraphicsApi get_graphics_api() override { return osemu::renderer::GraphicsApi::Vulkan; }
    bool apply_config(const osemu::renderer::GraphicsConfig&, const osemu::renderer::GraphicsConfig&) override {
        return true;
    }
    void process_task(const osemu::OSTask& task) override;
    void dummy_workload(std::uint32_t) override { ++log_.dummy_workloads; }
    void present_vi_screen(bool) override;
    void on_game_reset() override { ++log_.resets; }
    void shut_down() override { ++log_.shutdowns; }
    std::uint32_t display_refresh_rate() override { return 60; }
    float resolution_scale() override { return 1.0f; }

private:
    FakeRendererLog& log_;
    bool valid_;
};

class TestGame {
public:
    static constexpr std::uint32_t kEntryAddress = 0x80025C00;
    static constexpr std::uint32_t kSection0Rom = 0x1000;
    static constexpr std::uint32_t kSection0Size = 0x10000;
    // An overlay whose cartridge range lies in the boot segment, linked elsewhere.
    static constexpr std::uint32_t kOverlayRom = 0x11000;
    static constexpr std::uint32_t kOverlayRam = 0x80100000;
    static constexpr std::uint32_t kOverlaySize = 0x1000;
    static constexpr std::uint32_t kRomSize = 0x200000;
    static constexpr const char* kGameId = "velm.test";

    TestGame();
    // Takes its registration and its section table down with it, also when the runtime never ran.
    ~TestGame();
    TestGame(const TestGame&) = delete;
    TestGame& operator=(const TestGame&) = delete;

    // A function of section 0 at kEntryAddress + offset; offset 0 is the game's entry.
    void add_function(std::uint32_t offset, GuestBody body);
    // A host function of the program itself (a translated function, an OS-call replacement).
    void add_host_function(std::uint32_t offset, guest_func func);
    void add_overlay_function(std::uint32_t offset, GuestBody body);
    void set_entry(GuestBody body) { add_function(0, std::move(body)); }

    // The byte of the synthetic image at a cartridge offset.
    static std::uint8_t rom_byte(std::uint32_t offset) { return static_cast<std::uint8_t>(offset * 7 + 3); }

    runtime::GameEntry& entry() { return entry_; }
    std::vector<std::uint8_t>& rom() { return rom_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    FakeRendererLog& renderer() { return renderer_; }
    bool& renderer_valid() { return renderer_valid_; }

    // Writes the image, registers the section table and the game, sets the program folder.
    void install();
    runtime::RuntimeConfiguration configuration();
    // install() and start_runtime(configuration()); returns once the runtime has quit.
    void run();

private:
    TempFolder folder_;
    std::vector<std::uint8_t> rom_;
    std::vector<runtime::FunctionEntry> section0_functions_;
    std::vector<runtime::FunctionEntry> overlay_functions_;
    std::vector<runtime::SectionRecord> sections_;
    runtime::GameEntry entry_;
    FakeRendererLog renderer_;
    bool renderer_valid_ = true;
    std::atomic<bool> launched_{false};
};

}  // namespace test_support
