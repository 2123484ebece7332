#include "native/cutscene_timeline.h"

#include "native/game_ram.h"
#include "native/hook_boundary.h"
#include "native/native_hooks_internal.h"
#include "native/native_session.h"
#include "native/ordinary_camera.h"
#include "native/presentation_services.h"
#include "native/simulation_scope.h"
#include "native/simulation_slice.h"
#include "process_slot_scene.h"

#include "game/section00/addresses.h"
#include "game/section00/model_instance.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/world_module.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace velm::native_cutscene {

namespace cutscene_timeline {

namespace scene = native_session::scene;

// The view point from which the game measures drawing distances.

// Cutscene camera fields.
constexpr std::uint32_t kControllerWords = 56;
constexpr std::uint32_t kControllerWordCount = 15;
constexpr std::uint32_t kCameraWordCount = 13;
// Participant fields.
constexpr std::uint32_t kParticipantObject = 0;
constexpr std::uint32_t kParticipantActive = 4;
constexpr std::uint32_t kParticipantMotion = 24;
constexpr std::uint32_t kParticipantMotionCount = 9;
constexpr std::uint32_t kParticipantModelScale = 200;
using game::section00::velm_object_record;
constexpr std::uint32_t kWorkBlockSize = 244;
// The rotation and the scale, which follow it.
constexpr std::uint32_t kRotationAndScaleCount = 6;
// The first part's model's opacity override: its flag and its opacity.
constexpr std::uint32_t kPartWords = game::section00::velm_model_instance::kOpacityFlag;
constexpr std::uint32_t kPartWordsEnd = kPartWords + 8;
// The object matrix's words and those before it, which a pose keeps.
constexpr std::uint32_t kPoseWords = 25;

// Scene words that are zero, and two that are set, while a cutscene plays in the world.
constexpr std::uint32_t kQuietWords[] = {
    game::section03::velm_world_globals::kAreaChangeState, game::section03::velm_world_globals::kBlankFrames,
    game::section03::velm_world_globals::kWorldMode, game::section03::velm_world_globals::kExitCountdown,
    game::section00::kFramebufferBackgroundSwitch};
constexpr std::uint32_t kRoomChangeByte = game::section03::velm_world_globals::kRoomChangeState;
constexpr std::uint32_t kRunningWords[] = {game::section00::kUpdatePassSwitch, game::section00::kDrawPassSwitch};

constexpr std::uint64_t kLargestElapsed = 0x444444444444444ull;

NativeCutsceneTimeline& timeline() {
    static NativeCutsceneTimeline t;
    return t;
}

std::uint32_t controller(std::uint32_t k) { return kCameraControllers + kCameraControllerSize * k; }
std::uint32_t participant(std::uint32_t i) { return kParticipants + kParticipantSize * i; }
std::uint32_t camera(std::uint32_t k) { return native_camera::kCameraRecords + native_camera::kCameraRecordSize * k; }

bool valid_object(std::uint32_t address) {
    return native_game_ram::inside(address, 4, game::section00::objects::kRecordSize);
}
bool valid_work_block(std::uint32_t address) { return native_game_ram::inside(address, 4, kWorkBlockSize); }

bool participant_active(const GuestMemory& mem, std::uint32_t i) {
    return mem.u16(participant(i) + kParticipantActive) != 0;
}

void clear_state(NativeCutsceneTimeline& t) {
    t.watched.clear();
    t.participants.clear();
    t.pre_step_valid = false;
    t.base_is_pre_step = false;
    t.active = false;
    t.source_update_begun = false;
    t.rdram = nullptr;
}

void make_images(NativeCutsceneTimeline& t) {
    for (auto* image : {&t.base, &t.pre_step}) {
        if (*image == nullptr) {
            *image = std::make_unique<runtime::GuestRamImage>();
        }
    }
}

// The pre-step image is a usable base when every active participant still names the object it
// named there, with the same part, state and work block.
bool pre_step_still_fits(const GuestMemory& live, const GuestMemory& pre) {
    for (std::uint32_t i = 0; i < kParticipantCount; ++i) {
        if (!participant_active(live, i)) {
            continue;
        }
        const std::uint32_t object = live.u32(participant(i) + kParticipantObject);
        if (object != pre.u32(participant(i) + kParticipantObject) || !valid_object(object)) {
            return false;
        }
        const velm_object_record now{live, object};
        const velm_object_record before{pre, object};
        if (now.part_handle(0) != before.part_handle(0) || now.state != before.state || now.work != before.work) {
            return false;
        }
    }
    return true;
}

void watch(NativeCutsceneTimeline& t, const GuestMemory& mem, std::uint32_t address, std::int32_t index) {
    const bool known = std::any_of(t.watched.begin(), t.watched.end(),
                                   [address](const NativeCutsceneWatchedWord& w) { return w.address == address; });
    if (!known) {
        const std::uint32_t value = mem.u32(address);
        t.watched.push_back({address, value, value, index});
    }
}

void watch_words(NativeCutsceneTimeline& t, const GuestMemory& mem, std::uint32_t first, std::uint32_t count,
                 std::int32_t index) {
    for (std::uint32_t i = 0; i < count; ++i) {
        watch(t, mem, first + 4 * i, index);
    }
}

bool same_participant(const GuestMemory& mem, const NativeCutsceneParticipant& p) {
    return mem.u16(p.record + kParticipantActive) != 0 && mem.u32(p.record + kParticipantObject) == p.object &&
           velm_object_record{mem, p.object}.work == p.work_block &&
           velm_object_record{mem, p.object}.part_handle(0) == p.first_part &&
           static_cast<std::uint32_t>(velm_object_record{mem, p.object}.state.get()) == p.state;
}

// The two record ranges word by word, in the order the range words keep them: by address, so that
// a walk beside the watched words, which are sorted by address too, meets each of them in turn.
static_assert(kCameraControllers + kCameraControllerCount * kCameraControllerSize <= kParticipants);
template <typename Visit>
bool all_range_words(Visit visit) {
    std::size_t n = 0;
    for (std::uint32_t i = 0; i < kCameraControllerCount * kCameraControllerSize / 4; ++i, ++n) {
        if (!visit(kCameraControllers + 4 * i, n)) {
            return false;
        }
    }
    for (std::uint32_t i = 0; i < kParticipantCount * kParticipantSize / 4; ++i, ++n) {
        if (!visit(kParticipants + 4 * i, n)) {
            return false;
        }
    }
    return true;
}

bool program_current() { return native_session::native_session_cutscene_running(); }

}  // namespace cutscene_timeline

