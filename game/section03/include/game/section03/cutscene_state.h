#pragma once
// The cutscene system's state: the script tracks, the actors that tie pool objects to the script,
// the four camera controllers and the words around them. The interpreter, the lifecycle and the
// command families all work on these records.

#include "game/section00/scene_reset.h"
#include "game/section03/addresses.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section03 {

// kCutsceneRunning (addresses.h), s32: 1 from a script's load until its end.

// The heap block the script was loaded into, and the script's address once the copy is done.
constexpr std::uint32_t kCutsceneScriptBlock = 0x80218B08;
constexpr std::uint32_t kCutsceneScript = 0x80218AB0;
// s16: nonzero once the player has used this cutscene's skip.
constexpr std::uint32_t kCutsceneSkipUsed = 0x80218B00;
constexpr std::uint32_t kCutsceneToggleA = 0x80218B0C;
constexpr std::uint32_t kCutsceneToggleB = 0x80218B04;
// s16 handles the sound commands keep: sixteen effects, and the sequences.
constexpr std::uint32_t kCutsceneEffectHandles = 0x80218AE0;
constexpr std::uint32_t kCutsceneEffectSlots = 16;
constexpr std::uint32_t kCutsceneSequenceHandles = 0x80218AB8;
// The object description the custom spawn commands build from their template.
constexpr std::uint32_t kCutsceneDescriptionBuffer = 0x8021BCC0;
// One script range (velm_rom_range) per cutscene number from kFirstCutsceneArea on.
constexpr std::uint32_t kCutsceneTable = 0x801FAC90;
constexpr std::int32_t kFirstCutsceneArea = 350;
// The current character, 0 to 5, is the game state's current_character.
constexpr std::int32_t kCharacters = 6;

constexpr std::uint16_t kOpcodeEndOfTrack = 0;
constexpr std::uint16_t kOpcodeEndOfBatch = 1;
constexpr std::uint16_t kFirstCommandOpcode = 2;
constexpr std::uint16_t kLastCommandOpcode = 87;

struct velm_cutscene_track : GuestRecord {
    static constexpr std::uint32_t kSize = 0x10;
    using GuestRecord::GuestRecord;
    // The halfword the track executes next.
    GuestField<std::uint32_t> stream{this, 0x0};
    GuestField<std::int16_t> finished{this, 0x4};
    GuestField<std::int16_t> wait{this, 0x6};
    GuestField<std::int16_t> number{this, 0x8};
    GuestField<std::int16_t> paused{this, 0xA};
    // What the double spawn commands recorded: the character then current and its double's kind.
    GuestField<std::int16_t> character{this, 0xC};
    GuestField<std::int16_t> double_kind{this, 0xE};
};
constexpr std::uint32_t kCutsceneTracks = 0x80218350;
constexpr std::int32_t kCutsceneTrackCount = 8;
// The track a script keeps its skip sequence in; START releases it once.
constexpr std::int32_t kSkipTrack = 7;
using velm_cutscene_tracks = GuestRecordArray<velm_cutscene_track, kCutsceneTrackCount>;

// The header of a loaded script: one stream offset per track (0: the track is finished), then the
// message text's offset, all from the script's start.
struct velm_cutscene_script_header : GuestRecord {
    static constexpr std::uint32_t kSize = 0x24;
    using GuestRecord::GuestRecord;
    GuestArrayField<std::uint32_t, kCutsceneTrackCount> stream_offset{this, 0x00};
    GuestField<std::uint32_t> message_offset{this, 0x20};
};

// Quantities q (0 position, 1 rotation, 2 scale) and axes j (0 x, 1 y, 2 z) of an actor.
constexpr std::int32_t kActorQuantities = 3;
constexpr std::int32_t kActorAxes = 3;

struct velm_cutscene_actor : GuestRecord {
    static constexpr std::uint32_t kSize = 212;
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> object{this, 0x00};
    GuestField<std::int16_t> in_use{this, 0x04};
    // Frame counter of channel (q, j) at index 3 q + j; values, speeds and accelerations likewise.
    GuestArrayField<std::int16_t, 9> counter{this, 0x06};
    GuestArrayField<float, 9> value{this, 0x18};
    GuestArrayField<float, 9> speed{this, 0x3C};
    GuestArrayField<float, 9> acceleration{this, 0x60};
    GuestArrayField<float, 3> offset{this, 0x84};
    GuestField<float> probe_height{this, 0x90};
    GuestField<float> probe_reach{this, 0x94};
    GuestField<float> jump_gravity{this, 0x98};
    GuestField<std::int16_t> jumping{this, 0x9C};
    GuestField<std::int16_t> ground_follow{this, 0x9E};
    GuestField<std::int16_t> blink_running{this, 0xA0};
    GuestField<std::int16_t> hidden_mode{this, 0xA2};
    GuestField<std::int16_t> blink_toggles{this, 0xA4};
    GuestField<std::int16_t> blink_period{this, 0xA6};
    GuestField<std::int16_t> blink_countdown{this, 0xA8};
    // The track whose command last placed or moved the actor; kNoOwner when free.
    GuestField<std::int16_t> owner{this, 0xAA};
    GuestArrayField<float, 2> heading_speed{this, 0xAC};
    GuestArrayField<float, 2> heading_acceleration{this, 0xB4};
    GuestArrayField<float, 2> heading_angle{this, 0xBC};
    GuestArrayField<std::int16_t, 2> heading_counter{this, 0xC4};
    // kNoGrow while no grow runs.
    GuestField<float> grow_scale{this, 0xC8};
    GuestField<float> grow_step{this, 0xCC};
    GuestField<std::int16_t> grow_frames{this, 0xD0};
};
constexpr std::uint32_t kCutsceneActors = 0x80218B10;
constexpr std::int32_t kCutsceneActorCount = 60;
constexpr std::int16_t kNoOwner = -1;
constexpr float kNoGrow = -1.0f;
using velm_cutscene_actors = GuestRecordArray<velm_cutscene_actor, kCutsceneActorCount>;

