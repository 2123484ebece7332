#pragma once
// Known microcodes, identified by XXH3-64 hashes of the leading bytes of their text and data
// segments. The database is data: the program builds it from its build settings, tests from
// synthetic microcode images.

#include "prism/gbi.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Prism {

constexpr std::uint64_t kPlaceholderHash = ~0ull;

struct GBIDatabaseRecord {
    std::string label;  // for people only
    GBIFamily family = GBIFamily::Unsupported;
    GBIFlags flags;
    bool pointLighting = false;
};

struct GBIHashEntry {
    std::uint32_t size = 0;            // leading bytes the hash covers
    std::uint64_t hash = 0;            // of those bytes as guest RAM holds them (words in host order)
    std::vector<std::size_t> records;  // indices into the database's records
};

// One microcode revision with its text and data prefixes, as a build setting names it.
struct GBIMicrocode {
    GBIDatabaseRecord record;
    std::uint32_t textSize = 0;
    std::uint64_t textHash = kPlaceholderHash;
    std::uint32_t dataSize = 0;
    std::uint64_t dataHash = kPlaceholderHash;
};

class GBIDatabase {
public:
    // Microcodes that share a (size, hash) prefix share one hash entry listing all of them.
    explicit GBIDatabase(const std::vector<GBIMicrocode>& microcodes);
    // Direct form: entries refer to records by index; both tables are sorted by size here.
    GBIDatabase(std::vector<GBIDatabaseRecord> records, std::vector<GBIHashEntry> text, std::vector<GBIHashEntry> data);

    const std::vector<GBIDatabaseRecord>& records() const { return records_; }
    const std::vector<GBIHashEntry>& textEntries() const { return text_; }
    const std::vector<GBIHashEntry>& dataEntries() const { return data_; }

    // Longest matching text and data prefixes, then the last text record also listed for the data
    // match; nullopt (with the messages) when there is none. Both segments must be readable for
    // the largest entry size of their table.
    std::optional<std::size_t> identify(const std::uint8_t* textBytes, const std::uint8_t* dataBytes) const;

    std::uint32_t largestTextSize() const;
    std::uint32_t largestDataSize() const;

private:
    void sortBySize();

    std::vector<GBIDatabaseRecord> records_;
    std::vector<GBIHashEntry> text_;
    std::vector<GBIHashEntry> data_;
};

// The microcodes of the supported game, from the build settings beside the cartridge hash.
GBIDatabase gameMicrocodeDatabase();

}  // namespace Prism
