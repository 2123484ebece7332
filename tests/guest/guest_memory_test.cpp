#include "runtime/guest_memory.h"
#include "runtime/guest_ram_reservation.h"
#include "runtime/guest_record.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using test_support::GuestRam;

TEST(GuestMemory, WordBytesReadMostSignificantFirst) {
    GuestRam ram;
    auto mem = ram.mem();
    mem.set_u32(0x80001000, 0x11223344);
    EXPECT_EQ(mem.u8(0x80001000), 0x11);
    EXPECT_EQ(mem.u8(0x80001001), 0x22);
    EXPECT_EQ(mem.u8(0x80001002), 0x33);
    EXPECT_EQ(mem.u8(0x80001003), 0x44);
    EXPECT_EQ(mem.u16(0x80001000), 0x1122);
    EXPECT_EQ(mem.u16(0x80001002), 0x3344);
    // The word itself sits in host order at its own address.
    std::uint32_t host_word;
    std::memcpy(&host_word, ram.rdram() + 0x1000, 4);
    EXPECT_EQ(host_word, 0x11223344u);
}

TEST(GuestMemory, DoublewordIsHighWordFirst) {
    GuestRam ram;
    auto mem = ram.mem();
    mem.set_u64(0x80002000, 0x0102030405060708ull);
    EXPECT_EQ(mem.u32(0x80002000), 0x01020304u);
    EXPECT_EQ(mem.u32(0x80002004), 0x05060708u);
    mem.set_f64(0x80002008, 1.5);
    EXPECT_EQ(mem.u32(0x80002008), 0x3FF80000u);
    EXPECT_EQ(mem.f64(0x80002008), 1.5);
}

// The indivisible doubleword keeps the guest order, so either accessor reads what the other wrote.
TEST(GuestMemory, AtomicDoublewordIsHighWordFirstToo) {
    GuestRam ram;
    auto mem = ram.mem();
    mem.set_u64_atomic(0x80002010, 0x0102030405060708ull);
    EXPECT_EQ(mem.u32(0x80002010), 0x01020304u);
    EXPECT_EQ(mem.u32(0x80002014), 0x05060708u);
    mem.set_u64(0x80002018, 0x1112131415161718ull);
    EXPECT_EQ(mem.u64_atomic(0x80002018), 0x1112131415161718ull);
    EXPECT_FALSE(mem.replace_u64_atomic(0x80002018, 0x1516171811121314ull, 0));
    EXPECT_TRUE(mem.replace_u64_atomic(0x80002018, 0x1112131415161718ull, 0x2122232425262728ull));
    EXPECT_EQ(mem.u64(0x80002018), 0x2122232425262728ull);
}

TEST(GuestMemory, BigEndianSpansGoThroughTheByteRule) {
    GuestRam ram;
    auto mem = ram.mem();
    const std::vector<std::uint8_t> bytes{0xDE, 0xAD, 0xBE, 0xEF, 0x01, 0x02, 0x03};
    mem.write_be(0x80003001, bytes);
    EXPECT_EQ(mem.u32(0x80003000), 0x00DEADBEu);
    EXPECT_EQ(mem.u32(0x80003004), 0xEF010203u);
    std::vector<std::uint8_t> back(bytes.size());
    mem.read_be(0x80003001, back);
    EXPECT_EQ(back, bytes);
}

// Spans of every alignment and length across the byte-wise head, the run of whole words (taken
// two at a time, or copied plainly from an image in guest order) and the tail: each guest byte reads back through u8 as the span's byte, and the
// bytes around the span keep their sentinel.
TEST(GuestMemory, BigEndianSpansAndFillsOfEveryAlignment) {
    GuestRam ram;
    auto mem = ram.mem();
    constexpr std::uint32_t kBase = 0x80004000;
    constexpr std::uint8_t kSentinel = 0x5A;
    for (std::uint32_t offset = 0; offset < 4; ++offset) {
        for (std::size_t length : {0, 1, 3, 4, 5, 8, 11, 12, 16, 37, 64}) {
            std::vector<std::uint8_t> bytes(length);
            for (std::size_t k = 0; k < length; ++k) {
                bytes[k] = static_cast<std::uint8_t>(0x11 + 7 * k);
            }
            mem.fill(kBase - 8, kSentinel, 96);
            mem.write_be(kBase + offset, bytes);
            for (std::uint32_t k = 0; k < 80; ++k) {
                const std::uint32_t at = kBase - 8 + k;
                const bool inside = at >= kBase + offset && at < kBase + offset + length;
                EXPECT_EQ(mem.u8(at), inside ? bytes[at - kBase - offset] : kSentinel)
                    << "offset " << offset << " length " << length << " byte " << std::hex << at;
            }
            std::vector<std::uint8_t> back(length);
            mem.read_be(kBase + offset, back);
            EXPECT_EQ(back, bytes) << "offset " << offset << " length " << length;
            mem.fill(kBase + offset, 0xC3, length);
            for (std::uint32_t k = 0; k < 80; ++k) {
                const std::uint32_t at = kBase - 8 + k;
                const bool inside = at >= kBase + offset && at < kBase + offset + length;
                EXPECT_EQ(mem.u8(at), inside ? 0xC3 : kSentinel) << "fill offset " << offset << " length " << length;
            }
            // The same span from an image kept in guest order (logical byte B at B ^ 3), read from
            // the same place in a word eight bytes on.
            std::array<std::uint8_t, 80> image{};
            for (std::size_t b = 0; b < image.size(); ++b) {
                image[b ^ 3] = static_cast<std::uint8_t>(0x21 + 5 * b);
            }
            mem.fill(kBase - 8, kSentinel, 96);
            mem.write_guest_ordered(kBase + offset, image.data(), offset + 8, length);
            for (std::uint32_t k = 0; k < 80; ++k) {
                const std::uint32_t at = kBase - 8 + k;
                const bool inside = at >= kBase + offset && at < kBase + offset + length;
                const auto logical = static_cast<std::uint8_t>(0x21 + 5 * (at - kBase + 8));
                EXPECT_EQ(mem.u8(at), inside ? logical : kSentinel)
                    << "guest order offset " << offset << " length " << length << " byte " << std::hex << at;
            }
        }
    }
}

