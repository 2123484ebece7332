#include "native/minigame_program.h"

#include "native/game_ram.h"
#include "native/minigame_section_home.h"
#include "native/minigame_store.h"
#include "native/native_hooks_internal.h"
#include "native/native_session.h"
#include "native/ordinary_camera.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/object_matrix.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_call.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/overlays.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

namespace s0 = game::section00;

constexpr std::uint32_t kGraphicsEnabled[] = {game::section00::kUpdatePassSwitch, game::section00::kDrawPassSwitch};
constexpr std::uint32_t kCameraView[] = {0x0C, 0x10, 0x14, 0x28};
// Saved around the game's drawing of a native frame: words its frame build advances.
constexpr std::array<std::uint32_t, 6> kDrawGlobals = {
    game::section00::kViewPoint[0],      game::section00::kViewPoint[1],      game::section00::kViewPoint[2],
    game::section00::kBillboardScale[0], game::section00::kBillboardScale[1], game::section00::kBillboardScale[2]};
// The collision query's work area (128 word pairs) and its two 28-byte results, the status word's
// bit 0 telling whether the first holds the ground found.
constexpr std::uint32_t kQueryWork = 0x800DAC00;
constexpr std::uint32_t kQueryWorkSize = 1024;
constexpr std::uint32_t kMathStackBelow = 2048;
constexpr std::uint32_t kMathStackBytes = 2560;

// What the ground settling leaves at the stack pointer for the game's ground functions: their
// stack arguments from +16 (the height query's z, a double; the tilt's four result pointers) and
// the tilt's results, its x, y and z angles and the steeper of x and z, as words.
struct SettleArguments : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<double> query_z{this, 0x10};
    GuestArrayField<std::uint32_t, 4> tilt_results{this, 0x10};
    GuestArrayField<std::uint32_t, 4> tilt_angles{this, 0x40};
};

MinigameRecorder& recorder() { return native_minigame_recorder(); }

bool slot_runs(const GuestMemory& mem, std::uint32_t slot, std::uint32_t group, std::uint32_t entry) {
    const s0::velm_process_slot process = s0::process_slots(mem)[slot];
    return process.state == 2 && process.group == group && process.entry == entry;
}

bool scene_drawn(const GuestMemory& mem) {
    const std::uint32_t divider = mem.u32(kMinigameDividerWord);
    return (divider == 2 || divider == 3) && mem.u32(kGraphicsEnabled[0]) != 0 && mem.u32(kGraphicsEnabled[1]) != 0;
}

std::array<std::uint32_t, 16> matrix_of(const GuestMemory& mem, std::uint32_t object) {
    std::array<std::uint32_t, 16> matrix{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        matrix[i] = mem.u32(velm_object_record{mem, object}.matrix() + 4 * i);
    }
    return matrix;
}

void set_matrix(const GuestMemory& mem, std::uint32_t object, const std::array<std::uint32_t, 16>& matrix) {
    for (std::uint32_t i = 0; i < 16; ++i) {
        mem.set_u32(velm_object_record{mem, object}.matrix() + 4 * i, matrix[i]);
    }
}

std::array<std::uint32_t, 4> camera_view(const GuestMemory& mem, std::uint32_t camera) {
    std::array<std::uint32_t, 4> view{};
    for (std::size_t i = 0; i < 4; ++i) {
        view[i] = mem.u32(camera + kCameraView[i]);
    }
    return view;
}

constexpr std::uint32_t kGroundFields[] = {0xA0, 0x0C, 0x14};

std::array<std::uint32_t, 3> ground_of(const GuestMemory& mem, std::uint32_t object) {
    return {mem.u32(object + kGroundFields[0]), mem.u32(object + kGroundFields[1]), mem.u32(object + kGroundFields[2])};
}

// Guest bytes put back when the scope ends, also when a game function run below throws.
class SavedGuestBytes {
public:
    SavedGuestBytes(std::uint8_t* rdram, std::uint32_t address, std::uint32_t size)
        : host_(GuestMemory{rdram}.host(address)), bytes_(host_, host_ + size) {}
    ~SavedGuestBytes() { std::memcpy(host_, bytes_.data(), bytes_.size()); }
    SavedGuestBytes(const SavedGuestBytes&) = delete;
    SavedGuestBytes& operator=(const SavedGuestBytes&) = delete;

private:
    std::uint8_t* host_;
    std::vector<std::uint8_t> bytes_;
};

