// Section 27's panel-throwing game in the game image: the twin games' rows in its own places.
#include "twin_image_rows.h"

#include "game/section27/addresses.h"
#include "game/section27/scene.h"

namespace test_support::section27_image_rows {

namespace {

using namespace twin_image_rows;
namespace s27 = game::section27;

constexpr TwinSection kPanelThrowing{27,
                                     s27::kLanePositions,
                                     -300.0f,
                                     200.0f,
                                     100.5f,
                                     2.0f,
                                     s27::kThrowOrigins,
                                     s27::kFigureModels,
                                     s27::kFigureSprites,
                                     s27::kFigureAnimations,
                                     s27::kFigureSpriteScript,
                                     0x801C6E90,
                                     0x801C6E94,
                                     {s27::kDegreesToRadians, s27::kDegreesToRadiansFlight},
                                     {0x4CEBC0, 34496, 0x55D8, 100, 372, 64}};

}  // namespace

void put(GameImageRows& image) {
    put_twin(image, kPanelThrowing);
    put_shared_models(image);
}

}  // namespace test_support::section27_image_rows
