#include "runtime/function_map.h"

namespace runtime {

void FunctionMap::insert_or_replace(std::uint32_t address, guest_func func) {
    if ((count_ + 1) * 2 > slots_.size()) {
        grow();
    }
    for (std::size_t i = home(address);; i = (i + 1) & mask()) {
        Slot& slot = slots_[i];
        if (slot.func == nullptr) {
            slot = {address, func};
            ++count_;
            return;
        }
        if (slot.address == address) {
            slot.func = func;
            return;
        }
    }
}

void FunctionMap::erase(std::uint32_t address) {
    std::size_t hole = home(address);
    while (slots_[hole].func != nullptr && slots_[hole].address != address) {
        hole = (hole + 1) & mask();
    }
    if (slots_[hole].func == nullptr) {
        return;
    }
    slots_[hole] = {};
    --count_;
    // Shift later members of the probe run back, so lookups never stop at the new hole early.
    for (std::size_t i = (hole + 1) & mask(); slots_[i].func != nullptr; i = (i + 1) & mask()) {
        const std::size_t wanted = home(slots_[i].address);
        const bool between = hole <= i ? (wanted > hole && wanted <= i) : (wanted > hole || wanted <= i);
        if (!between) {
            slots_[hole] = slots_[i];
            slots_[i] = {};
            hole = i;
        }
    }
}

void FunctionMap::clear() {
    slots_.assign(kInitialCapacity, Slot{});
    count_ = 0;
}

void FunctionMap::grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    count_ = 0;
    for (const Slot& slot : old) {
        if (slot.func != nullptr) {
            insert_or_replace(slot.address, slot.func);
        }
    }
}

}  // namespace runtime
