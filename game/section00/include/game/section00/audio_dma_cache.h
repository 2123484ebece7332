#pragma once
// The cache that turns a wave table's cartridge address into a RAM address the audio microcode
// reads: equal buffers, each a copy of one cartridge range, kept in a list sorted by cartridge
// address and given back when no voice asked for them during two audio frames.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_AUDIO_DMA_CACHE(F, ALIAS)                                                    \
    /* a0 buffer count, a1 buffer size in bytes -> v0 the address of velm_audio_dma_new. */         \
    F(velm_audio_dma_init, 0x8004D360, 0x2BC)                                                       \
    F(velm_audio_dma_frame_update, 0x8004D61C, 0x198)                                               \
    /* a0 the sample loader's state word (not written) -> v0 the address of the callback. */        \
    F(velm_audio_dma_new, 0x8004D7B4, 0x34)                                                         \
    /* a0 sample address, a1 length in bytes, a2 state word (not read) -> v0 physical address. */   \
    F(velm_audio_dma_callback, 0x8004D7E8, 0xE8)                                                    \
    /* a0 sample address, a1 length in bytes -> v0 the buffer holding the range, 0 for RAM data. */ \
    F(velm_audio_dma_fetch, 0x8004D8D0, 0x300)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_AUDIO_DMA_CACHE)

namespace game::section00 {

struct velm_audio_dma_buffer : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 20;
    // 0 at the head of the in-use list and throughout the free list.
    GuestField<std::uint32_t> previous{this, 0};
    GuestField<std::uint32_t> next{this, 4};
    // Set to 2 whenever the buffer is used, counted down once per audio frame; 0 frees it.
    GuestField<std::int32_t> frames_to_live{this, 8};
    // Always even; 0xFFFFFFFF before first use.
    GuestField<std::uint32_t> cartridge_address{this, 12};
    GuestField<std::uint32_t> ram_buffer{this, 16};
};

constexpr std::uint32_t kDmaInUseHead = 0x8007FF20;
constexpr std::uint32_t kDmaFreeHead = 0x8007FF24;
constexpr std::uint32_t kDmaRecords = 0x8007FF28;
constexpr std::uint32_t kDmaMessages = 0x8007FF2C;
constexpr std::uint32_t kDmaQueueEntries = 0x8007FF30;
constexpr std::uint32_t kDmaBufferSize = 0x8007FF34;
constexpr std::uint32_t kDmaStartedCount = 0x8007FF38;
constexpr std::uint32_t kDmaReplyQueue = 0x8007FF40;
constexpr std::uint32_t kDmaCartridgeHandle = 0x8007FF58;
// Written by sound initialisation: the handle of the second cartridge region, and the sound flags.
constexpr std::uint32_t kSecondRegionHandle = 0x80085A00;
constexpr std::uint32_t kSoundFlags = 0x800DAE5C;
// Bit 0 of the sound flags: sample addresses outside the second region are RAM addresses already.
constexpr std::uint32_t kSoundFlagSamplesInRam = 1;

}  // namespace game::section00
