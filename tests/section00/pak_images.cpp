#include "pak_images.h"

#include <algorithm>

namespace section00_test {

namespace {

void put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = static_cast<std::uint8_t>(v >> 8);
    at[1] = static_cast<std::uint8_t>(v);
}

void put32(std::uint8_t* at, std::uint32_t v) {
    put16(at, static_cast<std::uint16_t>(v >> 16));
    put16(at + 2, static_cast<std::uint16_t>(v));
}

}  // namespace

std::uint16_t pak_be16(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]); }

std::uint32_t pak_be32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(pak_be16(bytes)) << 16 | pak_be16(bytes + 2);
}

std::array<std::uint8_t, 32> pak_id_block(std::uint16_t device, std::uint8_t banks, std::uint8_t version) {
    std::array<std::uint8_t, 32> id{};
    put32(&id[4], 0x5EED1234);
    for (std::uint32_t i = 0; i < 16; ++i) {
        id[8 + i] = static_cast<std::uint8_t>(0xA1 + 3 * i);  // the serial
    }
    put16(&id[24], device);
    id[26] = banks;
    id[27] = version;
    std::uint32_t sum = 0;
    std::uint32_t inverted = 0;
    for (std::uint32_t i = 0; i < 28; i += 2) {
        sum += pak_be16(&id[i]);
        inverted += 0xFFFFu - pak_be16(&id[i]);
    }
    put16(&id[28], static_cast<std::uint16_t>(sum));
    put16(&id[30], static_cast<std::uint16_t>(inverted));
    return id;
}

bool pak_id_is_valid(const std::uint8_t* id) {
    std::uint32_t sum = 0;
    std::uint32_t inverted = 0;
    for (std::uint32_t i = 0; i < 28; i += 2) {
        sum += pak_be16(id + i);
        inverted += 0xFFFFu - pak_be16(id + i);
    }
    return pak_be16(id + 28) == (sum & 0xFFFF) && pak_be16(id + 30) == (inverted & 0xFFFF);
}

PakImage::PakImage(std::uint32_t banks)
    : banks_(banks), id_(pak_id_block(kDeviceWord, static_cast<std::uint8_t>(banks), kVersion)), tables_(banks) {
    for (std::uint32_t b = 0; b < banks; ++b) {
        const std::uint32_t offset = b == 0 ? first_data_page() : 1;
        for (std::uint32_t p = 0; p < 128; ++p) {
            tables_[b][p] = p < offset ? 0 : 3;
        }
    }
}

void PakImage::add_note(std::uint32_t slot, const PakNote& note) {
    std::array<std::uint8_t, 32>& entry = directory_.at(slot);
    put32(&entry[0], note.game);
    put16(&entry[4], note.company);
    put16(&entry[6], note.pages.empty() ? 0 : note.pages.front().link());
    std::copy(note.extension.begin(), note.extension.end(), entry.begin() + 12);
    std::copy(note.name.begin(), note.name.end(), entry.begin() + 16);
    for (std::size_t i = 0; i < note.pages.size(); ++i) {
        set_entry(note.pages[i], i + 1 < note.pages.size() ? note.pages[i + 1].link() : 1);
    }
}

PakCard PakImage::card() const {
    PakCard card{};
    for (const std::uint32_t block : {1u, 3u, 4u, 6u}) {
        std::copy(id_.begin(), id_.end(), card.begin() + kBlock * block);
    }
    for (std::uint32_t i = 0; i < 32; ++i) {
        card[kBlock * 7 + i] = static_cast<std::uint8_t>(0x40 + i);  // the label
    }
    for (std::uint32_t b = 0; b < banks_; ++b) {
        std::array<std::uint8_t, 256> bytes{};
        for (std::uint32_t p = 0; p < 128; ++p) {
            put16(&bytes[2 * p], tables_[b][p]);
        }
        const std::uint32_t offset = b == 0 ? first_data_page() : 1;
        std::uint8_t sum = 0;
        for (std::uint32_t i = 2 * offset; i < 256; ++i) {
            sum = static_cast<std::uint8_t>(sum + bytes[i]);
        }
        bytes[1] = sum;
        std::copy(bytes.begin(), bytes.end(), card.begin() + kBlock * inode_block(b));
        std::copy(bytes.begin(), bytes.end(), card.begin() + kBlock * mirror_block(b));
    }
    for (std::uint32_t slot = 0; slot < 16; ++slot) {
        std::copy(directory_[slot].begin(), directory_[slot].end(), card.begin() + kBlock * directory_block(slot));
    }
    return card;
}

}  // namespace section00_test
