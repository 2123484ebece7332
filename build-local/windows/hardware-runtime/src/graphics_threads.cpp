#include "events_internal.h"
#include "hardware_runtime/events.h"

#include "osemu/errors.h"
#include "osemu/interrupts.h"
#include "osemu/runtime_services.h"
#include "osemu/threads.h"
#include "osemu/timers.h"
#include "runtime/guest_memory.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace osemu {

namespace {

constexpr const char* kEventsSource = "build-local/windows/hardware-runtime/events-after-parse";
constexpr std::uintptr_t kSpExitMarker = 0;
constexpr std::uintptr_t kSpBarrierMarker = 1;

// First in, first out whichever threads hand over: a reset's barrier, handed over from the Game
// Start Thread, must come out after every task the game's threads handed over before it (a queue
// that keeps order per producer only lets the barrier pass a task still queued, which then runs on
// the cleared RAM of the next boot). A few hundred items a second go through it.
template <typename T>
struct SignalledQueue {
    std::mutex mutex;
    std::deque<T> queue;
    platform::LightweightSemaphore available{platform::LightweightSemaphore::Spin::Never};

    void push(T value) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(value));
        }
        available.signal();
    }
    // Once `available` has been taken for it.
    T take() {
        std::lock_guard lock(mutex);
        T value = std::move(queue.front());
        queue.pop_front();
        return value;
    }
};

struct GraphicsThreads {
    SignalledQueue<GraphicsAction> actions;
    SignalledQueue<std::uintptr_t> sp_tasks;
    // Tasks handed to the SP Task Thread and not yet done, their completion posted.
    std::atomic<std::uint32_t> sp_tasks_running{0};
    std::atomic<platform::LightweightSemaphore*> sp_barrier{nullptr};
    platform::LightweightSemaphore gfx_shutdown;
    std::atomic<bool> screen_update_in_flight{false};
    std::atomic<std::int32_t> graphics_api{0};
    std::atomic<std::int32_t> setup_result{0};
    std::atomic<std::uint32_t> display_refresh_rate{0};
    std::atomic<float> resolution_scale{1.0f};
    formats::vi::Registers snapshot{};
    std::uint64_t default_screens = 0;  // the VI Thread's toggle between the two default framebuffers
    formats::vi::Registers presented{};
    std::thread gfx;
    std::thread sp;
    std::thread vi;
};

GraphicsThreads& threads() {
    // Immortal: host threads may still wait on these queues while the process ends.
    static auto* instance = new GraphicsThreads;
    return *instance;
}

std::string startup_error_text(renderer::SetupResult result, renderer::GraphicsApi api) {
    const std::string name = graphics_api_name(api);
    const char* update = "\nPlease make sure your GPU drivers and your OS are up to date.";
    switch (result) {
        case renderer::SetupResult::DynamicLibrariesNotFound:
            return "Failed to load dynamic libraries. Make sure the DLLs are next to the runtime executable.";
        case renderer::SetupResult::InvalidGraphicsAPI:
            return name + " is not supported on this platform. Please select a different graphics API.";
        case renderer::SetupResult::GraphicsAPINotFound:
            return "Unable to initialize " + name + "." + update;
        case renderer::SetupResult::GraphicsDeviceNotFound:
            return std::string("Unable to find compatible graphics device.") + update;
        case renderer::SetupResult::ShaderCompilationFailed:
            return "The graphics driver could not create the required shaders, including the compatibility path where "
                   "applicable. Please share the Android log with the Velmarch developers.";
        case renderer::SetupResult::Success:
            break;
    }
    return {};
}

void report_startup_error(const std::string& text) {
    report_error("An error has been encountered on startup: " + text);
}

