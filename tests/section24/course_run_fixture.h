#pragma once
// Section 24's minigame as the game plays it (test_support/minigame_run.h): game mode 5 loaded by
// the kernel's first game process from a synthetic cartridge, on course 0, whose collision mesh
// (item 101 of ROM table 50) is one floor of open ground over the whole grid the targets are
// placed on. The actor's animations are one still animation; every other picture and model the
// set-up loads is left unplanted and read as item 0, a bare block.

#include "../section00/trig_constants.h"
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/game_modes.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section00/voice_manager.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_record.h"
#include "game/section24/actor_setup.h"
#include "game/section24/actor_states.h"
#include "game/section24/addresses.h"
#include "game/section24/camera_leave.h"
#include "game/section24/command_dispatch.h"
#include "game/section24/hud_face.h"
#include "game/section24/shots.h"
#include "game/section24/target_setup.h"
#include "game/section24/update_process.h"
#include "game/section_definitions.h"
#include "osemu/os_records.h"
#include "test_support/minigame_run.h"
#include "test_support/room_mesh.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace section24_test {

namespace course_run {
using namespace game::section24;
namespace s0 = game::section00;

constexpr std::uint32_t kCourseMode = 5;
constexpr std::int32_t kCharacter = 3;
constexpr std::uint16_t kSeed = 0x3B17;
// The course's scene list and mesh, items of ROM table 50.
constexpr std::uint32_t kSceneItem = 100;
constexpr std::uint32_t kMeshItem = 101;
// The targets' grid runs from -1650 to 1850 with its probes: the floor spans +-2000.
constexpr std::int32_t kFloorHalfSize = 2000;
constexpr std::uint8_t kOpenGroundLevel = 0xE6;  // the attribute word 0xE600
constexpr std::uint8_t kOtherGroundLevel = 0xE7;
// Open ground only on a strip ahead of the actor, a little higher than the ground about it: the
// shots leave over it, and its five grid points (x 200; z -400 to -1200) are the only ones whose
// diagonal probes find open ground too, so five targets stand in the actor's line of fire and the
// rest of the hundred find no place.
constexpr float kOpenX = 200.0f;
constexpr float kStripHalfWidth = 60.0f;
constexpr float kStripNearZ = -240.0f;
constexpr float kStripFarZ = -1260.0f;
constexpr float kStripHeight = 1.0f;
constexpr std::int32_t kTargetsPlaced = 5;
// A patch of open ground, a little higher than the ground about it: the grid points whose diagonal
// probes fall inside it too are the ones the targets may take.
struct OpenPatch {
    float x0, z0, x1, z1;
};
inline const std::vector<OpenPatch> kStrip{
    {kOpenX - kStripHalfWidth, kStripFarZ, kOpenX + kStripHalfWidth, kStripNearZ}};
// The actor's start, on the strip between two grid points; it faces -z (yaw 180).
constexpr float kStartX = kOpenX;
constexpr float kStartZ = -300.0f;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr std::uint32_t kBodyItem = 3300;
constexpr float kAnimationLength = 12.0f;
constexpr std::uint32_t kFirstFace = 3400;

// The command button the scripted player presses on controller 1: A, command 15, a shot.
constexpr std::uint16_t kButtonA = osemu::kContButtonA;
// What the scripted player presses, by its tick of play: A five times, a shot at each of the five
// targets in the actor's line of fire, the nearest first.
struct PadStep {
    int tick;
    std::uint16_t pressed;
};
constexpr PadStep kScript[] = {{5, kButtonA}, {50, kButtonA}, {95, kButtonA}, {140, kButtonA}, {185, kButtonA}};
// C-up, command 12: the actor speeds up along its heading toward the command's target speed.
constexpr std::uint16_t kButtonCUp = osemu::kContButtonCUp;
constexpr std::int32_t kWalkCommand = 12;
constexpr float kWalkSpeed = 6.0f;

// What a game leaves besides what every game does: at the end of play the actor's counts and
// place, the goal, the play time and the targets left.
struct GameResult : test_support::MinigameGame {
    std::int32_t collected = 0;
    std::int32_t gone = 0;
    std::int32_t goal = 0;
    std::int32_t play_time = 0;
    float actor_x = 0.0f;
    float actor_z = 0.0f;
    std::vector<std::uint32_t> standing_targets;
};

// Camera record 0's pitch, distance and target height.
constexpr std::uint32_t kCameraPitch = 0x18;
constexpr std::uint32_t kCameraDistance = 0x30;
constexpr std::uint32_t kCameraTargetY = 0x04;

class CourseRun : public test_support::MinigameRun {
public:
    static constexpr int kTickLimit = 4000;

