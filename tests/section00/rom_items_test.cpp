// Cartridge items: the LZSS stream decoder on hand-made streams and on encoded items long enough
// to need several staging refills, and the scene bump pointer.
#include "game/section00/rom_items.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using section00_test::Section00Test;
using test_support::Cartridge;
namespace item = game::section00::rom_item;

constexpr std::uint32_t kItemRom = 0x4000;
constexpr std::uint32_t kItemDestination = 0x80200000;
constexpr std::uint8_t kUntouched = 0xEE;

// Builds a stream group by group: one flag byte in front of every eight items.
class Stream {
public:
    Stream& literal(std::uint8_t byte) {
        next_item(true);
        bytes_.push_back(byte);
        return *this;
    }
    Stream& match(std::uint32_t position, std::uint32_t length) {
        next_item(false);
        bytes_.push_back(static_cast<std::uint8_t>(position));
        bytes_.push_back(static_cast<std::uint8_t>(((position >> 2) & 0xC0) | (length - 3)));
        return *this;
    }
    Stream& raw(std::vector<std::uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }

private:
    void next_item(bool is_literal) {
        if (items_ % 8 == 0) {
            flag_at_ = bytes_.size();
            bytes_.push_back(0);
        }
        if (is_literal) {
            bytes_[flag_at_] |= static_cast<std::uint8_t>(1 << (items_ % 8));
        }
        ++items_;
    }
    std::vector<std::uint8_t> bytes_;
    std::size_t flag_at_ = 0;
    std::size_t items_ = 0;
};

std::vector<std::uint8_t> repeat(std::uint8_t byte, std::size_t count) {
    return std::vector<std::uint8_t>(count, byte);
}

Stream literals(std::uint32_t count) {
    Stream s;
    for (std::uint32_t i = 0; i < count; ++i) {
        s.literal(static_cast<std::uint8_t>(i + 1));
    }
    return s;
}

class RomItemTest : public Section00Test {
protected:
    // Decodes an LZSS item of `item_size` with the given stored bytes; the destination is marked
    // beyond the item so that an overrun shows.
    std::int32_t decode(const std::vector<std::uint8_t>& stored, std::uint32_t item_size) {
        Cartridge cartridge;
        cartridge.put_item(kItemRom, 1, stored, item_size);
        prepare_rom_dma(cartridge);
        ram.write_bytes(kItemDestination, repeat(kUntouched, item_size + 64));
        return call(velm_rom_stream_decode, {kItemRom, kItemDestination}).s_v0();
    }
    std::vector<std::uint8_t> output(std::size_t count) const { return ram.read_bytes(kItemDestination, count); }
};

struct DecodeCase {
    std::string name;
    std::vector<std::uint8_t> stored;
    std::uint32_t item_size;
    std::vector<std::uint8_t> expected;
};

class RomItemDecode : public RomItemTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(RomItemDecode, ProducesTheItemsBytes) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(decode(c.stored, c.item_size), static_cast<std::int32_t>(c.expected.size()));
    EXPECT_EQ(output(c.expected.size()), c.expected);
    EXPECT_EQ(mem.u8(kItemDestination + static_cast<std::uint32_t>(c.expected.size())), kUntouched);
}

std::vector<std::uint8_t> wrap_expected() {
    // 66 literals bring the write position from 958 to 0; a match from 1020 then reads the last
    // four literals and goes on with the bytes it has just written at 0..3.
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < 66; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i + 1));
    }
    for (std::uint32_t k = 0; k < 8; ++k) {
        bytes.push_back(static_cast<std::uint8_t>(63 + k % 4));
    }
    return bytes;
}

std::vector<std::uint8_t> clear_wrap_expected() {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < 70; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i + 1));
    }
    for (std::uint8_t b = 63; b <= 70; ++b) {
        bytes.push_back(b);
    }
    return bytes;
}

