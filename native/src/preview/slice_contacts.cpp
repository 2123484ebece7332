// The tick's contacts found in its first slice, and the game's own contact words given back before
// its tick.
#include "native/preview/slice_contacts.h"

#include "native/preview/object_support.h"
#include "native/preview/preview_identity.h"
#include "native/preview/preview_world.h"

#include "game/section00/addresses.h"
#include "game/section00/resource_manager.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

#include <array>
#include <span>
#include <vector>

namespace velm::native_preview {

namespace slice_contacts {

namespace s3 = game::section03;
using game::section00::velm_object_record;

// What the finding writes of a work block: the other party's slot and kind of party, the touching
// entries, and the three directions to the other.
struct ContactWords {
    std::uint32_t work = 0;
    std::int16_t slot = 0;
    std::int16_t type = 0;
    std::int16_t entry = 0;
    std::int16_t other_entry = 0;
    std::uint32_t angle = 0;
    std::uint32_t direction = 0;
    std::uint32_t angle_z = 0;
};

// An enemy's place and yaw words, bit for bit: what the contact pass and the objects before it in
// the object update read of it.
using EnemyWords = std::array<std::uint32_t, 4>;

// An enemy where the tick starts, and, while the game's tick holds it there, where the slices
// left it.
struct EnemyHold {
    std::uint32_t object = 0;
    std::uint32_t work = 0;
    EnemyWords start{};
    EnemyWords end{};
    bool held = false;
};

struct GameContacts {
    bool saved = false;
    std::vector<ContactWords> works;
    std::vector<std::uint32_t> scratch;
    // The player's position where the tick starts, as the game's contact pass and object update
    // meet it; and, while the game's tick holds it there, where the slices left it.
    std::uint32_t player = 0;
    std::array<std::uint32_t, 3> player_start{};
    std::array<std::uint32_t, 3> player_end{};
    bool player_held = false;
    std::vector<EnemyHold> enemies;
};

GameContacts& game_contacts() {
    static GameContacts contacts;
    return contacts;
}

ContactWords read_words(const GuestMemory& mem, std::uint32_t work) {
    const s3::velm_object_work w{mem, work};
    return {work,
            w.contact_slot,
            w.contact_type,
            w.field_e0,
            w.field_e2,
            mem.u32(w.angle.address()),
            mem.u32(w.contact_direction.address()),
            mem.u32(w.contact_angle_z.address())};
}

void write_words(const GuestMemory& mem, const ContactWords& words) {
    const s3::velm_object_work w{mem, words.work};
    w.contact_slot = words.slot;
    w.contact_type = words.type;
    w.field_e0 = words.entry;
    w.field_e2 = words.other_entry;
    mem.set_u32(w.angle.address(), words.angle);
    mem.set_u32(w.contact_direction.address(), words.direction);
    mem.set_u32(w.contact_angle_z.address(), words.angle_z);
}

// The position's words, bit for bit.
std::array<std::uint32_t, 3> player_position(const GuestMemory& mem, std::uint32_t player) {
    const velm_object_record record{mem, player};
    return {mem.u32(record.x.address()), mem.u32(record.y.address()), mem.u32(record.z.address())};
}

void set_player_position(const GuestMemory& mem, std::uint32_t player, const std::array<std::uint32_t, 3>& words) {
    const velm_object_record record{mem, player};
    mem.set_u32(record.x.address(), words[0]);
    mem.set_u32(record.y.address(), words[1]);
    mem.set_u32(record.z.address(), words[2]);
}

EnemyWords enemy_words(const GuestMemory& mem, std::uint32_t object) {
    const velm_object_record record{mem, object};
    return {mem.u32(record.x.address()), mem.u32(record.y.address()), mem.u32(record.z.address()),
            mem.u32(record.rotation_y.address())};
}

void set_enemy_words(const GuestMemory& mem, std::uint32_t object, const EnemyWords& words) {
    const velm_object_record record{mem, object};
    mem.set_u32(record.x.address(), words[0]);
    mem.set_u32(record.y.address(), words[1]);
    mem.set_u32(record.z.address(), words[2]);
    mem.set_u32(record.rotation_y.address(), words[3]);
}

// The same enemy still stands in the record: live, on the work block it had.
bool same_enemy(const GuestMemory& mem, const EnemyHold& hold) {
    const velm_object_record record{mem, hold.object};
    return record.state != velm_object_record::kFree && record.work == hold.work;
}

void release(const GuestMemory& mem, EnemyHold& hold) {
    // A place the game's tick moved meanwhile is the game's own.
    if (hold.held && same_enemy(mem, hold) && enemy_words(mem, hold.object) == hold.start) {
        set_enemy_words(mem, hold.object, hold.end);
    }
    hold.held = false;
}

// Every live record's work block the clearing and the finding can reach (the player, the
// projectiles, the world objects), and the hit test's scratch words.
void save(const GuestMemory& mem, GameContacts& contacts) {
    contacts.works.clear();
    contacts.works.reserve(s3::kPoolSlots);
    for (std::int32_t slot = 1; slot < s3::kPoolSlots; ++slot) {
        const velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != velm_object_record::kFree &&
            native_guest_range_in_rdram(record.work, s3::kObjectWorkSize)) {
            contacts.works.push_back(read_words(mem, record.work));
        }
    }
    contacts.scratch.clear();
    for (const std::uint32_t word : native_preview_world().contact_scratch) {
        contacts.scratch.push_back(mem.u32(word));
    }
    contacts.player = mem.u32(s3::kPlayerObject);
    contacts.player_start = player_position(mem, contacts.player);
    // A hold the game's tick left standing goes before the tick to come starts from it.
    for (EnemyHold& hold : contacts.enemies) {
        release(mem, hold);
    }
    contacts.enemies.clear();
    for (std::int32_t slot = s3::kFirstWorldObjectSlot; slot < s3::kPoolSlots; ++slot) {
        const velm_object_record record{mem, s3::object_record_address(slot)};
        if (record.state != velm_object_record::kFree && native_preview_has_enemy_row(mem.rdram(), record.address())) {
            contacts.enemies.push_back({record.address(), record.work, enemy_words(mem, record.address()), {}, false});
        }
    }
    contacts.saved = true;
}

}  // namespace slice_contacts