    explicit CourseRun(std::vector<OpenPatch> open = kStrip, std::uint16_t seed_state = kSeed)
        : MinigameRun(velm_section24_definition(), kCourseMode), open_(std::move(open)) {
        mem.set_s32(s0::velm_game_state::kMinigamePlayerCharacters, kCharacter);
        s0::velm_game_state{mem}.minigame_option_a = 0;
        seed(seed_state);
        mem.set_f32(kActorStart, kStartX);
        mem.set_f32(kActorStart + 4, 0.0f);
        mem.set_f32(kActorStart + 8, kStartZ);
        // The normal face's sprite script: one picture for four ticks.
        test_support::plant_sprite_scripts(mem, {kNormalFace}, {{1, 4}});
        plant_image_item(0);
        // The character's body and faces bare blocks of their own, and every one of its animations
        // the one item behind the body, a still animation of 12 frames.
        mem.set_u32(kBodyItems + 4 * kCharacter, kBodyItem);
        for (std::uint32_t i = 0; i < kAnimationCount; ++i) {
            mem.set_u16(kAnimationOffsets + 2 * i, 1);
        }
        plant_image_item(kBodyItem);
        mem.set_u32(kFaceItems + 4 * kCharacter, kFirstFace);
        for (std::uint32_t i = 0; i < kFaceImageCount; ++i) {
            plant_image_item(kFirstFace + i);
        }
        plant_item(kBodyItem + 1, still_animation_block(kAnimationLength));
        plant_course();
        mem.set_f32(kTargetSpeeds + 4 * kWalkCommand, kWalkSpeed);
        // Section 0's trigonometry constants, and the section's doubles, as the cartridge would
        // hold them: the degree-to-radian factors of
        // the actor's motion and the shots, the conversion bias, the speed changes, the result
        // camera's pitch step and the goal fractions of the result and the face.
        section00_test::plant_trig_constants(mem);
        for (const std::uint32_t factor : {kDegreesToRadians, kFireRadians, kShotStepRadians}) {
            plant_factor_double(factor, kRadiansPerDegree);
        }
        mem.set_f64(kUnsignedBias, 4294967296.0);
        mem.set_f64(kAcceleration, 0.5);
        mem.set_f64(kDeceleration, 0.5);
        mem.set_f64(kZoomPitchStep, 0.25);
        mem.set_f64(kResultGoalFraction, 0.5);
        mem.set_f64(kFaceGoalFraction, 0.5);
    }

    // What the scripted player presses, by its tick of play; the five shots unless a test says.
    std::vector<PadStep> script{std::begin(kScript), std::end(kScript)};

    // The run's start (test_support/minigame_run.h) on a PC without a voice-recognition unit: the
    // voice manager is off, and the serial layer, which the run has no thread for, finds no unit in
    // any port. The stand-in follows the start, which registers the sections afresh.
    // The scripted player presses its buttons from then on.
    void begin() {
        before_each_tick([this] { script_pad(); });
        mem.set_u32(s0::voice::kDisabled, 1);
        start();
        stand_in(s0::fn::velm_voice_find_port, [](std::uint8_t*, guest_context* c) { guest_return(c, 0xFF); });
    }

    // What play left when it ended.
    void end_of_play(GameResult& result) const {
        const velm_s24_actor actor{mem};
        result.collected = actor.collected;
        result.gone = actor.gone;
        result.goal = mem.s32(kGoalCount);
        result.play_time = mem.s32(kPlayTime);
        const s0::velm_object_record body{mem, s0::objects::record(kActorSlot)};
        result.actor_x = body.x;
        result.actor_z = body.z;
        for (std::uint32_t slot = kFirstItem; slot < kItemEnd; ++slot) {
            if (s0::velm_object_record{mem, s0::objects::record(slot)}.state != 0) {
                result.standing_targets.push_back(slot);
            }
        }
    }

    // The game to its hand-back; after each tick of `redraw_after` (counted from the first update
    // tick) it draws one more frame.
    GameResult game(const std::vector<std::size_t>& redraw_after = {}) {
        begin();
        GameResult result;
        bool ended = false;
        play_game(
            result, kTickLimit, [this] { return mem.s32(kPhase); }, redraw_after,
            [&] {
                if (!ended && mem.s32(kPhase) > kPhasePlay) {
                    ended = true;
                    end_of_play(result);
                }
            });
        return result;
    }

