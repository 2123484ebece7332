#pragma once
// Section 24's minigame as the game plays it (test_support/minigame_run.h): game mode 5 loaded by
// the kernel's first game process from a synthetic cartridge, on course 0, whose collision mesh
// (item 101 of ROM table 50) is one floor of open ground over the whole grid the targets are
// placed on. The actor's animations are one still animation; every other picture and model the
// set-up loads is left unplanted and read as item 0, a bare block.

#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/progress_record.h"
#include "game/section00/sprite_anims.h"
#include "game/section00/voice_manager.h"
#include "game/section24/actor_setup.h"
#include "game/section24/actor_states.h"
#include "game/section24/addresses.h"
#include "game/section24/target_setup.h"
#include "game/section_definitions.h"
#include "test_support/minigame_run.h"
#include "test_support/room_mesh.h"

#include <cstdint>
#include <vector>

namespace section24_test {

namespace course_run {
using namespace game::section24;
namespace s0 = game::section00;

constexpr std::uint32_t kCourseMode = 5;
constexpr std::int32_t kCharacter = 3;
constexpr std::uint16_t kSeed = 0x3B17;
// ROM table 50: its offsets in section 0's data and its items' base in the cartridge; the course's
// scene list and mesh.
constexpr std::uint32_t kTable50Offsets = 0x80074C68;
constexpr std::uint32_t kTable50Base = 0x56FC40;
constexpr std::uint32_t kTable51Offsets = 0x8007517C;
constexpr std::uint32_t kTable51Base = 0x682240;
constexpr std::uint32_t kSceneItem = 100;
constexpr std::uint32_t kMeshItem = 101;
// The targets' grid runs from -1650 to 1850 with its probes: the floor spans +-2000.
constexpr std::int32_t kFloorHalfSize = 2000;
constexpr std::uint8_t kOpenGroundLevel = 0xE6;  // the attribute word 0xE600
// The actor's start, off the targets' grid lines.
constexpr float kStartX = 100.0f;
constexpr float kStartZ = -300.0f;
constexpr std::uint32_t kBodyItem = 3300;
constexpr float kAnimationLength = 12.0f;
constexpr std::uint32_t kFirstFace = 3400;
// The face script's one frame list and delay list, in RAM no scene heap reaches.
constexpr std::uint32_t kScriptFrames = 0x80470000;
constexpr std::uint32_t kScriptDelays = 0x80470010;

class CourseRun : public test_support::MinigameRun {
public:
    CourseRun() : MinigameRun(velm_section24_definition(), kCourseMode) {
        mem.set_s32(s0::velm_game_state::kMinigamePlayerCharacters, kCharacter);
        s0::velm_game_state{mem}.minigame_option_a = 0;
        seed(kSeed);
        mem.set_f32(kActorStart, kStartX);
        mem.set_f32(kActorStart + 4, 0.0f);
        mem.set_f32(kActorStart + 8, kStartZ);
        mem.set_u8(kScriptFrames, 1);
        mem.set_u8(kScriptFrames + 1, s0::kSpriteFramesEnd);
        mem.set_u8(kScriptDelays, 4);
        const s0::velm_sprite_anim_script script{mem, kNormalFace};
        script.frames = kScriptFrames;
        script.delays = kScriptDelays;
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
    }

    // The run's start (test_support/minigame_run.h) on a PC without a voice-recognition unit: the
    // voice manager is off, and the serial layer, which the run has no thread for, finds no unit in
    // any port. The stand-in follows the start, which registers the sections afresh.
    void begin() {
        mem.set_u32(s0::voice::kDisabled, 1);
        start();
        stand_in(s0::fn::velm_voice_find_port, [](std::uint8_t*, guest_context* c) { guest_return(c, 0xFF); });
    }

protected:
    void TestBody() override {}

private:
    // The scene list a bare block; the mesh one level floor of open ground.
    void plant_course() {
        test_support::build_room(mem,
                                 {test_support::level_floor(-kFloorHalfSize, -kFloorHalfSize, kFloorHalfSize,
                                                            kFloorHalfSize, 0.0f, 0, 0, kOpenGroundLevel)},
                                 kFloorHalfSize);
        constexpr std::uint32_t kMeshSize = (test_support::kRoomHeads + 2 + 3) & ~3u;
        const std::vector<std::uint8_t> mesh = ram.read_bytes(test_support::kRoomMesh, kMeshSize);
        mem.fill(test_support::kRoomMesh, 0, kMeshSize);
        mem.set_u32(s0::collision::kCurrentMesh, 0);
        constexpr std::uint32_t kSceneOffset = 0;
        constexpr std::uint32_t kBareSize = 32;
        constexpr std::uint32_t kMeshOffset = kSceneOffset + 16 + kBareSize;
        mem.set_u32(kTable50Offsets + 4 * kSceneItem, kSceneOffset);
        mem.set_u32(kTable50Offsets + 4 * kMeshItem, kMeshOffset);
        mem.set_u32(kTable50Offsets + 4 * (kMeshItem + 1), kMeshOffset + 16 + kMeshSize);
        cartridge.put_item(kTable50Base + kSceneOffset, 0, std::vector<std::uint8_t>(kBareSize, 0), kBareSize);
        cartridge.put_item(kTable50Base + kMeshOffset, 0, mesh, kMeshSize);
        // What the framework loads of ROM table 51 (its item 0) a bare block too.
        mem.set_u32(kTable51Offsets + 4, 16 + kBareSize);
        cartridge.put_item(kTable51Base, 0, std::vector<std::uint8_t>(kBareSize, 0), kBareSize);
    }
};

}  // namespace course_run
}  // namespace section24_test
