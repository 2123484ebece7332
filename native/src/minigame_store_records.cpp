#include "native/minigame_store.h"

#include "native/minigame_evaluation.h"

#include "game/section00/resource_manager.h"
#include "minigame_graph.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>
#include <unordered_set>
#include <utility>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

MinigameModelServices& model_services() {
    static MinigameModelServices services;
    return services;
}

bool is_variable_of(const MinigameExpressionNode* node, std::uint32_t address) {
    return node != nullptr && node->kind == MinigameNodeKind::variable && node->key == address;
}

bool is_operation(const MinigameExpressionNode& node, MinigameOp op) {
    return node.kind == MinigameNodeKind::operation && node.op == static_cast<std::uint8_t>(op);
}

bool op_commutes(const MinigameExpressionNode& node) {
    return is_operation(node, MinigameOp::add) || is_operation(node, MinigameOp::multiply);
}

// The slope is exactly 1.0 at every time.
bool unit_slope(MinigameExpressionStore& store, std::uint32_t slope) {
    return native_minigame_time_degree(store, slope) == 0 && native_minigame_evaluate_at(store, slope, 0.0) == 1.0;
}

// The tick's update x := slope x + intercept as a node over the value the address held before the
// tick: an accumulator of the intercept where that is all it is, else a recurrence. An angle's
// intercept under a unit slope is a turn, taken within half a circle.
std::uint32_t update_node(MinigameExpressionStore& store, std::uint32_t slope, std::uint32_t intercept,
                          std::uint32_t address, double old_value, MinigameStoreType type, bool unit, bool accumulate) {
    if (unit && type == MinigameStoreType::angle) {
        intercept = minigame_append_operation(store, MinigameOp::remainder_degrees, intercept);
    }
    if (accumulate) {
        return minigame_append_node(store, {MinigameNodeKind::accumulator, 0, intercept, 0, address, old_value});
    }
    return minigame_append_node(store, {MinigameNodeKind::recurrence, 0, slope, intercept, address, old_value});
}

// An earlier update of the same address in this tick (an offset of it over an accumulator or a
// recurrence) as slope and intercept.
std::optional<std::pair<std::uint32_t, std::uint32_t>> earlier_update(MinigameExpressionStore& store,
                                                                      std::uint32_t operand, std::uint32_t address) {
    const MinigameExpressionNode* offset = minigame_node(store, operand);
    if (offset == nullptr || offset->kind != MinigameNodeKind::offset || offset->key != address) {
        return std::nullopt;
    }
    const MinigameExpressionNode* earlier = minigame_node(store, offset->first);
    if (earlier == nullptr) {
        return std::nullopt;
    }
    const MinigameExpressionNode e = *earlier;
    if (e.kind == MinigameNodeKind::recurrence) {
        return std::pair{e.first, e.second};
    }
    if (e.kind != MinigameNodeKind::accumulator) {
        return std::nullopt;
    }
    switch (static_cast<MinigameAccumulatorOp>(e.op)) {
        case MinigameAccumulatorOp::add_tick_sum:
            return std::pair{native_minigame_constant_node(store, 1.0), e.first};
        case MinigameAccumulatorOp::subtract_tick_sum:
            return std::pair{native_minigame_constant_node(store, 1.0),
                             minigame_append_operation(store, MinigameOp::negate, e.first)};
        case MinigameAccumulatorOp::power:
            return std::pair{e.first, native_minigame_constant_node(store, 0.0)};
    }
    return std::nullopt;
}

// The node of a value the tick set at the address with an untracked store (a launch placing an
// object where its motion starts), read back by a later update of the same tick; 0 when the tick
// did not, or when its last store there is tracked.
std::uint32_t set_this_tick(const MinigameExpressionStore& store, std::uint32_t address) {
    const auto node = store.last_node.find(address);
    if (node == store.last_node.end()) {
        return 0;
    }
    for (const MinigameStoreRecord& record : store.records) {
        if (record.address == address && record.type != MinigameStoreType::untracked) {
            return 0;
        }
    }
    return node->second;
}

