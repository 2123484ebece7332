#pragma once
// Reading a pack's file whole, a replacement image only after its first bytes, and running a
// recorded copy to its end, as pack loading, stalled and streamed replacements and the editor do.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/packs/file_system.h"
#include "prism/packs/replacement_image.h"

namespace Prism {

// The file's bytes, or nothing when it is missing, empty or cannot be read.
inline std::optional<std::vector<std::uint8_t>> readPackFile(FileSystem& fileSystem, const std::string& path) {
    const std::uint64_t size = fileSystem.fileSize(path);
    if (size == 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size);
    if (!fileSystem.readFile(path, bytes.data(), bytes.size())) {
        return std::nullopt;
    }
    return bytes;
}

// Every replacement image that is not shown says why, once per attempt to load it.
inline void reportRefusedReplacement(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "Replacement image %s refused: %s.\n", path.c_str(), reason.c_str());
}

// A replacement image's bytes, read whole only once its first bytes show an image within the
// limits; otherwise nothing, with the reason on the error stream. `uploadSize`, when given,
// receives the replacement memory the image will take.
inline std::optional<std::vector<std::uint8_t>> readReplacementImage(FileSystem& fileSystem, const std::string& path,
                                                                     const ReplacementLimits& limits,
                                                                     std::uint64_t* uploadSize = nullptr) {
    const std::uint64_t size = fileSystem.fileSize(path);
    if (size == 0) {
        reportRefusedReplacement(path,
                                 "the pack holds no readable file of that name (missing, empty or above "
                                 "the largest pack file)");
        return std::nullopt;
    }
    std::uint8_t head[kReplacementHeadSize];
    const auto headSize = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof head));
    if (!fileSystem.readFileStart(path, head, headSize)) {
        reportRefusedReplacement(path, "its first bytes cannot be read");
        return std::nullopt;
    }
    if (const std::string refusal = replacementHeadRefusal(head, headSize, size, limits); !refusal.empty()) {
        reportRefusedReplacement(path, refusal);
        return std::nullopt;
    }
    if (uploadSize != nullptr) {
        *uploadSize = replacementHeadUploadSize(head, headSize, size, limits);
    }
    std::vector<std::uint8_t> bytes(size);
    if (!fileSystem.readFile(path, bytes.data(), bytes.size())) {
        reportRefusedReplacement(path, "its bytes cannot be read whole (a damaged file or archive entry)");
        return std::nullopt;
    }
    return bytes;
}

inline void submitAndWait(CommandWorker* worker, rhi::RenderCommandList* list, rhi::RenderCommandFence* fence) {
    const rhi::RenderCommandList* lists[] = {list};
    worker->commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence);
    worker->commandQueue->waitForCommandFence(fence);
}

}  // namespace Prism
