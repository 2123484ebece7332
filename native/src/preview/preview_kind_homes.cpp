#include "native/preview/preview_section_home.h"

#include "native/preview/preview_state.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace velm::native_preview {

namespace {

struct ListedKind {
    const PreviewSectionHome* home = nullptr;
    const PreviewKindRoutine* row = nullptr;
};

constexpr std::size_t kRoles = static_cast<std::size_t>(PreviewKindRole::partner) + 1;

// The homes' kinds by role and kind number, the first home listing a kind in a role taking it.
// The support rules ask for every object of every slice, so the homes are read once.
using KindTable = std::array<std::vector<ListedKind>, kRoles>;

KindTable build_kind_table() {
    KindTable table;
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        for (const PreviewKindRoutine& row : home->kinds) {
            if (row.kind < 0) {
                continue;
            }
            std::vector<ListedKind>& kinds = table[static_cast<std::size_t>(row.role)];
            const auto index = static_cast<std::size_t>(row.kind);
            if (kinds.size() <= index) {
                kinds.resize(index + 1);
            }
            if (kinds[index].row == nullptr) {
                kinds[index] = {home, &row};
            }
        }
    }
    return table;
}

const KindTable& kind_table() {
    static const KindTable table = build_kind_table();
    return table;
}

ListedKind listed_kind(std::int32_t kind, PreviewKindRole role) {
    const std::vector<ListedKind>& kinds = kind_table()[static_cast<std::size_t>(role)];
    return kind >= 0 && static_cast<std::size_t>(kind) < kinds.size() ? kinds[static_cast<std::size_t>(kind)]
                                                                      : ListedKind{};
}

}  // namespace

namespace {

// The homes' periodic and timed kinds as flags by kind number, read once like the roles.
std::vector<bool> kinds_in(std::span<const PreviewKindRange> PreviewSectionHome::*ranges) {
    std::vector<bool> listed;
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        for (const PreviewKindRange& range : home->*ranges) {
            for (std::int32_t kind = std::max(range.first, 0); kind <= range.last; ++kind) {
                if (listed.size() <= static_cast<std::size_t>(kind)) {
                    listed.resize(static_cast<std::size_t>(kind) + 1);
                }
                listed[static_cast<std::size_t>(kind)] = true;
            }
        }
    }
    return listed;
}

bool listed_in(const std::vector<bool>& listed, std::int32_t kind) {
    return kind >= 0 && static_cast<std::size_t>(kind) < listed.size() && listed[static_cast<std::size_t>(kind)];
}

}  // namespace

const PreviewSectionHome* native_preview_world_home() {
    static const PreviewSectionHome* const world = [] {
        const std::span<const PreviewSectionHome* const> homes = native_preview_section_homes();
        const auto found =
            std::find_if(homes.begin(), homes.end(), [](const PreviewSectionHome* h) { return h->world != nullptr; });
        return found != homes.end() ? *found : nullptr;
    }();
    return world;
}

const PreviewWorld& native_preview_world() {
    // Asked for every object of every slice: the home is looked up once.
    static const PreviewWorld* const world = [] {
        const PreviewSectionHome* home = native_preview_world_home();
        if (home == nullptr) {
            throw std::logic_error("the natives were built without the world section's preview home");
        }
        return home->world;
    }();
    return *world;
}

bool native_preview_kind_periodic(std::int32_t kind) {
    static const std::vector<bool> periodic = kinds_in(&PreviewSectionHome::periodic_kinds);
    return listed_in(periodic, kind);
}

bool native_preview_kind_timed(std::int32_t kind) {
    static const std::vector<bool> timed = kinds_in(&PreviewSectionHome::timed_kinds);
    return listed_in(timed, kind);
}

const PreviewSectionHome* native_preview_kind_home(std::int32_t kind, PreviewKindRole role) {
    return listed_kind(kind, role).home;
}

std::uint32_t native_preview_kind_routine(std::int32_t kind, PreviewKindRole role) {
    const ListedKind listed = listed_kind(kind, role);
    return listed.row != nullptr ? listed.row->routine : 0;
}

bool native_preview_kind_section_loaded(std::int32_t kind, PreviewKindRole role) {
    const ListedKind listed = listed_kind(kind, role);
    return listed.home != nullptr && preview_services().section_loaded(listed.home->section_rom);
}

bool native_preview_kind_further_state(std::int32_t kind, PreviewKindRole role, std::int32_t state) {
    const ListedKind listed = listed_kind(kind, role);
    return listed.row != nullptr && state >= listed.row->further_states.first &&
           state <= listed.row->further_states.last;
}

std::int32_t native_preview_role_kind(PreviewKindRole role) {
    static const std::array<std::int32_t, kRoles> first = [] {
        std::array<std::int32_t, kRoles> kinds{};
        kinds.fill(-1);
        for (std::size_t r = 0; r < kRoles; ++r) {
            const std::vector<ListedKind>& listed = kind_table()[r];
            const auto found =
                std::find_if(listed.begin(), listed.end(), [](const ListedKind& k) { return k.row != nullptr; });
            if (found != listed.end()) {
                kinds[r] = static_cast<std::int32_t>(found - listed.begin());
            }
        }
        return kinds;
    }();
    return first[static_cast<std::size_t>(role)];
}

const PreviewPickupCarrier* native_preview_pickup_carrier(std::int32_t kind) {
    // The carriers by kind number, read once like the roles.
    static const std::vector<const PreviewPickupCarrier*> carriers = [] {
        std::vector<const PreviewPickupCarrier*> table;
        for (const PreviewSectionHome* home : native_preview_section_homes()) {
            for (const PreviewPickupCarrier& carrier : home->pickup_carriers) {
                if (carrier.kind < 0) {
                    continue;
                }
                const auto index = static_cast<std::size_t>(carrier.kind);
                if (table.size() <= index) {
                    table.resize(index + 1);
                }
                if (table[index] == nullptr) {
                    table[index] = &carrier;
                }
            }
        }
        return table;
    }();
    return kind >= 0 && static_cast<std::size_t>(kind) < carriers.size() ? carriers[static_cast<std::size_t>(kind)]
                                                                         : nullptr;
}

}  // namespace velm::native_preview
