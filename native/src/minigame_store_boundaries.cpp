#include "native/minigame_store.h"

#include "native/minigame_evaluation.h"

#include "game/section00/resource_manager.h"
#include "minigame_graph.h"
#include "runtime/guest_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

using game::section00::velm_object_record;

namespace velm::native_time {

namespace {

bool active(const MinigameStoreRecord& record) { return record.type != MinigameStoreType::untracked; }

void list_once(std::vector<std::uint32_t>& list, std::uint32_t value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) {
        list.push_back(value);
    }
}

// A changed value moves its address, and an object whose leading fields (position, rotation) it
// is, into the lists the program rebuilds cameras and matrices from.
void note_change(MinigameExpressionStore& store, const MinigameStoreRecord& record) {
    if (record.current == record.recorded) {
        return;
    }
    list_once(store.changed_addresses, record.address);
    const std::uint32_t object = record.owner.object;
    if (object != 0 && record.address >= object && record.address - object <= 32) {
        list_once(store.changed_owners, object);
    }
}

// Whether the walk from `from` over the children of the non-function kinds meets `target`.
bool reaches(const MinigameExpressionStore& store, std::uint32_t from, std::uint32_t target) {
    std::unordered_set<std::uint32_t> seen;
    std::vector<std::uint32_t> pending{from};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        if (index == target) {
            return true;
        }
        const MinigameExpressionNode* n = minigame_node(store, index);
        if (n == nullptr || !seen.insert(index).second) {
            continue;
        }
        if (n->kind != MinigameNodeKind::constant && n->kind != MinigameNodeKind::variable &&
            n->kind != MinigameNodeKind::function) {
            pending.push_back(n->first);
            pending.push_back(n->second);
        }
    }
    return false;
}

// Reads of a variable made after the tick wrote it follow the written expression, unless that
// expression is built on the variable itself. A read made before the write (a node older than the
// written one) saw the value the tick started from, which a tick later is the value this tick
// left: it keeps its snapshot, or the next tick's prediction would run a tick ahead.
void alias_written_variables(MinigameExpressionStore& store) {
    GuestAddressMap32 written;
    for (const MinigameStoreRecord& record : store.records) {
        if (active(record)) {
            written.emplace(record.address, record.node);
        }
    }
    for (std::uint32_t i = 1; i < store.nodes.size(); ++i) {
        const MinigameExpressionNode node = store.nodes[i];
        const auto record = written.find(node.key);
        if (node.kind != MinigameNodeKind::variable || record == written.end()) {
            continue;
        }
        const std::uint32_t c = record->second;
        if (i < c) {
            continue;
        }
        const MinigameExpressionNode& expression = store.nodes[c];
        const bool same_variable = expression.kind == MinigameNodeKind::variable && expression.key == node.key;
        const bool over_itself = expression.kind >= MinigameNodeKind::operation &&
                                 expression.kind <= MinigameNodeKind::turn_rate &&
                                 expression.kind != MinigameNodeKind::function &&
                                 (native_minigame_depends_on_bounded(store, expression.first, node.key) ||
                                  native_minigame_depends_on_bounded(store, expression.second, node.key));
        if (!same_variable && !over_itself && !reaches(store, c, i)) {
            store.nodes[i] = {MinigameNodeKind::alias, 0, c, 0, 0, 0.0};
        }
    }
}

}  // namespace

bool native_minigame_record_owner_valid(const MinigameExpressionStore& store, const MinigameStoreRecord& record,
                                        std::uint8_t* rdram) {
    const MinigameObjectSample& owner = record.owner;
    if (rdram != store.rdram || owner.generation != store.generation || !minigame_guest_word(record.address)) {
        return false;
    }
    if (owner.object == 0) {
        return true;
    }
    const GuestMemory mem{rdram};
    const velm_object_record object{mem, owner.object};
    if (owner.state == 0 || static_cast<std::uint32_t>(object.state.get()) != owner.state ||
        object.list(1) != owner.word_b0 || (owner.work != 0 && object.work != owner.work)) {
        return false;
    }
    for (std::uint32_t i = 0; i < 7; ++i) {
        if (object.part_handle(i) != owner.parts[i] || object.part_kind(i) != owner.kinds[i] ||
            (owner.serials[i] != 0 && native_minigame_model_serial(rdram, owner.parts[i]) != owner.serials[i])) {
            return false;
        }
    }
    return owner.model == 0 || (mem.u32(owner.model_slot) == owner.model &&
                                native_minigame_model_serial(rdram, owner.model) == owner.model_serial);
}

void native_minigame_store_begin(MinigameExpressionStore& store, std::uint8_t* rdram, std::uint32_t section,
                                 std::uint64_t generation, std::int64_t now, std::uint32_t divider) {
    if (divider != 2 && divider != 3) {
        return;
    }
    native_minigame_store_restore(store, rdram);
    store.nodes.resize(1);
    for (std::vector<double>& cache : store.caches) {
        cache.clear();
    }
    store.functions.clear();
    store.records.clear();
    store.last_node.clear();
    store.last_bits.clear();
    store.snapshots.clear();
    store.changed_addresses.clear();
    store.changed_owners.clear();
    store.rdram = rdram;
    store.section = section;
    store.generation = generation;
    store.divider = divider;
    store.source_time = store.applied_time = now;
    store.recording = true;
}

