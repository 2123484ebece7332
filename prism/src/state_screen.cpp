// Screen updates: each VI tick is compared with the last one, kept in the VI history (from which
// the frame rate is estimated) and presented when the VI or the displayed image changed, or when
// a still screen has an interface frame to show over it.

#include "prism/state.h"

#include <xxhash.h>

#include <algorithm>

namespace Prism {

void State::fillWorkloadHeader(Workload& workload, bool paused) {
    workload.workloadId = ++workloadId_;
    workload.presentId = presentId_;
    workload.paused = paused;
}

void State::updateScreen(const VI& vi, bool fromFullSync) {
    const bool early = !presentationToggle_ && enhancement_.presentationMode == 2;
    const std::uint32_t address = vi.fbAddress();
    const auto [width, height] = vi.frameSize();
    const std::uint8_t siz = vi.fbSiz();
    const bool visible = vi.visible();
    bool changed = false;
    if (!fromFullSync) {
        changed = vi.differs(lastVI_);
        lastVI_ = vi;
        if (visible) {
            if (!changed) {
                ++repeatCount_;
            } else {
                viChangeTimer_.lap();
                viHistory_.pushVI(vi, width);
                viHistory_.pushRepeatCount(repeatCount_ + 1);
                repeatCount_ = 0;
            }
        }
        if (early) {
            // Full syncs present; but a screen that gets none still shows a pending interface
            // frame once it has stood still as long as in the other modes.
            if (ticksSincePicture_ < kStillScreenTicks) {
                ++ticksSincePicture_;
            }
            if (!interfaceFramePending_ || ticksSincePicture_ < kStillScreenTicks) {
                return;
            }
        }
    }
    screenTimer_.start();
    const struct TimerEnd {
        ProfilingTimer& timer;
        ~TimerEnd() { timer.end(); }
    } timerEnd{screenTimer_};
    PresentEntry entry;
    // An image the renderer knows, changed by the CPU: its changes are drawn before it is shown.
    const bool ramChanged = visible && screenRAMCheck_ && screenRAMCheck_(address, width, siz, entry.operations);
    if (!ramChanged) {
        entry.operations.clear();
    }
    bool contentChanged = false;
    if (siz >= 2) {
        const std::uint64_t bytes = (static_cast<std::uint64_t>(width) * height) << (siz - 1);
        const auto guest = bytes <= 0xFFFFFFFFu ? fromRDRAM(address, static_cast<std::uint32_t>(bytes)) : std::nullopt;
        if (guest) {
            const std::uint8_t* image = memory().host(*guest);
            entry.ramCopy.assign(image, image + bytes);
            const std::uint64_t hash = XXH3_64bits(image, bytes);
            contentChanged = hash != lastDisplayedHash_;
            lastDisplayedHash_ = hash;
        }
    }
    const bool pictureChanged = fromFullSync || changed || ramChanged || contentChanged;
    if (pictureChanged) {
        ticksSincePicture_ = 0;
    } else if (ticksSincePicture_ < kStillScreenTicks) {
        ++ticksSincePicture_;
    }
    if (!pictureChanged && !(interfaceFramePending_ && ticksSincePicture_ >= kStillScreenTicks)) {
        return;
    }
    interfaceFramePending_ = false;
    entry.vi = vi;
    entry.presentId = ++presentId_;
    entry.workloadId = workloadId_;
    if (presentConsumer_) {
        presentConsumer_(entry);
    }
    if (!fromFullSync && !changed && !ramChanged && contentChanged) {
        // The game drew this image with the CPU: the run of ticks it lasted ends here.
        viHistory_.pushRepeatCount(repeatCount_);
        repeatCount_ = 0;
    }
}

void State::presentEarly(const Workload& workload) {
    if (presentationToggle_ || enhancement_.presentationMode != 2) {
        return;
    }
    std::vector<std::uint32_t> seen;
    for (auto pair = workload.framebufferPairs.rbegin(); pair != workload.framebufferPairs.rend(); ++pair) {
        if (std::find(seen.begin(), seen.end(), pair->colorAddress) != seen.end()) {
            continue;
        }
        seen.push_back(pair->colorAddress);
        if (pair->drawColorRect.isEmpty()) {
            continue;  // nothing drawn: not presentable
        }
        for (std::size_t i = 0; i < VIHistory::kEntries; ++i) {
            const VI& vi = viHistory_.recent(i);
            if (vi.fbAddress() == pair->colorAddress && vi.frameSize()[0] == pair->colorWidth &&
                vi.fbSiz() == pair->colorSiz) {
                updateScreen(vi, true);
                return;
            }
        }
    }
}

}  // namespace Prism