void handle_screen_update(renderer::RendererContext& context, const ScreenUpdateAction& update) {
    auto& t = threads();
    const auto clear_in_flight = [&] {
        if (update.from_vi_thread) {
            t.screen_update_in_flight.store(false);
        }
    };
    if (update.from_vi_thread &&
        (native_presentation_pending() || native_scheduler_wake_generation() != update.wake_generation)) {
        clear_in_flight();
        return;
    }
    if (!update.native && !native_begin_present()) {
        clear_in_flight();
        return;
    }
    t.presented = update.registers;
    context.present_vi_screen(update.vi_blanked);
    clear_in_flight();
    if (update.native) {
        native_complete_host_present(update.native_data);
    }
    t.display_refresh_rate.store(context.display_refresh_rate());
    t.resolution_scale.store(context.resolution_scale());
    if (!update.native) {
        native_end_present();
    }
}

void process_under_renderer_mutex(renderer::RendererContext& context, const OSTask& task) {
    std::lock_guard lock(get_events_context().renderer_mutex);
    context.process_task(task);
}

void gfx_thread_main(renderer::WindowHandle window, platform::LightweightSemaphore* ready, std::uint8_t* rdram) {
    name_host_thread("Gfx Thread");
    apply_host_thread_priority(1);
    auto& t = threads();
    const renderer::GraphicsConfig config = get_graphics_config();
    std::unique_ptr<renderer::RendererContext> context = create_render_context(rdram, window, config.developer_mode);
    t.graphics_api.store(static_cast<std::int32_t>(context->get_graphics_api()));
    if (!context->is_valid()) {
        t.setup_result.store(static_cast<std::int32_t>(context->get_setup_result()));
        ready->signal();
        return;
    }
    call_gfx_init_callback();
    rsp_init();
    ready->signal();

    renderer::GraphicsConfig applied = config;
    while (!exit_requested()) {
        GraphicsAction action;
        if (take_graphics_action(action, std::chrono::milliseconds(1))) {
            handle_graphics_action(*context, action, applied);
        }
    }
    t.gfx_shutdown.wait();
    context->shut_down();
}

void sp_task_thread_main(platform::LightweightSemaphore* ready, std::uint8_t* rdram) {
    name_host_thread("SP Task Thread");
    apply_host_thread_priority(1);
    auto& t = threads();
    ready->signal();
    for (;;) {
        t.sp_tasks.available.wait();
        const std::uintptr_t entry = t.sp_tasks.take();
        if (entry == kSpExitMarker) {
            return;
        }
        if (entry == kSpBarrierMarker) {
            t.sp_barrier.load()->signal();
            continue;
        }
        const auto* task = reinterpret_cast<const OSTask*>(entry);
        if (!rsp_run_task(rdram, task)) {
            std::fprintf(stderr, "Failed to execute task type: %u\n", task->type);
            error_exit(kEventsSource, 378, "task_thread_func", 1);
        }
        post_sp_done();
        t.sp_tasks_running.fetch_sub(1, std::memory_order_release);
    }
}

void show_default_screen(std::uint64_t tick, bool posts) {
    ViStateEntry& next = vi_state().next();
    const std::uint32_t framebuffer = kDefaultFramebuffers[tick & 1];
    next.mode = default_vi_mode();
    next.control = kDefaultViControl;
    next.framebuffer = framebuffer;
    if (posts) {
        post_graphics_action(DummyWorkloadAction{framebuffer});
    }
}

std::atomic<void (*)()>& retrace_pacing() {
    static std::atomic<void (*)()> wait{nullptr};
    return wait;
}

void vi_thread_main() {
    name_host_thread("VI Thread");
    apply_host_thread_priority(4);
    constexpr std::uint64_t kRateFactor = 1;
    std::uint64_t tick = 0;
    while (!exit_requested()) {
        if (void (*const wait)() = retrace_pacing().load()) {
            wait();
            if (!exit_requested()) {
                run_vi_tick();
            }
            continue;
        }
        const auto start = start_time_point();
        auto target = start + std::chrono::microseconds(tick * 1000000 / (60 * kRateFactor));
        const auto now = Clock::now();
        if (target < now || static_cast<std::uint64_t>((target - now).count()) / 1000000000ull >= 2) {
            target = now;
        }
        sleep_until(target);
        tick = static_cast<std::uint64_t>(time_since_start().count()) * 60 * kRateFactor / 1000000000ull + 1;
        run_vi_tick();
    }
}

}  // namespace

