#pragma once
// The stores of a stage overlay's enemies that the native enemy layer has no term for, found on
// the overlay's own routines: at every equation-hook site a run meets, the layer's float-store
// hook runs as if the enemy were being recorded, on a copy of the registers so that the run goes
// on as the game's, with the overlay's kinds and store rows handed to the layer and each enemy's
// model registered. Each (kind, site) the hook leaves unreviewed is noted. A term the hook finds
// not finite ("Invalid enemy equation") is a term all the same: the run's overlay constants are 0,
// and some of its kinds' angles run off to infinity.

#include "game/section.h"
#include "native/enemies/enemy_kinds.h"
#include "runtime/guest_context.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace stage_overlay_test {

using KindSite = std::pair<std::int16_t, std::uint32_t>;

struct UnreviewedStores {
    std::set<KindSite> unreviewed;
    // Every (kind, site) met, with a term or without.
    std::set<KindSite> met;
    std::size_t stores = 0;
};

class UnreviewedStoreRoad {
public:
    explicit UnreviewedStoreRoad(const game::SectionDefinition& overlay);
    ~UnreviewedStoreRoad();
    UnreviewedStoreRoad(const UnreviewedStoreRoad&) = delete;
    UnreviewedStoreRoad& operator=(const UnreviewedStoreRoad&) = delete;

    void at_site(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc);

    const UnreviewedStores& found() const;

private:
    static bool overlay_loaded(std::uint32_t rom);
    static void no_log(std::string_view);
    static std::uint32_t g_overlay_rom;

    std::unique_ptr<velm::native_enemy::EnemyKindTable> table_;
    UnreviewedStores found_;
    std::uint64_t serials_ = 0;
};

// What several runs found, as one run.
void add_found(UnreviewedStores& all, const UnreviewedStores& found);

// Every store the run met has a term.
void expect_a_term_at_every_store(const UnreviewedStores& found);

// The key of a line of a section's hook-site list (`VELM_SECTIONNN_HOOK_SITES`), for the site
// lists `expect_a_term_at_every_site` takes.
#define VELM_HOOK_SITE_KEY(name, key, hook, routine) key,

// The key and the hook's name of a line of a section's hook-site list, for a list that mixes the
// float-store hook's sites with another hook's (the animation-frame tests): `float_store_sites`
// keeps the first.
#define VELM_HOOK_SITE_KEY_AND_HOOK(name, key, hook, routine) std::pair<std::uint32_t, std::string_view>{key, #hook},
std::vector<std::uint32_t> float_store_sites(std::initializer_list<std::pair<std::uint32_t, std::string_view>> sites);

// Every store the run met has a term, and of the section's equation-hook sites `sites` the run met
// every one but those `named` (each with its reason at the test), which it must not meet.
void expect_a_term_at_every_site(const UnreviewedStores& found, const std::vector<std::uint32_t>& sites,
                                 const std::set<std::uint32_t>& named);

extern UnreviewedStoreRoad* g_unreviewed_store_road;

}  // namespace stage_overlay_test
