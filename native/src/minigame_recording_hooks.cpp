#include "native/game_ram.h"
#include "native/minigame_program.h"
#include "native/minigame_section_home.h"

#include "native/minigame_store.h"
#include "native/native_program.h"

#include "formats/mips_instructions.h"
#include "game/section00/math.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

namespace s0 = game::section00;

// The span of a scaled part's model that the scale sample checks.
constexpr std::uint32_t kScaledModelBytes = 128;

std::uint32_t register_word(const guest_context* ctx, unsigned n) { return static_cast<std::uint32_t>(ctx->r[n]); }

const MinigameSectionHome* routine_home(const MinigameRecorder& recorder) {
    return recorder.routine != nullptr ? native_minigame_section_home(recorder.routine->section) : nullptr;
}

bool own_or_framework(const MinigameRecorder& recorder, std::uint32_t section) {
    return recorder.routine != nullptr &&
           (section == recorder.routine->section || section == native_minigame_framework_rom());
}

void begin_recording(MinigameRecorder& recorder, std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                     std::uint32_t routine, std::int64_t now) {
    const MinigameRoutine* active = native_minigame_active_routine(rdram);
    if (active == nullptr || active->section != section || active->update != routine ||
        native_session::native_manual_frame_rate() == 0) {
        return;
    }
    if (rdram != recorder.rdram || active != recorder.routine) {
        native_minigame_release(rdram);
        recorder.rdram = rdram;
        recorder.routine = active;
    }
    native_minigame_undo_matrices(rdram);
    native_minigame_undo_cameras(rdram);
    native_minigame_undo_ground(rdram);
    recorder.tracked_objects.clear();
    native_minigame_clear_shadows(recorder);
    recorder.stack_shadow.clear();
    recorder.double_shadow.clear();
    recorder.scale_samples.clear();
    recorder.counter_rates.clear();
    recorder.initial_sp = recorder.lowest_sp = register_word(ctx, 29);
    recorder.recording = true;
    native_minigame_store_begin(*recorder.store, rdram, section, recorder.generation, now,
                                GuestMemory{rdram}.u32(kMinigameDividerWord));
}

void end_recording(MinigameRecorder& recorder, std::uint8_t* rdram, std::uint32_t section, std::uint32_t routine,
                   std::int64_t now) {
    if (!recorder.recording || rdram != recorder.rdram || recorder.routine == nullptr ||
        section != recorder.routine->section || routine != recorder.routine->update) {
        return;
    }
    const GuestMemory mem{rdram};
    MinigameExpressionStore& store = *recorder.store;
    // What the minigames set as a part's scale is its model's opacity: the setter they call stores
    // the model's alpha override, which the model draw turns into the alpha.
    for (const MinigameScaleSample& sample : recorder.scale_samples) {
        const s0::velm_model_instance model{mem, sample.model};
        if (native_minigame_model_serial(rdram, sample.model) == sample.sample.model_serial &&
            std::bit_cast<std::uint32_t>(model.opacity.get()) == sample.scale.raw) {
            native_minigame_record_store(store, model.opacity.address(), sample.scale.node, model.opacity,
                                         MinigameStoreType::as_recorded, sample.sample);
        }
    }
    if (const MinigameSectionHome* home = routine_home(recorder); home != nullptr && home->recording_end != nullptr) {
        home->recording_end(recorder, rdram);
    }
    native_minigame_store_finish(store, rdram, now);
    recorder.recording = false;
    recorder.frame_time = recorder.source_boundary = now;
    if (const MinigameHud* hud = native_minigame_active_hud(recorder)) {
        for (std::size_t i = 0; i < kMinigameHudWords; ++i) {
            recorder.hud_latch[i] = static_cast<std::int32_t>(mem.u32(hud->words[i].address));
        }
    }
    if (native_minigame_active_routine(rdram) != recorder.routine) {
        native_minigame_release(rdram);
    }
}

