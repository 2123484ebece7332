#include "readback_tracker.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace app {

namespace {

constexpr std::uint8_t kPixelSize16 = 2;
constexpr std::uint8_t kFormatRgba = 0;
constexpr std::uint8_t kFormatDepth = 5;

bool is_game_color_image(std::uint32_t address) {
    return std::find(std::begin(ReadbackTracker::kColorImages), std::end(ReadbackTracker::kColorImages), address) !=
           std::end(ReadbackTracker::kColorImages);
}

ReadbackEntry depth_entry(std::uint32_t height) {
    return {ReadbackTracker::kDepthImage, ReadbackTracker::kWidth, height, kPixelSize16, kFormatDepth, 1, 0};
}

// The images one pair leaves to read back, or nullopt when the pair is not one the tracker takes.
std::optional<std::vector<ReadbackEntry>> pair_entries(const Prism::FramebufferPair& pair, std::int32_t depth_capture) {
    // Work on framebuffers (tile copies of images drawn earlier, RAM changes, erasures, work after
    // the draws) reads or replaces their pixels on the GPU: those images must be in guest RAM first.
    if (pair.hasFramebufferWork()) {
        return std::nullopt;
    }
    if (pair.colorWidth != ReadbackTracker::kWidth || pair.colorSiz != kPixelSize16 || pair.colorFmt != kFormatRgba) {
        return std::nullopt;
    }
    std::vector<ReadbackEntry> entries;
    if (pair.drawColorRect.isEmpty()) {
        return entries;
    }
    const int bottom = pair.drawColorRect.bottom(true);
    if (bottom < 1 || bottom > static_cast<int>(ReadbackTracker::kMaxHeight)) {
        return std::nullopt;
    }
    const auto height = static_cast<std::uint32_t>(bottom);
    const bool depth_captured = depth_capture == static_cast<std::int32_t>(ReadbackTracker::kDepthImage) &&
                                pair.depthAddress == ReadbackTracker::kDepthImage;
    if (pair.colorIsDepth()) {
        if (!pair.fillRectsOnly || pair.colorAddress != ReadbackTracker::kDepthImage || !depth_captured) {
            return std::nullopt;
        }
        entries.push_back(depth_entry(height));
        return entries;
    }
    if (!is_game_color_image(pair.colorAddress)) {
        return std::nullopt;
    }
    entries.push_back({pair.colorAddress, ReadbackTracker::kWidth, height, kPixelSize16, kFormatRgba, 0, 0});
    if (pair.depthRead || pair.depthWrite) {
        if (!depth_captured) {
            return std::nullopt;
        }
        if (!pair.drawDepthRect.isEmpty()) {
            entries.push_back(depth_entry(height));
        }
    }
    return entries;
}

}  // namespace

bool ReadbackTracker::accept(const Prism::Workload& workload, const std::function<std::uint32_t()>& next_number) {
    if (!defer_ || workload.framebufferPairs.empty()) {
        return false;
    }
    for (const Prism::TextureTile& tile : workload.textureTiles) {
        if (tile.readsFramebuffer != 0 || tile.usesTileCopy != 0 || tile.reinterpret != 0) {
            return false;
        }
    }
    std::vector<ReadbackEntry> recorded;
    for (const Prism::FramebufferPair& pair : workload.framebufferPairs) {
        const std::optional<std::vector<ReadbackEntry>> entries = pair_entries(pair, depth_capture_);
        if (!entries) {
            return false;
        }
        recorded.insert(recorded.end(), entries->begin(), entries->end());
    }
    if (recorded.empty()) {
        return false;
    }
    for (ReadbackEntry& entry : recorded) {
        entry.sequence = next_number();
        const Key key{entry.address, entry.depth};
        if (const auto found = entries_.find(key); found != entries_.end()) {
            entry.height = std::max(entry.height, found->second.height);
        }
        entries_[key] = entry;
    }
    return true;
}

}  // namespace app
