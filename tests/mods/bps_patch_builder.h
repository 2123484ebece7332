#pragma once
// BPS patches made in tests.

#include "runtime/mods/bps_patch.h"

#include <cstdint>
#include <vector>

namespace mods_test {

// Builds BPS patches action by action, with a correct footer unless told otherwise.
class PatchBuilder {
public:
    PatchBuilder(std::size_t source_size, std::size_t target_size) {
        bytes_ = {'B', 'P', 'S', '1'};
        number(source_size);
        number(target_size);
        number(0);  // no metadata
    }
    PatchBuilder& source_read(std::uint64_t length) { return command(0, length); }
    PatchBuilder& target_read(std::vector<std::uint8_t> data) {
        command(1, data.size());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    PatchBuilder& source_copy(std::uint64_t length, std::int64_t delta) { return command(2, length).delta(delta); }
    PatchBuilder& target_copy(std::uint64_t length, std::int64_t delta) { return command(3, length).delta(delta); }

    std::vector<std::uint8_t> finish(const std::vector<std::uint8_t>& source, const std::vector<std::uint8_t>& target) {
        std::vector<std::uint8_t> patch = bytes_;
        word(patch, runtime::mods::crc32(source));
        word(patch, runtime::mods::crc32(target));
        word(patch, runtime::mods::crc32(patch));
        return patch;
    }
    std::vector<std::uint8_t> finish_with_zero_checksums() {
        std::vector<std::uint8_t> patch = bytes_;
        patch.insert(patch.end(), 12, 0);
        return patch;
    }

private:
    PatchBuilder& command(std::uint64_t action, std::uint64_t length) {
        number(((length - 1) << 2) | action);
        return *this;
    }
    PatchBuilder& delta(std::int64_t value) {
        number((static_cast<std::uint64_t>(value < 0 ? -value : value) << 1) | (value < 0 ? 1 : 0));
        return *this;
    }
    void number(std::uint64_t value) {
        for (;;) {
            const std::uint8_t low = value & 0x7F;
            value >>= 7;
            if (value == 0) {
                bytes_.push_back(0x80 | low);
                return;
            }
            bytes_.push_back(low);
            --value;
        }
    }
    static void word(std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace mods_test