// The result node of a call to one of the game's maths functions, from its argument shadows.
std::uint32_t maths_result(MinigameExpressionStore& store, std::uint32_t callee, std::uint32_t f12, std::uint32_t f14) {
    const auto op = [&store](MinigameOp o, std::uint32_t a, std::uint32_t b = 0) {
        return native_minigame_operation_node(store, o, a, b);
    };
    const bool both = f12 != 0 && f14 != 0;
    switch (callee) {
        case s0::fn::velm_angle_add_wrap360:
            return both ? op(MinigameOp::wrap_degrees, op(MinigameOp::add, f12, f14)) : 0;
        case s0::fn::velm_sqrtf:
            return op(MinigameOp::square_root, f12);
        case s0::fn::velm_cosf:
            return op(MinigameOp::cosine, f12);
        case s0::fn::velm_sinf:
            return op(MinigameOp::sine, f12);
        case s0::fn::velm_atan2_deg:
            return both ? op(MinigameOp::atan2_degrees, f12, f14) : 0;
        case s0::fn::velm_atan2_deg360:
            return both ? op(MinigameOp::remainder_degrees, op(MinigameOp::atan2_degrees, f12, f14)) : 0;
        case s0::fn::velm_atan2_deg_reverse:
            return both ? op(MinigameOp::wrap_degrees,
                             op(MinigameOp::add, op(MinigameOp::atan2_degrees, f12, op(MinigameOp::negate, f14)),
                                native_minigame_constant_node(store, 180.0)))
                        : 0;
        default:
            return 0;
    }
}

// The first floating-point register a call leaves as it was.
constexpr std::size_t kFirstKeptFpr = 20;

bool maths_callee(std::uint32_t callee) {
    return callee == s0::fn::velm_angle_add_wrap360 || callee == s0::fn::velm_sqrtf || callee == s0::fn::velm_cosf ||
           callee == s0::fn::velm_sinf || callee == s0::fn::velm_atan2_deg || callee == s0::fn::velm_atan2_deg360 ||
           callee == s0::fn::velm_atan2_deg_reverse;
}

// The general registers a call may leave with the callee's values: the assembler's and the
// argument and temporary registers, and the results (v0, v1) of a callee that reports nothing. A
// shadow kept for them would only be found stale where the caller next reads one, since the
// caller sets each afresh (an unreported lui, slt or call result) before it reads it.
void forget_clobbered_gprs(MinigameRecorder& recorder, bool instrumented) {
    for (unsigned n = 1; n < recorder.gpr.size(); ++n) {
        const bool result = n == 2 || n == 3;
        const bool temporary = n == 1 || (n >= 4 && n <= 15) || n == 24 || n == 25;
        if (temporary || (result && !instrumented)) {
            recorder.gpr[n] = {};
        }
    }
}

}  // namespace

void native_minigame_recording_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                                        std::uint32_t routine, std::uint32_t leaving, std::int64_t now) {
    MinigameRecorder& recorder = native_minigame_recorder();
    if (leaving == 0) {
        begin_recording(recorder, rdram, ctx, section, routine, now);
    } else {
        end_recording(recorder, rdram, section, routine, now);
    }
}

void native_minigame_call(std::uint8_t*, guest_context* ctx, std::uint32_t section, std::uint32_t callee,
                          std::uint32_t instrumented) {
    MinigameRecorder& recorder = native_minigame_recorder();
    if (!recorder.recording || !own_or_framework(recorder, section)) {
        return;
    }
    std::uint32_t node = 0;
    MinigameRegisterShadow result;
    if (maths_callee(callee)) {
        node = maths_result(*recorder.store, callee, recorder.fpr[12].node, recorder.fpr[14].node);
    } else if (instrumented != 0) {
        node = native_minigame_fpr_node(recorder, ctx, 0, recorder.fpr[0].flag != 0);
        result = recorder.fpr[0];
    }
    // The callee leaves the registers the calling convention has it keep (f20 to f31) as they
    // were: a value the caller holds there across the call keeps its node. Every other register
    // may hold the callee's own values, but for section 0's maths routines, which write their
    // result alone and which the game's code trusts with the rest (section 28's intro sweep holds
    // its new x in f2 over a turn); a register one of them did write is told by its bits.
    const std::size_t kept_from = maths_callee(callee) ? 1 : kFirstKeptFpr;
    std::fill(recorder.fpr.begin(), recorder.fpr.begin() + kept_from, MinigameRegisterShadow{});
    forget_clobbered_gprs(recorder, instrumented != 0);
    if (node == 0) {
        return;
    }
    recorder.fpr[0] = maths_callee(callee) ? MinigameRegisterShadow{node, *guest_fpr_s_ptr(ctx, 0), 0} : result;
}

