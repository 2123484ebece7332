#include "hardware_runtime/events.h"

#include "osemu/interrupts.h"
#include "osemu/message_queue.h"
#include "runtime/guest_memory.h"

#include <stdexcept>

namespace osemu {

namespace {

struct EventBinding {
    std::uint32_t queue = 0;
    std::uint32_t message = 0;
};

struct Bindings {
    EventBinding sp, dp, ai, si;
};

EventsContext g_events;
Bindings g_bindings;
EventCallbacks g_event_callbacks;

constexpr std::uint32_t kEventSp = 4;
constexpr std::uint32_t kEventSi = 5;
constexpr std::uint32_t kEventAi = 6;
constexpr std::uint32_t kEventDp = 9;

// The console's standard NTSC 320x240 16-bit anti-aliased non-interlaced mode, in the word layout
// of the game's mode records.
constexpr std::uint32_t kDefaultMode[20] = {
    0x02000000, 0x311E, 320,        0x03E52239, 0x20D, 0xC15, 0x0C150C15, 0x006C02EC, 0x200,      0,
    0x280,      0x400,  0x002501FF, 0x000E0204, 2,     0x280, 0x400,      0x002501FF, 0x000E0204, 2,
};

ViState default_vi_state() {
    ViState state;
    for (int i = 0; i < 2; ++i) {
        state.entries[i] = ViStateEntry{kDefaultMode, kDefaultFramebuffers[i], 0, 0, 0, kDefaultViControl, 1};
    }
    return state;
}
ViState g_vi = default_vi_state();

// Word indices inside a mode record.
enum ModeWord : std::size_t {
    kModeControl = 1,
    kModeWidth,
    kModeBurst,
    kModeVSync,
    kModeHSync,
    kModeLeap,
    kModeHStart,
    kModeXScale,
    kModeVCurrent,
    kModeFields,
};
enum FieldWord : std::size_t { kFieldOrigin, kFieldYScale, kFieldVStart, kFieldVBurst, kFieldVIntr, kFieldWords };

// Posts an event's binding; an event nobody bound has no queue to receive it.
void post_binding(const EventBinding& binding, MessageKind kind) {
    if (binding.queue != 0) {
        post_host_message(binding.queue, binding.message, false, kind);
    }
}

// Messages are delivered only when a guest thread next makes a message call, so an event's posts can
// still be waiting when the game rebinds it: the boot binds retraces to a queue in a stack frame,
// returns, and later binds them to the scheduler. Delivered then, they would write into whatever the
// old frame has become; on the console they arrived while the queue still lived.
void withdraw_from_replaced_binding(const EventBinding& replaced, std::uint32_t new_queue) {
    if (replaced.queue != 0 && replaced.queue != new_queue) {
        withdraw_posted_messages(replaced.queue, replaced.message);
    }
}

}  // namespace

EventsContext& get_events_context() { return g_events; }
const std::uint32_t* default_vi_mode() { return kDefaultMode; }
ViState& vi_state() { return g_vi; }

void install_events_callbacks(const EventCallbacks& callbacks) { g_event_callbacks = callbacks; }

void set_event_message(std::uint32_t event, std::uint32_t queue, std::uint32_t message) {
    EventBinding replaced;
    {
        std::lock_guard lock(g_events.events_mutex);
        EventBinding* bound = nullptr;
        switch (event) {
            case kEventSp:
                bound = &g_bindings.sp;
                break;
            case kEventSi:
                bound = &g_bindings.si;
                break;
            case kEventAi:
                bound = &g_bindings.ai;
                break;
            case kEventDp:
                bound = &g_bindings.dp;
                break;
            default:
                return;
        }
        replaced = *bound;
        *bound = EventBinding{queue, message};
    }
    withdraw_from_replaced_binding(replaced, queue);
}

void vi_set_event(std::uint32_t queue, std::uint32_t message, std::uint32_t retrace_count) {
    EventBinding replaced;
    {
        std::lock_guard lock(g_events.events_mutex);
        ViStateEntry& next = g_vi.next();
        replaced = EventBinding{next.retrace_queue, next.retrace_message};
        next.retrace_queue = queue;
        next.retrace_message = message;
        next.retrace_count = retrace_count;
    }
    withdraw_from_replaced_binding(replaced, queue);
}

void vi_set_mode(std::uint8_t* rdram, std::uint32_t mode) {
    std::lock_guard lock(g_events.events_mutex);
    ViStateEntry& next = g_vi.next();
    next.mode = reinterpret_cast<const std::uint32_t*>(GuestMemory{rdram}.host(mode));
    next.control = next.mode[kModeControl];
}

void vi_blank(std::uint32_t on) {
    std::lock_guard lock(g_events.events_mutex);
    ViStateEntry& next = g_vi.next();
    if ((on & 0xFF) != 0) {
        next.flags |= kViFlagBlank;
    } else {
        next.flags &= ~kViFlagBlank;
    }
}

void vi_set_special_features(std::uint32_t bits) {
    std::lock_guard lock(g_events.events_mutex);
    ViStateEntry& next = g_vi.next();
    std::uint32_t& control = next.control;
    if (bits & 0x1)
        control |= 0x8;
    if (bits & 0x2)
        control &= ~0x8u;
    if (bits & 0x4)
        control |= 0x4;
    if (bits & 0x8)
        control &= ~0x4u;
    if (bits & 0x10)
        control |= 0x10;
    if (bits & 0x20)
        control &= ~0x10u;
    if (bits & 0x40) {
        control &= ~0x300u;
        control |= 0x10000;
    }
    if (bits & 0x80) {
        control &= ~0x10000u;
        const std::uint32_t mode_control = next.mode != nullptr ? next.mode[kModeControl] : kDefaultViControl;
        control |= mode_control & 0x300;
    }
}

void vi_swap_buffer(std::uint32_t framebuffer) {
    std::lock_guard lock(g_events.events_mutex);
    g_vi.next().framebuffer = framebuffer;
}

std::uint32_t vi_current_framebuffer() {
    std::lock_guard lock(g_events.events_mutex);
    return g_vi.current().framebuffer;
}

std::uint32_t vi_next_framebuffer() {
    std::lock_guard lock(g_events.events_mutex);
    return g_vi.next().framebuffer;
}

formats::vi::Registers compute_vi_registers(const ViStateEntry& entry, std::uint32_t framebuffer, int field) {
    const std::uint32_t* mode = entry.mode != nullptr ? entry.mode : kDefaultMode;
    const std::uint32_t* group = mode + kModeFields + static_cast<std::size_t>(field) * kFieldWords;
    formats::vi::Registers regs{};
    regs[formats::vi::kStatus] = entry.control;
    regs[formats::vi::kOrigin] = guest_physical_address(framebuffer) + group[kFieldOrigin];
    regs[formats::vi::kWidth] = mode[kModeWidth];
    regs[formats::vi::kIntr] = group[kFieldVIntr];
    regs[formats::vi::kBurst] = mode[kModeBurst];
    regs[formats::vi::kVSync] = mode[kModeVSync];
    regs[formats::vi::kHSync] = mode[kModeHSync];
    regs[formats::vi::kLeap] = mode[kModeLeap];
    regs[formats::vi::kHStart] = (entry.flags & kViFlagBlank) ? 0 : mode[kModeHStart];
    regs[formats::vi::kVStart] = group[kFieldVStart];
    regs[formats::vi::kVBurst] = group[kFieldVBurst];
    regs[formats::vi::kXScale] = mode[kModeXScale];
    regs[formats::vi::kYScale] = group[kFieldYScale];
    return regs;
}

void reset_vi_state_locked() {
    g_vi = default_vi_state();
    g_bindings = Bindings{};
}

void post_sp_done() {
    rsp_task_finished();
    std::lock_guard lock(g_events.events_mutex);
    post_binding(g_bindings.sp, MessageKind::Sp);
}

void post_dp_done() {
    std::lock_guard lock(g_events.events_mutex);
    post_binding(g_bindings.dp, MessageKind::Dp);
}

void post_si_done() {
    std::lock_guard lock(g_events.events_mutex);
    post_binding(g_bindings.si, MessageKind::Si);
}

// Used by the VI Thread for the retrace and audio posts of a tick.
void post_retrace_events(bool game_running) {
    if (!game_running) {
        return;
    }
    std::lock_guard lock(g_events.events_mutex);
    // A retrace count of 0 stops the messages; the countdown then rests at 0 instead of running down
    // towards a signed overflow.
    if (g_vi.retrace_countdown > 0 && --g_vi.retrace_countdown == 0) {
        const ViStateEntry& current = g_vi.current();
        if (current.retrace_queue != 0) {
            post_host_message(current.retrace_queue, current.retrace_message, false, MessageKind::Vi);
        }
        g_vi.retrace_countdown = static_cast<std::int32_t>(current.retrace_count);
    }
    post_binding(g_bindings.ai, MessageKind::Ai);
}

void call_vi_callback() {
    if (g_event_callbacks.vi) {
        g_event_callbacks.vi();
    }
}

void call_gfx_init_callback() {
    if (g_event_callbacks.gfx_init) {
        g_event_callbacks.gfx_init();
    }
}

void call_display_list_callback(std::uint8_t* rdram, const OSTask& task) {
    if (g_event_callbacks.display_list) {
        g_event_callbacks.display_list(rdram, task.data_ptr, task.data_size);
    }
}

bool present_native_framebuffer(const NativePresentData& request) {
    ScreenUpdateAction update;
    {
        std::scoped_lock lock(g_events.events_mutex, g_events.vi_register_mutex);
        const ViStateEntry& next = g_vi.next();
        if (next.mode == nullptr) {
            throw std::logic_error("Native present before VI mode setup");
        }
        if (g_vi.field > 1) {
            throw std::invalid_argument("Invalid native VI field");
        }
        update.registers = compute_vi_registers(next, request.framebuffer & 0x1FFFFFFF, g_vi.field);
    }
    update.native = true;
    update.native_data = request;
    post_graphics_action(update);
    return true;
}

}  // namespace osemu
