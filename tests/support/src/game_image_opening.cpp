// The opening in the game image: what the world plays in area 376 after the boot screen, whose
// script ends by leaving the world for the title.
#include "test_support/game_image.h"

#include <cstdint>
#include <vector>

namespace test_support {

namespace {
// Named after the file: the library compiles in batches, and each file gives its own names.
namespace game_image_opening {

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

}  // namespace game_image_opening
}  // namespace

void GameImage::put_opening() {
    using namespace game_image_opening;
    put_area_on_the_first_room(kOpeningArea);
    std::vector<std::uint8_t> stream;
    for (const std::uint16_t half : kOpeningStream) {
        stream.push_back(static_cast<std::uint8_t>(half >> 8));
        stream.push_back(static_cast<std::uint8_t>(half));
    }
    put_area_cutscene(kOpeningArea, kOpeningCutscene, {stream});
}

}  // namespace test_support
