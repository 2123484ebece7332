#include "enemy_fixture.h"

#include "native/enemies/enemy_guards.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_signature.h"
#include "runtime/native_hook_site.h"

namespace enemy_parents_test {

using namespace enemy_test;

const EnemyKindRoutines kKind262{kSection3, 262, 0x801E5000, 0x801E53D0, 0x801E5400};
const EnemyKindRoutines kKind275{kSection41, 275, 0, 0x8022F56C, 0x8022F600};
const EnemyKindRoutines kKind410{0xF8A40, 410, 0, 0x8021E814, 0x8021E900};
const EnemyKindRoutines kKind455{kSection38, 455, 0, 0x8021F914, 0x8021F990};
const EnemyKindRoutines kKind472{kSection39, 472, 0, 0x8021D6E0, 0x8021D700};

class EnemyParents : public EnemyFixture {
protected:
    EnemyParents() {
        use_kinds({kKind262, kKind275, kKind264, kKind353, kKind454, kKind455, kKind472});
        loaded_sections() = {kSection3, kSection5, kSection30, kSection38, kSection39, kSection41};
    }

    EnemyActorIdentity identity_of(std::uint32_t object) const {
        const EnemyActorLookup lookup = native_enemy_actor_lookup(ram.rdram(), object);
        EXPECT_TRUE(lookup.found);
        return lookup.identity;
    }
    void set_halfword(std::uint32_t index, std::uint32_t offset, std::int16_t value) const {
        ram.mem().set_s16(work_address(index) + offset, value);
    }
};

TEST_F(EnemyParents, ARiderOfAParentsChildFollowsThatChild) {
    make_enemy(40, 454, kKind454);  // the parent
    make_enemy(41, 455, kKind455);  // the child the rider sits on
    const std::uint32_t rider = make_enemy(50, 454, kKind454);
    ram.mem().set_s32(rider + 0x94, 100);
    set_halfword(50, 0x7C, 40);
    set_halfword(40, 0x80 + 2 * 2, 41);  // entry 3
    struct Case {
        const char* what;
        std::int16_t entry;
        std::int32_t expected;
    };
    const Case cases[] = {{"the parent itself", 0, 40}, {"its child", 3, 41}, {"past the list", 10, -1}};
    for (const Case& c : cases) {
        set_halfword(50, 0x42, c.entry);
        EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(rider)), c.expected) << c.what;
    }
    // An empty entry leaves the rider on the parent.
    set_halfword(50, 0x42, 1);
    set_halfword(40, 0x80, -1);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(rider)), 40);
    // Outside the riding state the raw index stands.
    ram.mem().set_s32(rider + 0x94, 1);
    set_halfword(50, 0x7C, 45);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(rider)), 45);
}

TEST_F(EnemyParents, AParentLaterInThePoolNeverCounts) {
    make_enemy(60, 454, kKind454);
    const std::uint32_t rider = make_enemy(50, 454, kKind454);
    ram.mem().set_s32(rider + 0x94, 100);
    set_halfword(50, 0x7C, 60);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(rider)), -1);
    const std::uint32_t carried = make_enemy(55, 353, kKind353);
    set_halfword(55, 0x7C, 60);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(carried)), -1);
}

TEST_F(EnemyParents, TheThirdRuleNeedsALiveChild) {
    make_enemy(40, 353, kKind353);
    const std::uint32_t carried = make_enemy(50, 353, kKind353);
    set_halfword(50, 0x7C, 40);
    set_halfword(50, 0x44, 1);
    set_halfword(40, 0x80, -1);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(carried)), -1);
    make_enemy(42, 264, kKind264);
    set_halfword(40, 0x80, 42);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(carried)), 42);
    set_halfword(50, 0x44, 47);
    EXPECT_EQ(native_enemy_parent_index(ram.rdram(), identity_of(carried)), -1);
}

TEST_F(EnemyParents, FollowingStates) {
    const std::uint32_t child = make_enemy(41, 455, kKind455);
    struct Case {
        std::int32_t state;
        std::int16_t sub_state;
        bool follows;
    };
    for (const Case c : {Case{1, 0, true}, Case{11, 0, true}, Case{4, 2, true}, Case{4, 1, false}, Case{2, 2, false}}) {
        ram.mem().set_s32(child + 0x94, c.state);
        set_halfword(41, 0x34, c.sub_state);
        EXPECT_EQ(native_enemy_follows_parent_state(ram.rdram(), identity_of(child)), c.follows) << c.state;
    }
    EXPECT_FALSE(native_enemy_follows_parent_state(ram.rdram(), identity_of(make_enemy(42, 264, kKind264))));
}

