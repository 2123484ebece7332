// The renderer context the Gfx Thread drives: it owns the renderer application, checks every task
// before the renderer sees it, pushes the PC settings' display values into the renderer's
// configuration when they change, hands the renderer each frame bank's lights and settings as the
// game built the frame, keeps the readbacks of native world frames until guest RAM needs them, and
// passes a game reset on to the renderer, the native bank registries, input and audio.

#include "app/renderer_context.h"

#include "readback_flush.h"
#include "readback_tracker.h"

#include "app/display_modes.h"
#include "app/pc_settings.h"
#include "app/shell.h"
#include "app/shell_hooks.h"
#include "game/section00/frame_bank.h"
#include "hardware_runtime/events.h"
#include "native/distance_frame_arenas.h"
#include "native/frame_bank_registry.h"
#include "osemu/errors.h"
#include "osemu/native_presentation.h"
#include "osemu/pif.h"
#include "pc_menu_state.h"
#include "prism/framebuffers/command_worker.h"
#include "prism/gbi_manager.h"
#include "prism/queues/present_queue.h"
#include "prism/state.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

namespace app {

namespace {

using Prism::UserConfiguration;
namespace native = velm::native_session;
namespace s0 = game::section00;

// The game's one graphics microcode and the task record every frame of it carries.
constexpr std::uint32_t kMicrocodeText = 0x63510;
constexpr std::uint32_t kMicrocodeData = 0x78E00;
constexpr std::uint32_t kMicrocodeTextSize = 4096;
constexpr std::uint32_t kMicrocodeDataSize = 2048;
constexpr std::uint32_t kPhysicalMask = 0x1FFFFFFF;
constexpr Prism::GBIFamily kGameFamily = Prism::GBIFamily::F3DEX2;
// Raw RDP lists lie in the game's 8 MiB.
constexpr std::uint32_t kRawListLimit = 0x800000;
constexpr std::uint32_t kDpInterrupt = 0x20;
constexpr std::uint32_t kDpcStatusBusy = 0x180;
constexpr std::uint32_t kDpcStatusDone = 0x80;
// The light block whose words the bank record keeps as the game built the frame.
constexpr std::uint32_t kLightBlock = 0x0006FB70;
constexpr std::uint32_t kLightWords[] = {kLightBlock, kLightBlock + 8, kLightBlock + 24};
constexpr std::int32_t kNoOverride = -1;

[[noreturn]] void renderer_failure(const char* reason) {
    osemu::fatal_exit(std::string("Velmarch-3: the renderer cannot go on: ") + reason + "\n", kExitWindowFailure);
}

bool is_raw_rdp_list(const osemu::OSTask& task) {
    std::uint32_t raw = 0;
    std::memcpy(&raw, "RAWD", 4);
    return task.type == raw;
}

// The renderer's external-UI draw callback found at construction, which the shell's own draw
// callback passes every presented frame on to; set only around the renderer's set-up and end. The
// PC menu itself is drawn in the renderer's interface frame (the configuration's callbacks). The
// present thread draws every frame it presents through this callback, so it is where the menu's
// FPS meter counts them.
Prism::ExternalUIDrawCallback g_saved_draw = nullptr;

void draw_shell_interface(rhi::RenderCommandList* list, rhi::RenderFramebuffer* framebuffer) {
    if (g_saved_draw != nullptr) {
        g_saved_draw(list, framebuffer);
    }
    menu::count_presented_frame();
}

// Before the draw-distance storage is set up (or for a guest RAM it does not serve) the game builds
// each display list in its bank's own area, which the list must not leave either.
bool lies_in_frame_storage(std::uint32_t list, std::uint32_t size, std::uint32_t bank) {
    if (native::native_distance_arena_contains(list, size)) {
        return true;
    }
    const std::uint32_t own = bank + s0::velm_frame_bank::kDisplayListOffset;
    return (list | kGuestRamBase) == own && size <= s0::kFrameBankSize - s0::velm_frame_bank::kDisplayListOffset;
}

class LiveContext;
// The context the renderer's plain callbacks and the native systems' flush reach.
std::atomic<LiveContext*> g_current{nullptr};

// The display values of the PC settings that the renderer's configuration follows.
struct DisplayValues {
    std::int32_t render_resolution = -1;
    std::int32_t texture_filtering = -1;
    std::int32_t frame_rate_mode = -1;
    std::int32_t frame_rate_limit = -1;
    std::int32_t aspect_ratio = -1;
    std::int32_t hud_layout = -1;
    bool native = false;
    bool operator==(const DisplayValues&) const = default;
};

class LiveContext final : public osemu::renderer::RendererContext {
public:
    LiveContext(std::uint8_t* rdram, osemu::renderer::WindowHandle window, bool developer_mode,
                Prism::ApplicationBackends backends)
        : rdram_(rdram) {
        g_current.store(this);
        Prism::ApplicationCore core;
        core.window = static_cast<SDL_Window*>(window.window);
        core.nativeWindow = window.native_window;
        core.header = header_.data();
        core.rdram = rdram;
        core.dmem = dmem_.data();
        core.imem = imem_.data();
        core.miInterrupt = &registers_.mi_interrupt;
        core.dpcStart = &registers_.dpc_start;
        core.dpcEnd = &registers_.dpc_end;
        core.dpcCurrent = &registers_.dpc_current;
        core.dpcStatus = &registers_.dpc_status;
        core.dpcClock = &registers_.dpc_clock;
        core.dpcBufBusy = &registers_.dpc_buffer_busy;
        core.dpcPipeBusy = &registers_.dpc_pipe_busy;
        core.dpcTmem = &registers_.dpc_tmem;
        const std::uint32_t* vi = osemu::get_presented_vi_registers();
        for (std::size_t i = 0; i < formats::vi::kRegisterCount; ++i) {
            core.vi[i] = vi + i;
        }
        core.checkInterrupts = [this] { check_interrupts(); };
        // The game builds its frames' display lists and matrices in the distance storage's frame
        // arenas, which lie in the guest heap far above the console's 8 MiB: the renderer reads
        // the whole of guest RAM that KSEG0 reaches.
        core.rdramSize = static_cast<std::uint32_t>(kGuestRamWindow);

        Prism::ApplicationConfiguration configuration;
        configuration.appId = "velmarch-3-research";
        configuration.appDataPath = runtime::get_program_folder();
        configuration.detectDataPath = false;
        configuration.useConfigurationFile = false;
        configuration.inspectorNewFrameCallback = [] { pc_menu_feed_navigation(); };
        configuration.inspectorDrawCallback = [] { pc_menu_draw(); };
        // The program's standard output goes nowhere; standard error and the log reach the player.
        configuration.noticeCallback = [](std::string_view text) { osemu::report_notice(text); };
        app_ = std::make_unique<Prism::Application>(core, configuration, std::move(backends));

        UserConfiguration& user = app_->userConfig;
        user.graphicsAPI = UserConfiguration::GraphicsAPI::Automatic;
        user.resolution = UserConfiguration::Resolution::Original;
        user.aspectRatio = UserConfiguration::AspectRatio::Original;
        user.refreshRate = UserConfiguration::RefreshRate::Original;
        user.antialiasing = UserConfiguration::Antialiasing::None;
        user.idleWorkActive = false;
        // F1 opens the renderer's inspector only when the runtime asks for developer mode; otherwise
        // the renderer says the inspector is not available.
        user.developerMode = developer_mode;
        apply_settings(kNoOverride, kNoOverride);
        // The game reads what it drew from guest RAM: every frame reaches it, at once or, for a native
        // world frame the readback tracker keeps on the GPU, before guest RAM is next needed.
        app_->emulatorConfig.renderToRAM = true;

        saved_init_ = Prism::getExternalUIInitCallback();
        g_saved_draw = Prism::getExternalUIDrawCallback();
        saved_shutdown_ = Prism::getExternalUIShutdownCallback();
        Prism::setExternalUICallbacks(saved_init_, draw_shell_interface, saved_shutdown_);
        if (app_->setup(0) != 0) {
            renderer_failure("its set-up failed");
        }
        switch (app_->chosenGraphicsAPI) {
            case 0:
                graphics_api_ = osemu::renderer::GraphicsApi::D3D12;
                break;
            case 1:
                graphics_api_ = osemu::renderer::GraphicsApi::Vulkan;
                break;
            default:
                renderer_failure("it chose an unknown graphics API");
        }
        readback_worker_ =
            std::make_unique<Prism::CommandWorker>(app_->device.get(), "Readback", rhi::RenderCommandListType::DIRECT);
        app_->state->setAddressRedirect([this](std::uint32_t physical) { return redirect(physical); });
        Prism::setWorkloadFilterCallback(&LiveContext::filter_workload);
    }

