// Object support: only objects whose kind, descriptor routines, loaded sections, state and motion
// the native path understands are driven in slices.
#include "native/preview/object_support.h"

#include "preview_fixture.h"

#include "game/section00/progress_record.h"
#include "game/section03/projectile_kind_routines.h"
#include "game/section09/addresses.h"

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <set>

namespace preview_test {
namespace {

constexpr std::uint32_t kPickupPerFrame = 0x801EC938;  // kind 111
constexpr std::uint32_t kPickupContact = 0x801EC91C;
constexpr std::uint32_t kCarrierRoutine = 0x80230F70;
constexpr std::uint32_t kPartnerRoutine = 0x8023098C;

class ObjectSupport : public PreviewFixture {
protected:
    bool supported(std::uint32_t object) const { return native_preview_object_supported(ram.rdram(), object); }

    std::uint32_t make_pickup(std::int32_t state) const {
        const std::uint32_t object = make_object(20, 111, kPickupPerFrame, state);
        ram.mem().set_u32(s3::object_kind_address(111) + 8, kPickupContact);
        ram.mem().set_u8(work_of(object) + 0x28, 1);
        return object;
    }
    std::uint32_t work_of(std::uint32_t object) const { return ram.mem().u32(object + 0x98); }
    void set_f(std::uint32_t address, float value) const { ram.mem().set_f32(address, value); }
    void set_h(std::uint32_t address, std::int16_t value) const { ram.mem().set_s16(address, value); }
};

class PickupModes;

// A pickup mode: the state and what it needs of the work block, and a change that leaves the mode.
struct PickupMode {
    const char* name;
    std::int32_t state;
    std::function<void(const PickupModes&, std::uint32_t object, std::uint32_t work)> plant;
    std::function<void(const PickupModes&, std::uint32_t object, std::uint32_t work)> leave;
};

class PickupModes : public ObjectSupport {
protected:
    void set_scale(std::uint32_t object, std::uint32_t work, float scale) const {
        for (const std::uint32_t offset : {0x18u, 0x1Cu, 0x20u}) {
            set_f(object + offset, scale);
        }
        set_f(work + 0x30, scale);
    }
    const std::vector<PickupMode>& modes() const {
        static const std::vector<PickupMode> table = {
            {"at rest, zeros of either sign", 1,
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) {
                 t.ram.mem().set_u8(w + 0x28, 0);
                 t.ram.mem().set_u32(w + 0x14, 0x80000000u);
                 t.set_h(w + 0x7C, 5);
             },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.ram.mem().set_u32(w + 0x18, 1); }},
            {"rising, state 5", 5,
             [](const PickupModes& t, std::uint32_t o, std::uint32_t w) {
                 t.set_scale(o, w, 1.5f);
                 t.set_f(w + 0x14, 5.0f);
             },
             [](const PickupModes& t, std::uint32_t o, std::uint32_t) { t.set_f(o + 0x20, 1.25f); }},
            {"sinking, state 6", 6,
             [](const PickupModes& t, std::uint32_t o, std::uint32_t w) {
                 t.set_scale(o, w, 0.75f);
                 t.set_f(w + 0x14, -1.0f);
             },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_f(w + 0x14, 0.0f); }},
            {"swelling, state 7", 7,
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) {
                 t.set_f(w + 0x58, 35.5f);
                 t.set_f(w + 0x5C, 1.0f);
             },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_f(w + 0x58, 36.0f); }},
            {"turning, state 8", 8,
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) {
                 t.set_h(w + 0x34, 1);
                 t.set_h(w + 0x36, 19);
                 t.set_h(w + 0x44, 20);
             },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_h(w + 0x36, 20); }},
            {"state 4", 4, [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_h(w + 0x34, 89); },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_h(w + 0x34, 90); }},
            {"falling", 2,
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) {
                 t.set_h(w + 0x34, 1);
                 t.set_h(w + 0x7C, -1);
                 t.set_f(w + 0x1C, 2.0f);
                 t.set_f(w + 0x14, -48.0f);
             },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_f(w + 0x14, -48.5f); }},
            {"scattering, state 3", 3,
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) {
                 t.set_h(w + 0x34, 5);
                 t.set_h(w + 0x7C, -1);
                 t.set_f(w + 0x00, 20.0f);
             },
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.set_f(w + 0x00, 7.0f); }},
            {"hovering", 1,
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) {
                 t.set_h(w + 0x7C, -1);
                 t.set_f(w + 0x14, 0.5f);
             },
             [](const PickupModes& t, std::uint32_t o, std::uint32_t) { t.ram.mem().set_u32(o + 0xA0, 0x7FC00000u); }},
            {"collected, state 10", 10, [](const PickupModes&, std::uint32_t, std::uint32_t) {},
             [](const PickupModes& t, std::uint32_t, std::uint32_t w) { t.ram.mem().set_u8(w + 0x28, 0); }},
        };
        return table;
    }
};

