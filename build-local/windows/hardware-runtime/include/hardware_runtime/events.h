#pragma once
// The console's hardware side as the game sees it: event bindings, the video interface with its
// mode, framebuffer and retrace, and the Gfx, SP Task and VI threads that stand in for the RSP,
// the RDP and the VI.

#include "formats/vi_registers.h"
#include "osemu/callbacks.h"
#include "osemu/native_presentation.h"
#include "osemu/os_records.h"
#include "osemu/renderer_context.h"
#include "platform/lightweight_semaphore.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <variant>

namespace osemu {

struct RawRdpAction {
    std::uint32_t start;
    std::uint32_t length;
};
struct SpTaskAction {
    OSTask task;
};
struct ScreenUpdateAction {
    formats::vi::Registers registers{};
    bool vi_blanked = false;
    bool from_vi_thread = false;
    NativePresentData native_data{};
    bool native = false;
    std::uint64_t wake_generation = 0;
};
struct UpdateConfigAction {};
struct DummyWorkloadAction {
    std::uint32_t framebuffer;
};
struct GameResetBarrierAction {
    platform::LightweightSemaphore* done;
};
using GraphicsAction = std::variant<RawRdpAction, SpTaskAction, ScreenUpdateAction, UpdateConfigAction,
                                    DummyWorkloadAction, GameResetBarrierAction>;

// One entry of the VI state: what the game set for the next retrace, or what is shown now.
struct ViStateEntry {
    const std::uint32_t* mode = nullptr;  // words of a VI mode record (guest or built-in default)
    std::uint32_t framebuffer = 0;
    std::uint32_t retrace_queue = 0;
    std::uint32_t retrace_message = 0;
    std::uint32_t flags = 0;
    std::uint32_t control = 0;
    std::uint32_t retrace_count = 1;
};
constexpr std::uint32_t kViFlagBlank = 0x20;

struct EventsContext {
    std::mutex renderer_mutex;  // first member: others take it through get_events_context
    std::mutex events_mutex;
    std::mutex vi_register_mutex;
    std::mutex vi_thread_mutex;
    bool reset_in_progress = false;
};
EventsContext& get_events_context();

// The built-in NTSC 320x240 mode the screen shows before the game sets one.
const std::uint32_t* default_vi_mode();
constexpr std::uint32_t kDefaultViControl = 0x311E;
constexpr std::uint32_t kDefaultFramebuffers[2] = {0x80700000, 0x80725800};

void install_events_callbacks(const EventCallbacks& callbacks);

// Event and VI replacements of the OS calls.
void set_event_message(std::uint32_t event, std::uint32_t queue, std::uint32_t message);
void vi_set_event(std::uint32_t queue, std::uint32_t message, std::uint32_t retrace_count);
void vi_set_mode(std::uint8_t* rdram, std::uint32_t mode);
void vi_blank(std::uint32_t on);
void vi_set_special_features(std::uint32_t bits);
void vi_swap_buffer(std::uint32_t framebuffer);
std::uint32_t vi_current_framebuffer();
std::uint32_t vi_next_framebuffer();

void post_sp_done();
void post_dp_done();
void post_si_done();

void start_sp_task(std::uint8_t* rdram, std::uint32_t task);
void submit_raw_rdp(std::uint32_t start, std::uint32_t length);
bool present_native_framebuffer(const NativePresentData& request);

void start_graphics_threads(std::uint8_t* rdram, renderer::WindowHandle window);
// Joins the graphics threads and resets what they leave (reset_graphics_state).
void join_graphics_threads();
// The graphics threads' queues, the screen they showed, the VI state and the event bindings back as
// before the first start; no graphics thread may run.
void reset_graphics_state();
void signal_gfx_shutdown();
void reset_barrier(std::uint8_t* rdram);
void end_reset_barrier();
const std::uint32_t* get_presented_vi_registers();

// The OS emulation's start on the Game Start Thread: graphics threads, timers, audio, cleaner.
void start_os_emulation(std::uint8_t* rdram, renderer::WindowHandle window);

// For the threads: the VI state, the snapshot and the graphics action queue.
struct ViState {
    std::array<ViStateEntry, 2> entries{};
    int index = 0;
    std::int32_t retrace_countdown = 1;
    int field = 0;

    ViStateEntry& current() { return entries[index]; }
    ViStateEntry& next() { return entries[index ^ 1]; }
};
ViState& vi_state();
formats::vi::Registers compute_vi_registers(const ViStateEntry& entry, std::uint32_t framebuffer, int field);
void post_graphics_action(GraphicsAction action);
// The Gfx Thread's two halves: the next action in posting order (false after the time-out), and
// its handling on the renderer context; `applied` is the configuration the context runs with.
bool take_graphics_action(GraphicsAction& action, std::chrono::milliseconds timeout);
void handle_graphics_action(renderer::RendererContext& context, const GraphicsAction& action,
                            renderer::GraphicsConfig& applied);
// One retrace of the VI Thread, after its sleep: the screen update, the snapshot, the retrace and
// audio messages and the VI callback.
void run_vi_tick();
// Where the VI Thread's retraces take their time from: by default it sleeps to each 60 Hz instant
// of the host clock; with `wait` installed it calls `wait` before each retrace instead, which
// returns once the retrace is due or the program ends (a test's clock). Installed before the
// graphics threads start; nullptr puts the host clock back.
void install_retrace_pacing(void (*wait)());
// Both entries back to the default screen and every event binding cleared; the caller holds the
// events mutex.
void reset_vi_state_locked();

}  // namespace osemu