    ~LiveContext() override {
        Prism::setWorkloadFilterCallback(nullptr);
        LiveContext* self = this;
        g_current.compare_exchange_strong(self, nullptr);
        readback_worker_.reset();
        app_.reset();
    }

    bool is_valid() override { return true; }
    osemu::renderer::SetupResult get_setup_result() override { return osemu::renderer::SetupResult::Success; }
    osemu::renderer::GraphicsApi get_graphics_api() override { return graphics_api_; }
    bool apply_config(const osemu::renderer::GraphicsConfig&, const osemu::renderer::GraphicsConfig&) override {
        return true;
    }

    void process_task(const osemu::OSTask& task) override {
        if (osemu::native_presentation_pending() || applied_.native) {
            apply_settings(kNoOverride, kNoOverride);
        }
        tracker_.set_frame(false, 0);
        if (task.type == osemu::kTaskTypeGraphics) {
            process_graphics_task(task);
        } else if (is_raw_rdp_list(task)) {
            process_raw_list(task);
        } else {
            renderer_failure("a task of an unknown type reached it");
        }
    }

    void dummy_workload(std::uint32_t) override {}

    void present_vi_screen(bool) override {
        apply_settings(kNoOverride, kNoOverride);
        app_->updateScreen();
    }

    void on_game_reset() override {
        high_level_list_ = false;
        bank_record_ = {};
        raw_list_ = false;
        rdp_interrupts_ = 0;
        registers_ = {};
        dmem_.fill(0);
        imem_.fill(0);
        tracker_.reset();
        app_->state->reset();
        native::native_bank_registry_reset();
        native::native_parse_registry_reset();
        reset_input_and_audio();
    }