TEST_F(PickupModes, EachModeHoldsOnlyWithTheKindsOwnDescriptor) {
    const std::uint32_t descriptor = s3::object_kind_address(111);
    for (const PickupMode& mode : modes()) {
        SCOPED_TRACE(mode.name);
        ram.clear(kWorkBase, 0x10000);
        ram.clear(world_object_record(0), 204 * 30);
        const std::uint32_t object = make_pickup(mode.state);
        mode.plant(*this, object, work_of(object));
        EXPECT_TRUE(supported(object));

        ram.mem().set_u32(descriptor + 4, kPickupPerFrame + 4);
        EXPECT_FALSE(supported(object));
        ram.mem().set_u32(descriptor + 4, kPickupPerFrame);
        ram.mem().set_u32(descriptor + 8, kPickupContact + 4);
        EXPECT_FALSE(supported(object));
        ram.mem().set_u32(descriptor + 8, kPickupContact);

        register_model(ram.mem().u32(object + 0x74), 120, true);
        EXPECT_FALSE(supported(object)) << "a model born in a native slice";
        register_model(ram.mem().u32(object + 0x74), 120, false);

        mode.leave(*this, object, work_of(object));
        EXPECT_FALSE(supported(object));
    }
}

TEST_F(ObjectSupport, OverlayKindsNeedTheirSectionLoaded) {
    struct OverlayKind {
        std::int16_t kind;
        std::uint32_t routine;
        std::uint32_t section;
    };
    const OverlayKind kinds[] = {{7, 0x8022D938, kSection8},
                                 {9, 0x8022DBB0, kSection8},
                                 {75, 0x80223FBC, kSection7},
                                 {76, 0x80223FBC, kSection7},
                                 {77, 0x8023DF3C, game::section09::kRomAddress}};
    for (const OverlayKind& k : kinds) {
        SCOPED_TRACE(k.kind);
        const std::uint32_t object = make_object(3, k.kind, k.routine);
        EXPECT_FALSE(supported(object));
        loaded_sections().insert(k.section);
        EXPECT_TRUE(supported(object));
        ram.mem().set_u32(s3::object_kind_address(k.kind) + 4, k.routine + 8);
        EXPECT_FALSE(supported(object));
        loaded_sections().erase(k.section);
    }
}

// The town walker (kind 26) heads for its scene change in state 102 only where its area's event
// flags let it: in area 172 once flag bit 16 of word 0 is set, in area 193 unless bit 27 of word 3
// is set without bit 15 of word 1; anywhere else always. Its states 1, 100 and 101 wait on nothing.
TEST_F(ObjectSupport, TheTownWalkersSceneStateWaitsOnItsAreasFlags) {
    constexpr std::uint32_t kWalkerRoutine = 0x8022F674;
    struct Case {
        std::int16_t area;
        std::array<std::uint32_t, 4> flags;
        std::int32_t state;
        bool supported;
    };
    const Case cases[] = {
        {253, {0, 0, 0, 0}, 102, true},
        {172, {0, 0, 0, 0}, 102, false},
        {172, {1u << 16, 0, 0, 0}, 102, true},
        {172, {0, 0, 0, 0}, 101, true},
        {193, {0, 0, 0, 0}, 102, true},
        {193, {0, 0, 0, 1u << 27}, 102, false},
        {193, {0, 1u << 15, 0, 1u << 27}, 102, true},
        {253, {0, 0, 0, 0}, 2, false},
    };
    loaded_sections().insert(kSection44);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " state " << c.state);
        const game::section00::velm_game_state game_state{ram.mem()};
        game_state.current_area_number = c.area;
        for (std::int32_t w = 0; w < 4; ++w) {
            game_state.flag_word(w) = c.flags[static_cast<std::size_t>(w)];
        }
        EXPECT_EQ(supported(make_object(4, 26, kWalkerRoutine, c.state)), c.supported);
    }
    loaded_sections().erase(kSection44);
    EXPECT_FALSE(supported(make_object(4, 26, kWalkerRoutine, 1))) << "without its section";
}

TEST_F(ObjectSupport, PlainKindsAnswerByTheirRoutineAloneAndUnknownKindsNever) {
    EXPECT_TRUE(supported(make_object(1, 0, 0x801E5D84)));
    EXPECT_TRUE(supported(make_object(2, 108, 0x801E5D84)));
    EXPECT_FALSE(supported(make_object(3, 109, 0x801E5D84)));
    EXPECT_FALSE(supported(make_object(4, 80, 0x801E5D84)));
    EXPECT_TRUE(supported(make_object(5, 80, 0x801EF2EC)));
    const std::uint32_t unaligned = make_object(6, 0, 0x801E5D84);
    ram.mem().set_u32(unaligned + 0x98, 0x80300002);
    EXPECT_FALSE(supported(unaligned));
}