std::vector<std::uint8_t> match_wrap_expected() {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < 66; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i + 1));
    }
    for (const std::uint8_t b : {1, 2, 3, 4, 65, 66, 1, 2, 3, 4}) {
        bytes.push_back(b);
    }
    return bytes;
}

std::vector<std::uint8_t> eight_literals() {
    std::vector<std::uint8_t> bytes;
    for (std::uint8_t i = 1; i <= 8; ++i) {
        bytes.push_back(i);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RomItemDecode,
    ::testing::Values(
        DecodeCase{"EmptyStream", {}, 16, {}},
        DecodeCase{"FlagByteOfLiterals", Stream{}.raw({0xFF, 1, 2, 3, 4, 5, 6, 7, 8}).bytes(), 8, eight_literals()},
        DecodeCase{"MatchReadsWhatItWrites", Stream{}.raw({0x01, 0x4C, 0xBE, 0xC2}).bytes(), 6, repeat(0x4C, 6)},
        DecodeCase{"MatchCutAfterItsFirstByte", Stream{}.raw({0x00, 0x10}).bytes(), 16, {}},
        DecodeCase{"WindowStartsZeroed", Stream{}.match(0, 3).bytes(), 3, repeat(0, 3)},
        DecodeCase{"WindowWrapsAround", literals(66).match(1020, 8).bytes(), 74, wrap_expected()},
        DecodeCase{"MaximumLengthMatch", Stream{}.literal(0x41).match(958, 66).bytes(), 67, repeat(0x41, 67)},
        // Written at 958..960; a match whose source ends right where it starts writing copies the
        // old bytes, one that starts a byte later reads the byte it has just written.
        DecodeCase{"MatchJustClearOfItsWrites",
                   Stream{}.literal(0xA1).literal(0xB2).literal(0xC3).match(958, 3).bytes(),
                   6,
                   {0xA1, 0xB2, 0xC3, 0xA1, 0xB2, 0xC3}},
        DecodeCase{"MatchOneByteIntoItsWrites",
                   Stream{}.literal(0xA1).literal(0xB2).literal(0xC3).match(959, 3).bytes(),
                   6,
                   {0xA1, 0xB2, 0xC3, 0xB2, 0xC3, 0xB2}},
        // A match from the write position itself reads each byte just before it rewrites it.
        DecodeCase{"MatchFromTheWritePosition",
                   Stream{}.literal(0xA1).literal(0xB2).match(960, 4).bytes(),
                   6,
                   {0xA1, 0xB2, 0, 0, 0, 0}},
        // 70 literals end at window position 3: a match of 8 from 1020 reads across the window's
        // end into bytes written before it, and none of its own.
        DecodeCase{"ClearMatchAcrossTheWindowEnd", literals(70).match(1020, 8).bytes(), 78, clear_wrap_expected()},
        // A match writes window positions 0..3; a later match reads them back across the end.
        DecodeCase{"MatchReadsAMatchAcrossTheWindowEnd", literals(66).match(958, 4).match(1022, 6).bytes(), 76,
                   match_wrap_expected()}),
    [](const auto& info) { return info.param.name; });

TEST_F(RomItemTest, AStreamLongerThanItsItemFailsWithoutWritingPastTheItem) {
    EXPECT_EQ(decode(literals(10).bytes(), 6), -1);
    EXPECT_EQ(output(7), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, kUntouched}));
    // A match that crosses the item's end stops at the end as well.
    EXPECT_EQ(decode(Stream{}.literal(9).match(958, 20).bytes(), 5), -1);
    EXPECT_EQ(output(6), (std::vector<std::uint8_t>{9, 9, 9, 9, 9, kUntouched}));
}

