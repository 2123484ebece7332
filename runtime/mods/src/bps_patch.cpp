#include "runtime/mods/bps_patch.h"

#include <array>
#include <cstring>
#include <optional>

namespace runtime::mods {

namespace {

constexpr std::size_t kFooterSize = 12;

constexpr std::array<std::uint32_t, 256> make_crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}
constexpr auto kCrcTable = make_crc_table();

class PatchReader {
public:
    explicit PatchReader(std::span<const std::uint8_t> patch) : patch_(patch) {}

    std::size_t position() const { return position_; }
    void skip(std::size_t count) { position_ += count; }

    std::optional<std::uint64_t> number() {
        std::uint64_t value = 0;
        std::uint64_t factor = 1;
        for (;;) {
            if (position_ >= patch_.size() || factor > (1ull << 56)) {
                return std::nullopt;
            }
            const std::uint8_t byte = patch_[position_++];
            value += (byte & 0x7Fu) * factor;
            if (byte & 0x80u) {
                return value;
            }
            factor <<= 7;
            value += factor;
        }
    }

    std::optional<std::int64_t> signed_delta() {
        const auto n = number();
        if (!n) {
            return std::nullopt;
        }
        const auto magnitude = static_cast<std::int64_t>(*n >> 1);
        return (*n & 1) ? -magnitude : magnitude;
    }

    std::uint32_t word_at(std::size_t offset) const {
        return static_cast<std::uint32_t>(patch_[offset]) | static_cast<std::uint32_t>(patch_[offset + 1]) << 8 |
               static_cast<std::uint32_t>(patch_[offset + 2]) << 16 |
               static_cast<std::uint32_t>(patch_[offset + 3]) << 24;
    }

private:
    std::span<const std::uint8_t> patch_;
    std::size_t position_ = 0;
};

// Moves an offset by a signed delta; nothing when the result would leave [0, 2^63).
std::optional<std::uint64_t> moved(std::uint64_t offset, std::int64_t delta) {
    if (delta < 0 && static_cast<std::uint64_t>(-delta) > offset) {
        return std::nullopt;
    }
    return offset + static_cast<std::uint64_t>(delta);
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::uint8_t byte : bytes) {
        c = kCrcTable[(c ^ byte) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

int apply_bps_patch(std::span<const std::uint8_t> source, std::span<const std::uint8_t> patch,
                    std::vector<std::uint8_t>& target) {
    if (patch.size() <= 3 || std::memcmp(patch.data(), "BPS1", 4) != 0) {
        return kBpsInvalidPatch;
    }
    PatchReader reader{patch};
    reader.skip(4);
    const auto source_size = reader.number();
    const auto target_size = reader.number();
    const auto metadata_size = reader.number();
    if (!source_size || !target_size || !metadata_size || *metadata_size >= patch.size() - reader.position()) {
        return kBpsInvalidPatch;
    }
    reader.skip(static_cast<std::size_t>(*metadata_size));
    if (*source_size != source.size()) {
        return kBpsSourceSizeMismatch;
    }
    if (patch.size() < kFooterSize || *target_size > kBpsMaxTargetSize) {
        return kBpsInvalidPatch;
    }

    std::vector<std::uint8_t> output;
    output.reserve(static_cast<std::size_t>(*target_size));
    std::uint64_t source_offset = 0;
    std::uint64_t target_offset = 0;
    const std::size_t actions_end = patch.size() - kFooterSize;
    while (reader.position() < actions_end) {
        const auto command = reader.number();
        if (!command) {
            return kBpsInvalidPatch;
        }
        const std::uint64_t length = (*command >> 2) + 1;
        if (output.size() + length > *target_size) {
            return kBpsInvalidPatch;  // the actions would write past the image the patch promises
        }
        switch (*command & 3) {
            case 0:  // source read
                if (output.size() + length > source.size()) {
                    return kBpsInvalidPatch;
                }
                output.insert(output.end(), source.begin() + static_cast<std::ptrdiff_t>(output.size()),
                              source.begin() + static_cast<std::ptrdiff_t>(output.size() + length));
                break;
            case 1:  // target read
                if (reader.position() + length > patch.size()) {
                    return kBpsInvalidPatch;
                }
                output.insert(output.end(), patch.begin() + static_cast<std::ptrdiff_t>(reader.position()),
                              patch.begin() + static_cast<std::ptrdiff_t>(reader.position() + length));
                reader.skip(static_cast<std::size_t>(length));
                break;
            case 2: {  // source copy
                const auto delta = reader.signed_delta();
                const auto offset = delta ? moved(source_offset, *delta) : std::nullopt;
                if (!offset || *offset + length > source.size()) {
                    return kBpsInvalidPatch;
                }
                output.insert(output.end(), source.begin() + static_cast<std::ptrdiff_t>(*offset),
                              source.begin() + static_cast<std::ptrdiff_t>(*offset + length));
                source_offset = *offset + length;
                break;
            }
            default: {  // target copy: may read bytes it has just written
                const auto delta = reader.signed_delta();
                const auto offset = delta ? moved(target_offset, *delta) : std::nullopt;
                if (!offset || *offset >= output.size()) {
                    return kBpsInvalidPatch;
                }
                target_offset = *offset;
                for (std::uint64_t i = 0; i < length; ++i) {
                    output.push_back(output[static_cast<std::size_t>(target_offset++)]);
                }
                break;
            }
        }
    }
    if (reader.position() != actions_end || output.size() != *target_size) {
        return kBpsInvalidPatch;
    }
    if (reader.word_at(actions_end) != crc32(source) || reader.word_at(actions_end + 4) != crc32(output) ||
        reader.word_at(actions_end + 8) != crc32(patch.first(patch.size() - 4))) {
        return kBpsInvalidPatch;
    }
    target = std::move(output);
    return kBpsApplied;
}

}  // namespace runtime::mods
