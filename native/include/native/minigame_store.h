#pragma once
// The store of one recorded minigame tick: the nodes and store records the recording makes, the
// finish that snapshots what the tick left behind, and the apply, restore and handoff that move
// the recorded values between ticks and put them back before the game runs again.

#include "game/section00/resource_manager.h"
#include "native/game_ram.h"
#include "native/minigame_expression_store.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace velm::native_time {

// The minigame's objects: the first 230 records of the object table.
inline constexpr std::uint32_t kMinigameObjectTable = game::section00::objects::kArray;
inline constexpr std::uint32_t kMinigameObjectSize = game::section00::objects::kRecordSize;
inline constexpr std::uint32_t kMinigameObjectCount = 230;

// Record k of the object table.
inline constexpr std::uint32_t minigame_object_record(std::uint32_t k) {
    return kMinigameObjectTable + kMinigameObjectSize * k;
}

// An aligned guest RAM word.
inline bool minigame_guest_word(std::uint32_t address) { return native_game_ram::inside(address, 4, 4); }
// The start of one of the minigame's object records.
inline bool minigame_object_start(std::uint32_t address) {
    return address >= kMinigameObjectTable &&
           address < kMinigameObjectTable + kMinigameObjectSize * kMinigameObjectCount &&
           (address - kMinigameObjectTable) % kMinigameObjectSize == 0;
}

// What the recording asks of the model simulation: a heap model's registration serial (0 when not
// registered), and its animation time `t` ticks after the tick as a callable started from the
// time the tick loaded (NaN once the model's animation changed). Until the model simulation
// installs them every model counts as unregistered.
struct MinigameModelServices {
    std::function<std::uint64_t(std::uint8_t* rdram, std::uint32_t model)> registration_serial;
    std::function<std::function<double(double)>(std::uint8_t* rdram, std::uint32_t model, float time)> animation_time;
};
void native_minigame_set_model_services(MinigameModelServices services);
const MinigameModelServices& native_minigame_model_services();
std::uint64_t native_minigame_model_serial(std::uint8_t* rdram, std::uint32_t model);

MinigameObjectSample native_minigame_sample_object(std::uint8_t* rdram, std::uint32_t address, std::uint32_t owner,
                                                   std::uint64_t generation);

// Node creation; all give 0 and create nothing outside a recording.
std::uint32_t native_minigame_constant_node(MinigameExpressionStore& store, double value);
std::uint32_t native_minigame_variable_node(MinigameExpressionStore& store, std::uint32_t address, float value);
std::uint32_t native_minigame_operation_node(MinigameExpressionStore& store, MinigameOp op, std::uint32_t first,
                                             std::uint32_t second = 0);
std::uint32_t native_minigame_function_node(MinigameExpressionStore& store, double value,
                                            std::function<double(double)> callable);

// Stores, each called before the guest store executes: the guest word still holds the old value.
void native_minigame_record_store(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t node,
                                  float value, MinigameStoreType type, const MinigameObjectSample& owner);
std::uint32_t native_minigame_linearise_store(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t address,
                                              double old_value, MinigameStoreType type);
void native_minigame_accumulate_store(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t increment,
                                      float value, const MinigameObjectSample& owner);
void native_minigame_turn_store(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t target,
                                float value, double rate, const MinigameObjectSample& owner);
void native_minigame_bound_store(MinigameExpressionStore& store, std::uint32_t address, double lower, double upper,
                                 bool clamp);
void native_minigame_retarget_variable(MinigameExpressionStore& store, std::uint32_t node, std::uint32_t old_address,
                                       std::uint32_t new_address);
void native_minigame_forget_bytes(MinigameExpressionStore& store, std::uint32_t address, std::uint32_t count);
bool native_minigame_set_store_value(MinigameExpressionStore& store, std::uint8_t* rdram, std::uint32_t address,
                                     float value);

// Boundaries of the recorded tick.
void native_minigame_store_begin(MinigameExpressionStore& store, std::uint8_t* rdram, std::uint32_t section,
                                 std::uint64_t generation, std::int64_t now, std::uint32_t divider);
void native_minigame_store_finish(MinigameExpressionStore& store, std::uint8_t* rdram, std::int64_t now);
void native_minigame_store_restore(MinigameExpressionStore& store, std::uint8_t* rdram);
// The word at `address` as the last tick left it: the tick's own bits where an apply presented a
// value over it, else the word as it stands (one the store does not move, or the game wrote since).
std::uint32_t native_minigame_store_tick_word(const MinigameExpressionStore& store, std::uint8_t* rdram,
                                              std::uint32_t address);
void native_minigame_store_restore_owner(const std::unique_ptr<MinigameExpressionStore>& store, std::uint8_t* rdram);
// Throws std::logic_error while recording or for a boundary before the store's time base.
void native_minigame_store_handoff(MinigameExpressionStore& store, std::uint8_t* rdram, std::int64_t boundary);
void native_minigame_store_apply(MinigameExpressionStore& store, std::uint8_t* rdram, std::int64_t now);
void native_minigame_store_reset(std::unique_ptr<MinigameExpressionStore>& store, std::uint8_t* rdram);

std::vector<std::uint32_t> native_minigame_changed_addresses(const MinigameExpressionStore& store);
std::vector<std::uint32_t> native_minigame_changed_owners(const MinigameExpressionStore& store);
bool native_minigame_record_owner_valid(const MinigameExpressionStore& store, const MinigameStoreRecord& record,
                                        std::uint8_t* rdram);

}  // namespace velm::native_time