// Channels of a camera controller (values, speeds, accelerations and counters at index 3 c + j for
// axis j): 0 target, 1 pitch, yaw and third angle, 2 eye, 3 distance (axis 0), 4 offset added to
// the followed actor. The rotation and heading arrays have two rows at index 3 r + j: row 0 moves
// the target, row 1 the eye.
constexpr std::int32_t kCameraChannels = 5;
constexpr std::int32_t kCameraAxes = 3;
constexpr std::int32_t kCameraRows = 2;
enum CameraChannel : std::int32_t {
    kChannelTarget = 0,
    kChannelAngles = 1,
    kChannelEye = 2,
    kChannelDistance = 3,
    kChannelOffset = 4
};
enum CameraRow : std::int32_t { kRowTarget = 0, kRowEye = 1 };
// The controller states: orbit about the target, look from the eye at the target, and the same two
// about a followed actor.
enum CameraControllerState : std::int16_t { kOrbitTarget = 0, kLookAtTarget = 1, kOrbitActor = 2, kLookAtActor = 3 };

// A camera controller drives camera record c (velm_camera) with controller c.
struct velm_cutscene_camera_controller : GuestRecord {
    static constexpr std::uint32_t kSize = 440;
    using GuestRecord::GuestRecord;
    // Camera record c as command 24 copied it on attaching the controller (velm_camera's layout).
    static constexpr std::uint32_t kSavedCamera = 0x00;
    GuestField<float> saved_target_x{this, 0x00}, saved_target_y{this, 0x04}, saved_target_z{this, 0x08};
    GuestField<float> saved_up_x{this, 0x24}, saved_up_y{this, 0x28}, saved_up_z{this, 0x2C};
    GuestField<std::int16_t> in_use{this, 0x34};
    GuestField<std::int16_t> state{this, 0x36};
    GuestField<float> target_x{this, 0x38}, target_y{this, 0x3C}, target_z{this, 0x40};
    GuestArrayField<float, 15> value{this, 0x38};
    GuestArrayField<float, 15> speed{this, 0x74};
    GuestArrayField<float, 15> acceleration{this, 0xB0};
    GuestArrayField<std::int16_t, 15> counter{this, 0xEC};
    // The cutscene actor states 2 and 3 follow. The natives' cutscene gate reads the halfword
    // unsigned, as the frames the following has run.
    GuestField<std::int16_t> followed_actor{this, 0x10A};
    VELM_FIELD_NAME_ALIAS(controller_timer, followed_actor);
    // The track whose command last changed the controller.
    GuestField<std::int16_t> owner{this, 0x10C};
    // Set by the restore command: the next orbit step gives the camera back the saved up vector.
    GuestField<std::int16_t> up_restore{this, 0x10E};
    GuestArrayField<std::int16_t, 6> rotation_started{this, 0x110};
    GuestArrayField<std::int16_t, 6> rotation_counter{this, 0x11C};
    GuestArrayField<float, 6> rotation_speed{this, 0x128};
    GuestArrayField<float, 6> rotation_acceleration{this, 0x140};
    GuestArrayField<std::int16_t, 6> heading_started{this, 0x158};
    GuestArrayField<std::int16_t, 6> heading_counter{this, 0x164};
    GuestArrayField<float, 6> heading_speed{this, 0x170};
    GuestArrayField<float, 6> heading_acceleration{this, 0x188};
    // A fixed pitch or yaw the heading motion takes in place of its own.
    GuestArrayField<float, 6> heading_override{this, 0x1A0};
};
constexpr std::uint32_t kCutsceneControllers = 0x802183D0;
constexpr std::int32_t kCutsceneControllerCount = 4;
// Camera record c, which controller c drives: section 0's scene records.
constexpr std::uint32_t kCameraRecords = game::section00::kSceneRecords;
constexpr std::uint32_t kCameraRecordSize = game::section00::kSceneRecordSize;
using velm_cutscene_camera_controllers = GuestRecordArray<velm_cutscene_camera_controller, kCutsceneControllerCount>;

}  // namespace game::section03
