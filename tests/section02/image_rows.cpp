// Section 2's rows of the game image, its menus: what the title, the file screen and the stage map
// read from their overlay's data and the items they load. Item numbers are synthetic, each
// screen's its own, so that a screen that loads another's list shows.
#include "test_support/game_image_rows.h"

#include "game/section02/file_screen.h"
#include "game/section02/stage_map_setup.h"
#include "game/section02/title_screen.h"
#include "test_support/image_bytes.h"

#include <iterator>
#include <vector>

namespace test_support::section02_image_rows {

namespace {

using namespace image_bytes;

constexpr std::uint32_t kMenus = 2;

// Each screen's asset list: how many images, and the first of its table-0 items.
struct AssetList {
    std::uint32_t address;
    std::uint32_t first_item;
    std::uint32_t images;
};
constexpr AssetList kAssetLists[] = {
    {game::section02::kTitleAssetList, 2400, 6},
    {game::section02::kFileAssetList, 2410, 49},
    {game::section02::kMapAssetList, 2460, 47},
};
constexpr std::int32_t kAssetListEnd = -1;

// The display list that sets the title prompt's render state: a no-op that carries the list's
// address, then the end.
constexpr std::uint32_t kPromptStateListEnd = 0xDF000000;

// The file card's jump tables: where each of its five labels and each of the five characters of
// its count lead, as the overlay's code lays them out.
constexpr std::uint32_t kLabelJumps = 0x801C5538;
constexpr std::uint32_t kLabelTargets[5] = {0x801BE7C0, 0x801BE7D0, 0x801BE7E0, 0x801BE7F0, 0x801BE800};
constexpr std::uint32_t kCountJumps = 0x801C5550;
constexpr std::uint32_t kCountTargets[5] = {0x801BE890, 0x801BE8B8, 0x801BE8F0, 0x801BE8FC, 0x801BE918};

// The stage map's scene: a model and eight animations of table 0 and four models of table 51, all
// empty blocks (a model without nodes).
constexpr std::uint32_t kSceneItems[] = {917, 918, 919, 920, 921, 922, 923, 924, 925};
constexpr std::uint32_t kSecondSceneItems[] = {1235, 1236, 1237, 1238};
constexpr std::size_t kEmptyBlockSize = 48;

}  // namespace

void put(GameImageRows& image) {
    for (const AssetList& list : kAssetLists) {
        std::vector<std::uint32_t> entries;
        for (std::uint32_t k = 0; k < list.images; ++k) {
            entries.push_back(list.first_item + k);
            entries.push_back(k);
            image.keep_default_item(0, list.first_item + k);
        }
        entries.push_back(static_cast<std::uint32_t>(kAssetListEnd));
        image.put_overlay_bytes(kMenus, list.address, words(entries));
    }
    image.put_overlay_bytes(kMenus, game::section02::kTitlePromptStateList,
                            words({0, game::section02::kTitlePromptStateList, kPromptStateListEnd, 0}));
    image.put_overlay_bytes(kMenus, kLabelJumps, words({std::begin(kLabelTargets), std::end(kLabelTargets)}));
    image.put_overlay_bytes(kMenus, kCountJumps, words({std::begin(kCountTargets), std::end(kCountTargets)}));
    const std::vector<std::uint8_t> empty(kEmptyBlockSize, 0);
    for (const std::uint32_t item : kSceneItems) {
        image.put_item(0, item, empty);
    }
    for (const std::uint32_t item : kSecondSceneItems) {
        image.put_item(51, item, empty);
    }
}

}  // namespace test_support::section02_image_rows
