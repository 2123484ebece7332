// Section 24's shooting game in the game image: what its entry, its play and its pause read from
// the section's data (the actor's start, character 0's tables, the faces' sprite scripts, the
// walking speed and the doubles), the models and animations the code names, and course 0's scene
// and collision mesh in ROM table 50. The pictures the HUD draws (the corner icons, the voice
// icons, the banners and the faces) are 4-bit pictures with their palettes at the sizes the game
// draws them; each model is an empty block and each animation one channel of 12 frames.
#include "test_support/game_image_rows.h"

#include "game/section00/sprite_anims.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_setup.h"
#include "game/section24/actor_states.h"
#include "game/section24/addresses.h"
#include "game/section24/bursts.h"
#include "game/section24/camera_leave.h"
#include "game/section24/command_dispatch.h"
#include "game/section24/hud_face.h"
#include "game/section24/screen_images.h"
#include "game/section24/shots.h"
#include "game/section24/target_setup.h"
#include "test_support/floor_mesh.h"
#include "test_support/image_bytes.h"
#include "test_support/race_course.h"

#include <iterator>
#include <utility>
#include <vector>

namespace test_support::section24_image_rows {

namespace {

using namespace image_bytes;
namespace s24 = game::section24;

constexpr std::uint32_t kShooting = 24;

// The actor starts between two of the targets' grid points (200 apart) and faces -z.
constexpr float kStart[] = {200.0f, 0.0f, -300.0f};

// Character 0's body model, its six images and one animation for all 17, and its seven faces,
// items clear of every other part of the image (3100-3114).
constexpr std::uint32_t kBodyItem = 3100;
constexpr std::uint16_t kAnimationOffset = s24::kImageCount + 1;
constexpr std::uint32_t kFirstFace = kBodyItem + kAnimationOffset + 1;
constexpr float kAnimationLength = 12.0f;

// The HUD's pictures: the corner icons the code names, the voice icons and the banners the
// section's data lists (items no other part of the image reads; the stage kinds' models and
// animations follow the faces), and the seven faces.
struct Picture {
    std::uint32_t item;
    std::uint32_t width, height;
};
constexpr std::uint32_t kIconSide = 24;
constexpr std::uint32_t kBannerWidth = 120;
constexpr std::uint32_t kFaceSide = 32;
constexpr std::uint32_t kVoiceIcons[] = {1850, 1851};
constexpr std::uint32_t kBanners[] = {1852, 1853};
constexpr Picture kHudPictures[] = {{2863, kIconSide, kIconSide},           {2816, kIconSide, kIconSide},
                                    {kVoiceIcons[0], kIconSide, kIconSide}, {kVoiceIcons[1], kIconSide, kIconSide},
                                    {kBanners[0], kBannerWidth, kIconSide}, {kBanners[1], kBannerWidth, kIconSide}};

// The faces' sprite scripts (and the bursts') share one frame list and one delay list, in the room of the box table
// behind its end record (the course has no boxes, so its first record is the end).
constexpr std::uint32_t kFaceFrames = s24::kBoxTable + 20;
constexpr std::uint32_t kFaceDelays = kFaceFrames + 4;
constexpr std::uint8_t kFrames[] = {1, game::section00::kSpriteFramesEnd};
constexpr std::uint8_t kDelays[] = {4};
// The bursts of the targets a shot breaks share them too.
constexpr std::uint32_t kFaceScripts[] = {s24::kNormalFace,     s24::kLyingDownFace,  s24::kPoorResultFace,
                                          s24::kGoodResultFace, s24::kRecoveringFace, s24::kBurstSpriteScript};

// The d-pad's four directions, commands 0-3 (up, down, right, left), turn the actor to face +z,
// -z, +x and -x: a direction's offset added to the actor's yaw comes to 0 where it faces it.
constexpr float kHeadingOffsets[] = {0.0f, 180.0f, 270.0f, 90.0f};

// C-up's walk, command 12.
constexpr std::uint32_t kWalkCommand = 12;
constexpr float kWalkSpeed = 6.0f;

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr std::pair<std::uint32_t, double> kDoubles[] = {
    {s24::kDegreesToRadians, kRadiansPerDegree},
    {s24::kFireRadians, kRadiansPerDegree},
    {s24::kShotStepRadians, kRadiansPerDegree},
    {s24::kUnsignedBias, 4294967296.0},
    {s24::kAcceleration, 0.5},
    {s24::kDeceleration, 0.5},
    {s24::kZoomPitchStep, 0.25},
    {s24::kResultGoalFraction, 0.5},
    {s24::kFaceGoalFraction, 0.5},
};

// The models and animations the code names: the held model, the shots and targets, the target
// kinds', the impact and hit effects', the bursts' and the showcase's. The shadow and the marks
// are the world's shadow, 775, which the world's part of the image gives.
constexpr std::uint32_t kModels[] = {550, 551, 553, 1269, 1390, 2541, 2853, 2854, 2855, 2857};
constexpr std::uint32_t kAnimations[] = {554, 1270, 1391, 1392, 2856, 2858};

// Course 0: its scene and mesh, items 100 and 101 of table 50; the mesh one floor of open ground
// over the targets' grid (lines -8 to 9, 200 apart, with their probes 50 either side).
constexpr std::uint32_t kSceneItem = 100;
constexpr std::uint32_t kMeshItem = 101;
constexpr std::int32_t kFloorHalfSize = 2000;
constexpr float kFloorEdge = kFloorHalfSize;

}  // namespace

void put(GameImageRows& image) {
    image.put_overlay_bytes(kShooting, s24::kActorStart, floats({std::begin(kStart), std::end(kStart)}));
    image.put_overlay_bytes(kShooting, s24::kBodyItems, words({kBodyItem}));
    image.put_overlay_bytes(kShooting, s24::kFaceItems, words({kFirstFace}));
    std::vector<std::int16_t> images;
    for (std::int16_t i = 1; i <= static_cast<std::int16_t>(s24::kImageCount); ++i) {
        images.push_back(i);
    }
    image.put_overlay_bytes(kShooting, s24::kImageOffsets, halves(images));
    image.put_overlay_bytes(kShooting, s24::kAnimationOffsets,
                            halves(std::vector<std::int16_t>(s24::kAnimationCount, kAnimationOffset)));
    image.put_item(0, kBodyItem, empty_model());
    image.put_item(0, kBodyItem + kAnimationOffset, one_channel_animation(kAnimationLength));

    for (std::uint32_t face = 0; face < s24::kFaceCount; ++face) {
        image.put_item(0, kFirstFace + face, four_bit_picture(kFirstFace + face, kFaceSide, kFaceSide));
    }
    image.put_overlay_bytes(kShooting, s24::kVoiceIconItems, words({std::begin(kVoiceIcons), std::end(kVoiceIcons)}));
    image.put_overlay_bytes(kShooting, s24::kBannerItems, words({std::begin(kBanners), std::end(kBanners)}));
    for (const Picture& picture : kHudPictures) {
        image.put_item(0, picture.item, four_bit_picture(picture.item, picture.width, picture.height));
    }

    image.put_overlay_bytes(kShooting, kFaceFrames, {std::begin(kFrames), std::end(kFrames)});
    image.put_overlay_bytes(kShooting, kFaceDelays, {std::begin(kDelays), std::end(kDelays)});
    for (const std::uint32_t script : kFaceScripts) {
        image.put_overlay_bytes(kShooting, script, sprite_script(kFaceFrames, kFaceDelays));
    }
    image.put_overlay_bytes(kShooting, s24::kHeadingOffsets,
                            floats({std::begin(kHeadingOffsets), std::end(kHeadingOffsets)}));
    image.put_overlay_bytes(kShooting, s24::kTargetSpeeds + 4 * kWalkCommand, floats({kWalkSpeed}));
    for (const auto& [address, value] : kDoubles) {
        image.put_overlay_bytes(kShooting, address, double_bytes(value));
    }

    for (const std::uint32_t item : kModels) {
        image.put_item(0, item, empty_model());
    }
    for (const std::uint32_t item : kAnimations) {
        image.put_item(0, item, one_channel_animation(kAnimationLength));
    }
    image.put_item(50, kSceneItem, race_course::scene_item());
    image.put_item(50, kMeshItem,
                   floor_mesh_item(GameImageRows::kCollisionCellsPerUnit, -kFloorHalfSize, kFloorHalfSize,
                                   {{-kFloorEdge, -kFloorEdge, kFloorEdge, kFloorEdge, s24::kOpenGround}}));
}

}  // namespace test_support::section24_image_rows
