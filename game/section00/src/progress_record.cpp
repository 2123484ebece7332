// The progress record and its place in a save-slot image. Image fields keep the record's byte
// order and several are not word-aligned in the image, so every field is copied byte by byte.
#include "game/section00/progress_record.h"

#include "game/section00/addresses.h"
#include "game/section00/strings.h"
#include "runtime/guest_call.h"

#include <array>
#include <cstdio>

using namespace game::section00;

namespace {

struct MappedField {
    std::uint32_t record;  // guest address in the progress record
    std::uint32_t size;
    std::uint32_t image;  // offset in a slot image
};

std::array<MappedField, 13> mapped_fields(const velm_game_state& state) {
    return {{
        {state.joined(0).address(), 2 * kCharacters, 0x10},  // six {joined, health} pairs
        {state.flag_word(0).address(), 4 * kFlagWords, 0x74},
        {state.counter(0).address(), kCounters, 0x1C},
        {state.word_a.address(), 4, 0xB4},
        {state.play_time.address(), 4, 0xD0},
        {state.current_item.address(), 4, 0x0C},
        {state.game_byte(0).address(), kGameBytes, 0xC6},
        {state.game_byte_15.address(), 1, 0xCF},
        {state.item_count(0).address(), kItemCounts, 0x2B},
        {state.halfword_d.address(), 2, 0xD4},
        {state.current_character.address(), 1, 0x09},
        {state.game_halfword(0).address(), 2 * kGameHalfwords, 0xB8},
        {state.halfword_e.address(), 2, 0xD6},
    }};
}

// The new-game values of the words of the block that only the menu overlay, the minigames and
// the kernel's other jobs read: offset in velm_game_state, width in bytes, value.
struct NewGameValue {
    std::uint32_t offset;
    std::uint32_t width;
    std::uint32_t value;
};
constexpr NewGameValue kNewGameOthers[] = {
    {0x58, 4, 0}, {0x78, 4, 0}, {0x7C, 4, 1}, {0x80, 4, 2}, {0x84, 4, 3}, {0xA4, 4, 0}, {0xAC, 4, 1},  {0xB8, 4, 0},
    {0xBC, 4, 1}, {0xC0, 4, 1}, {0xC4, 4, 1}, {0xC8, 4, 0}, {0xD4, 1, 0}, {0xD8, 4, 0}, {0x14C, 4, 1},
};
constexpr std::uint8_t kNewGameJoined = 1;
constexpr std::int8_t kNewGameHealth = 5;
constexpr std::uint8_t kNewGameCounter = 1;
constexpr std::int16_t kNewGameArea = 149;
// The new game holds the first two items.
constexpr std::int32_t kNewGameItems = 2;

void write_others(const GuestMemory& mem) {
    for (const NewGameValue& v : kNewGameOthers) {
        const std::uint32_t address = velm_game_state::kAddress + v.offset;
        if (v.width == 1) {
            mem.set_u8(address, static_cast<std::uint8_t>(v.value));
        } else {
            mem.set_u32(address, v.value);
        }
    }
}

// A save is outside input, and the world indexes its tables with these two values (the player's
// character record and voices, the item and item-routine tables), so they are put in range here,
// once, before any reader sees them.
void check_restored(const velm_game_state& state) {
    const std::uint8_t character = state.current_character;
    if (character >= kCharacters) {
        std::fprintf(stderr, "Saved game: current character %u is outside 0-%d; character %u is used instead\n",
                     unsigned{character}, kCharacters - 1, unsigned{kNewGameCharacter});
        state.current_character = kNewGameCharacter;
    }
    const std::int32_t item = state.current_item;
    if (item < 0 || item >= kItemNumbers) {
        std::fprintf(stderr, "Saved game: current item %d is outside 0-%d; no item is held instead\n", item,
                     kItemNumbers - 1);
        state.current_item = kNoItem;
    }
}

}  // namespace

// Fields without a new-game value (event flags, play time and a few others) keep theirs.
void velm_game_state_new(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    const velm_game_state state{mem};
    state.demo_frame_counter = 0;
    state.camera_set_up = 1;
    for (std::int32_t c = 0; c < kCharacters; ++c) {
        state.joined(c) = kNewGameJoined;
        state.health(c) = kNewGameHealth;
    }
    for (std::int32_t k = 0; k < kCounters; ++k) {
        state.counter(k) = kNewGameCounter;
    }
    write_others(mem);
    state.word_a = 0;
    state.current_area_number = kNewGameArea;
    state.surfaces_off = 0;
    state.alternate_look = 0;
    state.demo = 0;
    for (std::int32_t j = 0; j < kGameBytes; ++j) {
        state.game_byte(j) = 0;
    }
    state.game_byte_15 = 0;
    for (std::int32_t i = 0; i < kItemCounts; ++i) {
        state.item_count(i) = static_cast<std::uint8_t>(i < kNewGameItems ? 1 : 0);
    }
    state.halfword_d = 0;
    state.current_character = 0;
    state.halfword_e = 0;
    state.health_lock = 0;
    state.byte_3763 = 0;
}

void velm_save_store_game_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t image = save_slot(GuestArgs{rdram, ctx}.u32(0));
    for (const MappedField& field : mapped_fields(velm_game_state{mem})) {
        guest_memcpy(mem, image + field.image, field.record, field.size);
    }
}

void velm_save_load_game_state(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t image = save_slot(GuestArgs{rdram, ctx}.u32(0));
    for (const MappedField& field : mapped_fields(velm_game_state{mem})) {
        guest_memcpy(mem, field.record, image + field.image, field.size);
    }
    check_restored(velm_game_state{mem});
}

void velm_save_copy_slot(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    guest_memcpy(GuestMemory{rdram}, save_slot(args.u32(1)), save_slot(args.u32(0)), kSaveSlotSize);
}
