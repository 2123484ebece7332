#pragma once
// A write journal over one 8 MiB image of guest RAM: while it is open, every store the shared
// accessors make into that image first saves the 64-byte granule it reaches, once, as it was; a
// roll back puts those granules back, which leaves the image byte for byte as it was when the
// journal opened. Native code that re-runs game code on a scratch image each frame rolls the image
// back instead of copying all 8 MiB again.
//
// Only the accessors in guest_memory.h are recorded. Host code that writes guest RAM through a raw
// pointer from host() must either put back what it changed before the journal closes (a saved and
// restored range is neutral) or not run on a journalled image.
//
// One journal may be open at a time in the process. The accessors test one word on each store: the
// image being recorded, or null while no journal is open. The image's stores come from the thread
// that opened the journal; stores into other memory, from any thread, are never recorded.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

class GuestWriteJournal;

namespace guest_write_journal {

// The image the open journal records, null when none is open.
inline std::atomic<const std::uint8_t*> g_recorded_rdram{nullptr};
inline std::atomic<GuestWriteJournal*> g_open{nullptr};

}  // namespace guest_write_journal

class GuestWriteJournal {
public:
    static constexpr std::uint32_t kGranuleBytes = 64;
    // The image's RAM: stores past it fault on an image, so there is nothing to save for them.
    static constexpr std::uint32_t kImageBytes = 0x800000;
    static constexpr std::uint32_t kGranules = kImageBytes / kGranuleBytes;

    GuestWriteJournal() : seen_(kGranules / 64) {}
    ~GuestWriteJournal() { close(); }
    GuestWriteJournal(const GuestWriteJournal&) = delete;
    GuestWriteJournal& operator=(const GuestWriteJournal&) = delete;

    // Starts recording the stores into the image at `rdram`; what an earlier opening recorded is
    // rolled back first, on the image it was recorded in. Throws std::logic_error "A guest write journal is already open" while any journal is open.
    void open(std::uint8_t* rdram) {
        GuestWriteJournal* none = nullptr;
        if (!guest_write_journal::g_open.compare_exchange_strong(none, this)) {
            throw std::logic_error("A guest write journal is already open");
        }
        roll_back();
        rdram_ = rdram;
        guest_write_journal::g_recorded_rdram.store(rdram);
    }

    // Stops recording; what was recorded stays for roll_back().
    void close() noexcept {
        if (guest_write_journal::g_open.load() == this) {
            guest_write_journal::g_recorded_rdram.store(nullptr);
            guest_write_journal::g_open.store(nullptr);
        }
    }

    // Puts every recorded granule back as it was before its first store, and forgets them.
    void roll_back() noexcept {
        for (std::size_t i = 0; i < granules_.size(); ++i) {
            const std::uint32_t granule = granules_[i];
            std::memcpy(rdram_ + std::size_t{granule} * kGranuleBytes, saved_.data() + i * kGranuleBytes,
                        kGranuleBytes);
            seen_[granule / 64] = 0;
        }
        granules_.clear();
        saved_.clear();
    }

    std::size_t recorded_granules() const { return granules_.size(); }
    // Recorded granule i: its offset in the image and its bytes as they were before its first store.
    std::uint32_t granule_offset(std::size_t i) const { return granules_[i] * kGranuleBytes; }
    const std::uint8_t* granule_before(std::size_t i) const { return saved_.data() + i * kGranuleBytes; }
    // Forgets every recorded granule and keeps the image as it is now: the next stores are
    // recorded against it.
    void forget() noexcept {
        for (const std::uint32_t granule : granules_) {
            seen_[granule / 64] = 0;
        }
        granules_.clear();
        saved_.clear();
    }

    // The accessors' slow path: a store of `size` bytes at `offset` from the recorded image.
    void note(std::uint32_t offset, std::uint32_t size) {
        if (offset >= kImageBytes) {
            return;
        }
        const std::uint32_t last = std::min<std::uint64_t>(std::uint64_t{offset} + size, kImageBytes) - 1;
        for (std::uint32_t granule = offset / kGranuleBytes; granule <= last / kGranuleBytes; ++granule) {
            std::uint64_t& word = seen_[granule / 64];
            const std::uint64_t bit = std::uint64_t{1} << (granule % 64);
            if ((word & bit) == 0) {
                word |= bit;
                save(granule);
            }
        }
    }

private:
    void save(std::uint32_t granule) {
        granules_.push_back(granule);
        const std::uint8_t* from = rdram_ + std::size_t{granule} * kGranuleBytes;
        saved_.insert(saved_.end(), from, from + kGranuleBytes);
    }

    std::uint8_t* rdram_ = nullptr;
    // One bit per granule: saved since the last roll back. A whole word is cleared at a roll back,
    // which also clears the bits of its other granules: each of them was recorded too.
    std::vector<std::uint64_t> seen_;
    std::vector<std::uint32_t> granules_;
    std::vector<std::uint8_t> saved_;
};

namespace guest_write_journal {

// Noted before the store, so that the granule saved holds the bytes from before it.
[[gnu::noinline, gnu::cold]] inline void note(std::uint32_t offset, std::uint32_t size) {
    g_open.load(std::memory_order_relaxed)->note(offset, size);
}

}  // namespace guest_write_journal

// The journal open on an image for a scope; at its end the image is rolled back, also when the
// code run on it throws.
class GuestWriteRollback {
public:
    GuestWriteRollback(GuestWriteJournal& journal, std::uint8_t* rdram) : journal_(journal) { journal_.open(rdram); }
    ~GuestWriteRollback() {
        journal_.close();
        journal_.roll_back();
    }
    GuestWriteRollback(const GuestWriteRollback&) = delete;
    GuestWriteRollback& operator=(const GuestWriteRollback&) = delete;

private:
    GuestWriteJournal& journal_;
};