void install_retrace_pacing(void (*wait)()) { retrace_pacing() = wait; }

bool take_graphics_action(GraphicsAction& action, std::chrono::milliseconds timeout) {
    auto& t = threads();
    if (!t.actions.available.wait_for(timeout)) {
        return false;
    }
    action = t.actions.take();
    return true;
}

void handle_graphics_action(renderer::RendererContext& context, const GraphicsAction& action,
                            renderer::GraphicsConfig& applied) {
    if (const auto* raw = std::get_if<RawRdpAction>(&action)) {
        OSTask task{};
        std::memcpy(&task.type, "RAWD", 4);
        task.data_ptr = raw->start;
        task.data_size = raw->length;
        process_under_renderer_mutex(context, task);
    } else if (const auto* sp = std::get_if<SpTaskAction>(&action)) {
        {
            std::lock_guard lock(get_events_context().renderer_mutex);
            context.process_task(sp->task);
            post_sp_done();
        }
        post_dp_done();
    } else if (const auto* screen = std::get_if<ScreenUpdateAction>(&action)) {
        handle_screen_update(context, *screen);
    } else if (std::holds_alternative<UpdateConfigAction>(action)) {
        const renderer::GraphicsConfig requested = get_graphics_config();
        if (context.apply_config(applied, requested)) {
            applied = requested;
        }
    } else if (const auto* dummy = std::get_if<DummyWorkloadAction>(&action)) {
        context.dummy_workload(dummy->framebuffer);
    } else {
        context.on_game_reset();
        // The presented registers have one writer, this thread; the reset's other state is cleared
        // by the thread that waits for the barrier.
        threads().presented = {};
        std::get<GameResetBarrierAction>(action).done->signal();
    }
}

void run_vi_tick() {
    auto& t = threads();
    auto& events = get_events_context();
    std::lock_guard vi_lock(events.vi_thread_mutex);
    if (events.reset_in_progress) {
        return;
    }
    const bool posts = !native_presentation_pending() && !t.screen_update_in_flight.exchange(true);
    const std::uint64_t generation = native_scheduler_wake_generation();
    const bool running = is_game_started();
    if (!running) {
        std::lock_guard lock(events.events_mutex);
        show_default_screen(t.default_screens++, posts);
    }
    {
        std::scoped_lock lock(events.events_mutex, events.vi_register_mutex);
        if (posts) {
            ScreenUpdateAction update;
            update.registers = t.snapshot;
            update.from_vi_thread = true;
            update.wake_generation = generation;
            post_graphics_action(update);
        }
        ViState& vi = vi_state();
        t.snapshot = compute_vi_registers(vi.next(), vi.next().framebuffer, vi.field);
        vi.index ^= 1;
        vi.next() = vi.current();
    }
    post_retrace_events(running);
    call_vi_callback();
}

void post_graphics_action(GraphicsAction action) { threads().actions.push(std::move(action)); }

void start_sp_task(std::uint8_t* rdram, std::uint32_t task_address) {
    rsp_task_started();
    const auto* task = reinterpret_cast<const OSTask*>(GuestMemory{rdram}.host(task_address));
    if (task->type == kTaskTypeGraphics) {
        call_display_list_callback(rdram, *task);
        post_graphics_action(SpTaskAction{*task});
    } else {
        threads().sp_tasks_running.fetch_add(1, std::memory_order_relaxed);
        threads().sp_tasks.push(reinterpret_cast<std::uintptr_t>(task));
    }
}

void submit_raw_rdp(std::uint32_t start, std::uint32_t length) { post_graphics_action(RawRdpAction{start, length}); }

