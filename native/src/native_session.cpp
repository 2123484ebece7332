// The native session's life: begin, poll, update, activation, finish and the hard reset.
#include "native/native_session.h"

#include "native/bank_flight.h"
#include "native/fade_clock.h"
#include "native/game_fade.h"
#include "native/presentation_services.h"
#include "scene_words.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/native_programs.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

// Touched only by the game's main-loop thread, except by the hard reset, which runs while that
// thread has ended.
struct SessionGlobals {
    const NativeProgram* active = nullptr;
    SceneIdentity active_identity;
    bool active_valid = false;
    const NativeProgram* candidate = nullptr;
    SceneIdentity candidate_identity;
    bool candidate_valid = false;
    // When the game ran the tick whose state the candidate's and the active program's frames
    // start from; a begin or an activation that comes passes later keeps it.
    std::int64_t candidate_tick_time = 0;
    std::int64_t active_tick_time = 0;
    // When the game loop's current pass began.
    std::optional<std::int64_t> pass_time;
    bool activated = false;
    bool fade_ready = false;
    std::uint32_t current_rate = 0;
    native_time::NativeFadeClock fade;
};

SessionGlobals& globals() {
    static SessionGlobals g;
    return g;
}

void require_rate(std::uint32_t rate, const char* message) {
    if (rate < native_time::kManualFrameRateMin || rate > native_time::kManualFrameRateMax) {
        throw std::invalid_argument(message);
    }
}

bool entry_boundary_reached(NativeSession& session) {
    NativePresentationReservation& r = *session.reservation;
    std::lock_guard lock(r.mutex);
    return r.reserved && r.reserved_generation == session.generation && r.host_presents == 0;
}

void write_fade(std::uint8_t* rdram, const native_time::NativeFadeLevel& level) {
    native_time::native_game_fade_write(GuestMemory{rdram}, level);
}

void advance_fade(std::uint8_t* rdram, std::int64_t now) {
    const GuestMemory mem{rdram};
    write_fade(rdram, globals().fade.advance(native_time::native_game_fade_read(mem), now));
}

// Releases when both bank slots are free; a draining session waits for them.
void release_when_drained(NativeSession& session) {
    if (session.scheduler->banks_idle()) {
        session.release();
    }
}

void end_session(NativeSession& session, std::int64_t now) {
    if (session.state == kReserved) {
        session.release();
    } else if (session.state == kRunning) {
        session.scheduler->deactivate(now);
        session.state = kDraining;
        release_when_drained(session);
    } else if (session.state == kDraining) {
        release_when_drained(session);
    }
}

bool program_applies(std::uint8_t* rdram, const NativeProgram* program, const SceneIdentity& identity, bool valid) {
    return program != nullptr && native_program_still_applies(rdram, *program, identity, valid);
}

bool frame_time(const NativeProgram& program, std::int64_t& time) {
    switch (program.kind) {
        case NativeProgramKind::Cutscene:
            return native_cutscene_current_time(time);
        case NativeProgramKind::Minigame:
            return native_minigame_frame_time(time);
        case NativeProgramKind::Preview:
            return native_gameplay_preview_command_time(time);
        case NativeProgramKind::None:
            break;
    }
    return false;
}

void run_program_frame(const NativeProgram& program, std::uint8_t* rdram, guest_context* ctx, std::int64_t time) {
    switch (program.kind) {
        case NativeProgramKind::Cutscene:
            native_cutscene_frame(rdram, ctx, time);
            break;
        case NativeProgramKind::Minigame:
            native_minigame_frame(rdram, ctx, time);
            break;
        case NativeProgramKind::Preview:
            native_gameplay_preview_update(rdram, ctx, time);
            break;
        case NativeProgramKind::None:
            break;
    }
}

bool safe_build_boundary(std::uint8_t* rdram, const NativeFrameClaim& claim) {
    const SessionGlobals& g = globals();
    const GuestMemory mem{rdram};
    return g.active != nullptr && g.fade_ready && native_session().state == kRunning && native_scene_qualifies(rdram) &&
           g.activated && program_applies(rdram, g.active, g.active_identity, g.active_valid) &&
           mem.u32(s0::kFramesInFlight) <= 1 && claim.bank == mem.u32(s0::kNextBankIndex);
}

