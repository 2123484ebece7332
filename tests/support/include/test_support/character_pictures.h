#pragma once
// The six characters' pictures that the minigames' code names by number, seven a character from
// item 2727 on: the race of section 21 shows the first five of each as its players' icons, the
// puzzle race and the cube race all seven as theirs, the bomb battle the first five as its
// portraits. Each of them draws every one as a 24 x 24 4-bit picture with its palette, so the image
// gives each item one such picture, which every reader's rows put alike (the same bytes twice are
// one shared item).

#include "test_support/game_image_rows.h"
#include "test_support/image_bytes.h"

#include <cstdint>

namespace test_support::character_pictures {

constexpr std::uint32_t kFirstItem = 2727;
constexpr std::uint32_t kPerCharacter = 7;
constexpr std::uint32_t kCharacters = 6;
constexpr std::uint32_t kSide = 24;

inline void put(GameImageRows& image) {
    for (std::uint32_t item = kFirstItem; item < kFirstItem + kPerCharacter * kCharacters; ++item) {
        image.put_item(0, item, image_bytes::four_bit_picture(item, kSide, kSide));
    }
}

}  // namespace test_support::character_pictures
