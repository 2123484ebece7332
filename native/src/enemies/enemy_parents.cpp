// The parent rules of the riding enemies.

#include "native/enemies/enemy_parents.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_stores.h"
#include "native/game_ram.h"

#include "game/section03/object_pool.h"

#include <algorithm>
#include <optional>

namespace velm::native_enemy {

namespace {

// A parent carries its children as object indices at work +0x80, numbered from 1; -1 is empty.
constexpr std::uint32_t kChildListBefore = 0x7E;

using game::section03::velm_object_work;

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
    return GuestMemory{rdram}.s16(work + kChildListBefore + 2 * e);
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

const EnemyTwinKinds* enemy_twins_of(const EnemyActorIdentity& e) {
    const EnemySectionRiders* riders = native_enemy_section_riders(e.section_rom);
    return riders == nullptr || riders->twins.parent == 0 ? nullptr : &riders->twins;
}

// The twin main creature's kind of a child kind it carries, or 0.
std::uint32_t enemy_twin_parent_kind(const EnemyActorIdentity& e) {
    const EnemyTwinKinds* twins = enemy_twins_of(e);
    return twins != nullptr && (e.kind == twins->first || e.kind == twins->second) ? twins->parent : 0;
}

bool enemy_twin_parent(const EnemyActorIdentity& e) {
    const EnemyTwinKinds* twins = enemy_twins_of(e);
    return twins != nullptr && e.kind == twins->parent;
}

}  // namespace

EnemyActorLookup native_enemy_linked_parent(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const std::uint32_t parent_kind = enemy_twin_parent_kind(identity);
    if (parent_kind == 0) {
        return {};
    }
    const EnemyActorLookup parent = native_enemy_lookup_index(rdram, velm_object_work{rdram, identity.work}.parent);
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
        const std::int32_t carried_sub_state = identity.kind == enemy_twins_of(identity)->first ? 3 : 2;
        return game::section03::velm_object_work{GuestMemory{rdram}, identity.work}.first_call != 0 &&
               velm_object_work{rdram, identity.work}.counter[0] == carried_sub_state;
    }
    link.valid = false;
    return false;
}

void native_enemy_update_links(std::uint8_t* rdram, const EnemyActorIdentity& parent) {
    if (!enemy_twin_parent(parent)) {
        return;
    }
    const std::int16_t c = velm_object_work{rdram, parent.work}.counter[8];
    if (c < 0) {
        return;
    }
    for (const std::uint32_t entry : {0u, 1u}) {
        const EnemyActorLookup child =
            native_enemy_lookup_index(rdram, velm_object_work{rdram, parent.work}.child[entry]);
        if (!child.found || child.identity.section_rom != parent.section_rom ||
            enemy_twin_parent_kind(child.identity) != parent.kind) {
            continue;
        }
        const EnemyActorLookup own_parent =
            native_enemy_lookup_index(rdram, velm_object_work{rdram, child.identity.work}.parent);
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
    const std::int32_t r = velm_object_work{rdram, w}.parent;
    const auto parent_earlier = [&] { return enemy_in_pool(r) && enemy_is_earlier(rdram, r, o); };
    if (const EnemySectionRiders* riders = native_enemy_section_riders(identity.section_rom);
        riders != nullptr && riders->parent_choice != nullptr) {
        const EnemyParentChoice choice = riders->parent_choice(rdram, identity);
        if (choice.of != EnemyParentOf::named) {
            if (!parent_earlier() || choice.of == EnemyParentOf::none) {
                return -1;
            }
            return choice.of == EnemyParentOf::parent ? r : enemy_child_of_parent(rdram, r, choice.entry, o, true);
        }
    }
    if (k == 353 || k == 406) {
        if (!parent_earlier()) {
            return -1;
        }
        const std::int32_t e = velm_object_work{rdram, w}.counter[8];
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
    const EnemySectionRiders* riders = native_enemy_section_riders(e.section_rom);
    return riders != nullptr && riders->special_parent != nullptr &&
           riders->special_parent(e.kind, enemy_object_state(rdram, e.object),
                                  velm_object_work{rdram, e.work}.counter[0]);
}

bool native_enemy_follows_parent_state(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    const std::int32_t state = enemy_object_state(rdram, identity.object);
    const std::int16_t sub_state = velm_object_work{rdram, identity.work}.counter[0];
    if (enemy_twin_parent_kind(identity) != 0) {
        return state == 1 || state == 11 || state == 12 || (state == 4 && sub_state == 2);
    }
    const EnemySectionRiders* riders = native_enemy_section_riders(identity.section_rom);
    return riders != nullptr && riders->follows_parent_state != nullptr &&
           riders->follows_parent_state(identity.kind, state, sub_state);
}

const EnemySectionRiders* native_enemy_section_riders(std::uint32_t section_rom) {
    const EnemySectionHome* home = native_enemy_section_home(section_rom);
    return home == nullptr ? nullptr : &home->riders;
}

bool native_enemy_takes_companions(const EnemySectionRiders& riders, const EnemyActorIdentity& rider,
                                   std::int32_t state, const EnemyActorIdentity& p) {
    const EnemyCompanionRider& c = riders.companion_rider;
    return c.rider != 0 && rider.kind == c.rider && state == 1 && p.kind == c.parent &&
           p.section_rom == rider.section_rom;
}

bool native_enemy_kind_listed(std::span<const std::uint32_t> kinds, std::uint32_t kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

}  // namespace velm::native_enemy
