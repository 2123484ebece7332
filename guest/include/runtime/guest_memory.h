#pragma once
// The one place that knows how guest addresses and the console's big-endian memory map onto the
// host buffer. Every other file reads and writes guest memory through these accessors.
//
// Guest RAM is the console's big-endian memory with every aligned 32-bit word stored as a host
// integer at its own address: a byte at A lives at A ^ 3, a halfword at A ^ 2, a doubleword is the
// word at A shifted up 32 bits OR the word at A + 4. Guest address A is host byte
// rdram + (A - 0x80000000); for any 32-bit A that lands inside the 4 GiB reservation, and only the
// first 512 MiB of it are accessible.

#include "runtime/guest_address_map.h"
#include "runtime/guest_write_journal.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(GuestWriteJournal::kImageBytes == kGuestRdramSize);

class GuestMemory {
public:
    explicit GuestMemory(std::uint8_t* rdram) : rdram_(rdram) {}

    std::uint8_t* rdram() const { return rdram_; }

    // Host address of the guest byte at host order (no XOR applied): for word-aligned addresses
    // this is where the word lives.
    std::uint8_t* host(std::uint32_t address) const {
        return rdram_ + static_cast<std::uint32_t>(address + kGuestRamBase);
    }

    std::uint8_t u8(std::uint32_t a) const { return *host(a ^ 3); }
    std::int8_t s8(std::uint32_t a) const { return static_cast<std::int8_t>(u8(a)); }
    std::uint16_t u16(std::uint32_t a) const { return load<std::uint16_t>(a ^ 2); }
    std::int16_t s16(std::uint32_t a) const { return static_cast<std::int16_t>(u16(a)); }
    std::uint32_t u32(std::uint32_t a) const { return load<std::uint32_t>(a); }
    std::int32_t s32(std::uint32_t a) const { return static_cast<std::int32_t>(u32(a)); }
    std::uint64_t u64(std::uint32_t a) const { return (static_cast<std::uint64_t>(u32(a)) << 32) | u32(a + 4); }
    std::int64_t s64(std::uint32_t a) const { return static_cast<std::int64_t>(u64(a)); }
    float f32(std::uint32_t a) const { return std::bit_cast<float>(u32(a)); }
    double f64(std::uint32_t a) const { return std::bit_cast<double>(u64(a)); }

    void set_u8(std::uint32_t a, std::uint8_t v) const {
        journal(a ^ 3, 1);
        *host(a ^ 3) = v;
    }
    void set_s8(std::uint32_t a, std::int8_t v) const { set_u8(a, static_cast<std::uint8_t>(v)); }
    void set_u16(std::uint32_t a, std::uint16_t v) const { store(a ^ 2, v); }
    void set_s16(std::uint32_t a, std::int16_t v) const { set_u16(a, static_cast<std::uint16_t>(v)); }
    void set_u32(std::uint32_t a, std::uint32_t v) const { store(a, v); }
    void set_s32(std::uint32_t a, std::int32_t v) const { set_u32(a, static_cast<std::uint32_t>(v)); }
    void set_u64(std::uint32_t a, std::uint64_t v) const {
        set_u32(a, static_cast<std::uint32_t>(v >> 32));
        set_u32(a + 4, static_cast<std::uint32_t>(v));
    }
    void set_s64(std::uint32_t a, std::int64_t v) const { set_u64(a, static_cast<std::uint64_t>(v)); }
    void set_f32(std::uint32_t a, float v) const { set_u32(a, std::bit_cast<std::uint32_t>(v)); }
    void set_f64(std::uint32_t a, double v) const { set_u64(a, std::bit_cast<std::uint64_t>(v)); }

