#pragma once
// The guest words the model simulation reads: a heap model's animation words, its animation header
// and its bones, each read only after its record passed the address check.

#include "native/model_simulation.h"

#include "float_bits.h"

#include "game/section00/addresses.h"
#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"

#include "runtime/guest_memory.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace velm::native_model {

inline constexpr std::uint32_t kModelSize = 132;
inline constexpr std::uint32_t kBoneSize = 132;
inline constexpr std::uint32_t kHeaderSize = 8;
inline constexpr std::uint32_t kObjectSize = 204;
inline constexpr std::uint32_t kWorkBlockSize = 220;
inline constexpr std::uint32_t kChannelSize = game::section00::velm_anim_channel::kSize;

using game::section00::velm_model_instance;
using game::section00::velm_model_node;

inline constexpr std::uint32_t kCurrentModelWord = game::section00::kCurrentModel;
inline constexpr std::uint32_t kTickDividerWord = game::section00::kRetracesPerStep;
inline constexpr std::uint32_t kGraphicsBankWord = game::section00::kNextBankIndex;

// A model's animation words as the simulation compares them.
struct ModelWords {
    std::uint32_t time_word = 0;
    std::uint32_t channel_array = 0;
    std::uint32_t header = 0;
    std::uint8_t flags = 0;

    float time() const { return std::bit_cast<float>(time_word); }
};

inline ModelWords read_model_words(GuestMemory mem, std::uint32_t model) {
    native_model_check_rdram_range(model, kModelSize);
    return {mem.u32(model + velm_model_instance::kTime), mem.u32(model + velm_model_instance::kChannelList),
            mem.u32(model + velm_model_instance::kChannelTable), mem.u8(model + velm_model_instance::kFlags)};
}

// The animation length from a header that passed the check.
inline float read_length(GuestMemory mem, std::uint32_t header) {
    native_model_check_rdram_range(header, kHeaderSize);
    return game::section00::velm_anim_channel{mem, header}.length;
}

inline bool finite_positive(float x) { return std::isfinite(x) && x > 0.0f; }

// Whether two slices name the same stretch of the same tick.
inline bool same_tick(const SimulationSlice& a, const SimulationSlice& b) {
    return a.tick_index == b.tick_index && a.tick_length == b.tick_length;
}

// Forgets everything an animation change makes stale (the bones are put back first).
void native_model_forget_animation(NativeModelSimulation& simulation, std::uint8_t* rdram, NativeModelRecord& record);
// Whether the record's slice advance still describes the model's words.
bool native_model_advance_matches(std::uint8_t* rdram, std::uint32_t model, const SliceAdvanceState& advance);

[[noreturn]] inline void fail(const char* message) { throw std::logic_error(message); }

}  // namespace velm::native_model
