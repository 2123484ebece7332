#pragma once
// What evaluation needs of the store of one recorded minigame tick: the nodes, the function
// entries, the guest floats read when the recording finished, and the evaluation caches.

#include "native/minigame_expression_node.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace velm::native_time {

// FNV-1a 64 over the four address bytes, lowest first.
struct GuestAddressHash {
    std::size_t operator()(std::uint32_t address) const {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (int i = 0; i < 4; ++i) {
            hash ^= (address >> (8 * i)) & 0xFFu;
            hash *= 0x100000001b3ull;
        }
        return static_cast<std::size_t>(hash);
    }
};

// Working memory of evaluation and analysis, kept so that neither allocates once warm.
struct MinigameEvaluationScratch {
    struct Mark {
        std::uint64_t stamp = 0;
        std::int32_t degree = 0;
        std::int32_t height = 0;
        std::uint8_t state = 0;
    };
    // Memos of nested evaluations at other times; a deque keeps the outer ones in place.
    std::deque<std::vector<double>> memos;
    std::size_t memos_in_use = 0;
    // Nodes being evaluated right now, at any time.
    std::vector<std::uint8_t> active;
    // Per-node marks of one analysis pass, valid while their stamp is the current one.
    std::vector<Mark> marks;
    std::uint64_t stamp = 0;
};

struct MinigameExpressionStore {
    MinigameExpressionStore() { nodes.push_back({}); }

    std::vector<MinigameExpressionNode> nodes;  // node 0 is the constant 0
    std::array<std::vector<double>, 5> caches;  // evaluations at t = 0, 1, 2, 3, 4
    std::vector<std::function<double(double)>> functions;
    std::unordered_map<std::uint32_t, double, GuestAddressHash> snapshots;
    bool recording = false;
    MinigameEvaluationScratch scratch;
};

}  // namespace velm::native_time
