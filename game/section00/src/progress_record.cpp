// The progress record and its place in a save-slot image. Image fields keep the record's byte
// order and several are not word-aligned in the image, so every field is copied byte by byte.
#include "game/section00/progress_record.h"

#include "game/section00/addresses.h"
#include "runtime/guest_call.h"

using namespace game::section00;

namespace {

struct MappedField {
    std::uint32_t record;  // guest address in the progress record
    std::uint32_t size;
    std::uint32_t image;  // offset in a slot image
};

constexpr MappedField kMappedFields[] = {
    {kCharacterStates, 12, 0x10},                         // six {state, health} pairs
    {0x801B3628, 64, 0x74},                               // event flags
    {kCounters, 15, 0x1C},        {0x801B369C, 4, 0xB4},  // progress index
    {0x801B36C0, 4, 0xD0},                                // play time
    {0x801B36E0, 4, 0x0C},        {0x801B36ED, 9, 0xC6}, {0x801B36FC, 1, 0xCF},
    {kItemCounts, 72, 0x2B},      {0x801B3748, 2, 0xD4}, {0x801B374A, 1, 0x09},  // current character
    {0x801B374C, 12, 0xB8},       {0x801B3758, 2, 0xC4}, {0x801B3760, 2, 0xD6},
};

void copy_bytes(const GuestMemory& mem, std::uint32_t to, std::uint32_t from, std::uint32_t size) {
    for (std::uint32_t i = 0; i < size; ++i) {
        mem.set_u8(to + i, mem.u8(from + i));
    }
}

// The new-game values of the single fields, in the record's order; width in bytes.
struct NewGameValue {
    std::uint32_t address;
    std::uint32_t width;
    std::uint32_t value;
};

constexpr NewGameValue kNewGameHead[] = {{0x801B3618, 2, 0}, {0x801B361A, 1, 1}};
constexpr NewGameValue kNewGameMiddle[] = {
    {0x801B3668, 4, 0}, {0x801B3688, 4, 0}, {0x801B368C, 4, 1},   {0x801B3690, 4, 2}, {0x801B3694, 4, 3},
    {0x801B369C, 4, 0}, {0x801B36B4, 4, 0}, {0x801B36B8, 2, 149}, {0x801B36BA, 1, 0}, {0x801B36BC, 4, 1},
    {0x801B36C8, 4, 0}, {0x801B36CC, 4, 1}, {0x801B36D0, 4, 1},   {0x801B36D4, 4, 1}, {0x801B36D8, 4, 0},
    {0x801B36DC, 1, 0}, {0x801B36E4, 1, 0}, {0x801B36E8, 4, 0},   {0x801B36EC, 1, 0}};
constexpr std::uint32_t kNewGameClearedBytes = 0x801B36ED;  // 9 bytes
constexpr NewGameValue kNewGameTail[] = {{0x801B36FC, 1, 0}};
constexpr NewGameValue kNewGameAfterItems[] = {{0x801B3748, 2, 0}, {0x801B374A, 1, 0}, {0x801B375C, 4, 1},
                                               {0x801B3760, 2, 0}, {0x801B3762, 1, 0}, {0x801B3763, 1, 0}};
constexpr std::uint8_t kNewGameCharacterState = 1;
constexpr std::uint8_t kNewGameHealth = 5;
constexpr std::uint32_t kCounterCount = 15;
constexpr std::uint32_t kItemCount = 72;

template <std::size_t N>
void write_values(const GuestMemory& mem, const NewGameValue (&values)[N]) {
    for (const NewGameValue& v : values) {
        if (v.width == 1) {
            mem.set_u8(v.address, static_cast<std::uint8_t>(v.value));
        } else if (v.width == 2) {
            mem.set_u16(v.address, static_cast<std::uint16_t>(v.value));
        } else {
            mem.set_u32(v.address, v.value);
        }
    }
}

}  // namespace

// Fields without a new-game value (event flags, play time and a few others) keep theirs.
void velm_game_state_new(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    write_values(mem, kNewGameHead);
    for (std::uint32_t c = 0; c < kCharacterCount; ++c) {
        mem.set_u8(kCharacterStates + 2 * c, kNewGameCharacterState);
        mem.set_u8(kCharacterStates + 2 * c + 1, kNewGameHealth);
    }
    mem.fill(kCounters, 1, kCounterCount);
    write_values(mem, kNewGameMiddle);
    mem.fill(kNewGameClearedBytes, 0, 9);
    write_values(mem, kNewGameTail);
    mem.fill(kItemCounts, 0, kItemCount);
    mem.set_u8(kItemCounts, 1);
    mem.set_u8(kItemCounts + 1, 1);
    write_values(mem, kNewGameAfterItems);
}

void velm_save_store_game_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t image = save_slot(GuestArgs{rdram, ctx}.u32(0));
    for (const MappedField& field : kMappedFields) {
        copy_bytes(mem, image + field.image, field.record, field.size);
    }
}

void velm_save_load_game_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t image = save_slot(GuestArgs{rdram, ctx}.u32(0));
    for (const MappedField& field : kMappedFields) {
        copy_bytes(mem, field.record, image + field.image, field.size);
    }
}

void velm_save_copy_slot(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    copy_bytes(GuestMemory{rdram}, save_slot(args.u32(1)), save_slot(args.u32(0)), kSaveSlotSize);
}
