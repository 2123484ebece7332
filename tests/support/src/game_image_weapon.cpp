// The part sets a saved file or a later chapter's may have on, and the weapon they fire: the item
// table's row of each part set (the item-use states it starts on the ground and in the air, on a new press of B, one
// shot out at a time), its creator in the item routine table (the spinning shot, kind 90, whose
// contacts have a type of their own), the shot's routine in the projectile kind table, its model
// and hit shapes, its fade and growth steps, the player's launch points, and the degree factors
// that the attack's aim, the launch and the shot's flight turn headings into directions with. The
// item-use states' rows of the player state table and their animations are the player's
// (game_image_world.cpp).
#include "test_support/game_image.h"

#include "test_support/image_bytes.h"

#include "game/section00/float_matrix_ops.h"
#include "game/section03/functions.h"
#include "game/section03/player_items.h"
#include "game/section03/projectile_motion.h"
#include "game/section03/projectile_slots.h"
#include "game/section03/projectile_straight_shots.h"

#include <bit>
#include <numbers>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_weapon {

using namespace image_bytes;

// The spinning shot's kind and the table-0 items its creator loads.
constexpr std::int32_t kSpinningShot = 90;
constexpr std::uint32_t kShotModelItem = 547;
constexpr std::uint32_t kShotHitShapesItem = 548;
// One sphere at the shot's centre, 20 wide (its record's scale grows it from a fifth).
constexpr std::int16_t kShotHitHeight = 0;
constexpr std::int16_t kShotHitRadius = 20;
// The shot fades a tenth a tick once its 20 ticks of flight are over, while its size closes a
// tenth of the way to unit size every tick.
constexpr double kFadeStep = 0.1;
constexpr double kGrowth = 0.1;

// Each character's launch points, 6-byte rows {x, y, z} in the player's frame (z ahead), five a
// character: point k lies 20 + 10 k ahead, 50 above the feet, a little to the side by its number.
constexpr std::uint32_t kCharacters = 6;

// The doubles that turn degrees into radians for the aim's point ahead, the launch and the shot's
// flight.
constexpr std::uint32_t kDegreeFactors[] = {
    game::section03::kProbeAheadRadians,     game::section03::kFlightVelocityRadians,
    game::section03::kFlightVerticalRadians, game::section03::kAnglesVelocityRadians,
    game::section03::kPitchVerticalRadians,  game::section03::kProbeAheadDistanceRadians};

}  // namespace game_image_weapon
}  // namespace

void GameImage::put_weapon() {
    using namespace game_image_weapon;
    namespace s3 = game::section03;
    namespace fn3 = game::section03::fn;
    // The part set a later chapter's file wears fires the same shot: B uses it as well.
    for (const std::int32_t part_set : {kWornPartSet, kLaterChapterPartSet}) {
        const std::uint32_t row = s3::velm_player_item_entry::kTable +
                                  s3::velm_player_item_entry::kSize * static_cast<std::uint32_t>(part_set);
        rows_.put_overlay_bytes(3, row,
                                words({fn3::velm_player_enter_item_use_17, fn3::velm_player_enter_item_use_18}));
        rows_.put_overlay_bytes(3, row + 8, {1, s3::velm_player_item_entry::kPressed});
        rows_.put_overlay_word(3, s3::kItemRoutineTable + 4 * static_cast<std::uint32_t>(part_set),
                               fn3::velm_projectile_create_90);
    }
    rows_.put_overlay_word(
        3, s3::kProjectileKindTable + s3::velm_projectile_kind_table::kSize * static_cast<std::uint32_t>(kSpinningShot),
        fn3::velm_projectile_update_90);
    rows_.put_overlay_bytes(3, s3::fading_shot_constants::kFadeStep, double_bytes(kFadeStep));
    rows_.put_overlay_bytes(3, s3::fading_shot_constants::kGrowth, double_bytes(kGrowth));
    for (const std::uint32_t factor : kDegreeFactors) {
        rows_.put_overlay_bytes(3, factor, double_bytes(std::numbers::pi / 180.0));
    }
    // The launch turns the player's frame in place about each axis, by section 0's factors.
    for (const std::uint32_t factor :
         {game::section00::kRotateXDegreesToRadians, game::section00::kRotateYDegreesToRadians,
          game::section00::kRotateZDegreesToRadians}) {
        put_boot_word(factor, std::bit_cast<std::uint32_t>(static_cast<float>(std::numbers::pi / 180.0)));
    }
    std::vector<std::int16_t> points;
    for (std::uint32_t c = 0; c < kCharacters; ++c) {
        for (std::int32_t k = 0; k < s3::kSpawnPointRowsPerCharacter; ++k) {
            points.insert(points.end(), {static_cast<std::int16_t>(k - 2), 50, static_cast<std::int16_t>(20 + 10 * k)});
        }
    }
    rows_.put_overlay_bytes(3, s3::kProjectileSpawnPoints, halves(points));
    rows_.put_item(0, kShotModelItem, empty_model());
    rows_.put_item(0, kShotHitShapesItem, hit_shape_asset(kShotHitHeight, kShotHitRadius));
}

}  // namespace test_support