    void shut_down() override {
        Prism::ApplicationWindow& window = *app_->appWindow;
        SDL_EventFilter filter = nullptr;
        void* userdata = nullptr;
        if (window.eventFilterInstalled() && SDL_GetEventFilter(&filter, &userdata) == SDL_TRUE &&
            filter == &Prism::ApplicationWindow::sdlEventFilter && userdata == &window) {
            Prism::setEventFilterKeepingEvents(window.previousEventFilter(), window.previousEventFilterUserdata());
        }
        readback_worker_.reset();
        app_->end();
        Prism::setExternalUICallbacks(saved_init_, g_saved_draw, saved_shutdown_);
        g_saved_draw = nullptr;
    }

    std::uint32_t display_refresh_rate() override {
        if (app_->presentQueue == nullptr || app_->appWindow == nullptr) {
            return 0;
        }
        const std::uint32_t rate = app_->appWindow->refreshRate();
        display_set_refresh_rate(rate);
        return rate;
    }

    float resolution_scale() override { return 1.0f; }

    void flush_readbacks() {
        // Before set-up ends there is no worker, and nothing to read back either.
        if (!tracker_.empty()) {
            app::flush_readbacks(*app_, *readback_worker_, rdram_, tracker_);
        }
    }

private:
    struct InterfaceRegisters {
        std::uint32_t mi_interrupt = 0;
        std::uint32_t dpc_start = 0;
        std::uint32_t dpc_end = 0;
        std::uint32_t dpc_current = 0;
        std::uint32_t dpc_status = 0;
        std::uint32_t dpc_clock = 0;
        std::uint32_t dpc_buffer_busy = 0;
        std::uint32_t dpc_pipe_busy = 0;
        std::uint32_t dpc_tmem = 0;
    };