using namespace cutscene_timeline;

const NativeCutsceneTimeline& native_cutscene_timeline() { return timeline(); }

bool native_cutscene_scene_eligible(std::uint8_t* rdram) {
    if (rdram == nullptr || !scene::section_loaded(scene::kWorldSection)) {
        return false;
    }
    const GuestMemory mem{rdram};
    if (mem.u32(kCutsceneWord) != 1 || !scene::scene_runs(mem, scene::kWorldModule)) {
        return false;
    }
    for (const std::uint32_t word : kQuietWords) {
        if (mem.u32(word) != 0) {
            return false;
        }
    }
    if (mem.u8(kRoomChangeByte) != 0) {
        return false;
    }
    for (const std::uint32_t word : kRunningWords) {
        if (mem.u32(word) == 0) {
            return false;
        }
    }
    for (std::uint32_t k = 0; k < kCameraControllerCount; ++k) {
        const game::section03::velm_cutscene_camera_controller c{mem, controller(k)};
        const auto state = static_cast<std::uint16_t>(c.state.get());
        if (c.in_use != 0 && (state > 3 || (state >= 2 && static_cast<std::uint16_t>(c.controller_timer.get()) > 59))) {
            return false;
        }
    }
    for (std::uint32_t i = 0; i < kParticipantCount; ++i) {
        if (!participant_active(mem, i)) {
            continue;
        }
        const std::uint32_t object = mem.u32(participant(i) + kParticipantObject);
        if (!valid_object(object) || !valid_work_block(velm_object_record{mem, object}.work)) {
            return false;
        }
    }
    return true;
}