    // The words of the things the game moves, each named by its thing: the actor's and each
    // shot's x and z (by the steps their records keep), and camera record 0's pitch, distance and
    // target height after play (by what each tick added). A word whose store the
    // presentation keeps within bounds names them: it does not move on beyond a bound it has
    // reached, and with `clamp` it stops on the bound.
    enum class Heading { none, sine, cosine };
    struct MovingWord {
        std::uint32_t address;
        const char* thing;
        std::uint32_t object = 0;     // the slot's record whose creation or release the word follows
        std::uint32_t step_word = 0;  // the word of the step the game moves it by, where it keeps one
        // The actor's: the step is its speed times the sine (x) or cosine (z) of its heading.
        Heading along = Heading::none;
        test_support::StepBounds bounds{};
    };
    static std::vector<MovingWord> moving_words() {
        std::vector<MovingWord> words;
        const std::uint32_t body = s0::objects::record(kActorSlot);
        words.push_back({.address = body + s0::velm_object_record::kWorldPosition,
                         .thing = "actor",
                         .object = body,
                         .step_word = kActorRecord + velm_s24_actor::kVelocityX,
                         .along = Heading::sine});
        words.push_back({.address = body + s0::velm_object_record::kWorldPosition + 8,
                         .thing = "actor",
                         .object = body,
                         .step_word = kActorRecord + velm_s24_actor::kVelocityZ,
                         .along = Heading::cosine});
        for (std::uint32_t slot = kFirstShot; slot < kShotEnd; ++slot) {
            const std::uint32_t shot = s0::objects::record(slot);
            const std::uint32_t steps = velm_s24_shot_record::address_of(slot);
            words.push_back({.address = shot + s0::velm_object_record::kWorldPosition,
                             .thing = "shot",
                             .object = shot,
                             .step_word = steps + velm_s24_shot_record::kStepX});
            words.push_back({.address = shot + s0::velm_object_record::kWorldPosition + 8,
                             .thing = "shot",
                             .object = shot,
                             .step_word = steps + velm_s24_shot_record::kStepZ});
        }
        words.push_back(
            {.address = s0::kSceneRecords + kCameraPitch, .thing = "camera pitch", .bounds = {.lower = 25.0f}});
        words.push_back(
            {.address = s0::kSceneRecords + kCameraDistance, .thing = "camera distance", .bounds = {.lower = 400.0f}});
        words.push_back({.address = s0::kSceneRecords + kCameraTargetY,
                         .thing = "camera height",
                         .bounds = {.upper = 60.0f, .clamp = true}});
        return words;
    }
    // The moving words after each tick of the game's update, drawn once a tick, with the state
    // words of their objects.
    struct TickValues {
        std::vector<std::uint32_t> values;
        std::vector<std::int32_t> states;
        std::vector<float> steps;  // each word's own step, 0.0 for a word that keeps none
        float actor_speed = 0.0f;
        float actor_yaw = 0.0f;
    };
    std::vector<TickValues> ticks_as_the_game_plays() {
        begin();
        return take_each_tick(kTickLimit, [this] { return tick_values(); });
    }
    TickValues tick_values() const {
        TickValues tick;
        tick.actor_speed = velm_s24_actor{mem}.speed;
        tick.actor_yaw = s0::velm_object_record{mem, s0::objects::record(kActorSlot)}.rotation_y;
        for (const MovingWord& word : moving_words()) {
            tick.values.push_back(mem.u32(word.address));
            tick.states.push_back(word.object == 0 ? 1 : mem.s32(word.object + s0::velm_object_record::kState));
            tick.steps.push_back(word.step_word == 0 ? 0.0f : mem.f32(word.step_word));
        }
        return tick;
    }

protected:
    void TestBody() override {}

private:
    // The pad before a tick: controller 1's press for the next tick of play, nothing outside play.
    void script_pad() {
        std::uint16_t pressed = 0;
        if (update_entry() != 0 && mem.s32(kPhase) == kPhasePlay) {
            ++play_ticks_;
            for (const PadStep& step : script) {
                if (step.tick == play_ticks_) {
                    pressed = step.pressed;
                }
            }
        }
        set_pad(1, pressed, pressed, 0, 0);
    }

    int play_ticks_ = 0;
    std::vector<OpenPatch> open_;

    // The scene list empty; the mesh a level floor with the open patches on it.
    void plant_course() {
        std::vector<test_support::RoomSurface> surfaces{test_support::level_floor(
            -kFloorHalfSize, -kFloorHalfSize, kFloorHalfSize, kFloorHalfSize, 0.0f, 0, 0, kOtherGroundLevel)};
        for (const OpenPatch& patch : open_) {
            surfaces.push_back(test_support::level_floor(patch.x0, patch.z0, patch.x1, patch.z1, kStripHeight, 0, 0,
                                                         kOpenGroundLevel));
        }
        test_support::build_room(mem, surfaces, kFloorHalfSize);
        constexpr std::uint32_t kMeshSize = (test_support::kRoomHeads + 2 + 3) & ~3u;
        const std::vector<std::uint8_t> mesh = ram.read_bytes(test_support::kRoomMesh, kMeshSize);
        mem.fill(test_support::kRoomMesh, 0, kMeshSize);
        mem.set_u32(s0::collision::kCurrentMesh, 0);
        constexpr std::uint32_t kBareSize = 32;
        std::vector<std::uint8_t> no_scenery(kBareSize, 0);
        std::fill_n(no_scenery.begin(), 4, 0xFF);  // the list's end: an entry of item -1
        plant_table50_items({{kSceneItem, no_scenery}, {kMeshItem, mesh}});
    }
};

}  // namespace course_run
}  // namespace section24_test