void native_minigame_store_finish(MinigameExpressionStore& store, std::uint8_t* rdram, std::int64_t now) {
    if (!store.recording || rdram != store.rdram) {
        return;
    }
    const GuestMemory mem{rdram};
    store.recording = false;
    store.source_time = store.applied_time = now;
    for (const MinigameExpressionNode& node : store.nodes) {
        if (node.kind == MinigameNodeKind::variable && minigame_guest_word(node.key)) {
            store.snapshots[node.key] = mem.f32(node.key);
        }
    }
    for (MinigameStoreRecord& record : store.records) {
        if (!active(record)) {
            continue;
        }
        if (!native_minigame_record_owner_valid(store, record, rdram) || mem.u32(record.address) != record.recorded) {
            record.type = MinigameStoreType::untracked;
            continue;
        }
        store.snapshots[record.address] = mem.f32(record.address);
    }
    alias_written_variables(store);
}

void native_minigame_store_restore(MinigameExpressionStore& store, std::uint8_t* rdram) {
    if (rdram == nullptr || rdram != store.rdram) {
        return;
    }
    const GuestMemory mem{rdram};
    for (MinigameStoreRecord& record : store.records) {
        if (!active(record) || !native_minigame_record_owner_valid(store, record, rdram)) {
            continue;
        }
        const std::uint32_t word = mem.u32(record.address);
        if (word == record.current) {
            mem.set_u32(record.address, record.recorded);
            record.current = record.recorded;
        } else {
            // The game wrote the word itself since: its value stands.
            record.type = MinigameStoreType::untracked;
            record.current = word;
        }
    }
}

std::uint32_t native_minigame_store_tick_word(const MinigameExpressionStore& store, std::uint8_t* rdram,
                                              std::uint32_t address) {
    const std::uint32_t word = GuestMemory{rdram}.u32(address);
    if (rdram != store.rdram || store.recording) {
        return word;
    }
    for (const MinigameStoreRecord& record : store.records) {
        // The same test as the restore's: only a word still holding the apply's value is the store's.
        if (record.address == address && active(record) && word == record.current &&
            native_minigame_record_owner_valid(store, record, rdram)) {
            return record.recorded;
        }
    }
    return word;
}

void native_minigame_store_restore_owner(const std::unique_ptr<MinigameExpressionStore>& store, std::uint8_t* rdram) {
    if (store) {
        native_minigame_store_restore(*store, rdram);
    }
}

void native_minigame_store_handoff(MinigameExpressionStore& store, std::uint8_t* rdram, std::int64_t boundary) {
    if (rdram != store.rdram) {
        return;
    }
    if (store.recording || boundary < store.source_time) {
        throw std::logic_error("Minigame handoff outside completed Source boundary");
    }
    native_minigame_store_restore(store, rdram);
    store.source_time = store.applied_time = boundary;
    store.changed_addresses.clear();
    store.changed_owners.clear();
}

void native_minigame_store_apply(MinigameExpressionStore& store, std::uint8_t* rdram, std::int64_t now) {
    if (store.recording || rdram == nullptr || rdram != store.rdram || now < store.source_time ||
        now <= store.applied_time || store.divider == 0) {
        return;
    }
    const double elapsed =
        static_cast<double>(now - store.source_time) * 60.0 / (static_cast<double>(store.divider) * 1e9);
    const double t = std::clamp(elapsed, 0.0, 1.0);
    native_minigame_store_restore(store, rdram);
    store.changed_addresses.clear();
    store.changed_owners.clear();
    const GuestMemory mem{rdram};
    std::vector<double> at_t(store.nodes.size(), kMinigameNan);
    std::vector<double> at_0(store.nodes.size(), kMinigameNan);
    for (MinigameStoreRecord& record : store.records) {
        if (!active(record) || !native_minigame_record_owner_valid(store, record, rdram)) {
            continue;
        }
        double d = native_minigame_evaluate(store, record.node, t, at_t) -
                   native_minigame_evaluate(store, record.node, 0.0, at_0);
        if (record.type == MinigameStoreType::angle) {
            d = std::remainder(d, 360.0);
        }
        const double r = std::bit_cast<float>(record.recorded);
        if ((r <= record.lower && d < 0.0) || (r >= record.upper && d > 0.0)) {
            d = 0.0;
        }
        double v = r + d;
        if (record.clamp) {
            v = std::clamp(v, record.lower, record.upper);
        }
        if (record.type == MinigameStoreType::angle) {
            v = minigame_wrap_degrees(v);
        }
        const auto single = static_cast<float>(v);
        if (!std::isfinite(single)) {
            continue;
        }
        record.current = std::bit_cast<std::uint32_t>(single);
        mem.set_u32(record.address, record.current);
        note_change(store, record);
    }
    store.applied_time = now;
}

bool native_minigame_set_store_value(MinigameExpressionStore& store, std::uint8_t* rdram, std::uint32_t address,
                                     float value) {
    if (store.recording || rdram == nullptr || rdram != store.rdram || !std::isfinite(value)) {
        return false;
    }
    const GuestMemory mem{rdram};
    for (MinigameStoreRecord& record : store.records) {
        if (record.address != address) {
            continue;
        }
        if (record.type != MinigameStoreType::as_recorded ||
            !native_minigame_record_owner_valid(store, record, rdram) || mem.u32(address) != record.current) {
            return false;
        }
        record.current = std::bit_cast<std::uint32_t>(value);
        mem.set_u32(address, record.current);
        note_change(store, record);
        return true;
    }
    return false;
}

void native_minigame_store_reset(std::unique_ptr<MinigameExpressionStore>& store, std::uint8_t* rdram) {
    if (rdram != nullptr) {
        native_minigame_store_restore_owner(store, rdram);
    }
    store = std::make_unique<MinigameExpressionStore>();
}

std::vector<std::uint32_t> native_minigame_changed_addresses(const MinigameExpressionStore& store) {
    return store.changed_addresses;
}

std::vector<std::uint32_t> native_minigame_changed_owners(const MinigameExpressionStore& store) {
    return store.changed_owners;
}

}  // namespace velm::native_time