void native_minigame_nested_call(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section,
                                 std::uint32_t leaving) {
    const MinigameRecorder& recorder = native_minigame_recorder();
    if (leaving != 0 && recorder.recording && recorder.routine != nullptr && section == recorder.routine->section) {
        native_minigame_call(rdram, ctx, section, 0, 1);
    }
}

void native_minigame_track_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t section, std::uint32_t kind) {
    MinigameRecorder& recorder = native_minigame_recorder();
    if (!recorder.recording || recorder.routine == nullptr || section != recorder.routine->section) {
        return;
    }
    const std::uint32_t object = register_word(ctx, kind == 1 ? 5 : 17);
    if (!minigame_object_start(object) || GuestMemory{rdram}.u32(object + velm_object_record::kState) == 0) {
        return;
    }
    const MinigameTrackedObject tracked{object, native_minigame_object_identity(rdram, object), kind};
    for (MinigameTrackedObject& entry : recorder.tracked_objects) {
        if (entry.object == object) {
            entry = tracked;
            return;
        }
    }
    recorder.tracked_objects.push_back(tracked);
}

void native_minigame_counter_rate(std::uint8_t*, guest_context* ctx, std::uint32_t word, double rate) {
    MinigameRecorder& recorder = native_minigame_recorder();
    if (!recorder.recording) {
        return;
    }
    const unsigned rs = formats::mips::Base::get(word);
    const std::uint32_t base = rs != 0 ? register_word(ctx, rs) : 0;
    recorder.counter_rates[base + static_cast<std::uint32_t>(formats::mips::Offset::get_signed(word))] = rate;
}

void native_minigame_sample_scale(std::uint8_t* rdram, guest_context* ctx) {
    MinigameRecorder& recorder = native_minigame_recorder();
    const std::uint32_t object = register_word(ctx, 4);
    const std::uint32_t slot = register_word(ctx, 5);
    const MinigameRegisterShadow& scale = recorder.gpr[6];
    if (!recorder.recording || slot > 6 || !minigame_object_start(object) || scale.node == 0 || scale.flag != 0 ||
        scale.raw != register_word(ctx, 6)) {
        return;
    }
    const std::uint32_t handle_slot = object + velm_object_record::kPartHandles + 4 * slot;
    const std::uint32_t model = GuestMemory{rdram}.u32(handle_slot);
    const std::uint64_t serial = native_minigame_model_serial(rdram, model);
    if (serial == 0 || !native_game_ram::inside(model, 4, kScaledModelBytes)) {
        return;
    }
    MinigameObjectSample sample = native_minigame_sample_object(rdram, object, 0, recorder.store->generation);
    sample.model = model;
    sample.model_slot = handle_slot;
    sample.model_serial = serial;
    recorder.scale_samples.push_back({model, object, scale, sample});
}

std::int32_t native_minigame_frame_value_active() {
    const MinigameRecorder& recorder = native_minigame_recorder();
    return recorder.drawing && native_minigame_active_hud(recorder) != nullptr ? 1 : 0;
}

double native_minigame_frame_value(std::uint8_t* rdram, std::uint32_t address) {
    const MinigameRecorder& recorder = native_minigame_recorder();
    const GuestMemory mem{rdram};
    const double game_value = static_cast<std::int32_t>(mem.u32(address));
    const std::uint32_t divider = mem.u32(kMinigameDividerWord);
    const MinigameHud* hud = native_minigame_active_hud(recorder);
    if (!recorder.drawing || hud == nullptr || rdram != recorder.rdram || !recorder.frame_time ||
        !recorder.source_boundary || divider == 0) {
        return game_value;
    }
    const double f = std::clamp(static_cast<double>(*recorder.frame_time - *recorder.source_boundary) * 60.0 /
                                    (static_cast<double>(divider) * 1e9),
                                0.0, 1.0);
    for (std::size_t i = 0; i < kMinigameHudWords; ++i) {
        const MinigameHudWord& word = hud->words[i];
        if (word.address == address) {
            const double step = mem.u32(word.direction) != 0 ? word.step_while_set : -word.step_while_set;
            return std::clamp(recorder.hud_latch[i] + step * f, word.lower, word.upper);
        }
    }
    return game_value;
}

}  // namespace velm::native_time