// The native systems whose frames open, in this order, around the game's frame build.
struct FrameSystem {
    const HookSlot<native_hook::FrameOpen>* open;
    const HookSlot<native_hook::FrameClose>* close;
};
const FrameSystem kFrameSystems[] = {
    {&native_texture_frame_begin, &native_texture_frame_end},
    {&native_model_draw_frame, &native_model_end_native_frame},
    {&native_ui_frame_begin, &native_ui_frame_end},
    {&native_minigame_take_draw, &native_minigame_release_draw},
    {&native_cutscene_capture_participants, &native_cutscene_restore_participants},
    {&native_camera_blend_begin, &native_camera_blend_end},
};

// Closes the frames it opened in the reverse order, also when the game's frame build throws.
class FrameBracket {
public:
    FrameBracket(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank)
        : rdram_(rdram), ctx_(ctx) {
        for (const FrameSystem& system : kFrameSystems) {
            (*system.open)(rdram, ctx, time, bank);
            ++opened_;
        }
    }
    ~FrameBracket() {
        while (opened_ > 0) {
            (*kFrameSystems[--opened_].close)(rdram_, ctx_);
        }
    }
    FrameBracket(const FrameBracket&) = delete;
    FrameBracket& operator=(const FrameBracket&) = delete;

private:
    std::uint8_t* rdram_;
    guest_context* ctx_;
    std::size_t opened_ = 0;
};

}  // namespace

NativePresentationReservation& native_presentation_reservation() {
    static NativePresentationReservation reservation;
    return reservation;
}

bool native_begin_vi_present() {
    NativePresentationReservation& r = native_presentation_reservation();
    std::lock_guard lock(r.mutex);
    if (r.reserved) {
        return false;
    }
    ++r.host_presents;
    return true;
}

void native_end_vi_present() {
    NativePresentationReservation& r = native_presentation_reservation();
    std::lock_guard lock(r.mutex);
    --r.host_presents;
}

NativeSession& native_session() {
    static NativeSession session{&native_scheduler(), &native_presentation_reservation()};
    return session;
}

std::int32_t NativeSession::poll(std::int64_t now) {
    if (state == kReserved && entry_boundary_reached(*this)) {
        if (!scheduler->activate(static_cast<std::uint32_t>(rate), now, static_cast<std::uint32_t>(original_next_bank),
                                 frame_build, tick)) {
            throw std::logic_error("Native session lost entry boundary");
        }
        state = kRunning;
    } else if (state == kRunning && !scheduler->is_active()) {
        state = kDraining;
    } else if (state == kDraining && scheduler->banks_idle()) {
        release();
    }
    return state;
}

void NativeSession::release() {
    bool released = false;
    if (held) {
        std::lock_guard lock(reservation->mutex);
        if (reservation->reserved && reservation->reserved_generation == generation) {
            reservation->reserved = false;
            released = true;
        }
    }
    if (!released) {
        throw std::logic_error("Native session lost reservation");
    }
    frame_build = nullptr;
    tick = nullptr;
    state = kIdle;
    held = false;
}

bool native_scene_qualifies(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    return native_manual_frame_rate() != 0 && mem.u32(s0::kUpdatePassSwitch) != 0 &&
           mem.u32(s0::kDrawPassSwitch) != 0 && mem.u32(s0::kPreNmiFlag) != 1 && mem.u32(s0::kPendingSwitch) == 0 &&
           mem.u32(s0::kDrawPassDelay) == 0;
}

void native_session_note_pass(std::int64_t now) { globals().pass_time = now; }

std::int64_t native_session_pass_time(std::int64_t now) { return std::min(globals().pass_time.value_or(now), now); }

void native_session_set_candidate(std::uint8_t* rdram, const NativeProgram& program, std::int64_t tick_time) {
    SessionGlobals& g = globals();
    g.candidate = &program;
    g.candidate_identity = native_scene_identity_build(rdram, program);
    g.candidate_valid = true;
    g.candidate_tick_time = tick_time;
}

void native_session_drop_candidate() {
    globals().candidate = nullptr;
    globals().candidate_valid = false;
}

bool native_session_candidate_pending() { return globals().candidate != nullptr && globals().candidate_valid; }