void native_cutscene_rebase(std::uint8_t* rdram, std::int64_t time) {
    NativeCutsceneTimeline& t = timeline();
    make_images(t);
    const GuestMemory live{rdram};
    // Checked first, so a refused snapshot leaves the timeline inactive rather than half made.
    for (std::uint32_t i = 0; i < kParticipantCount; ++i) {
        if (participant_active(live, i) && !valid_object(live.u32(participant(i) + kParticipantObject))) {
            clear_state(t);
            throw std::logic_error("Invalid scripted participant");
        }
    }
    const bool adopt = t.pre_step_valid && pre_step_still_fits(live, GuestMemory{t.pre_step->rdram()});
    if (adopt) {
        t.base->swap(*t.pre_step);
    } else {
        t.base->copy_from(rdram);
    }
    t.base_is_pre_step = adopt;
    t.pre_step_valid = false;

    t.range_words.clear();
    all_range_words([&](std::uint32_t address, std::size_t) {
        t.range_words.push_back(live.u32(address));
        return true;
    });

    t.watched.clear();
    t.participants.clear();
    t.rdram = rdram;
    t.start_time = time;
    t.last_time = time;
    t.active = true;
    t.source_update_begun = false;

    for (const std::uint32_t word : game::section03::kViewPoint) {
        watch(t, live, word, -1);
    }
    for (std::uint32_t k = 0; k < kCameraControllerCount; ++k) {
        if (game::section03::velm_cutscene_camera_controller{live, controller(k)}.in_use != 0) {
            watch_words(t, live, camera(k), kCameraWordCount, -1);
            watch_words(t, live, controller(k) + kControllerWords, kControllerWordCount, -1);
        }
    }
    for (std::uint32_t i = 0; i < kParticipantCount; ++i) {
        if (!participant_active(live, i)) {
            continue;
        }
        const std::uint32_t record = participant(i);
        const std::uint32_t object = live.u32(record + kParticipantObject);
        const velm_object_record o{live, object};
        const std::uint32_t first_part = o.part_handle(0);
        t.participants.push_back({record, object, o.work, first_part, static_cast<std::uint32_t>(o.state.get())});
        const auto index = static_cast<std::int32_t>(t.participants.size() - 1);
        watch_words(t, live, record + kParticipantMotion, kParticipantMotionCount, index);
        watch_words(t, live, o.rotation_x.address(), kRotationAndScaleCount, index);
        watch_words(t, live, o.x.address(), 3, index);
        if (live.f32(record + kParticipantModelScale) != -1.0f &&
            native_game_ram::inside(first_part, 4, kPartWordsEnd)) {
            watch_words(t, live, first_part + kPartWords, 2, index);
        }
    }
    std::sort(
        t.watched.begin(), t.watched.end(),
        [](const NativeCutsceneWatchedWord& a, const NativeCutsceneWatchedWord& b) { return a.address < b.address; });
}

bool native_cutscene_is_stale(std::uint8_t* rdram) {
    const NativeCutsceneTimeline& t = timeline();
    if (rdram != t.rdram) {
        return true;
    }
    const GuestMemory live{rdram};
    for (const NativeCutsceneParticipant& p : t.participants) {
        if (!same_participant(live, p)) {
            return true;
        }
    }
    for (const NativeCutsceneWatchedWord& w : t.watched) {
        if (live.u32(w.address) != w.last_written) {
            return true;
        }
    }
    auto next = t.watched.begin();
    return !all_range_words([&](std::uint32_t address, std::size_t n) {
        while (next != t.watched.end() && next->address < address) {
            ++next;
        }
        const bool watched = next != t.watched.end() && next->address == address;
        return live.u32(address) == (watched ? next->last_written : t.range_words[n]);
    });
}

void native_cutscene_restore_watched(std::uint8_t* rdram) {
    NativeCutsceneTimeline& t = timeline();
    if (rdram != nullptr && rdram == t.rdram) {
        const GuestMemory live{rdram};
        for (const NativeCutsceneWatchedWord& w : t.watched) {
            const bool same = w.participant < 0 || same_participant(live, t.participants[w.participant]);
            if (same && live.u32(w.address) == w.last_written) {
                live.set_u32(w.address, w.snapshot_value);
            }
        }
    }
    t.watched.clear();
}