    void check_interrupts() {
        if (raw_list_ && (registers_.mi_interrupt & kDpInterrupt) != 0) {
            ++rdp_interrupts_;
        }
        registers_.mi_interrupt = 0;
    }

    // The lights of the display list being parsed come from its bank record, as the game built it.
    const std::uint8_t* redirect(std::uint32_t physical) const {
        if (!high_level_list_) {
            return nullptr;
        }
        for (const std::uint32_t word : kLightWords) {
            if (physical == word) {
                return reinterpret_cast<const std::uint8_t*>(
                    native::native_light_snapshot_address(bank_record_, physical - kLightBlock));
            }
        }
        return nullptr;
    }

    static bool filter_workload(Prism::State& state, Prism::Workload& workload) {
        LiveContext* context = g_current.load();
        if (context == nullptr || context->app_->state.get() != &state) {
            return false;
        }
        return tracker_accept(*context->app_, *context->readback_worker_, context->rdram_, context->tracker_, workload);
    }

    // Pushes the display values into the renderer's configuration when any of them changed; an
    // override of -1 leaves the aspect ratio or the HUD layout to the PC settings.
    void apply_settings(std::int32_t aspect_override, std::int32_t hud_override) {
        const PcSettings settings = get_pc_settings();
        DisplayValues values;
        values.render_resolution = settings.render_resolution;
        values.texture_filtering = settings.texture_filtering;
        values.frame_rate_mode = settings.frame_rate_mode;
        values.frame_rate_limit = settings.frame_rate_limit;
        values.aspect_ratio = aspect_override != kNoOverride ? aspect_override : settings.aspect_ratio;
        values.hud_layout = hud_override != kNoOverride ? hud_override : settings.hud_layout;
        values.native = osemu::native_presentation_pending();
        if (values == applied_) {
            return;
        }
        // Images already drawn at the old settings are read back before the renderer takes the new.
        flush_readbacks();
        UserConfiguration& user = app_->userConfig;
        user.aspectRatio = values.aspect_ratio != 0 ? UserConfiguration::AspectRatio::Expand
                                                    : UserConfiguration::AspectRatio::Original;
        user.extAspectRatio =
            values.hud_layout != 0 ? UserConfiguration::AspectRatio::Expand : UserConfiguration::AspectRatio::Original;
        user.resolution = values.render_resolution == kResolutionAuto
                              ? UserConfiguration::Resolution::WindowIntegerScale
                              : UserConfiguration::Resolution::Manual;
        user.resolutionMultiplier = values.render_resolution == kResolutionOriginal2x   ? 2.0
                                    : values.render_resolution == kResolutionOriginal4x ? 4.0
                                                                                        : 1.0;
        user.downsampleMultiplier = 1;
        user.threePointFiltering = values.texture_filtering == 0;
        user.refreshRate = UserConfiguration::RefreshRate::Original;
        user.refreshRateTarget = values.frame_rate_limit;
        const bool first = applied_.render_resolution == -1;
        applied_ = values;
        // Before set-up the values only go into the record set-up hands on.
        if (!first) {
            app_->updateUserConfig(true);
        }
    }