void native_session_begin(std::uint8_t* rdram, std::int64_t now, std::uint32_t rate) {
    SessionGlobals& g = globals();
    NativeSession& session = native_session();
    const GuestMemory mem{rdram};
    if (!native_session_candidate_pending() || g.candidate_identity.stamp == 0 ||
        !program_applies(rdram, g.candidate, g.candidate_identity, g.candidate_valid) ||
        mem.u32(s0::kFramesInFlight) != 0 || !native_frame_banks_idle() || session.state != kIdle ||
        session.scheduler->is_active() || !session.scheduler->banks_idle()) {
        return;
    }
    const std::uint32_t next_bank = mem.u32(s0::kNextBankIndex);
    if (next_bank > 1) {
        throw std::logic_error("Invalid original next bank");
    }
    require_rate(rate, "Invalid native session");
    {
        NativePresentationReservation& r = *session.reservation;
        std::lock_guard lock(r.mutex);
        if (r.reserved) {
            return;
        }
        if (r.generation == std::numeric_limits<std::uint64_t>::max()) {
            throw std::overflow_error("Presentation generation exhausted");
        }
        ++r.generation;
        r.reserved_generation = r.generation;
        r.reserved = true;
        session.generation = r.generation;
        session.held = true;
    }
    session.rate = static_cast<std::int32_t>(rate);
    session.original_next_bank = static_cast<std::int32_t>(next_bank);
    session.frame_build = native_session_build_frame;
    session.tick = native_session_tick;
    session.state = kReserved;
    g.active = g.candidate;
    g.active_identity = g.candidate_identity;
    g.active_valid = true;
    g.active_tick_time = g.candidate_tick_time;
    native_session_drop_candidate();
    g.current_rate = rate;
    if (session.poll(now) == kRunning) {
        native_session_activate(rdram, now);
    }
}

void native_session_update(std::uint8_t* rdram, std::int64_t now) {
    SessionGlobals& g = globals();
    NativeSession& session = native_session();
    const std::int32_t before = session.state;
    const std::uint32_t rate = native_manual_frame_rate();
    if (before == kReserved || before == kRunning) {
        if (rate != 0 && native_scene_qualifies(rdram) &&
            program_applies(rdram, g.active, g.active_identity, g.active_valid)) {
            if (rate != g.current_rate) {
                require_rate(rate, "Invalid native session rate");
                if (before == kReserved) {
                    session.rate = static_cast<std::int32_t>(rate);
                } else {
                    session.scheduler->change_rate(rate, now);
                }
                g.current_rate = rate;
            }
        } else {
            if (before == kRunning && g.fade_ready) {
                advance_fade(rdram, now);
            }
            end_session(session, now);
        }
    } else if (before == kDraining) {
        release_when_drained(session);
    }
    if (session.state != kIdle && session.poll(now) == kRunning && before == kReserved) {
        native_session_activate(rdram, now);
    }
    native_session_finish(rdram, before, session.state);
    if (native_session_candidate_pending()) {
        if (rate != 0 && native_scene_qualifies(rdram) &&
            program_applies(rdram, g.candidate, g.candidate_identity, g.candidate_valid)) {
            native_session_begin(rdram, now, rate);
        } else {
            native_session_drop_candidate();
        }
    }
}

void native_session_activate(std::uint8_t* rdram, std::int64_t now) {
    SessionGlobals& g = globals();
    if (g.activated || g.active == nullptr || !program_applies(rdram, g.active, g.active_identity, g.active_valid)) {
        throw std::logic_error("Native activation lost its acquired scene identity");
    }
    const std::uint32_t divider = g.active->divider;
    // The scene stands where the game's last tick left it, however many passes the begin and the
    // entry boundary took since (the game holds its passes meanwhile): the programs' clocks start
    // at that tick, so that the first frames lie on the tick's step as every later frame does
    // instead of showing the tick's start at the activation. The hand-off clock keeps the
    // activation's time: the models' tick observations carry the tick's step, which came after the
    // pass began, and may not be moved back.
    const std::int64_t origin = std::min(g.active_tick_time, now);
    native_model_handoff_clock(rdram, now);
    switch (g.active->kind) {
        case NativeProgramKind::Preview:
            native_gameplay_preview_begin(rdram, origin, divider);
            break;
        case NativeProgramKind::Cutscene:
            native_cutscene_acquire(rdram, origin, divider);
            break;
        case NativeProgramKind::Minigame:
            native_minigame_activate(rdram, origin, divider);
            break;
        case NativeProgramKind::None:
            break;
    }
    native_ui_activate(rdram, origin, divider);
    g.fade_ready = false;
    native_time::native_fade_clock_start(g.fade, native_time::native_game_fade_read(GuestMemory{rdram}), divider,
                                         origin);
    g.fade_ready = true;
    g.activated = true;
}