    // A doubleword at an 8-aligned address read, written or replaced as one indivisible access, for
    // the words host threads share without a lock (a thread record's context pointer). The guest
    // order (the high word first) is kept.
    std::uint64_t u64_atomic(std::uint32_t a) const { return guest_order(atomic_doubleword(a).load()); }
    void set_u64_atomic(std::uint32_t a, std::uint64_t v) const {
        journal(a, 8);
        atomic_doubleword(a).store(guest_order(v));
    }
    // Stores `v` only when the doubleword holds `expected`; true when it did.
    bool replace_u64_atomic(std::uint32_t a, std::uint64_t expected, std::uint64_t v) const {
        journal(a, 8);
        std::uint64_t host_expected = guest_order(expected);
        return atomic_doubleword(a).compare_exchange_strong(host_expected, guest_order(v));
    }

    // Copies between guest memory and a big-endian byte source (cartridge, save medium, PIF).
    // Whole aligned words go as one run (cartridge DMA moves megabytes): the journal is asked once
    // for it and its words are swapped eight bytes at a time; the unaligned head and tail byte by
    // byte.
    void write_be(std::uint32_t a, std::span<const std::uint8_t> bytes) const {
        std::size_t i = head_bytes(a, bytes.size());
        for (std::size_t k = 0; k < i; ++k) {
            set_u8(a + static_cast<std::uint32_t>(k), bytes[k]);
        }
        const std::size_t run = word_run(a + static_cast<std::uint32_t>(i), bytes.size() - i);
        journal_run(a + static_cast<std::uint32_t>(i), run);
        swap_words(host(a + static_cast<std::uint32_t>(i)), bytes.data() + i, run);
        i += run;
        for (; i + 4 <= bytes.size(); i += 4) {
            set_u32(a + static_cast<std::uint32_t>(i), big_endian_word(bytes.data() + i));
        }
        for (; i < bytes.size(); ++i) {
            set_u8(a + static_cast<std::uint32_t>(i), bytes[i]);
        }
    }
    // Copies `count` bytes from `offset` of an image kept in guest RAM's own order (its byte B at
    // B ^ 3, padded to whole words), where `a` and `offset` lie at the same place in a word: the
    // whole words as one plain copy. The cartridge image is kept so for its transfers.
    void write_guest_ordered(std::uint32_t a, const std::uint8_t* image, std::size_t offset, std::size_t count) const {
        std::size_t i = head_bytes(a, count);
        for (std::size_t k = 0; k < i; ++k) {
            set_u8(a + static_cast<std::uint32_t>(k), image[(offset + k) ^ 3]);
        }
        const std::size_t run = word_run(a + static_cast<std::uint32_t>(i), count - i);
        journal_run(a + static_cast<std::uint32_t>(i), run);
        std::memcpy(host(a + static_cast<std::uint32_t>(i)), image + offset + i, run);
        for (i += run; i < count; ++i) {
            set_u8(a + static_cast<std::uint32_t>(i), image[(offset + i) ^ 3]);
        }
    }
    void read_be(std::uint32_t a, std::span<std::uint8_t> bytes) const {
        std::size_t i = head_bytes(a, bytes.size());
        for (std::size_t k = 0; k < i; ++k) {
            bytes[k] = u8(a + static_cast<std::uint32_t>(k));
        }
        const std::size_t run = word_run(a + static_cast<std::uint32_t>(i), bytes.size() - i);
        swap_words(bytes.data() + i, host(a + static_cast<std::uint32_t>(i)), run);
        i += run;
        for (; i + 4 <= bytes.size(); i += 4) {
            const std::uint32_t word = u32(a + static_cast<std::uint32_t>(i));
            const std::uint8_t be[4] = {static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
                                        static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
            std::memcpy(bytes.data() + i, be, 4);
        }
        for (; i < bytes.size(); ++i) {
            bytes[i] = u8(a + static_cast<std::uint32_t>(i));
        }
    }
    // One value in every byte: the order of the bytes in a word does not matter, so whole words go
    // as one memset.
    void fill(std::uint32_t a, std::uint8_t value, std::size_t count) const {
        std::size_t i = head_bytes(a, count);
        for (std::size_t k = 0; k < i; ++k) {
            set_u8(a + static_cast<std::uint32_t>(k), value);
        }
        const std::size_t run = word_run(a + static_cast<std::uint32_t>(i), count - i);
        journal_run(a + static_cast<std::uint32_t>(i), run);
        std::memset(host(a + static_cast<std::uint32_t>(i)), value, run);
        for (i += run; i < count; ++i) {
            set_u8(a + static_cast<std::uint32_t>(i), value);
        }
    }

    // Reverses the bytes of each 4-byte word from `from` into `to` (the same in both directions
    // between big-endian bytes and guest RAM's host-order words): sixteen bytes at a time where the
    // host has SSE2, then two words, then one.
    static void swap_words(std::uint8_t* to, const std::uint8_t* from, std::size_t bytes) {
        std::size_t i = 0;
#if defined(__SSE2__)
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + 16 <= bytes; i += 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
                // Bytes swapped within each halfword, then the halfwords within each word.
                const __m128i halves = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
                const __m128i words = _mm_shufflehi_epi16(_mm_shufflelo_epi16(halves, 0xB1), 0xB1);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), words);
            }
        }