// The 2560 bytes under the stack pointer, where the game functions run on a register-file copy
// keep their frames.
std::uint32_t math_stack(const guest_context* ctx) {
    const std::uint32_t base = static_cast<std::uint32_t>(ctx->r[29]) - kMathStackBelow;
    if (!native_game_ram::inside(base, 4, kMathStackBytes)) {
        throw std::logic_error("Invalid native minigame math stack");
    }
    return base;
}

guest_context copy_of(const guest_context* ctx) {
    guest_context copy;
    native_session::native_copy_guest_context(&copy, ctx);
    return copy;
}

// Objects the game keeps in step with others within a tick: the same couplings between the
// predicted values.
void couple_values(std::uint8_t* rdram, std::uint32_t section) {
    const MinigameSectionHome* home = native_minigame_section_home(section);
    if (home != nullptr && home->couple_values != nullptr) {
        home->couple_values(rdram);
    }
}

bool camera_moved(std::uint32_t offset) { return offset < 12 || offset == 24 || offset == 28 || offset == 48; }

void recompute_cameras(std::uint8_t* rdram, const guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::vector<std::uint32_t> changed = native_minigame_changed_addresses(*recorder().store);
    for (std::uint32_t j = 0; j < 4; ++j) {
        const std::uint32_t camera = native_camera::kCameraRecords + native_camera::kCameraRecordSize * j;
        const auto first = std::find_if(changed.begin(), changed.end(), [camera](std::uint32_t address) {
            return address >= camera && address <= camera + 48;
        });
        if (first == changed.end() || !camera_moved(*first - camera)) {
            continue;
        }
        const std::array<std::uint32_t, 4> old_view = camera_view(mem, camera);
        guest_context copy = copy_of(ctx);
        GuestCall{rdram, &copy}.arg(camera).call_at(s0::fn::velm_camera_orbit_position);
        recorder().camera_undo.push_back({camera, old_view, camera_view(mem, camera)});
    }
}

void rebuild_matrices(std::uint8_t* rdram, const guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t object : native_minigame_changed_owners(*recorder().store)) {
        const MinigameObjectIdentity identity = native_minigame_object_identity(rdram, object);
        if (identity.state == 0) {
            continue;
        }
        MinigameMatrixUndo undo{object, identity, matrix_of(mem, object),
                                mem.u8(object + velm_object_record::kMatrixValid)};
        guest_context copy = copy_of(ctx);
        GuestCall{rdram, &copy}.arg(object).call_at(s0::fn::velm_object_build_matrix);
        undo.new_matrix = matrix_of(mem, object);
        undo.new_valid = mem.u8(object + velm_object_record::kMatrixValid);
        recorder().matrix_undo.push_back(undo);
    }
}

bool same_scene(std::uint8_t* rdram) {
    return rdram == recorder().rdram && native_minigame_active_routine(rdram) == recorder().routine;
}

}  // namespace

std::uint32_t native_minigame_framework_rom() {
    for (const MinigameSectionHome* home : native_minigame_section_homes()) {
        if (home->framework) {
            return home->section_rom;
        }
    }
    return 0;
}

const MinigameHud* native_minigame_active_hud(const MinigameRecorder& recorder) {
    if (recorder.routine == nullptr) {
        return nullptr;
    }
    const MinigameSectionHome* home = native_minigame_section_home(recorder.routine->section);
    return home != nullptr && home->hud != nullptr && home->hud->routine == recorder.routine->update ? home->hud
                                                                                                     : nullptr;
}

