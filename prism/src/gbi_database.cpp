#include "prism/gbi_database.h"

#include <xxhash.h>

#include <algorithm>
#include <cstdio>

namespace Prism {

GBIDatabase::GBIDatabase(const std::vector<GBIMicrocode>& microcodes) {
    auto addTo = [](std::vector<GBIHashEntry>& table, std::uint32_t size, std::uint64_t hash, std::size_t record) {
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const GBIHashEntry& e) { return e.size == size && e.hash == hash; });
        if (it == table.end()) {
            table.push_back({size, hash, {}});
            it = table.end() - 1;
        }
        it->records.push_back(record);
    };
    for (const GBIMicrocode& microcode : microcodes) {
        const std::size_t record = records_.size();
        records_.push_back(microcode.record);
        addTo(text_, microcode.textSize, microcode.textHash, record);
        addTo(data_, microcode.dataSize, microcode.dataHash, record);
    }
    sortBySize();
}

GBIDatabase::GBIDatabase(std::vector<GBIDatabaseRecord> records, std::vector<GBIHashEntry> text,
                         std::vector<GBIHashEntry> data)
    : records_(std::move(records)), text_(std::move(text)), data_(std::move(data)) {
    sortBySize();
}

void GBIDatabase::sortBySize() {
    auto bySize = [](const GBIHashEntry& a, const GBIHashEntry& b) { return a.size < b.size; };
    std::stable_sort(text_.begin(), text_.end(), bySize);
    std::stable_sort(data_.begin(), data_.end(), bySize);
}

namespace {

std::uint32_t largestSize(const std::vector<GBIHashEntry>& table) { return table.empty() ? 0 : table.back().size; }

// Hashes ever longer prefixes incrementally (the table is sorted by size), so each byte is fed once;
// the last, longest match wins.
int longestMatch(const std::vector<GBIHashEntry>& table, const std::uint8_t* bytes) {
    XXH3_state_t* state = XXH3_createState();
    XXH3_64bits_reset(state);
    std::uint32_t hashed = 0;
    std::uint64_t digest = 0;
    int match = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const GBIHashEntry& entry = table[i];
        if (entry.size > hashed) {
            XXH3_64bits_update(state, bytes + hashed, entry.size - hashed);
            digest = XXH3_64bits_digest(state);
            hashed = entry.size;
        }
        if (digest == entry.hash) {
            match = static_cast<int>(i);
        }
        if (entry.hash == kPlaceholderHash) {
            std::printf("HASH: 0x%016llXULL SIZE: 0x%X\n", static_cast<unsigned long long>(digest), hashed);
        }
    }
    XXH3_freeState(state);
    return match;
}

}  // namespace

std::uint32_t GBIDatabase::largestTextSize() const { return largestSize(text_); }
std::uint32_t GBIDatabase::largestDataSize() const { return largestSize(data_); }

std::optional<std::size_t> GBIDatabase::identify(const std::uint8_t* textBytes, const std::uint8_t* dataBytes) const {
    const int textMatch = longestMatch(text_, textBytes);
    const int dataMatch = longestMatch(data_, dataBytes);
    if (textMatch < 0 || dataMatch < 0) {
        std::fprintf(stderr,
                     "Unable to find a matching GBI in the current database. This game is not supported in HLE.\n");
        return std::nullopt;
    }
    const auto& dataRecords = data_[static_cast<std::size_t>(dataMatch)].records;
    std::optional<std::size_t> shared;
    for (std::size_t record : text_[static_cast<std::size_t>(textMatch)].records) {
        if (std::find(dataRecords.begin(), dataRecords.end(), record) != dataRecords.end()) {
            shared = record;
        }
    }
    if (!shared) {
        std::fprintf(stderr,
                     "Unable to find a GBI that is shared between the text and data segment. Is the GBI database "
                     "configured incorrectly?\n");
    }
    return shared;
}

}  // namespace Prism