std::uint32_t wrap_angle(MinigameExpressionStore& store, std::uint32_t node, MinigameStoreType type) {
    return type == MinigameStoreType::angle ? minigame_append_operation(store, MinigameOp::remainder_degrees, node)
                                            : node;
}

}  // namespace

void native_minigame_set_model_services(MinigameModelServices services) { model_services() = std::move(services); }

const MinigameModelServices& native_minigame_model_services() { return model_services(); }

std::uint64_t native_minigame_model_serial(std::uint8_t* rdram, std::uint32_t model) {
    const auto& serial = model_services().registration_serial;
    return serial ? serial(rdram, model) : 0;
}

MinigameObjectSample native_minigame_sample_object(std::uint8_t* rdram, std::uint32_t address, std::uint32_t owner,
                                                   std::uint64_t generation) {
    MinigameObjectSample sample;
    sample.generation = generation;
    const GuestMemory mem{rdram};
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    if (owner == 0) {
        if (address >= kMinigameObjectTable &&
            address < kMinigameObjectTable + kMinigameObjectSize * kMinigameObjectCount) {
            object = address - (address - kMinigameObjectTable) % kMinigameObjectSize;
        }
    } else if (minigame_object_start(owner)) {
        const std::uint32_t block = mem.u32(owner + velm_object_record::kWork);
        if (minigame_guest_word(block) && block <= address && address - block < 32) {
            object = owner;
            work = block;
        }
    }
    if (object == 0) {
        return sample;
    }
    sample.object = object;
    const velm_object_record record{mem, object};
    sample.state = static_cast<std::uint32_t>(record.state.get());
    sample.word_b0 = record.list(1);
    sample.work = work;
    for (std::uint32_t i = 0; i < 7; ++i) {
        const std::uint32_t slot = record.part_handle(i).address();
        sample.parts[i] = mem.u32(slot);
        sample.kinds[i] = record.part_kind(i);
        sample.serials[i] = sample.parts[i] != 0 ? native_minigame_model_serial(rdram, sample.parts[i]) : 0;
        if (sample.serials[i] != 0) {
            sample.model = sample.parts[i];
            sample.model_slot = slot;
            sample.model_serial = sample.serials[i];
        }
    }
    return sample;
}

std::uint32_t native_minigame_constant_node(MinigameExpressionStore& store, double value) {
    return store.recording ? minigame_append_node(store, {MinigameNodeKind::constant, 0, 0, 0, 0, value}) : 0;
}

std::uint32_t native_minigame_variable_node(MinigameExpressionStore& store, std::uint32_t address, float value) {
    if (!store.recording) {
        return 0;
    }
    const auto node = store.last_node.find(address);
    const auto bits = store.last_bits.find(address);
    if (node != store.last_node.end() && bits != store.last_bits.end() &&
        bits->second == std::bit_cast<std::uint32_t>(value)) {
        return node->second;
    }
    return minigame_append_node(store, {MinigameNodeKind::variable, 0, 0, 0, address, static_cast<double>(value)});
}

std::uint32_t native_minigame_operation_node(MinigameExpressionStore& store, MinigameOp op, std::uint32_t first,
                                             std::uint32_t second) {
    if (!store.recording || first == 0 || first >= store.nodes.size() || second >= store.nodes.size()) {
        return 0;
    }
    return minigame_append_operation(store, op, first, second);
}

std::uint32_t native_minigame_function_node(MinigameExpressionStore& store, double value,
                                            std::function<double(double)> callable) {
    if (!store.recording || !callable) {
        return 0;
    }
    store.functions.push_back(std::move(callable));
    return minigame_append_node(
        store, {MinigameNodeKind::function, 0, 0, 0, static_cast<std::uint32_t>(store.functions.size() - 1), value});
}

