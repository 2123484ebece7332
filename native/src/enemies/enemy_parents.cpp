// The parent rules of the riding enemies.

#include "native/enemies/enemy_parents.h"

#include "enemy_sections.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_stores.h"
#include "native/game_ram.h"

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

// The twin overlays' parent kind of a child kind, or 0.
std::uint32_t enemy_twin_parent_kind(const EnemyActorIdentity& e) {
    if (e.section_rom == enemy_section::k34 && (e.kind == 411 || e.kind == 412)) {
        return 410;
    }
    if (e.section_rom == enemy_section::k38 && (e.kind == 455 || e.kind == 456)) {
        return 454;
    }
    return 0;
}

bool enemy_twin_parent(const EnemyActorIdentity& e) {
    return (e.section_rom == enemy_section::k34 && e.kind == 410) ||
           (e.section_rom == enemy_section::k38 && e.kind == 454);
}

}  // namespace

EnemyActorLookup native_enemy_linked_parent(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const std::uint32_t parent_kind = enemy_twin_parent_kind(identity);
    if (parent_kind == 0) {
        return {};
    }
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, enemy_work_halfword(rdram, identity.work, 0x7C));
    if (!parent.found || parent.identity.section_rom != identity.section_rom || parent.identity.kind != parent_kind) {
        return {};
    }
    return parent;
}

bool native_enemy_link_holds(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const std::optional<std::uint32_t> slot = native_enemy_slot_of(identity.object);
    if (!slot) {
        return false;
    }
    EnemyActorLink& link = native_enemy_stores().links[*slot];
    if (!link.valid) {
        return false;
    }
    const EnemyActorLookup parent = native_enemy_linked_parent(rdram, identity);
    const std::int32_t state = enemy_object_state(rdram, identity.object);
    if (identity == link.child && parent.found && parent.identity == link.parent && link.child_state == state) {
        if (state == 1) {
            return true;
        }
        const std::int32_t carried_sub_state = identity.kind == 411 || identity.kind == 455 ? 3 : 2;
        return GuestMemory{rdram}.u8(identity.work + 0x28) != 0 &&
               enemy_work_halfword(rdram, identity.work, 0x34) == carried_sub_state;
    }
    link.valid = false;
    return false;
}

void native_enemy_update_links(std::uint8_t* rdram, const EnemyActorIdentity& parent) {
    if (!enemy_twin_parent(parent)) {
        return;
    }
    const std::int16_t c = enemy_work_halfword(rdram, parent.work, 0x44);
    if (c < 0) {
        return;
    }
    for (const std::uint32_t offset : {0x80u, 0x82u}) {
        const EnemyActorLookup child =
            native_enemy_lookup_index(rdram, enemy_work_halfword(rdram, parent.work, offset));
        if (!child.found || child.identity.section_rom != parent.section_rom ||
            enemy_twin_parent_kind(child.identity) != parent.kind) {
            continue;
        }
        const EnemyActorLookup own_parent =
            native_enemy_lookup_index(rdram, enemy_work_halfword(rdram, child.identity.work, 0x7C));
        if (!own_parent.found || !(own_parent.identity == parent)) {
            continue;
        }
        const std::int32_t f = enemy_object_state(rdram, child.identity.object);
        EnemyActorLink& link = native_enemy_stores().links[*native_enemy_slot_of(child.identity.object)];
        bool renew = false;
        if (link.valid && f == 3 && link.child_state == 3 && link.parent_substate == 13) {
            if (!(link.child == child.identity)) {
                link.valid = false;
                if (c != 13) {
                    continue;
                }
                renew = true;
            } else if (link.parent == parent) {
                continue;
            }
        }
        if (!renew) {
            link.valid = false;
            if (f != 1 && !(f == 3 && c == 13)) {
                continue;
            }
        }
        link = {child.identity, parent, f, c, true};
    }
}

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

bool native_enemy_has_special_parent(std::uint8_t* rdram, const EnemyActorIdentity& e) {
    const std::int32_t state = game::section00::velm_object_record{rdram, e.object}.state;
    return (e.kind == 133 && e.section_rom == enemy_section::k03 && state == 1) ||
           ((e.kind == 527 || e.kind == 528) && e.section_rom == enemy_section::k42) ||
           (e.kind == 564 && e.section_rom == enemy_section::k06);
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