TEST_F(EnemyParents, SignatureLengthsByKind) {
    ram.mem().set_u32(0x8021D49C, object_address(1));
    ram.mem().set_s32(object_address(1) + 0x94, 7);
    const std::vector<std::uint64_t> world =
        native_enemy_state_signature(ram.rdram(), identity_of(make_enemy(40, 262, kKind262)));
    ASSERT_EQ(world.size(), 35u);
    EXPECT_EQ(world.back(), 7u);
    const std::vector<std::uint64_t> leader =
        native_enemy_state_signature(ram.rdram(), identity_of(make_enemy(41, 472, kKind472)));
    EXPECT_EQ(leader.size(), 71u);
    EXPECT_EQ(native_enemy_state_signature(ram.rdram(), identity_of(make_enemy(42, 264, kKind264))).size(), 15u);
}

TEST_F(EnemyParents, SignatureBaseWordsInOrder) {
    const std::uint32_t object = make_enemy(40, 264, kKind264);
    const GuestMemory mem = ram.mem();
    mem.set_s32(object + 0x94, 3);
    mem.set_u8(work_address(40) + 0x28, 4);
    mem.set_u8(work_address(40) + 0x29, 5);
    for (std::uint32_t i = 0; i < 9; ++i) {
        set_halfword(40, 0x34 + 2 * i, static_cast<std::int16_t>(10 + i));
    }
    set_halfword(40, 0x42, -2);
    set_halfword(40, 0x7C, 99);  // not a riding kind: not part of the signature
    mem.set_u32(work_address(40) + 0x48, 0xDEADBEEF);
    const std::vector<std::uint64_t> expected{
        3, 4, 5, 10, 11, 12, 13, 14, 15, 16, static_cast<std::uint64_t>(-2), 18, 0, 0, 0xDEADBEEF};
    EXPECT_EQ(native_enemy_state_signature(ram.rdram(), identity_of(object)), expected);
}

TEST_F(EnemyParents, ChildrenWithAnotherModelChangeTheSignature) {
    make_enemy(40, 264, kKind264);
    const std::uint32_t first = make_enemy(50, 275, kKind275);
    const std::uint32_t second = make_enemy(51, 275, kKind275);
    set_halfword(50, 0x80, 40);
    set_halfword(51, 0x80, 40);
    const std::vector<std::uint64_t> before = native_enemy_state_signature(ram.rdram(), identity_of(first));
    EXPECT_EQ(native_enemy_state_signature(ram.rdram(), identity_of(second)), before);
    velm::native_model::native_model_simulation().records[model_address(40)].registration_serial = 900;
    EXPECT_NE(native_enemy_state_signature(ram.rdram(), identity_of(second)), before);
}

}  // namespace enemy_parents_test

namespace enemy_parents_test {

// The twin creatures detach entries that are already empty; the game would write through the
// word before the pool, so such a detach is skipped on every road.
TEST_F(EnemyParents, DetachOfAnEmptyEntryIsSkippedForTheTwinCreatures) {
    use_kinds({kKind410, kKind454, kKind264});
    loaded_sections() = {0xF8A40, kSection38, kSection5};
    struct Case {
        const char* what;
        std::uint32_t index;
        std::int16_t kind;
        EnemyKindRoutines routines;
        std::uint32_t entry;
        std::int16_t value;
        bool skipped;
    };
    const Case cases[] = {
        {"kind 410, empty entry", 40, 410, kKind410, 0, -1, true},
        {"kind 454, last entry empty", 41, 454, kKind454, 14, -1, true},
        {"an entry that holds a child", 42, 410, kKind410, 2, 57, false},
        {"past the list", 43, 454, kKind454, 15, -1, false},
        {"another kind", 44, 264, kKind264, 0, -1, false},
    };
    for (const Case& c : cases) {
        const std::uint32_t parent = make_enemy(c.index, c.kind, c.routines);
        set_halfword(c.index, 0x80 + 2 * c.entry, c.value);
        guest_context ctx{};
        {
            NativeHookSite site{&ctx};
            site.a0 = parent;
            site.a1 = c.entry;
        }
        EXPECT_EQ(native_enemy_detach_child_guard(ram.rdram(), &ctx), c.skipped) << c.what;
    }
    // An unregistered model or a NaN position does not matter: the guard holds off the native mode too.
    const std::uint32_t parent = make_enemy(45, 410, kKind410);
    ram.mem().set_u32(parent + 0x74, 0);
    set_halfword(45, 0x80, -1);
    guest_context ctx{};
    {
        NativeHookSite site{&ctx};
        site.a0 = parent;
        site.a1 = 0;
    }
    EXPECT_TRUE(native_enemy_detach_child_guard(ram.rdram(), &ctx));
    loaded_sections().clear();
    EXPECT_FALSE(native_enemy_detach_child_guard(ram.rdram(), &ctx)) << "section not loaded";
}

}  // namespace enemy_parents_test