class CarrierPair : public ObjectSupport {
protected:
    // Kind-18 carrier in pool slot `carrier` and its kind-19 partner in pool slot `partner`.
    void make_pair(std::uint32_t carrier, std::uint32_t partner) {
        loaded_sections().insert(kSection8);
        carrier_ = make_object(carrier - 30, 18, kCarrierRoutine);
        partner_ = make_object(partner - 30, 19, kPartnerRoutine);
        const auto carrier_slot = static_cast<std::int16_t>(carrier);
        const auto partner_slot = static_cast<std::int16_t>(partner);
        set_h(work_of(carrier_) + 0x80, partner_slot);
        set_h(work_of(carrier_) + 0x9E, partner_slot);
        set_h(work_of(partner_) + 0x7C, carrier_slot);
        set_h(work_of(partner_) + 0x9E, carrier_slot);
    }
    std::uint32_t carrier_ = 0;
    std::uint32_t partner_ = 0;
};

TEST_F(CarrierPair, APartnerAfterItsCarrierIsSupported) {
    make_pair(40, 42);
    EXPECT_TRUE(supported(carrier_));
    EXPECT_TRUE(supported(partner_));
    // The frozen bytes of the two must agree.
    ram.mem().set_u8(work_of(partner_) + 0xC9, 1);
    EXPECT_FALSE(supported(carrier_));
    EXPECT_FALSE(supported(partner_));
}

TEST_F(CarrierPair, APartnerSlotBeforeTheCarrierFails) {
    make_pair(42, 40);
    EXPECT_FALSE(supported(carrier_));
    EXPECT_FALSE(supported(partner_));
}

TEST_F(CarrierPair, ACarrierWithoutPartnerAnswersForItselfOnly) {
    make_pair(40, 42);
    set_h(work_of(carrier_) + 0x80, -1);
    EXPECT_TRUE(supported(carrier_));
    EXPECT_FALSE(supported(partner_));
}

// Section 5's kind 316 carries a pickup 111, 112 or 114 in its state 101: in pool slot 40, the
// pickup after it in slot 50.
class PickupCarrier : public ObjectSupport {
protected:
    static constexpr std::uint32_t kSection5 = 0x12FD90;
    static constexpr std::uint32_t kCarrierRoutine = 0x8022F660;

    PickupCarrier() {
        loaded_sections().insert(kSection5);
        table_ = std::make_unique<velm::native_enemy::EnemyKindTable>(
            std::vector<velm::native_enemy::EnemyKindRoutines>{
                {kSection5, 316, 0x8022F5C0, kCarrierRoutine, 0x8022F700}},
            section_loaded, nullptr);
        velm::native_enemy::native_enemy_set_kind_table(table_.get());
        ram.mem().set_u32(s3::object_kind_address(316), 0x8022F5C0);
        ram.mem().set_u32(s3::object_kind_address(316) + 8, 0x8022F700);
    }

    // The parent the pickup of `kind` finds with its carrier in `state`.
    bool parent_found(std::int16_t kind, std::int32_t state) const {
        const std::uint32_t carrier = make_object(10, 316, kCarrierRoutine, state);
        ram.mem().set_u8(work_of(carrier) + 0x28, 1);
        set_h(work_of(carrier) + 0x80, 50);
        const std::uint32_t pickup = make_object(20, kind, kPickupPerFrame);
        set_h(work_of(pickup) + 0x7C, 40);
        return native_preview_pickup_parent(ram.rdram(), pickup, work_of(pickup)) == carrier;
    }

    std::unique_ptr<velm::native_enemy::EnemyKindTable> table_;
};

TEST_F(PickupCarrier, APickupFollowsItsCarrierOnlyAsOneOfItsKindsInItsState) {
    struct Case {
        std::int16_t kind;
        std::int32_t state;
        bool follows;
    };
    const Case cases[] = {{111, 101, true},  {112, 101, true},  {114, 101, true},
                          {113, 101, false}, {128, 101, false}, {111, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", carrier state " << c.state);
        EXPECT_EQ(parent_found(c.kind, c.state), c.follows);
    }
}

TEST_F(ObjectSupport, GuestRangeTest) {
    struct RangeCase {
        std::uint32_t address;
        std::uint32_t size;
        bool inside;
    };
    const RangeCase cases[] = {
        {0x807FFFFC, 4, true},  {0x807FFFFC, 8, false}, {0x80000000, 0x800000, true},  {0x7FFFFFFC, 4, false},
        {0x80000002, 4, false}, {0xFFFFFFFC, 8, false}, {0x80000000, 0x800004, false},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(native_guest_range_in_rdram(c.address, c.size), c.inside);
    }
}

