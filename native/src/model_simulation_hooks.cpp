// The model simulation's slots: the model library's hook sites, the in-slice step, the pose build's
// rotation-key correction, the morph-bank check, the event tests, the animation latches, the owners'
// angles and scalars, the pad-update sample with the kept B button, and the session's frame
// bracket, reset and hand-off.
#include "native/frame_bank_index.h"
#include "native/hook_boundary.h"
#include "native/input_samples.h"
#include "native/model_simulation.h"
#include "native/presentation_services.h"

#include "runtime/native_hooks/library_routines.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/preview_services.h"
#include "runtime/native_hooks/projectiles.h"

namespace velm::native_model {

namespace {

using native_session::guarded;

void animation_hook(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site) {
    native_model_animation_hook_at(rdram, ctx, site, native_session::native_steady_now());
}

void sample_animation(std::uint8_t* rdram, guest_context* ctx) {
    native_model_sample_animation(rdram, static_cast<std::uint32_t>(ctx->r[4]));
}

void sample_object_animation(std::uint8_t* rdram, guest_context* ctx, std::uint32_t skip) {
    native_model_sample_object_animation(rdram, static_cast<std::uint32_t>(ctx->r[4]), skip);
}

float scalar_update(std::uint8_t* rdram, std::uint32_t model, std::uint32_t owner, float value, double increment) {
    return native_model_scalar_update(native_model_simulation(), rdram, model, owner, value, increment);
}

bool frame_reached(std::uint8_t* rdram, std::uint32_t model, float time, float target, std::uint64_t site) {
    return native_model_animation_event_reached(rdram, model, time, target, site, false);
}

bool frame_reached_alternate(std::uint8_t* rdram, std::uint32_t model, float time, float target, std::uint64_t site) {
    return native_model_animation_event_reached(rdram, model, time, target, site, true);
}

void input_sample(std::uint8_t* rdram) {
    native_input::native_input_sample_at(rdram, native_session::native_steady_now());
}

void handoff_clock(std::uint8_t* rdram, std::int64_t now) {
    native_model_handoff_clock(native_model_simulation(), rdram, now);
}

void handoff_to_game(std::uint8_t* rdram) { native_model_handoff_to_game(native_model_simulation(), rdram); }

void draw_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t time, std::uint32_t bank_address) {
    native_model_draw_frame(rdram, ctx, time, native_session::native_frame_bank_index(bank_address));
}

void end_frame(std::uint8_t* rdram, guest_context*) { native_model_end_native_frame(rdram); }

void reset() { native_model_simulation_reset(native_model_simulation()); }

}  // namespace

void install_model_simulation_hooks() {
    ::velm_native_model_animation_hook.install(guarded<animation_hook>);
    ::velm_native_model_step_hook.install(guarded<native_model_step_hook>);
    ::velm_native_fix_rotation_keys.install(guarded<native_model_fix_rotation_keys>);
    ::velm_native_morph_bank_check.install(guarded<native_model_morph_bank_check>);
    ::velm_native_sample_model_animation.install(guarded<sample_animation>);
    ::velm_native_sample_object_model_animation.install(guarded<sample_object_animation>);
    ::velm_native_advance_short_angle.install(guarded<native_model_advance_short_angle>);
    ::velm_native_latched_angle.install(guarded<native_model_latched_angle>);
    ::velm_native_model_scalar_update.install(guarded<scalar_update>);
    ::velm_native_model_scalar_positive.install(guarded<native_model_scalar_positive>);
    ::velm_native_model_scalar_preceding.install(guarded<native_model_scalar_preceding>);
    ::velm_native_model_has_native_frame.install(guarded<native_model_has_native_frame>);
    ::velm_native_animation_frame_reached.install(guarded<frame_reached>);
    ::velm_native_animation_frame_reached_alt.install(guarded<frame_reached_alternate>);
    ::velm_native_input_sample.install(guarded<input_sample>);
    ::native_input_keep_game_b_button.install(guarded<native_input::native_input_keep_game_b_button>);
    ::native_model_handoff_clock.install(guarded<handoff_clock>);
    ::native_model_handoff_to_game.install(guarded<handoff_to_game>);
    ::native_model_draw_frame.install(guarded<draw_frame>);
    ::native_model_end_native_frame.install(guarded<end_frame>);
    ::native_model_simulation_reset.install(guarded<reset>);
    install_minigame_model_services();
}

}  // namespace velm::native_model