namespace enemy_parents_test {

const EnemyKindRoutines kKind411{0xF8A40, 411, 0, 0x8021FE0C, 0x8021FE80};

TEST_F(EnemyParents, ATwinChildsLinkHoldsWhileItsStateDoes) {
    use_kinds({kKind410, kKind411, kKind454, kKind455});
    loaded_sections() = {0xF8A40, kSection38};
    make_enemy(40, 410, kKind410);
    const std::uint32_t child = make_enemy(41, 411, kKind411);
    set_halfword(41, 0x7C, 40);
    set_halfword(40, 0x80, 41);
    set_halfword(40, 0x82, -1);
    EXPECT_EQ(native_enemy_linked_parent(ram.rdram(), identity_of(child)).identity, identity_of(object_address(40)));
    // A child of the other twin overlay's kinds has no linked parent here.
    EXPECT_FALSE(native_enemy_linked_parent(ram.rdram(), identity_of(object_address(40))).found);
    EXPECT_FALSE(native_enemy_link_holds(ram.rdram(), identity_of(child)));
    native_enemy_update_links(ram.rdram(), identity_of(object_address(40)));
    const EnemyActorLink& link = native_enemy_stores().links[11];
    ASSERT_TRUE(link.valid);
    EXPECT_EQ(link.child_state, 1);
    EXPECT_TRUE(native_enemy_link_holds(ram.rdram(), identity_of(child)));
    ram.mem().set_s32(child + 0x94, 2);
    EXPECT_FALSE(native_enemy_link_holds(ram.rdram(), identity_of(child)));
    EXPECT_FALSE(link.valid);
    ram.mem().set_s32(child + 0x94, 1);
    EXPECT_FALSE(native_enemy_link_holds(ram.rdram(), identity_of(child)));
    // A child in another state than 1 gets no link; a reset clears every link.
    ram.mem().set_s32(child + 0x94, 5);
    native_enemy_update_links(ram.rdram(), identity_of(object_address(40)));
    EXPECT_FALSE(link.valid);
    ram.mem().set_s32(child + 0x94, 1);
    native_enemy_update_links(ram.rdram(), identity_of(object_address(40)));
    EXPECT_TRUE(link.valid);
    native_enemy_reset();
    EXPECT_FALSE(link.valid);
}

}  // namespace enemy_parents_test

namespace enemy_parents_test {

TEST_F(EnemyParents, SpecialParents) {
    struct Case {
        std::uint32_t kind;
        std::uint32_t section_rom;
        std::int32_t state;
        bool special;
    };
    const Case cases[] = {{133, kSection3, 1, true},  {133, kSection3, 2, false}, {133, kSection5, 1, false},
                          {527, 0x126BA0, 4, true},   {528, 0x126BA0, 0, true},   {564, 0x14D4C0, 9, true},
                          {564, kSection3, 1, false}, {264, kSection5, 1, false}};
    for (const Case& c : cases) {
        const std::uint32_t object = object_address(70);
        ram.mem().set_s32(object + 0x94, c.state);
        const EnemyActorIdentity identity{object, kWorkBase, kModelBase, 0, c.section_rom, 1, c.kind};
        EXPECT_EQ(native_enemy_has_special_parent(ram.rdram(), identity), c.special) << c.kind << " " << c.state;
    }
}

}  // namespace enemy_parents_test
