#pragma once
// A section's store rows and float-store sites checked over its played set-ups together: each
// set-up leads its kinds to some of the section's stores, and only all of them together meet every
// row and site the played world can reach. Each set-up runs in a fixture of its own, made and ended
// by the section's callable, so no set-up starts on what another left.

#include "store_row_road.h"
#include "unreviewed_store_road.h"

#include <cstdint>
#include <set>
#include <vector>

namespace stage_overlay_test {

// Every store row met in one of `set_ups` at least, each landing where it says in every set-up
// that meets it; `road_of(set_up)` plays one set-up on the store rows' road. `never_met` names the
// rows no set-up meets, each with its reason at the test.
template <typename SetUp, typename RoadOf>
void expect_rows_met_over_set_ups(const std::vector<SetUp>& set_ups, RoadOf road_of,
                                  const std::set<std::uint32_t>& never_met) {
    std::vector<StoreRowRoad> roads;
    for (const SetUp& set_up : set_ups) {
        roads.push_back(road_of(set_up));
        expect_rows_met_to_land(roads.back());
    }
    expect_rows_never_met(roads, never_met);
}

// Every float-store site of `sites` met in one of `set_ups`, each with its native term;
// `stores_of(set_up)` plays one set-up on the unreviewed stores' road. `never_met` names the sites
// no set-up meets, each with its reason at the test.
template <typename SetUp, typename StoresOf>
void expect_a_term_at_every_site_over_set_ups(const std::vector<SetUp>& set_ups, StoresOf stores_of,
                                              const std::vector<std::uint32_t>& sites,
                                              const std::set<std::uint32_t>& never_met) {
    UnreviewedStores found;
    for (const SetUp& set_up : set_ups) {
        add_found(found, stores_of(set_up));
    }
    expect_a_term_at_every_site(found, sites, never_met);
}

}  // namespace stage_overlay_test