TEST_F(ObjectSupport, ProjectileKindsMatchTheirTableWord) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t record = projectile_record(3);
    mem.set_u32(record + 0x98, kWorkBase + 0x8000);
    mem.set_s16(kWorkBase + 0x8000 + 0x20, 105);
    EXPECT_FALSE(native_preview_projectile_kind_supported(ram.rdram(), record));
    mem.set_u32(0x801FA8B8 + 8 * 105, 0x801D05A8);
    EXPECT_TRUE(native_preview_projectile_kind_supported(ram.rdram(), record));
    mem.set_s16(kWorkBase + 0x8000 + 0x20, 109);
    mem.set_u32(0x801FA8B8 + 8 * 109, 0x801D05A8);
    EXPECT_FALSE(native_preview_projectile_kind_supported(ram.rdram(), record));
}

// The world's kinds by number, as the game's own pass takes them: the common routine moves kinds
// 0-5, 8, 10-12, 23 and the projectiles 82-108; of the projectiles, those that end with their
// animation (89, the even kinds from 92), the staged shot 83 and the jabs and grab 101, 103 and
// 105 are left to the slices.
TEST_F(ObjectSupport, TheWorldsKindNumbersTellTheGamesOwnStepsApart) {
    const std::set<std::int16_t> common = {0, 1, 2, 3, 4, 5, 8, 10, 11, 12, 23};
    const std::set<std::int16_t> plain = {82, 84, 85, 86, 87, 88, 90, 91, 93, 95, 97, 99, 107};
    const GuestMemory mem = ram.mem();
    for (std::int16_t kind = 0; kind <= 140; ++kind) {
        SCOPED_TRACE(kind);
        const bool projectile = kind >= 82 && kind <= 108;
        const std::uint32_t object = make_object(1, kind, 0x801E5D84);
        EXPECT_EQ(native_preview_common_routine_object(ram.rdram(), object), common.contains(kind) || projectile);
        const std::uint32_t record = projectile_record(3);
        mem.set_u32(record + 0x98, kWorkBase + 0x8000);
        mem.set_s16(kWorkBase + 0x8000 + 0x20, kind);
        if (projectile) {
            mem.set_u32(0x801FA8B8 + 8 * static_cast<std::uint32_t>(kind),
                        s3::kProjectileKindRoutines[kind - s3::kFirstProjectileKind]);
        }
        EXPECT_EQ(native_preview_plain_projectile(ram.rdram(), record), plain.contains(kind));
    }
}

TEST_F(ObjectSupport, TheModelRateScanSkipsFrozenObjects) {
    begin();
    const std::uint32_t frozen = make_object(1, 71, 0x801EEFC8);
    const std::uint32_t later = make_object(2, 71, 0x801EEFC8);
    const std::uint32_t shared_model = ram.mem().u32(frozen + 0x74);
    ram.mem().set_u32(later + 0x74, shared_model);
    ram.mem().set_u8(work_of(frozen) + 0xC9, 1);
    set_f(work_of(frozen) + 0xCC, 7.0f);
    set_f(work_of(later) + 0xCC, 2.0f);
    ModelRate answer = native_model_rate_answer(ram.rdram(), shared_model);
    EXPECT_TRUE(answer.found);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(answer.rate), std::bit_cast<std::uint32_t>(2.0f));

    set_f(work_of(later) + 0xCC, 0.0f);
    answer = native_model_rate_answer(ram.rdram(), shared_model);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(answer.rate), std::bit_cast<std::uint32_t>(3.0f));

    ram.mem().set_u8(work_of(later) + 0xC9, 1);
    EXPECT_FALSE(native_model_rate_answer(ram.rdram(), shared_model).found);
}

TEST_F(ObjectSupport, ThePlayersModelRateFollowsItsState) {
    begin();
    struct RateCase {
        std::int32_t state;
        std::int16_t counter;
        float rate;
    };
    const RateCase cases[] = {{1, 0, 3.0f},   {37, 0, 1.0f},  {56, 0, 1.0f},
                              {40, 17, 1.0f}, {40, 15, 3.0f}, {40, 16, 3.0f}};
    for (const RateCase& c : cases) {
        SCOPED_TRACE(c.state);
        ram.mem().set_s32(pool_record(1) + 0x94, c.state);
        set_h(kPlayerWork + 0x44, c.counter);
        const ModelRate answer = native_model_rate_answer(ram.rdram(), kPlayerModel);
        EXPECT_TRUE(answer.found);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(answer.rate), std::bit_cast<std::uint32_t>(c.rate));
    }
    const ModelRate partner = native_model_rate_answer(ram.rdram(), kPartnerModel);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(partner.rate), std::bit_cast<std::uint32_t>(3.0f));
}

}  // namespace
}  // namespace preview_test