void native_cutscene_advance(std::uint8_t* rdram, const guest_context* ctx, std::int64_t time,
                             const CutsceneEquations& equations) {
    NativeCutsceneTimeline& t = timeline();
    if (!t.active || t.source_update_begun) {
        return;
    }
    if (rdram == nullptr || ctx == nullptr || !equations || time < t.last_time ||
        native_time::native_time_current_slice() != nullptr) {
        throw std::invalid_argument("Invalid cutscene advance");
    }
    if (time == t.last_time) {
        return;
    }
    if (native_cutscene_is_stale(rdram)) {
        native_cutscene_restore_watched(rdram);
        native_cutscene_rebase(rdram, time);
        return;
    }
    // The frame runs on the base image itself and rolls it back when it ends: the next frame starts
    // from the tick's image again, as from a fresh copy, at the cost of what the steps wrote.
    const GuestWriteRollback rollback(*t.journal, t.base->rdram());
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);

    const auto elapsed = static_cast<std::uint64_t>(time - t.start_time);
    if (elapsed > kLargestElapsed) {
        throw std::overflow_error("Cutscene elapsed overflow");
    }
    const std::uint64_t tick_length = std::uint64_t{t.divider} * native_time::kFieldUnitsPerField;
    std::uint64_t remaining = elapsed * native_time::kFieldUnitsPerNanosecond;
    if (t.base_is_pre_step) {
        remaining = std::min(remaining, tick_length);
    }
    for (std::uint64_t i = 0; remaining != 0; ++i) {
        if (i > 0 && remaining < native_time::kFieldUnitsPerNanosecond) {
            break;
        }
        const std::uint64_t duration = std::min(remaining, tick_length);
        {
            const native_time::ContinuousSimulationScope scope({duration, tick_length, i, 0});
            equations(t.base->rdram(), &copy);
        }
        remaining -= duration;
    }

    const GuestMemory live{rdram};
    const GuestMemory image{t.base->rdram()};
    for (NativeCutsceneWatchedWord& w : t.watched) {
        w.last_written = image.u32(w.address);
        live.set_u32(w.address, w.last_written);
    }
    t.last_time = time;
}

void native_cutscene_acquire(std::uint8_t* rdram, std::int64_t time, std::uint32_t divider) {
    if (rdram == nullptr || !native_time::is_scene_tick_divider(divider) || time < 0) {
        throw std::invalid_argument("Invalid cutscene acquisition");
    }
    NativeCutsceneTimeline& t = timeline();
    if (t.active && t.rdram == rdram) {
        native_cutscene_restore_watched(rdram);
    }
    clear_state(t);
    t.divider = divider;
    native_cutscene_rebase(rdram, time);
}

void native_cutscene_release(std::uint8_t* rdram) {
    NativeCutsceneTimeline& t = timeline();
    if (rdram != nullptr && t.active && t.rdram == rdram) {
        native_cutscene_restore_watched(rdram);
    }
    clear_state(t);
}

void native_cutscene_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t time) {
    if (program_current() && native_cutscene_scene_eligible(rdram)) {
        native_cutscene_advance(rdram, ctx, time, native_cutscene_equations);
    }
}

bool native_cutscene_current_time(std::int64_t& time) {
    const NativeCutsceneTimeline& t = timeline();
    if (!t.active) {
        return false;
    }
    time = t.last_time;
    return true;
}

void native_cutscene_source_update(std::uint8_t* rdram, std::int64_t time) {
    NativeCutsceneTimeline& t = timeline();
    if (t.active && !t.source_update_begun && rdram == t.rdram && time >= t.start_time) {
        t.start_time = time;
        t.last_time = time;
    }
}

void velm_native_cutscene_source_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) {
    if (program_current()) {
        native_cutscene_boundary(rdram, ctx, kind);
    }
}

void native_cutscene_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind) {
    NativeCutsceneTimeline& t = timeline();
    switch (kind) {
        case 0:
            if (native_cutscene_scene_eligible(rdram)) {
                native_cutscene_advance(rdram, ctx, native_session::native_steady_now(), native_cutscene_equations);
            }
            if (t.active) {
                native_cutscene_restore_watched(rdram);
                t.source_update_begun = true;
            }
            return;
        case 1:
            if (native_cutscene_scene_eligible(rdram)) {
                const std::int64_t now = native_session::native_steady_now();
                if (t.active) {
                    native_cutscene_rebase(rdram, now);
                }
            } else {
                clear_state(t);
            }
            return;
        case 2:
            if (t.active && t.source_update_begun && rdram == t.rdram && !velm_native_in_cutscene_equations()) {
                t.pre_step->copy_from(rdram);
                t.pre_step_valid = true;
            }
            return;
        default:
            throw std::invalid_argument("Invalid cutscene Source boundary");
    }
}