const MinigameRoutine* native_minigame_active_routine(std::uint8_t* rdram) {
    const std::uint32_t framework = native_minigame_framework_rom();
    if (rdram == nullptr || framework == 0 || native_overlay_section_is_loaded(framework) == 0) {
        return nullptr;
    }
    const GuestMemory mem{rdram};
    for (std::uint32_t slot = 2; slot < 8; ++slot) {
        const std::uint32_t state = s0::process_slots(mem)[slot].state;
        if (state != 0 && state != 5) {
            return nullptr;
        }
    }
    for (const MinigameSectionHome* home : native_minigame_section_homes()) {
        for (const MinigameRoutine& routine : home->routines) {
            if (native_overlay_section_is_loaded(routine.section) != 0 && slot_runs(mem, 0, 0, routine.update) &&
                slot_runs(mem, 1, 1, routine.draw)) {
                return &routine;
            }
        }
    }
    return nullptr;
}

bool native_minigame_accepts_scene(std::uint8_t* rdram) {
    return rdram != nullptr && scene_drawn(GuestMemory{rdram}) && native_minigame_active_routine(rdram) != nullptr;
}

std::uint32_t native_minigame_routine_section(std::uint8_t* rdram) {
    const MinigameRoutine* routine = native_minigame_active_routine(rdram);
    return routine != nullptr ? routine->section : 0;
}

void native_minigame_activate(std::uint8_t* rdram, std::int64_t now, std::uint32_t) {
    MinigameRecorder& program = recorder();
    program.frame_time = now;
    const MinigameRoutine* routine = native_minigame_active_routine(rdram);
    if (rdram != program.rdram || routine != program.routine) {
        native_minigame_release(rdram);
    }
    // The session starts the program from the pass that ran the scene's last tick; a tick the store
    // recorded in that pass ended later, and its frames start where it ended, as every later
    // tick's do.
    const std::int64_t start = std::max(now, program.store->source_time);
    program.rdram = rdram;
    program.routine = routine;
    program.frame_time = start;
    native_minigame_store_handoff(*program.store, rdram, start);
    if (program.source_boundary) {
        program.source_boundary = start;
    }
}

void native_minigame_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t now) {
    MinigameRecorder& program = recorder();
    if (rdram == nullptr || !scene_drawn(GuestMemory{rdram}) || program.recording) {
        return;
    }
    const MinigameRoutine* routine = native_minigame_active_routine(rdram);
    if (routine == nullptr) {
        return;
    }
    if (rdram != program.rdram || routine != program.routine) {
        native_minigame_release(rdram);
        return;
    }
    const SavedGuestBytes stack(rdram, math_stack(ctx), kMathStackBytes);
    native_minigame_undo_matrices(rdram);
    native_minigame_undo_cameras(rdram);
    native_minigame_undo_ground(rdram);
    native_minigame_store_apply(*program.store, rdram, now);
    native_minigame_settle_tracked_objects(rdram, ctx);
    couple_values(rdram, routine->section);
    recompute_cameras(rdram, ctx);
    rebuild_matrices(rdram, ctx);
    program.frame_time = now;
}

std::optional<std::int64_t> native_minigame_frame_time() { return recorder().frame_time; }

void native_minigame_undo_matrices(std::uint8_t* rdram) {
    MinigameRecorder& program = recorder();
    if (rdram == nullptr || rdram != program.rdram) {
        return;
    }
    const GuestMemory mem{rdram};
    for (const MinigameMatrixUndo& undo : program.matrix_undo) {
        if (native_minigame_object_identity(rdram, undo.object) == undo.identity &&
            mem.u8(undo.object + velm_object_record::kMatrixValid) == undo.new_valid &&
            matrix_of(mem, undo.object) == undo.new_matrix) {
            set_matrix(mem, undo.object, undo.old_matrix);
            mem.set_u8(undo.object + velm_object_record::kMatrixValid, undo.old_valid);
        }
    }
    program.matrix_undo.clear();
}

void native_minigame_undo_cameras(std::uint8_t* rdram) {
    MinigameRecorder& program = recorder();
    if (rdram == nullptr || rdram != program.rdram) {
        return;
    }
    const GuestMemory mem{rdram};
    for (const MinigameCameraUndo& undo : program.camera_undo) {
        if (camera_view(mem, undo.camera) == undo.new_view) {
            for (std::size_t i = 0; i < 4; ++i) {
                mem.set_u32(undo.camera + kCameraView[i], undo.old_view[i]);
            }
        }
    }
    program.camera_undo.clear();
}

