#pragma once
// The framebuffers of the game's native world frames whose copy back into guest RAM waits until
// something needs it: a workload that draws only the game's two 320 x 240 16-bit framebuffers and
// the depth image at 1 KiB, and reads none of them as a texture, is left to the GPU, and its images
// are read back in one go before anything else depends on guest RAM.

#include "prism/workload.h"

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace app {

struct ReadbackEntry {
    std::uint32_t address = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t pixel_size = 0;
    std::uint8_t format = 0;
    std::uint8_t depth = 0;
    std::uint32_t sequence = 0;
    bool operator==(const ReadbackEntry&) const = default;
};

class ReadbackTracker {
public:
    // {RDRAM address, depth flag}, in the order the readback walks them.
    using Key = std::pair<std::uint32_t, std::uint8_t>;

    static constexpr std::uint32_t kWidth = 320;
    static constexpr std::uint32_t kMaxHeight = 240;
    static constexpr std::uint32_t kDepthImage = 0x400;
    static constexpr std::uint32_t kColorImages[2] = {0x003B5000, 0x003DA800};

    // Taken from the bank record of each display list.
    void set_frame(bool defer, std::int32_t depth_capture) {
        defer_ = defer;
        depth_capture_ = depth_capture;
    }
    bool defer() const { return defer_; }
    std::int32_t depth_capture() const { return depth_capture_; }

    // True, with the workload's images recorded (each numbered by `next_number`), when it is one the
    // tracker may leave to the GPU; false leaves the tracker as it was.
    bool accept(const Prism::Workload& workload, const std::function<std::uint32_t()>& next_number);

    const std::map<Key, ReadbackEntry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    void forget_entries() { entries_.clear(); }
    // A game reset: entries, defer flag and depth-capture address.
    void reset() {
        entries_.clear();
        set_frame(false, 0);
    }

private:
    std::map<Key, ReadbackEntry> entries_;
    bool defer_ = false;
    std::int32_t depth_capture_ = 0;
};

}  // namespace app
