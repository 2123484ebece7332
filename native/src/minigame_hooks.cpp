#include "native/minigame_program.h"

#include "native/minigame_store.h"
#include "native/presentation_services.h"

#include "runtime/guest_memory.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/object_parts.h"

namespace velm::native_time {

namespace {

// The handle of the draw ownership the session's frame bracket took, for its close.
std::uint8_t* g_draw_handle = nullptr;

bool frame_time(std::int64_t& time) {
    const std::optional<std::int64_t> frame = native_minigame_frame_time();
    if (frame) {
        time = *frame;
    }
    return frame.has_value();
}

void take_draw(std::uint8_t* rdram, guest_context*, std::int64_t, std::uint32_t) {
    g_draw_handle = native_minigame_take_draw(rdram);
}

void release_draw(std::uint8_t*, guest_context*) {
    std::uint8_t* const handle = g_draw_handle;
    g_draw_handle = nullptr;
    native_minigame_release_draw(handle);
}

// The draw's decisions read the tick's words, not those presented between ticks.
std::uint32_t tick_word(std::uint8_t* rdram, std::uint32_t address) {
    const MinigameRecorder& recorder = native_minigame_recorder();
    if (!recorder.store) {
        return GuestMemory{rdram}.u32(address);
    }
    return native_minigame_store_tick_word(*recorder.store, rdram, address);
}

void instruction(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t address,
                 std::uint32_t word, std::uint32_t tag, std::uint32_t owner) {
    native_minigame_instruction(native_minigame_recorder(), rdram, ctx, section, address, word, tag, owner);
}

void recording_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t routine,
                        std::uint32_t flag) {
    native_minigame_recording_boundary(rdram, ctx, section, routine, flag, native_session::native_steady_now());
}

}  // namespace

void install_minigame_hooks() {
    ::native_minigame_accepts_scene.install(native_minigame_accepts_scene);
    ::native_minigame_routine_section.install(native_minigame_routine_section);
    ::native_minigame_activate.install(native_minigame_activate);
    ::native_minigame_frame.install(native_minigame_frame);
    ::native_minigame_frame_time.install(frame_time);
    ::native_minigame_take_draw.install(take_draw);
    ::native_minigame_release_draw.install(release_draw);
    ::native_minigame_source_update.install(native_minigame_source_update);
    ::native_minigame_release.install(native_minigame_release);
    velm_native_minigame_instruction.install(instruction);
    velm_native_minigame_recording_boundary.install(recording_boundary);
    velm_native_minigame_call.install(native_minigame_call);
    velm_native_minigame_nested_call.install(native_minigame_nested_call);
    velm_native_minigame_track_object.install(native_minigame_track_object);
    velm_native_minigame_value_hint.install(native_minigame_counter_rate);
    velm_native_model_opacity_recorded.install(native_minigame_sample_scale);
    velm_native_minigame_frame_value_active.install(native_minigame_frame_value_active);
    velm_native_minigame_frame_value.install(native_minigame_frame_value);
    velm_native_minigame_tick_word.install(tick_word);
}

}  // namespace velm::native_time