    void process_graphics_task(const osemu::OSTask& task) {
        const bool expected = (task.ucode & kPhysicalMask) == kMicrocodeText &&
                              (task.ucode_data & kPhysicalMask) == kMicrocodeData &&
                              task.ucode_size == kMicrocodeTextSize && task.ucode_data_size == kMicrocodeDataSize &&
                              (task.data_ptr & 7) == 0 && task.data_size != 0 && (task.data_size & 7) == 0;
        if (!expected) {
            renderer_failure("a graphics task that is not the game's reached it");
        }
        const std::uint32_t bank = native::native_frame_bank_of_address(task.data_ptr);
        if (bank == 0 || !lies_in_frame_storage(task.data_ptr, task.data_size, bank)) {
            renderer_failure("a display list outside the game's frame banks reached it");
        }
        if (!native::native_take_bank_record(bank, bank_record_)) {
            renderer_failure("a display list came without its frame bank's record");
        }
        apply_settings(static_cast<std::int32_t>(bank_record_.widescreen[0]),
                       static_cast<std::int32_t>(bank_record_.widescreen[1]));
        if (!bank_record_.native_world) {
            flush_readbacks();
        }
        tracker_.set_frame(bank_record_.native_world, static_cast<std::int32_t>(bank_record_.framebuffer));
        Prism::State& state = *app_->state;
        state.rsp().reset();
        app_->gbiManager->checkUCodeChange(kMicrocodeText, kMicrocodeData, true);
        const Prism::GBI* gbi = app_->gbiManager->current();
        if (gbi == nullptr || gbi->family != kGameFamily) {
            renderer_failure("the game's microcode was not recognised");
        }
        high_level_list_ = true;
        const bool direct = state.directAddressing();
        state.setDirectAddressing(true);
        app_->processDisplayLists(rdram_, task.data_ptr & kPhysicalMask, 0, true);
        state.setDirectAddressing(direct);
        high_level_list_ = false;
        native::native_complete_bank_parse(bank);
    }

    void process_raw_list(const osemu::OSTask& task) {
        const std::uint32_t start = task.data_ptr;
        const std::uint32_t size = task.data_size;
        if ((start & 7) != 0 || (size & 7) != 0 || start >= kRawListLimit || size > kRawListLimit - start) {
            renderer_failure("a raw RDP list outside the game's memory reached it");
        }
        flush_readbacks();
        registers_.dpc_start = start;
        registers_.dpc_current = start;
        registers_.dpc_end = start + size;
        registers_.dpc_status = kDpcStatusBusy;
        raw_list_ = true;
        rdp_interrupts_ = 0;
        app_->processDisplayLists(rdram_, start, start + size, false);
        raw_list_ = false;
        registers_.dpc_current = start + size;
        registers_.dpc_status = kDpcStatusDone;
        osemu::rdp_buffer_done();
        for (int i = 0; i < rdp_interrupts_; ++i) {
            osemu::post_dp_done();
        }
    }

    std::uint8_t* rdram_;
    std::array<std::uint8_t, 4096> dmem_{};
    std::array<std::uint8_t, 4096> imem_{};
    std::array<std::uint8_t, 100> header_{};
    InterfaceRegisters registers_;
    std::unique_ptr<Prism::Application> app_;
    osemu::renderer::GraphicsApi graphics_api_ = osemu::renderer::GraphicsApi::Vulkan;
    DisplayValues applied_;
    bool raw_list_ = false;
    int rdp_interrupts_ = 0;
    native::NativeLightSnapshot bank_record_;
    bool high_level_list_ = false;
    ReadbackTracker tracker_;
    // Made on the renderer's device after its set-up, released before its end.
    std::unique_ptr<Prism::CommandWorker> readback_worker_;
    Prism::ExternalUIInitCallback saved_init_ = nullptr;
    Prism::ExternalUIShutdownCallback saved_shutdown_ = nullptr;
};

}  // namespace

std::unique_ptr<osemu::renderer::RendererContext> create_live_context(std::uint8_t* rdram,
                                                                      osemu::renderer::WindowHandle window,
                                                                      bool developer_mode,
                                                                      Prism::ApplicationBackends backends) {
    return std::make_unique<LiveContext>(rdram, window, developer_mode, std::move(backends));
}

void live_context_flush_readbacks() {
    std::lock_guard lock(osemu::get_events_context().renderer_mutex);
    live_context_flush_readbacks_locked();
}

void live_context_flush_readbacks_locked() {
    if (LiveContext* context = g_current.load()) {
        context->flush_readbacks();
    }
}

void install_renderer_context_hooks() {
    ::render_context_read_back_framebuffers.install(live_context_flush_readbacks);
    ::render_context_read_back_framebuffers_locked.install(live_context_flush_readbacks_locked);
}

}  // namespace app
