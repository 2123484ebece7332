// The parent rules of the riding enemies.

#include "native/enemies/enemy_parents.h"

#include "enemy_sections.h"

#include "../game_ram.h"
#include "native/enemies/enemy_kinds.h"

#include "game/section03/object_pool.h"

#include <optional>

namespace velm::native_enemy {

namespace {

// A parent carries its children as object indices at work +0x80, numbered from 1; -1 is empty.
constexpr std::uint32_t kChildListBefore = 0x7E;

std::int16_t enemy_work_halfword(std::uint8_t* rdram, std::uint32_t work, std::uint32_t offset) {
    return GuestMemory{rdram}.s16(work + offset);
}

std::int32_t enemy_object_state(std::uint8_t* rdram, std::uint32_t object) {
    return game::section00::velm_object_record{rdram, object}.state;
}

// Object n has been updated in this pass already: an enemy of the layer below the asking one.
bool enemy_is_earlier(std::uint8_t* rdram, std::int32_t n, std::uint32_t object) {
    const EnemyActorLookup lookup = native_enemy_lookup_index(rdram, n);
    return lookup.found && lookup.identity.object < object;
}

bool enemy_in_pool(std::int32_t n) {
    return n >= game::section03::kFirstWorldObjectSlot && n < game::section03::kPoolSlots;
}

// Entry e of a parent's child list, when the list lies inside the game's RAM.
std::optional<std::int32_t> enemy_child_entry(std::uint8_t* rdram, std::int32_t parent, std::uint32_t e) {
    const std::uint32_t work =
        game::section00::velm_object_record{rdram, game::section03::object_record_address(parent)}.work;
    if (!native_game_ram::inside(work, 4, 0x80 + 2 * std::uint64_t{e})) {
        return std::nullopt;
    }
    return enemy_work_halfword(rdram, work, kChildListBefore + 2 * e);
}

// The child named by entry e of the parent r's list, for the rules that ride on a parent's child.
std::int32_t enemy_child_of_parent(std::uint8_t* rdram, std::int32_t r, std::uint32_t e, std::uint32_t object,
                                   bool empty_is_parent) {
    const std::optional<std::int32_t> child = enemy_child_entry(rdram, r, e);
    if (!child) {
        return -1;
    }
    if (*child == -1 && empty_is_parent) {
        return r;
    }
    return enemy_in_pool(*child) && enemy_is_earlier(rdram, *child, object) ? *child : -1;
}

}  // namespace

EnemyActorLookup native_enemy_lookup_index(std::uint8_t* rdram, std::int32_t n) {
    if (!enemy_in_pool(n)) {
        return {};
    }
    return native_enemy_actor_lookup(rdram, game::section03::object_record_address(n));
}

std::int32_t native_enemy_parent_index(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const std::uint32_t w = identity.work;
    const std::uint32_t o = identity.object;
    const std::uint32_t k = identity.kind;
    const std::int32_t r = enemy_work_halfword(rdram, w, 0x7C);
    const auto parent_earlier = [&] { return enemy_in_pool(r) && enemy_is_earlier(rdram, r, o); };
    if (identity.section_rom == enemy_section::k38 &&
        ((k == 454 && enemy_object_state(rdram, o) == 100) || (k == 469 && enemy_work_halfword(rdram, w, 0x44) == 1))) {
        if (!parent_earlier()) {
            return -1;
        }
        std::uint32_t e = 1;
        if (k == 454) {
            e = static_cast<std::uint16_t>(enemy_work_halfword(rdram, w, 0x42));
            if (e == 0) {
                return r;
            }
            if (e > 9) {
                return -1;
            }
        }
        return enemy_child_of_parent(rdram, r, e, o, true);
    }
    if (identity.section_rom == enemy_section::k34 && (k == 410 || k == 414 || k == 425)) {
        if (!parent_earlier()) {
            return -1;
        }
        std::uint32_t e = 1;
        if (k == 410) {
            if (enemy_object_state(rdram, o) != 100) {
                return r;
            }
            e = static_cast<std::uint16_t>(enemy_work_halfword(rdram, w, 0x42));
            if (e == 0) {
                return r;
            }
            if (e > 8) {
                return -1;
            }
        } else if (k == 425 && enemy_work_halfword(rdram, w, 0x44) != 1) {
            return r;
        }
        return enemy_child_of_parent(rdram, r, e, o, true);
    }
    if (k == 353 || k == 406) {
        if (!parent_earlier()) {
            return -1;
        }
        const std::int32_t e = enemy_work_halfword(rdram, w, 0x44);
        if (e == 0) {
            return r;
        }
        if (e < 0 || e > (k == 406 ? 2 : 46)) {
            return -1;
        }
        return enemy_child_of_parent(rdram, r, static_cast<std::uint32_t>(e), o, false);
    }
    return r;
}

bool native_enemy_follows_parent_state(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const std::int32_t state = enemy_object_state(rdram, identity.object);
    const std::int32_t sub_state = enemy_work_halfword(rdram, identity.work, 0x34);
    const std::uint32_t k = identity.kind;
    const auto carried = [&] { return state == 1 || state == 11 || state == 12 || (state == 4 && sub_state == 2); };
    switch (identity.section_rom) {
        case enemy_section::k34:
            if (k == 411 || k == 412) {
                return carried();
            }
            return (k == 415 && state == 1) || k == 420 || k == 421 || k == 425 || (k == 423 && state == 5);
        case enemy_section::k36:
            return k == 441 && state == 1;
        case enemy_section::k37:
            return k == 447 || k == 449 || ((k == 448 || k == 450) && state == 1) || (k == 451 && state == 2);
        case enemy_section::k38:
            if (k == 455 || k == 456) {
                return carried();
            }
            return (k == 459 && state == 1) || k == 464 || k == 465 || k == 469 || (k == 467 && state == 4);
        case enemy_section::k39:
            return k == 473 || (k == 475 && state == 1);
        default:
            return false;
    }
}

}  // namespace velm::native_enemy