const std::uint32_t* get_presented_vi_registers() { return threads().presented.data(); }

void start_graphics_threads(std::uint8_t* rdram, renderer::WindowHandle window) {
    // What was handed over while no graphics thread ran (a task started, a screen posted) belongs to
    // no run of these threads.
    reset_graphics_state();
    auto& t = threads();
    platform::LightweightSemaphore gfx_ready;
    platform::LightweightSemaphore sp_ready;
    t.gfx = std::thread(gfx_thread_main, window, &gfx_ready, rdram);
    t.sp = std::thread(sp_task_thread_main, &sp_ready, rdram);
    gfx_ready.wait();
    sp_ready.wait();
    const auto result = static_cast<renderer::SetupResult>(t.setup_result.load());
    if (result == renderer::SetupResult::Success) {
        t.vi = std::thread(vi_thread_main);
        native_producer_start();
        return;
    }
    report_startup_error(startup_error_text(result, static_cast<renderer::GraphicsApi>(t.graphics_api.load())));
    throw std::runtime_error("Failed to initialize the renderer");
}

void signal_gfx_shutdown() { threads().gfx_shutdown.signal(); }

void join_graphics_threads() {
    auto& t = threads();
    native_producer_stop();
    if (t.gfx.joinable())
        t.gfx.join();
    if (t.vi.joinable())
        t.vi.join();
    if (t.sp.joinable()) {
        t.sp_tasks.push(kSpExitMarker);
        t.sp.join();
    }
    reset_graphics_state();
}

void reset_graphics_state() {
    auto& t = threads();
    while (t.actions.available.try_wait()) {
        t.actions.take();
    }
    while (t.sp_tasks.available.try_wait()) {
        t.sp_tasks.take();
    }
    t.sp_tasks_running.store(0);
    // A Gfx Thread whose renderer failed to start never waited for its shutdown signal.
    while (t.gfx_shutdown.try_wait()) {
    }
    t.screen_update_in_flight.store(false);
    t.graphics_api.store(0);
    t.setup_result.store(0);
    t.display_refresh_rate.store(0);
    t.resolution_scale.store(1.0f);
    t.default_screens = 0;
    t.presented = {};
    auto& events = get_events_context();
    std::scoped_lock lock(events.vi_thread_mutex, events.events_mutex, events.vi_register_mutex);
    events.reset_in_progress = false;
    reset_vi_state_locked();
    t.snapshot = {};
}

void reset_barrier(std::uint8_t*) {
    auto& t = threads();
    auto& events = get_events_context();
    {
        std::lock_guard lock(events.vi_thread_mutex);
        events.reset_in_progress = true;
    }
    // The two threads pass their barriers side by side: no SP task hands the Gfx Thread work, so
    // neither barrier needs the other's behind it. With the guest threads gone no task comes, so an
    // SP Task Thread with none running is past its barrier already: it only waits for the next.
    const bool sp_running = t.sp_tasks_running.load(std::memory_order_acquire) != 0;
    platform::LightweightSemaphore sp_done{platform::LightweightSemaphore::Spin::Never};
    if (sp_running) {
        t.sp_barrier.store(&sp_done);
        t.sp_tasks.push(kSpBarrierMarker);
    }
    platform::LightweightSemaphore gfx_done{platform::LightweightSemaphore::Spin::Never};
    post_graphics_action(GameResetBarrierAction{&gfx_done});
    if (sp_running) {
        sp_done.wait();
        t.sp_barrier.store(nullptr);
    }
    gfx_done.wait();

    t.screen_update_in_flight.store(false);
    std::scoped_lock lock(events.events_mutex, events.vi_register_mutex);
    reset_vi_state_locked();
    t.snapshot = {};
}

void end_reset_barrier() {
    auto& events = get_events_context();
    std::lock_guard lock(events.vi_thread_mutex);
    events.reset_in_progress = false;
}

}  // namespace osemu