NativeCutsceneParticipantSnapshot native_cutscene_capture_participants(std::uint8_t* rdram) {
    NativeCutsceneParticipantSnapshot snapshot;
    if (!program_current() || !native_cutscene_scene_eligible(rdram)) {
        return snapshot;
    }
    snapshot.rdram = rdram;
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kParticipantCount; ++i) {
        if (!participant_active(mem, i)) {
            continue;
        }
        const std::uint32_t object = mem.u32(participant(i) + kParticipantObject);
        const velm_object_record o{mem, object};
        NativeCutscenePose pose{participant(i), object, o.work, static_cast<std::uint32_t>(o.state.get()), {}, {},
                                o.matrix_valid};
        for (std::uint32_t w = 0; w < kPoseWords; ++w) {
            pose.pose[w] = mem.u32(object + 4 * w);
        }
        for (std::uint32_t w = 0; w < game::section00::objects::kPartSlots; ++w) {
            pose.parts[w] = o.part_handle(w);
        }
        snapshot.poses.push_back(pose);
    }
    return snapshot;
}

void native_cutscene_restore_participants(NativeCutsceneParticipantSnapshot& snapshot) {
    if (snapshot.rdram != nullptr) {
        const GuestMemory mem{snapshot.rdram};
        for (const NativeCutscenePose& pose : snapshot.poses) {
            const std::uint32_t object = pose.object;
            bool same = mem.u16(pose.record + kParticipantActive) != 0 &&
                        mem.u32(pose.record + kParticipantObject) == object &&
                        static_cast<std::uint32_t>(velm_object_record{mem, object}.state.get()) == pose.state &&
                        velm_object_record{mem, object}.work == pose.work_block;
            for (std::uint32_t w = 0; w < game::section00::objects::kPartSlots && same; ++w) {
                same = velm_object_record{mem, object}.part_handle(w) == pose.parts[w];
            }
            if (!same) {
                continue;
            }
            for (std::uint32_t w = 0; w < kPoseWords; ++w) {
                mem.set_u32(object + 4 * w, pose.pose[w]);
            }
            velm_object_record{mem, object}.matrix_valid = pose.matrix_valid;
        }
    }
    snapshot = {};
}

namespace cutscene_timeline {

// The session's frame bracket keeps the snapshot between the frame's open and its close.
NativeCutsceneParticipantSnapshot& frame_snapshot() {
    static NativeCutsceneParticipantSnapshot snapshot;
    return snapshot;
}

void capture_for_frame(std::uint8_t* rdram, guest_context*, std::int64_t, std::uint32_t) {
    frame_snapshot() = native_cutscene_capture_participants(rdram);
}

void restore_after_frame(std::uint8_t*, guest_context*) { native_cutscene_restore_participants(frame_snapshot()); }

}  // namespace cutscene_timeline

void install_cutscene_timeline_hooks() {
    using native_session::guarded;
    ::native_cutscene_scene_eligible.install(guarded<native_cutscene_scene_eligible>);
    ::native_cutscene_acquire.install(guarded<native_cutscene_acquire>);
    ::native_cutscene_frame.install(guarded<native_cutscene_frame>);
    ::native_cutscene_current_time.install(guarded<native_cutscene_current_time>);
    ::native_cutscene_capture_participants.install(guarded<capture_for_frame>);
    ::native_cutscene_restore_participants.install(guarded<restore_after_frame>);
    ::native_cutscene_source_update.install(guarded<native_cutscene_source_update>);
    ::native_cutscene_release.install(guarded<native_cutscene_release>);
    ::velm_native_cutscene_source_boundary.install(guarded<velm_native_cutscene_source_boundary>);
    ::velm_native_in_cutscene_equations.install(guarded<velm_native_in_cutscene_equations>);
    ::velm_native_cutscene_gravity_step.install(guarded<velm_native_cutscene_gravity_step>);
    ::velm_native_cutscene_recorded_value.install(guarded<velm_native_cutscene_probe_speed>);
    ::velm_native_cutscene_actor_displacement.install(guarded<velm_native_cutscene_axis_displacement>);
}

}  // namespace velm::native_cutscene