std::uint32_t native_minigame_linearise_store(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t address,
                                              double old_value, MinigameStoreType type) {
    if (type == MinigameStoreType::untracked || type == MinigameStoreType::as_recorded ||
        minigame_node(store, node) == nullptr) {
        return node;
    }
    std::uint32_t reached = node;
    for (std::int32_t steps = 0; steps <= kMinigameDepthLimit; ++steps) {
        const MinigameExpressionNode& n = store.nodes[reached];
        const bool through = (n.kind == MinigameNodeKind::offset && n.key != address) ||
                             is_operation(n, MinigameOp::round_single) ||
                             (type == MinigameStoreType::angle && is_operation(n, MinigameOp::wrap_degrees));
        if (!through || minigame_node(store, n.first) == nullptr) {
            break;
        }
        reached = n.first;
    }
    const MinigameExpressionNode update = store.nodes[reached];
    const bool linear_op = is_operation(update, MinigameOp::add) || is_operation(update, MinigameOp::subtract) ||
                           is_operation(update, MinigameOp::multiply);
    // A value the tick set before it moves it stands for the address itself: the motion starts
    // there, so its frames move by the update as every later tick's do.
    const std::uint32_t set = set_this_tick(store, address);
    const auto holds_address = [&](std::uint32_t operand) {
        return is_variable_of(minigame_node(store, operand), address) || (set != 0 && operand == set);
    };
    const bool over_set = holds_address(update.first) || (op_commutes(update) && holds_address(update.second));
    if (!linear_op || !(native_minigame_depends_on(store, reached, address) || over_set)) {
        return node;
    }
    const auto op = static_cast<MinigameOp>(update.op);

    // Repeat update: the tick stores the address again over what it stored before.
    const std::pair<std::uint32_t, std::uint32_t> operands[] = {{update.first, update.second},
                                                                {update.second, update.first}};
    for (std::size_t i = 0; i < (op == MinigameOp::subtract ? 1u : 2u); ++i) {
        const auto [earlier, other] = operands[i];
        if (native_minigame_depends_on(store, other, address)) {
            continue;
        }
        const auto parts = earlier_update(store, earlier, address);
        if (!parts) {
            continue;
        }
        auto [slope, intercept] = *parts;
        if (op == MinigameOp::multiply) {
            slope = minigame_append_operation(store, MinigameOp::multiply, slope, other);
            intercept = minigame_append_operation(store, MinigameOp::multiply, intercept, other);
        } else {
            intercept = minigame_append_operation(store, op, intercept, other);
        }
        const bool unit = unit_slope(store, slope);
        return update_node(store, slope, intercept, address, old_value, type, unit, unit);
    }

    // Plain update: x op increment.
    std::uint32_t increment = 0;
    if (holds_address(update.first) && !native_minigame_depends_on(store, update.second, address) &&
        update.second != set) {
        increment = update.second;
    } else if (op != MinigameOp::subtract && holds_address(update.second) &&
               !native_minigame_depends_on(store, update.first, address) && update.first != set) {
        increment = update.first;
    }
    if (increment != 0) {
        increment = wrap_angle(store, increment, type);
        return minigame_append_node(store,
                                    {MinigameNodeKind::accumulator, update.op, increment, 0, address, old_value});
    }

    const auto parts = native_minigame_linear_parts(store, reached, address, type == MinigameStoreType::angle);
    if (!parts || native_minigame_time_degree(store, parts->first) != 0) {
        return node;
    }
    const auto [slope, intercept] = *parts;
    const bool unit = native_minigame_evaluate_at(store, slope, 0.0) == 1.0;
    const bool accumulate = unit && !native_minigame_depends_on(store, intercept, address);
    return update_node(store, slope, intercept, address, old_value, type, unit, accumulate);
}

void native_minigame_record_store(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t node,
                                  float value, MinigameStoreType type, const MinigameObjectSample& owner) {
    if (!store.recording || node == 0 || node >= store.nodes.size() || !minigame_guest_word(address) ||
        (type != MinigameStoreType::untracked && owner.generation != store.generation)) {
        return;
    }
    if (type == MinigameStoreType::constant) {
        node = native_minigame_constant_node(store, value);
        type = MinigameStoreType::untracked;
    }
    const double old_value = GuestMemory{store.rdram}.f32(address);
    node = native_minigame_linearise_store(store, node, address, old_value, type);
    if (type != MinigameStoreType::untracked) {
        node = minigame_append_node(
            store, {MinigameNodeKind::offset, type == MinigameStoreType::angle ? kAngleOffset : std::uint8_t{0}, node,
                    0, address, static_cast<double>(value)});
    }
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    store.last_node[address] = node;
    store.last_bits[address] = bits;
    if (type == MinigameStoreType::untracked) {
        for (MinigameStoreRecord& record : store.records) {
            if (record.address == address) {
                record.type = MinigameStoreType::untracked;
            }
        }
        return;
    }
    const MinigameStoreRecord fresh{address, bits, bits, node, type, owner};
    for (MinigameStoreRecord& record : store.records) {
        if (record.address == address) {
            record = fresh;
            return;
        }
    }
    store.records.push_back(fresh);
}