using namespace slice_contacts;

void native_preview_find_tick_contacts(std::uint8_t* rdram, guest_context* regs) {
    const GuestMemory mem{rdram};
    GameContacts& contacts = game_contacts();
    // A tick's first slice that comes again before the game's tick keeps the words its first
    // finding saved: they are the game's.
    if (!contacts.saved) {
        save(mem, contacts);
    }
    const std::uint32_t progress = mem.u32(game::section00::kProgressWord);
    const PreviewWorldRoutines& routines = native_preview_world().routines;
    GuestCall{rdram, regs}.call_at(routines.contacts_clear);
    GuestCall{rdram, regs}.call_at(routines.contacts_detect);
    mem.set_u32(game::section00::kProgressWord, progress);
}

void native_preview_restore_game_contacts(std::uint8_t* rdram) {
    GameContacts& contacts = game_contacts();
    if (contacts.saved && rdram != nullptr) {
        const GuestMemory mem{rdram};
        for (const ContactWords& words : contacts.works) {
            write_words(mem, words);
        }
        const std::span<const std::uint32_t> words = native_preview_world().contact_scratch;
        for (std::size_t i = 0; i < contacts.scratch.size() && i < words.size(); ++i) {
            mem.set_u32(words[i], contacts.scratch[i]);
        }
    }
    contacts.saved = false;
    contacts.works.clear();
}

}  // namespace velm::native_preview

namespace velm::native_preview {

void native_preview_hold_player_at_tick_start(std::uint8_t* rdram) {
    GameContacts& contacts = slice_contacts::game_contacts();
    if (!contacts.saved || contacts.player_held ||
        !native_guest_range_in_rdram(contacts.player, s3::kObjectRecordSize)) {
        return;
    }
    const GuestMemory mem{rdram};
    contacts.player_end = slice_contacts::player_position(mem, contacts.player);
    slice_contacts::set_player_position(mem, contacts.player, contacts.player_start);
    contacts.player_held = true;
}

void native_preview_release_player(std::uint8_t* rdram) {
    GameContacts& contacts = slice_contacts::game_contacts();
    // A position the game's tick moved meanwhile is the game's own.
    if (contacts.player_held && rdram != nullptr &&
        slice_contacts::player_position(GuestMemory{rdram}, contacts.player) == contacts.player_start) {
        slice_contacts::set_player_position(GuestMemory{rdram}, contacts.player, contacts.player_end);
    }
    contacts.player_held = false;
}

void native_preview_hold_enemies_at_tick_start(std::uint8_t* rdram) {
    GameContacts& contacts = slice_contacts::game_contacts();
    if (!contacts.saved) {
        return;
    }
    const GuestMemory mem{rdram};
    for (slice_contacts::EnemyHold& hold : contacts.enemies) {
        if (!hold.held && slice_contacts::same_enemy(mem, hold)) {
            hold.end = slice_contacts::enemy_words(mem, hold.object);
            slice_contacts::set_enemy_words(mem, hold.object, hold.start);
            hold.held = true;
        }
    }
}

void native_preview_release_enemy(std::uint8_t* rdram, std::uint32_t object) {
    for (slice_contacts::EnemyHold& hold : slice_contacts::game_contacts().enemies) {
        if (hold.object == object) {
            slice_contacts::release(GuestMemory{rdram}, hold);
        }
    }
}

void native_preview_release_enemies(std::uint8_t* rdram) {
    for (slice_contacts::EnemyHold& hold : slice_contacts::game_contacts().enemies) {
        if (rdram != nullptr) {
            slice_contacts::release(GuestMemory{rdram}, hold);
        }
        hold.held = false;
    }
}

}  // namespace velm::native_preview