// The decoder's frame holds the reader's and writer's words as the game's byte-by-byte calls leave
// them: nine stored bytes fetched in one chunk of 9, the end found on a tenth read.
TEST_F(RomItemTest, LeavesItsFrameWordsAsTheBytewiseReaderWould) {
    ASSERT_EQ(decode(Stream{}.raw({0xFF, 1, 2, 3, 4, 5, 6, 7, 8}).bytes(), 8), 8);
    const std::uint32_t frame = kStackTop - 24;
    EXPECT_EQ(mem.u32(frame + 0x00), 0u);                        // remaining
    EXPECT_EQ(mem.u16(frame + 0x04), 1u);                        // bytes left: 9, less 8 reads
    EXPECT_EQ(mem.u32(frame + 0x08), kItemRom + 16 + 1024);      // next ROM
    EXPECT_EQ(mem.u32(frame + 0x0C), item::kStagingBuffer + 9);  // read pointer
    EXPECT_EQ(mem.u32(frame + 0x10), item::kStagingBuffer);      // staging buffer
    EXPECT_EQ(mem.u32(frame + 0x14), kItemDestination + 8);      // output
}

class RomItemRoundTrip : public RomItemTest, public ::testing::WithParamInterface<std::uint32_t> {};

// Stored lengths around and beyond the 1 KiB staging buffer take several refills.
TEST_P(RomItemRoundTrip, DecodesWhatTheEncoderStored) {
    std::vector<std::uint8_t> input;
    std::uint32_t seed = 12345;
    for (std::uint32_t i = 0; i < GetParam(); ++i) {
        seed = seed * 1103515245u + 12345u;
        input.push_back(i % 97 < 40 ? static_cast<std::uint8_t>(seed >> 24) : static_cast<std::uint8_t>(i % 7));
    }
    const std::vector<std::uint8_t> stored = test_support::lzss_encode(input);
    EXPECT_EQ(decode(stored, static_cast<std::uint32_t>(input.size())), static_cast<std::int32_t>(input.size()));
    EXPECT_EQ(output(input.size()), input);
    // The window in guest RAM ends as the game's decoder leaves it: the last KiB of output, the
    // first byte written at 958, and zeros where fewer bytes were written.
    std::vector<std::uint8_t> window(item::kBufferSize, 0);
    for (std::size_t j = input.size() > item::kBufferSize ? input.size() - item::kBufferSize : 0; j < input.size();
         ++j) {
        window[(item::kWindowStart + j) % item::kBufferSize] = input[j];
    }
    EXPECT_EQ(ram.read_bytes(item::kWindow, item::kBufferSize), window);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RomItemRoundTrip, ::testing::Values(1000u, 2047u, 4096u, 20000u));

// The stream format decoded a byte at a time, as plainly as it reads: a flag byte for every eight
// items, lowest bit first, 1 for a literal and 0 for a match of a 10-bit window position and a
// length of 3 to 66 bytes copied one by one, so that a match starting close behind the write
// position repeats what it has just written. Every output byte also goes into the 1 KiB window.
struct ReferenceDecode {
    std::vector<std::uint8_t> output;
    std::vector<std::uint8_t> window = std::vector<std::uint8_t>(item::kBufferSize, 0);
};
ReferenceDecode reference_decode(const std::vector<std::uint8_t>& stored) {
    ReferenceDecode out;
    std::uint32_t position = item::kWindowStart;
    const auto put = [&](std::uint8_t byte) {
        out.output.push_back(byte);
        out.window[position] = byte;
        position = (position + 1) % item::kBufferSize;
    };
    std::size_t at = 0;
    while (at < stored.size()) {
        const std::uint8_t flags = stored[at++];
        for (int bit = 0; bit < 8 && at < stored.size(); ++bit) {
            if ((flags >> bit) & 1) {
                put(stored[at++]);
                continue;
            }
            if (at + 1 >= stored.size()) {
                return out;
            }
            const std::uint32_t from = stored[at] | ((stored[at + 1] & 0xC0u) << 2);
            const std::uint32_t length = (stored[at + 1] & 0x3Fu) + 3;
            at += 2;
            for (std::uint32_t k = 0; k < length; ++k) {
                put(out.window[(from + k) % item::kBufferSize]);
            }
        }
    }
    return out;
}