std::uint32_t native_session_build_frame(std::uint8_t* rdram, guest_context* ctx, const NativeFrameClaim& claim,
                                         NativeScheduler& scheduler) {
    if (!safe_build_boundary(rdram, claim)) {
        throw std::logic_error("Native loop lost safe build boundary");
    }
    const NativeProgram& program = *globals().active;
    std::int64_t time = 0;
    if (!frame_time(program, time)) {
        time = native_steady_now();
    }
    advance_fade(rdram, time);
    if (!scheduler.publish_frame(claim)) {
        throw std::logic_error("Native frame publication failed");
    }
    const std::uint32_t bank = s0::frame_bank(claim.bank);
    NativeHookSite{ctx}.a0 = bank;
    {
        const FrameBracket bracket{rdram, ctx, time, bank};
        GuestCall{rdram, ctx}.call_at(s0::fn::velm_frame_build);
    }
    const GuestMemory mem{rdram};
    mem.set_u32(s0::kFramesInFlight, mem.u32(s0::kFramesInFlight) + 1);
    mem.set_u32(s0::kNextBankIndex, claim.bank ^ 1);
    mem.set_u32(s0::kDrawnFlag, 1);
    mem.set_u32(s0::kHoldFlag, 0);
    return claim.bank ^ 1;
}

void native_session_tick(std::uint8_t* rdram, guest_context* ctx, std::int64_t now) {
    native_session_update(rdram, now);
    const NativeProgram* program = globals().active;
    if (native_session().state == kRunning && program != nullptr && program->kind != NativeProgramKind::None) {
        run_program_frame(*program, rdram, ctx, now);
        native_session_update(rdram, now);
    }
}

void native_session_finish(std::uint8_t* rdram, std::int32_t before, std::int32_t after) {
    if (before == kIdle || after != kIdle) {
        return;
    }
    SessionGlobals& g = globals();
    render_context_read_back_framebuffers();
    g.active = nullptr;
    g.active_valid = false;
    g.fade_ready = false;
    g.current_rate = 0;
    native_ordinary_camera_reset();
    native_gameplay_preview_flush_shadows(rdram);
    native_cutscene_release(rdram);
    native_minigame_release(rdram);
    native_ui_reset();
    native_texture_reset();
    if (g.activated) {
        native_model_handoff_to_game(rdram);
    }
    g.activated = false;
}

void native_session_end(std::uint8_t* rdram, std::int64_t now, const std::int64_t* command_time) {
    SessionGlobals& g = globals();
    NativeSession& session = native_session();
    if (session.state == kRunning && g.fade_ready) {
        advance_fade(rdram, command_time != nullptr ? *command_time : now);
    }
    native_session_drop_candidate();
    end_session(session, now);
}

void native_session_reset() {
    native_ordinary_camera_reset();
    native_gameplay_preview_flush_shadows(nullptr);
    native_cutscene_release(nullptr);
    native_minigame_release(nullptr);
    native_ui_reset();
    native_texture_reset();
    native_frame_banks_clear();
    native_scene34_image_clear();
    SessionGlobals& g = globals();
    const native_time::NativeFadeClock fade = g.fade;
    g = {};
    g.fade = fade;
    native_model_simulation_reset();
}

bool native_session_engaged() { return native_session().state != kIdle; }

bool native_session_running_program() { return native_session().state == kRunning && globals().active != nullptr; }

bool native_session_fade_ready() { return globals().fade_ready; }

void native_session_note_fade_write(std::uint8_t* rdram, std::int64_t time) {
    const GuestMemory mem{rdram};
    write_fade(rdram, globals().fade.note_game_write(native_time::native_game_fade_read(mem), {time, 0}));
}

namespace {
bool running_kind(NativeProgramKind kind) {
    return native_session().state == kRunning && globals().active != nullptr && globals().active->kind == kind;
}
}  // namespace

bool native_session_cutscene_running() { return running_kind(NativeProgramKind::Cutscene); }
bool native_session_preview_running() { return running_kind(NativeProgramKind::Preview); }
bool native_session_minigame_running() { return running_kind(NativeProgramKind::Minigame); }

bool native_session_world_scene_running() {
    const SessionGlobals& g = globals();
    return native_session().state == kRunning && g.active_valid &&
           g.active_identity.section_rom == scene::kWorldSection &&
           g.active_identity.slot0_entry == scene::kWorldModule.update &&
           g.active_identity.slot1_entry == scene::kWorldModule.draw;
}

}  // namespace velm::native_session
