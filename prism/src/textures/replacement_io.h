#pragma once
// Reading a pack's file whole and running a recorded copy to its end, as pack loading, stalled
// replacements and the editor do.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "prism/framebuffers/command_worker.h"
#include "prism/packs/file_system.h"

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

inline void submitAndWait(CommandWorker* worker, rhi::RenderCommandList* list, rhi::RenderCommandFence* fence) {
    const rhi::RenderCommandList* lists[] = {list};
    worker->commandQueue->executeCommandLists(lists, 1, nullptr, 0, nullptr, 0, fence);
    worker->commandQueue->waitForCommandFence(fence);
}

}  // namespace Prism
