#pragma once
// Small helpers shared by minigame evaluation and analysis.

#include "native/minigame_expression_store.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace velm::native_time {

// Nested evaluations or analyses deeper than this are refused: a deeper graph is treated as not
// analysable, and evaluation that keeps reopening memos (a cycle through tick sums) gives NaN.
inline constexpr std::int32_t kMinigameDepthLimit = 96;

// What evaluation gives where a value is unknown or undefined.
inline constexpr double kMinigameNan = std::numeric_limits<double>::quiet_NaN();

inline const MinigameExpressionNode* minigame_node(const MinigameExpressionStore& store, std::uint32_t index) {
    return index != 0 && index < store.nodes.size() ? &store.nodes[index] : nullptr;
}

// The snapshot of the node's key when the store holds one, else the node's own value.
inline double minigame_base(const MinigameExpressionStore& store, const MinigameExpressionNode& node) {
    const auto found = store.snapshots.find(node.key);
    return found != store.snapshots.end() ? found->second : node.value;
}

// x - floor(x / 360) x 360.
inline double minigame_wrap_degrees(double x) { return x - std::floor(x / 360.0) * 360.0; }

// Appends a node to the store and gives its index.
inline std::uint32_t minigame_append_node(MinigameExpressionStore& store, const MinigameExpressionNode& node) {
    store.nodes.push_back(node);
    return static_cast<std::uint32_t>(store.nodes.size() - 1);
}

inline std::uint32_t minigame_append_operation(MinigameExpressionStore& store, MinigameOp op, std::uint32_t first,
                                               std::uint32_t second = 0) {
    return minigame_append_node(store,
                                {MinigameNodeKind::operation, static_cast<std::uint8_t>(op), first, second, 0, 0.0});
}

}  // namespace velm::native_time