void native_minigame_undo_ground(std::uint8_t* rdram) {
    MinigameRecorder& program = recorder();
    if (rdram == nullptr || rdram != program.rdram) {
        return;
    }
    const GuestMemory mem{rdram};
    for (const MinigameGroundUndo& undo : program.ground_undo) {
        if (native_minigame_object_identity(rdram, undo.object) != undo.identity) {
            continue;
        }
        for (std::size_t i = 0; i < 3; ++i) {
            if (mem.u32(undo.object + kGroundFields[i]) == undo.new_fields[i]) {
                mem.set_u32(undo.object + kGroundFields[i], undo.old_fields[i]);
            }
        }
    }
    program.ground_undo.clear();
}

void native_minigame_settle_tracked_objects(std::uint8_t* rdram, guest_context* ctx) {
    MinigameRecorder& program = recorder();
    const std::uint32_t sp = static_cast<std::uint32_t>(ctx->r[29]);
    if (!native_game_ram::inside(sp - kMathStackBelow, 4, kMathStackBytes)) {
        return;
    }
    const GuestMemory mem{rdram};
    for (const MinigameTrackedObject& tracked : program.tracked_objects) {
        const std::uint32_t object = tracked.object;
        if (native_minigame_object_identity(rdram, object) != tracked.identity || tracked.identity.state == 0) {
            continue;
        }
        MinigameGroundUndo undo{object, tracked.identity, tracked.kind, ground_of(mem, object)};
        {
            const SavedGuestBytes query(rdram, kQueryWork, kQueryWorkSize);
            const SavedGuestBytes stack(rdram, sp - kMathStackBelow, kMathStackBytes);
            guest_context copy = copy_of(ctx);
            const double lift = tracked.kind == 4 ? 100.0 : 0.0;
            const SettleArguments frame{mem, sp};
            frame.query_z = static_cast<double>(mem.f32(object + velm_object_record::kWorldPositionZ));
            GuestCall{rdram, &copy}
                .d12(mem.f32(object + velm_object_record::kWorldPosition))
                .d14(static_cast<double>(mem.f32(object + velm_object_record::kWorldPositionY)) + lift)
                .call_at(s0::fn::velm_collision_query_height);
            // As the game's own ground step: the surface above when the query's status bit 0 says
            // the object stands on it, else the one below; lifted objects always take the one below.
            const s0::collision::velm_collision_result found{
                mem, tracked.kind != 4 && (mem.u32(s0::collision::kStatus) & 1u) != 0 ? s0::collision::kCeilingResult
                                                                                      : s0::collision::kGroundResult};
            mem.set_u32(object + velm_object_record::kWorldPositionY, mem.u32(found.height.address()));
            if (tracked.kind == 1) {
                guest_context tilt = copy_of(ctx);
                for (std::uint32_t i = 0; i < 4; ++i) {
                    frame.tilt_results[i] = frame.tilt_angles[i].address();
                }
                GuestCall{rdram, &tilt}
                    .f12(found.normal_x)
                    .f14(found.normal_y)
                    .arg_float_bits(found.normal_z)
                    .arg_float_bits(found.plane_constant)
                    .call_at(s0::fn::velm_vector_tilt_angles);
                mem.set_u32(velm_object_record{mem, object}.rotation_x.address(), frame.tilt_angles[0]);
                mem.set_u32(velm_object_record{mem, object}.rotation_z.address(), frame.tilt_angles[2]);
            }
            undo.new_fields = ground_of(mem, object);
        }
        program.ground_undo.push_back(undo);
    }
}