// Streams of random items with matches at every distance behind the write position (the short
// ones repeating a pattern of that period), from ahead of it and across the window's end, long
// enough for many staging refills; the decoder's bytes and window are the reference's.
TEST_F(RomItemTest, RandomStreamsDecodeAsTheBytewiseReference) {
    std::uint32_t seed = 0x2468ACE1;
    const auto next = [&](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    for (const std::uint32_t items : {300u, 5000u, 40000u}) {
        Stream stream;
        std::uint32_t position = item::kWindowStart;
        std::uint32_t written = 0;
        for (std::uint32_t i = 0; i < items; ++i) {
            const std::uint32_t length = 3 + next(64);
            if (next(3) == 0 || written < 16) {
                stream.literal(static_cast<std::uint8_t>(next(256)));
                ++written;
                position = (position + 1) % item::kBufferSize;
                continue;
            }
            // Half the matches start 1 to 80 bytes behind the write position, the rest anywhere.
            const std::uint32_t from =
                next(2) == 0 ? (position + item::kBufferSize - 1 - next(80)) % item::kBufferSize : next(1024);
            stream.match(from, length);
            written += length;
            position = (position + length) % item::kBufferSize;
        }
        const std::vector<std::uint8_t> stored = stream.bytes();
        const ReferenceDecode expected = reference_decode(stored);
        ASSERT_EQ(expected.output.size(), written);
        const auto size = static_cast<std::uint32_t>(expected.output.size());
        EXPECT_EQ(decode(stored, size), static_cast<std::int32_t>(size)) << items;
        EXPECT_EQ(output(size), expected.output) << items;
        EXPECT_EQ(ram.read_bytes(item::kWindow, item::kBufferSize), expected.window) << items;
    }
}

TEST_F(RomItemTest, AStoredLengthOfTwoChunksIsFetchedAsTwoWholeChunks) {
    // 2048 stored bytes of literal groups: 227 full groups and a last flag byte with four literals.
    Stream stream;
    std::vector<std::uint8_t> expected;
    for (std::uint32_t i = 0; i < 227 * 8 + 4; ++i) {
        stream.literal(static_cast<std::uint8_t>(i * 7 + 1));
        expected.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    }
    const std::vector<std::uint8_t> stored = stream.bytes();
    ASSERT_EQ(stored.size(), 2048u);
    EXPECT_EQ(decode(stored, static_cast<std::uint32_t>(expected.size())), static_cast<std::int32_t>(expected.size()));
    EXPECT_EQ(output(expected.size()), expected);
    // The staging buffer holds the second chunk: the stored bytes 1024..2047, fetched from ROM
    // offset 1040 of the item.
    EXPECT_EQ(ram.read_bytes(item::kStagingBuffer, item::kBufferSize),
              std::vector<std::uint8_t>(stored.begin() + 1024, stored.end()));
}

struct BumpCase {
    std::uint32_t before;
    std::uint32_t after;
};

class SceneBump : public Section00Test, public ::testing::WithParamInterface<BumpCase> {};

TEST_P(SceneBump, AlignsUpToSixteen) {
    call(velm_scene_bump_set, {GetParam().before});
    EXPECT_EQ(call(velm_scene_bump_get).v0(), GetParam().before);
    call(velm_scene_bump_align16);
    EXPECT_EQ(mem.u32(item::kSceneBumpPointer), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Pointers, SceneBump,
                         ::testing::Values(BumpCase{0x80300000, 0x80300000}, BumpCase{0x80300001, 0x80300010},
                                           BumpCase{0x8030000F, 0x80300010}, BumpCase{0x80300010, 0x80300010}),
                         [](const auto& info) { return "Low" + std::to_string(info.param.before & 0xFF); });

}  // namespace