TEST(GuestMemory, PhysicalAddressClasses) {
    struct Case {
        std::uint32_t address;
        std::uint32_t physical;
    };
    for (const Case& c : {Case{0x80001000, 0x1000}, Case{0xA0001000, 0x1000}, Case{0x9FFFFFFF, 0x1FFFFFFF},
                          Case{0xBFFFFFFF, 0x1FFFFFFF}, Case{0x00001000, 0x1000}, Case{0x7FFFFFFF, 0x7FFFFFFF},
                          Case{0xC0000000, 0xC0000000}, Case{0xFFFFFFFF, 0xFFFFFFFF}}) {
        EXPECT_EQ(guest_physical_address(c.address), c.physical) << std::hex << c.address;
    }
    for (const Case& c : {Case{0x00001000, 0x80001000}, Case{0x007FFFFF, 0x807FFFFF}, Case{0x00800000, 0x00800000},
                          Case{0xA0000000, 0x80000000}, Case{0xA07FFFFF, 0x807FFFFF}, Case{0xA0800000, 0xA0800000},
                          Case{0x80100000, 0x80100000}, Case{0x9FFFFFFF, 0x9FFFFFFF}}) {
        EXPECT_EQ(guest_kseg0_ram_address(c.address), c.physical) << std::hex << c.address;
    }
}

// Ranges taken from data a mod may patch: the window ends at 0xA0000000, the console's RDRAM at
// 0x80800000, and a size near 2^64 must not wrap back into either.
TEST(GuestMemory, RangeChecksStopAtTheWindowAndAtRdram) {
    struct Case {
        std::uint64_t address;
        std::uint64_t bytes;
        bool in_window;
        bool in_rdram;
    };
    for (const Case& c :
         {Case{0x80000000, 0, true, true}, Case{0x7FFFFFFF, 1, false, false}, Case{0x807FFFFC, 4, true, true},
          Case{0x807FFFFD, 4, true, false}, Case{0x80800000, 0, true, true}, Case{0x9FFFFFFF, 1, true, false},
          Case{0x9FFFFFFF, 2, false, false}, Case{0xA0000000, 0, true, false}, Case{0xA0000001, 0, false, false},
          Case{0x80000010, 0xFFFFFFFFFFFFFFF8ull, false, false}, Case{0x80000000, 0x20000000, true, false},
          Case{0x80000000, 0x800000, true, true}}) {
        EXPECT_EQ(guest_range_in_window(c.address, c.bytes), c.in_window) << std::hex << c.address << "+" << c.bytes;
        EXPECT_EQ(guest_range_in_rdram(c.address, c.bytes), c.in_rdram) << std::hex << c.address << "+" << c.bytes;
    }
}

TEST(GuestMemoryDeathTest, AccessOutsideTheWindowFaults) {
    GuestRam ram;
    auto mem = ram.mem();
    // The last byte of the window is fine; the first past it, KUSEG and KSEG2 are not mapped.
    mem.set_u8(0x9FFFFFFF, 1);
    EXPECT_EQ(mem.u8(0x9FFFFFFF), 1);
    EXPECT_DEATH(mem.set_u32(0xA0000000, 1), "");
    EXPECT_DEATH(mem.set_u32(0x00000000, 1), "");
    EXPECT_DEATH(
        {
            volatile std::uint32_t word = mem.u32(0xFFFFFFFC);
            (void)word;
        },
        "");
}

// A work image opens only the console's 8 MiB: the reservation's read/write part ends where asked,
// and a stray pointer just past it faults as one past the runtime's window does.
TEST(GuestMemoryDeathTest, ReservationOpensOnlyTheSizeAsked) {
    std::uint8_t* rdram = runtime::reserve_guest_ram(kGuestRdramSize);
    ASSERT_NE(rdram, nullptr);
    GuestMemory mem{rdram};
    EXPECT_EQ(mem.u32(0x807FFFFC), 0u);
    mem.set_u32(0x807FFFFC, 0x5A5AA5A5);
    EXPECT_EQ(mem.u32(0x807FFFFC), 0x5A5AA5A5u);
    EXPECT_DEATH(mem.set_u32(0x80800000, 1), "");
    EXPECT_DEATH(*(static_cast<volatile std::uint8_t*>(rdram) - 1) = 1, "");
    EXPECT_TRUE(runtime::release_guest_ram(rdram));
}

struct SampleRecord : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{at(0x00)};
    GuestField<std::int16_t> state{at(0x04)};
    GuestField<std::uint8_t> flag{at(0x07)};
    GuestField<float> speed{at(0x08)};
};

TEST(GuestRecord, FieldsReadAndWriteAtTheirOffsets) {
    GuestRam ram;
    SampleRecord record{ram.mem(), 0x80004000};
    record.next = 0x80004100;
    record.state = -2;
    record.flag = 0x7F;
    record.speed = 2.5f;
    EXPECT_EQ(ram.mem().u32(0x80004000), 0x80004100u);
    EXPECT_EQ(ram.mem().u32(0x80004004), 0xFFFE007Fu);
    EXPECT_EQ(ram.mem().u32(0x80004008), 0x40200000u);
    EXPECT_EQ(record.state + 1, -1);
    EXPECT_FLOAT_EQ(record.speed, 2.5f);
}

}  // namespace