std::uint8_t* native_minigame_take_draw(std::uint8_t* rdram) {
    MinigameRecorder& program = recorder();
    if (!native_session::native_session_minigame_running()) {
        return nullptr;
    }
    if (program.drawing || program.recording || !same_scene(rdram) || rdram == nullptr) {
        throw std::logic_error("Invalid minigame draw ownership");
    }
    const GuestMemory mem{rdram};
    program.draw_objects.clear();
    program.draw_words.clear();
    program.draw_objects.reserve(kMinigameObjectCount);
    for (std::uint32_t k = 0; k < kMinigameObjectCount; ++k) {
        const std::uint32_t object = minigame_object_record(k);
        const MinigameObjectIdentity identity = native_minigame_object_identity(rdram, object);
        if (identity.state == 0) {
            continue;
        }
        MinigameDrawObject saved{object, identity, matrix_of(mem, object)};
        for (std::uint32_t i = 0; i < 3; ++i) {
            saved.position[i] = mem.u32(object + velm_object_record::kWorldPosition + 4 * i);
        }
        for (std::uint32_t i = 0; i < 9; ++i) {
            saved.leading[i] = mem.u32(object + 4 * i);
        }
        saved.valid = mem.u8(object + velm_object_record::kMatrixValid);
        program.draw_objects.push_back(saved);
    }
    for (std::size_t i = 0; i < kDrawGlobals.size(); ++i) {
        program.draw_globals[i] = mem.u32(kDrawGlobals[i]);
    }
    program.drawing = true;
    const MinigameHud* hud = native_minigame_active_hud(program);
    if (hud != nullptr && program.source_boundary) {
        for (const MinigameHudWord& word : hud->words) {
            if (!word.drawn) {
                continue;
            }
            const auto value = static_cast<std::uint32_t>(
                static_cast<std::int32_t>(std::nearbyint(native_minigame_frame_value(rdram, word.address))));
            program.draw_words.push_back({word.address, value, mem.u32(word.address)});
            mem.set_u32(word.address, value);
        }
    }
    return rdram;
}

void native_minigame_release_draw(std::uint8_t* handle) {
    if (handle == nullptr) {
        return;
    }
    MinigameRecorder& program = recorder();
    const GuestMemory mem{handle};
    for (const MinigameDrawObject& saved : program.draw_objects) {
        if (native_minigame_object_identity(handle, saved.object) != saved.identity) {
            continue;
        }
        set_matrix(mem, saved.object, saved.matrix);
        for (std::uint32_t i = 0; i < 3; ++i) {
            mem.set_u32(saved.object + velm_object_record::kWorldPosition + 4 * i, saved.position[i]);
        }
        for (std::uint32_t i = 0; i < 9; ++i) {
            mem.set_u32(saved.object + 4 * i, saved.leading[i]);
        }
        mem.set_u8(saved.object + velm_object_record::kMatrixValid, saved.valid);
    }
    for (const MinigameDrawWord& word : program.draw_words) {
        if (mem.u32(word.address) == word.written) {
            mem.set_u32(word.address, word.old);
        }
    }
    for (std::size_t i = 0; i < kDrawGlobals.size(); ++i) {
        mem.set_u32(kDrawGlobals[i], program.draw_globals[i]);
    }
    program.draw_objects.clear();
    program.draw_words.clear();
    program.drawing = false;
}

void native_minigame_source_update(std::uint8_t* rdram, std::int64_t now) {
    MinigameRecorder& program = recorder();
    if (program.recording || program.drawing || rdram != program.rdram || !program.source_boundary) {
        return;
    }
    if (native_minigame_active_routine(rdram) == program.routine) {
        native_minigame_store_handoff(*program.store, rdram, now);
        program.frame_time = program.source_boundary = now;
    }
}

void native_minigame_release(std::uint8_t* rdram) {
    MinigameRecorder& program = recorder();
    if (rdram != nullptr && same_scene(rdram)) {
        native_minigame_undo_matrices(rdram);
        native_minigame_undo_cameras(rdram);
        native_minigame_undo_ground(rdram);
        native_minigame_store_restore(*program.store, rdram);
    }
    native_minigame_store_reset(program.store, nullptr);
    native_minigame_clear_shadows(program);
    program.stack_shadow.clear();
    program.double_shadow.clear();
    program.counter_rates.clear();
    program.scale_samples.clear();
    program.tracked_objects.clear();
    program.matrix_undo.clear();
    program.camera_undo.clear();
    program.ground_undo.clear();
    program.generation += 1;
    program.routine = nullptr;
    program.rdram = nullptr;
    program.frame_time.reset();
    program.source_boundary.reset();
    program.recording = false;
}

}  // namespace velm::native_time
