#pragma once
// What evaluation needs of the store of one recorded minigame tick: the nodes, the function
// entries, the guest floats read when the recording finished, and the evaluation caches.

#include "native/minigame_expression_node.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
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

// The object a store belongs to, as it was when the store was recorded: a record whose object has
// since changed (another object in the slot, other parts, a model registered again) is left alone.
struct MinigameObjectSample {
    std::uint32_t object = 0;  // object record address; 0 = none
    std::uint32_t state = 0;
    std::uint32_t model = 0;       // handle of the last part slot with a registered model
    std::uint32_t model_slot = 0;  // guest address of that handle
    std::uint32_t word_b0 = 0;     // resource list 1 (velm_object_record::list(1)), at +0xB0
    std::uint32_t work = 0;        // the owner's work block when the store went through an owner
    std::uint64_t model_serial = 0;
    std::uint64_t generation = 0;
    std::array<std::uint32_t, 7> parts{};
    std::array<std::uint8_t, 7> kinds{};
    std::array<std::uint64_t, 7> serials{};
};

// Store types of a record.
enum class MinigameStoreType : std::uint8_t {
    untracked = 0,
    tracked = 1,      // linearised
    angle = 2,        // degrees, linearised with wrapping
    as_recorded = 3,  // not linearised
    constant = 4,     // accepted when recording only: a constant of the stored value, then untracked
};

struct MinigameStoreRecord {
    std::uint32_t address = 0;
    std::uint32_t recorded = 0;  // float bits the tick stored
    std::uint32_t current = 0;   // float bits the last apply or restore left in guest RAM
    std::uint32_t node = 0;
    MinigameStoreType type = MinigameStoreType::untracked;  // untracked = disabled
    MinigameObjectSample owner;
    double lower = -std::numeric_limits<double>::infinity();
    double upper = std::numeric_limits<double>::infinity();
    bool clamp = false;
};

using GuestAddressMap32 = std::unordered_map<std::uint32_t, std::uint32_t, GuestAddressHash>;

struct MinigameExpressionStore {
    MinigameExpressionStore() { nodes.push_back({}); }

    std::vector<MinigameExpressionNode> nodes;  // node 0 is the constant 0
    std::array<std::vector<double>, 5> caches;  // evaluations at t = 0, 1, 2, 3, 4
    std::vector<std::function<double(double)>> functions;
    std::vector<MinigameStoreRecord> records;  // at most one active per address
    std::vector<std::uint32_t> changed_owners;
    std::vector<std::uint32_t> changed_addresses;
    GuestAddressMap32 last_node;  // address -> node of the last store to it in this recording
    GuestAddressMap32 last_bits;  // address -> float bits of that store
    std::unordered_map<std::uint32_t, double, GuestAddressHash> snapshots;
    std::uint8_t* rdram = nullptr;
    std::uint32_t section = 0;
    std::uint64_t generation = 0;
    std::int64_t source_time = 0;
    std::int64_t applied_time = 0;
    std::uint32_t divider = 0;
    bool recording = false;
    MinigameEvaluationScratch scratch;
};

}  // namespace velm::native_time