void native_minigame_accumulate_store(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t increment,
                                      float value, const MinigameObjectSample& owner) {
    if (!store.recording || increment == 0 || increment >= store.nodes.size() || !minigame_guest_word(address)) {
        return;
    }
    const double now = GuestMemory{store.rdram}.f32(address);
    const std::uint32_t node =
        minigame_append_node(store, {MinigameNodeKind::accumulator, 0, increment, 0, address, now});
    native_minigame_record_store(store, address, node, value, MinigameStoreType::tracked, owner);
}

void native_minigame_turn_store(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t target,
                                float value, double rate, const MinigameObjectSample& owner) {
    if (!store.recording || target == 0 || target >= store.nodes.size() || !minigame_guest_word(address) ||
        !std::isfinite(rate) || rate <= 0.0 || rate >= 1.0) {
        return;
    }
    const double current = GuestMemory{store.rdram}.f32(address);
    const std::uint32_t follow =
        minigame_append_node(store, {MinigameNodeKind::angle_follow, 0, target, 0, address, current});
    const std::uint32_t turn =
        rate == 1.0 / 15.0 || rate == 1.0 / 30.0
            ? minigame_append_node(store, {MinigameNodeKind::turn_rate, 0, target, 0, address, rate})
            : native_minigame_constant_node(store, rate);
    const std::uint32_t one = native_minigame_constant_node(store, 1.0);
    const std::uint32_t keep = minigame_append_operation(store, MinigameOp::subtract, one, turn);
    const std::uint32_t approach = minigame_append_operation(store, MinigameOp::multiply, follow, turn);
    const std::uint32_t node =
        minigame_append_node(store, {MinigameNodeKind::recurrence, 0, keep, approach, address, current});
    native_minigame_record_store(store, address, node, value, MinigameStoreType::angle, owner);
}

void native_minigame_bound_store(MinigameExpressionStore& store, std::uint32_t address, double lower, double upper,
                                 bool clamp) {
    if (!store.recording || lower > upper) {
        return;
    }
    for (MinigameStoreRecord& record : store.records) {
        if (record.address == address) {
            record.lower = lower;
            record.upper = upper;
            record.clamp = clamp;
        }
    }
}

void native_minigame_retarget_variable(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t old_address,
                                       std::uint32_t new_address) {
    if (!store.recording) {
        return;
    }
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> pending{node};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        if (minigame_node(store, index) == nullptr || !seen.insert(index).second) {
            continue;
        }
        MinigameExpressionNode& n = store.nodes[index];
        if (n.kind == MinigameNodeKind::variable && n.key == old_address) {
            n.key = new_address;
        } else if (n.kind == MinigameNodeKind::operation || n.kind == MinigameNodeKind::offset) {
            pending.push_back(n.first);
            pending.push_back(n.second);
        }
    }
}

void native_minigame_forget_bytes(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t count) {
    if (!store.recording) {
        return;
    }
    const std::uint64_t end = static_cast<std::uint64_t>(address) + count;
    for (MinigameStoreRecord& record : store.records) {
        if (record.address<end&& static_cast<std::uint64_t>(record.address) + 4> address) {
            record.type = MinigameStoreType::untracked;
        }
    }
    for (std::uint64_t byte = address; byte < end; ++byte) {
        const auto word = static_cast<std::uint32_t>(byte) & ~3u;
        store.last_node.erase(word);
        store.last_bits.erase(word);
    }
}

}  // namespace velm::native_time
