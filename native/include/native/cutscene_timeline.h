#pragma once
// The native cutscene timeline: between two game ticks of a scripted cutscene it re-runs the
// game's own per-tick cutscene steps on an image of guest RAM taken at a tick boundary, over the
// elapsed time in slices (a write journal rolls the image back after each frame), and copies only
// a fixed set of watched words (participant positions and poses, the cutscene cameras, the view
// point) into live guest RAM before the frame is drawn.
// Before the game's next real tick the watched words go back, so the game's logic always runs from
// its own state. Game thread only.

#include "game/section03/addresses.h"
#include "game/section03/cutscene_state.h"
#include "runtime/guest_context.h"
#include "runtime/guest_ram_image.h"
#include "runtime/guest_write_journal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace velm::native_cutscene {

// The cutscene word and the records the timeline watches.
inline constexpr std::uint32_t kCutsceneWord = game::section03::kCutsceneRunning;
inline constexpr std::uint32_t kCameraControllers = game::section03::kCutsceneControllers;
inline constexpr std::uint32_t kCameraControllerSize = game::section03::velm_cutscene_camera_controller::kSize;
inline constexpr std::uint32_t kCameraControllerCount = 4;
inline constexpr std::uint32_t kParticipants = game::section03::kCutsceneActors;
inline constexpr std::uint32_t kParticipantSize = 212;
inline constexpr std::uint32_t kParticipantCount = 60;

struct NativeCutsceneParticipant {
    std::uint32_t record;
    std::uint32_t object;
    std::uint32_t work_block;  // object +0x98
    std::uint32_t first_part;  // object +0x74
    std::uint32_t state;       // object +0x94
};

struct NativeCutsceneWatchedWord {
    std::uint32_t address;
    std::uint32_t snapshot_value;
    std::uint32_t last_written;
    std::int32_t participant;  // index into the participants, -1 for none
};

// One participant's object pose as it was before a native frame's drawing.
struct NativeCutscenePose {
    std::uint32_t record;
    std::uint32_t object;
    std::uint32_t work_block;
    std::uint32_t state;
    std::uint32_t pose[25];  // object +0x00..+0x60
    std::uint32_t parts[8];  // object +0x74..+0x90
    std::uint8_t matrix_valid;
};

struct NativeCutsceneParticipantSnapshot {
    std::uint8_t* rdram = nullptr;
    std::vector<NativeCutscenePose> poses;
};

struct NativeCutsceneTimeline {
    std::unique_ptr<runtime::GuestRamImage> base;
    std::unique_ptr<runtime::GuestRamImage> pre_step;
    std::unique_ptr<GuestWriteJournal> journal = std::make_unique<GuestWriteJournal>();
    std::vector<std::uint32_t> range_words;
    bool pre_step_valid = false;
    bool base_is_pre_step = false;
    std::vector<NativeCutsceneParticipant> participants;
    std::vector<NativeCutsceneWatchedWord> watched;
    std::int64_t start_time = 0;
    std::int64_t last_time = 0;
    std::uint32_t divider = 3;
    bool active = false;
    bool source_update_begun = false;
    std::uint8_t* rdram = nullptr;
};

const NativeCutsceneTimeline& native_cutscene_timeline();

// The game's per-tick cutscene maths on the work image, inside one slice.
using CutsceneEquations = std::function<void(std::uint8_t* image, guest_context* ctx)>;

// Throws invalid_argument "Invalid cutscene acquisition".
void native_cutscene_acquire(std::uint8_t* rdram, std::int64_t time, std::uint32_t divider);
void native_cutscene_release(std::uint8_t* rdram);
void native_cutscene_frame(std::uint8_t* rdram, guest_context* ctx, std::int64_t time);
bool native_cutscene_current_time(std::int64_t& time);
void native_cutscene_source_update(std::uint8_t* rdram, std::int64_t time);
bool native_cutscene_scene_eligible(std::uint8_t* rdram);

// Throws logic_error "Invalid scripted participant".
void native_cutscene_rebase(std::uint8_t* rdram, std::int64_t time);
bool native_cutscene_is_stale(std::uint8_t* rdram);
// Throws invalid_argument "Invalid cutscene advance" and overflow_error "Cutscene elapsed overflow".
void native_cutscene_advance(std::uint8_t* rdram, const guest_context* ctx, std::int64_t time,
                             const CutsceneEquations& equations);
void native_cutscene_restore_watched(std::uint8_t* rdram);
// The boundaries of the game's real tick: 0 its start, 1 its end, 2 before the participant step.
// The hook does nothing unless the native cutscene program is current; then it is the boundary,
// which throws invalid_argument "Invalid cutscene Source boundary" for another kind.
void velm_native_cutscene_source_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind);
void native_cutscene_boundary(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind);

// The participants' poses around a native frame's drawing.
NativeCutsceneParticipantSnapshot native_cutscene_capture_participants(std::uint8_t* rdram);
void native_cutscene_restore_participants(NativeCutsceneParticipantSnapshot& snapshot);

// The game's steps as the native frames run them: the participant step, the cutscene cameras'
// step, the view point and the cameras' orbit. Throws logic_error "Cutscene equations require
// explicit time" and "Nested cutscene equations".
void native_cutscene_equations(std::uint8_t* image, guest_context* ctx);

// The value hooks the game's object motion asks while the equations run on this thread.
bool velm_native_in_cutscene_equations();
float velm_native_cutscene_gravity_step(float speed, float gravity, std::uint32_t key);
float velm_native_cutscene_probe_speed(float speed, std::uint32_t work_block);
float velm_native_cutscene_axis_displacement(std::uint32_t participant, std::uint32_t object, std::uint32_t axis,
                                             float velocity, float acceleration);

// Installs the native cutscene program's slots and the game's hooks above.
void install_cutscene_timeline_hooks();

}  // namespace velm::native_cutscene