#endif
        for (; i + 8 <= bytes; i += 8) {
            std::uint64_t pair;
            std::memcpy(&pair, from + i, sizeof pair);
            if constexpr (std::endian::native == std::endian::little) {
                pair = std::rotl(__builtin_bswap64(pair), 32);
            }
            std::memcpy(to + i, &pair, sizeof pair);
        }
        for (; i < bytes; i += 4) {
            std::uint32_t word;
            std::memcpy(&word, from + i, sizeof word);
            if constexpr (std::endian::native == std::endian::little) {
                word = __builtin_bswap32(word);
            }
            std::memcpy(to + i, &word, sizeof word);
        }
    }

private:
    // Bytes before the first word boundary at or after `a`, at most `count`.
    static std::size_t head_bytes(std::uint32_t a, std::size_t count) {
        return std::min<std::size_t>((4 - (a & 3)) & 3, count);
    }
    // Whole words from the word-aligned `a` that lie before the host offset wraps (a run never
    // crosses the end of the 4 GiB reservation; what lies past it goes word by word) and fit the
    // journal's one call, in bytes.
    static std::size_t word_run(std::uint32_t a, std::size_t count) {
        const std::uint64_t until_wrap = 0x100000000ull - static_cast<std::uint32_t>(a + kGuestRamBase);
        return std::min<std::uint64_t>({count & ~std::size_t{3}, until_wrap, 0x80000000ull});
    }
    static std::uint32_t big_endian_word(const std::uint8_t* p) {
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
    // Every store's one test: a journal records this image (guest_write_journal.h).
    void journal(std::uint32_t a, std::uint32_t size) const {
        if (rdram_ == guest_write_journal::g_recorded_rdram.load(std::memory_order_relaxed)) [[unlikely]] {
            guest_write_journal::note(static_cast<std::uint32_t>(a + kGuestRamBase), size);
        }
    }
    std::atomic_ref<std::uint64_t> atomic_doubleword(std::uint32_t a) const {
        return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(host(a)));
    }
    // Two host-order words, the high one at the lower address, as one host doubleword and back.
    static std::uint64_t guest_order(std::uint64_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            return std::rotl(v, 32);
        }
        return v;
    }

    void journal_run(std::uint32_t a, std::size_t bytes) const {
        if (bytes != 0) {
            journal(a, static_cast<std::uint32_t>(bytes));
        }
    }

    template <typename T>
    T load(std::uint32_t a) const {
        T v;
        std::memcpy(&v, host(a), sizeof v);
        return v;
    }
    template <typename T>
    void store(std::uint32_t a, T v) const {
        journal(a, sizeof v);
        std::memcpy(host(a), &v, sizeof v);
    }

    std::uint8_t* rdram_;
};
