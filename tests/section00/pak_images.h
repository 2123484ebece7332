#pragma once
// Controller-pak card images written from the console's controller-pak format: the ID block with
// its backup copies in bank 0's page 0, one inode table per bank and its mirror, the 16-entry
// directory, all big-endian. Tests damage the images they get by editing bytes.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace section00_test {

using PakCard = std::array<std::uint8_t, 32 * 1024>;

struct PakPage {
    std::uint8_t bank;
    std::uint8_t page;
    std::uint16_t link() const { return static_cast<std::uint16_t>(bank << 8 | page); }
};

struct PakNote {
    std::uint16_t company;
    std::uint32_t game;
    std::string extension;  // up to 4 bytes
    std::string name;       // up to 16 bytes
    std::vector<PakPage> pages;
};

class PakImage {
public:
    static constexpr std::uint32_t kBlock = 32;

    // A formatted pak of `banks` banks with no notes.
    explicit PakImage(std::uint32_t banks);

    void add_note(std::uint32_t slot, const PakNote& note);
    // One inode entry as it stands in both copies of its bank's table.
    void set_entry(PakPage page, std::uint16_t value) { tables_.at(page.bank).at(page.page) = value; }
    void set_first_page(std::uint32_t slot, std::uint16_t link) {
        directory_.at(slot)[6] = static_cast<std::uint8_t>(link >> 8);
        directory_.at(slot)[7] = static_cast<std::uint8_t>(link);
    }
    PakCard card() const;

    std::uint32_t banks() const { return banks_; }
    std::uint32_t first_data_page() const { return 2 * banks_ + 3; }
    std::uint32_t inode_block(std::uint32_t bank) const { return 8 + 8 * bank; }
    std::uint32_t mirror_block(std::uint32_t bank) const { return 8 + 8 * banks_ + 8 * bank; }
    std::uint32_t directory_block(std::uint32_t slot) const { return 8 + 16 * banks_ + slot; }

    // The ID block this image carries, as the card holds it.
    std::array<std::uint8_t, 32> id() const { return id_; }
    static constexpr std::uint8_t kVersion = 0x2C;
    static constexpr std::uint16_t kDeviceWord = 0x0301;  // usable, with other bits that a repair keeps

private:
    std::uint32_t banks_;
    std::array<std::uint8_t, 32> id_{};
    std::vector<std::array<std::uint16_t, 128>> tables_;
    std::array<std::array<std::uint8_t, 32>, 16> directory_{};
};

// An ID block with both sums worked out; its device word, bank count and version as given.
std::array<std::uint8_t, 32> pak_id_block(std::uint16_t device, std::uint8_t banks, std::uint8_t version);
// The console's ID checks: the sum of the 14 halfwords and the sum of their complements.
bool pak_id_is_valid(const std::uint8_t* id);
std::uint16_t pak_be16(const std::uint8_t* bytes);
std::uint32_t pak_be32(const std::uint8_t* bytes);

}  // namespace section00_test
