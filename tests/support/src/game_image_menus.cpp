// The menus in the game image: what the title, the file screen and the stage map read from their
// overlay's data (section 2) and the items they load, and the opening the world plays in area 376
// after the boot screen, whose script ends by leaving the world for the title. Item numbers are
// synthetic, each screen's its own, so that a screen that loads another's list shows.
#include "test_support/game_image.h"

#include "game/section00/game_modes.h"
#include "game/section02/file_screen.h"
#include "game/section02/stage_map_setup.h"
#include "game/section02/title_screen.h"

#include <stdexcept>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_menus {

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

// The opening: one track that waits, then leaves the world for the title (the area change to
// destination -2), each step a batch of its own; then the track's end.
constexpr std::int32_t kOpeningArea = 376;
constexpr std::uint32_t kOpeningCutscene = 0x160700;
constexpr std::uint16_t kOpcodeEndOfTrack = 0;
constexpr std::uint16_t kOpcodeEndOfBatch = 1;
constexpr std::uint16_t kOpcodeWait = 2;
constexpr std::uint16_t kOpcodeAreaChange = 9;
constexpr std::uint16_t kOpeningTicks = 2;
constexpr std::uint16_t kToTheTitle = 0xFFFE;  // -2
constexpr std::uint16_t kNoTransition = 0;
constexpr std::uint16_t kOpeningStream[] = {kOpcodeWait, kOpeningTicks, kOpcodeEndOfBatch, kOpcodeAreaChange,
                                            kToTheTitle, kNoTransition, kOpcodeEndOfBatch, kOpcodeEndOfTrack};

}  // namespace game_image_menus
}  // namespace

void GameImage::put_menu_bytes(std::uint32_t address, const std::vector<std::uint8_t>& bytes) {
    using namespace game_image_menus;
    rows_.put_overlay_bytes(kMenus, address, bytes);
}

void GameImage::put_menu_words(std::uint32_t address, const std::vector<std::uint32_t>& words) {
    std::vector<std::uint8_t> bytes;
    for (const std::uint32_t word : words) {
        append_u32(bytes, word);
    }
    put_menu_bytes(address, bytes);
}

void GameImage::put_menus() {
    using namespace game_image_menus;
    for (const AssetList& list : kAssetLists) {
        std::vector<std::uint32_t> words;
        for (std::uint32_t k = 0; k < list.images; ++k) {
            words.push_back(list.first_item + k);
            words.push_back(k);
            rows_.keep_default_item(0, list.first_item + k);
        }
        words.push_back(static_cast<std::uint32_t>(kAssetListEnd));
        put_menu_words(list.address, words);
    }
    put_menu_words(game::section02::kTitlePromptStateList,
                   {0, game::section02::kTitlePromptStateList, kPromptStateListEnd, 0});
    put_menu_words(kLabelJumps, {std::begin(kLabelTargets), std::end(kLabelTargets)});
    put_menu_words(kCountJumps, {std::begin(kCountTargets), std::end(kCountTargets)});
    const std::vector<std::uint8_t> empty(kEmptyBlockSize, 0);
    for (const std::uint32_t item : kSceneItems) {
        rows_.put_item(0, item, empty);
    }
    for (const std::uint32_t item : kSecondSceneItems) {
        rows_.put_item(51, item, empty);
    }
}

void GameImage::put_opening() {
    using namespace game_image_menus;
    put_area_on_the_first_room(kOpeningArea);
    std::vector<std::uint8_t> stream;
    for (const std::uint16_t half : kOpeningStream) {
        stream.push_back(static_cast<std::uint8_t>(half >> 8));
        stream.push_back(static_cast<std::uint8_t>(half));
    }
    put_area_cutscene(kOpeningArea, kOpeningCutscene, {stream});
}

}  // namespace test_support
