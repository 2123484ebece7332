#pragma once
// The work display lists have asked of the renderer, by kind, since the State was built. The
// counts only grow (a full sync starts a new workload but keeps them), so the list walk measures
// any stretch of a list by the difference of two readings, across the frames it ends.

#include <array>
#include <cstddef>
#include <cstdint>

namespace Prism {

enum class WorkKind : std::uint8_t {
    Vertices,
    Triangles,
    Rectangles,
    TextureLoads,
    ColorImages,
    FramebufferPairs,
    FullSyncs,
};
inline constexpr std::size_t kWorkKindCount = 7;

// The name a message gives the kind ("rectangle budget spent").
const char* workKindName(WorkKind kind);

class ListWork {
public:
    void add(WorkKind kind, std::uint64_t amount = 1) { counts_[index(kind)] += amount; }
    std::uint64_t operator[](WorkKind kind) const { return counts_[index(kind)]; }

private:
    static constexpr std::size_t index(WorkKind kind) { return static_cast<std::size_t>(kind); }
    std::array<std::uint64_t, kWorkKindCount> counts_{};
};

}  // namespace Prism
