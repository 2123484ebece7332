// The objects published across the town walker's scene change: a record holds while the guest still
// shows what it recorded, and only such a record outlives a flush with guest RAM while the change
// to area 373 is pending.
#include "native/preview/area_objects.h"

#include "native/preview/call_site_hook.h"
#include "native/preview/object_update_gates.h"
#include "native/preview/snapshot_records.h"
#include "preview_fixture.h"

#include "game/section00/progress_record.h"
#include "game/section01/game_state.h"
#include "game/section03/area_changes.h"

#include <vector>

namespace preview_test {
namespace area_objects_test {

constexpr std::uint32_t kOrbitRoutine = 0x801EEFC8;
constexpr std::uint32_t kWalkerRoutine = 0x8022F674;
constexpr std::int16_t kTownArea = 253;

// A field of the published set: where it lies and how wide it is.
struct FieldPlace {
    const char* name;
    enum Base { kObject, kWork, kModel } base;
    std::uint32_t offset;
    std::uint32_t width;
};

class AreaObjects : public PreviewFixture {
protected:
    AreaObjects() {
        begin();
        orbiter = make_object(8, 71, kOrbitRoutine);
        snapshot_tables().objects_update_count = 41;
    }
    ~AreaObjects() override { snapshot_tables().objects_update_count = count_before_; }

    // The world as the walker's scene change leaves it, waiting for the area change.
    void plant_change_to_373() const {
        const GuestMemory mem = ram.mem();
        game::section00::velm_game_state{mem}.current_area_number = kTownArea;
        mem.set_s32(world::kAreaChangeState, 1);
        mem.set_u32(world::kOwnDestination, 373);
        mem.set_u32(world::kAreaChangeTransition, 1);
        mem.set_u32(world::kAreaChangeDestination, world::kOwnDestination);
        mem.set_u32(world::kAreaChangeDestinationCopy, world::kOwnDestination);
    }

    std::uint32_t address_of(std::uint32_t object, const FieldPlace& place) const {
        const GuestMemory mem = ram.mem();
        switch (place.base) {
            case FieldPlace::kObject:
                return object + place.offset;
            case FieldPlace::kWork:
                return mem.u32(object + 0x98) + place.offset;
            case FieldPlace::kModel:
                return mem.u32(object + 0x74) + place.offset;
        }
        return 0;
    }

    // Gives the field a value it did not have.
    void change(std::uint32_t object, const FieldPlace& place) const {
        const GuestMemory mem = ram.mem();
        const std::uint32_t at = address_of(object, place);
        if (place.width == 1) {
            mem.set_u8(at, static_cast<std::uint8_t>(mem.u8(at) + 0x11));
        } else if (place.width == 2) {
            mem.set_u16(at, static_cast<std::uint16_t>(mem.u16(at) + 0x111));
        } else {
            mem.set_u32(at, mem.u32(at) + 0x1111);
        }
    }

    std::uint32_t orbiter = 0;

private:
    std::uint64_t count_before_ = snapshot_tables().objects_update_count;
};

constexpr FieldPlace kAreaObjectPlaces[] = {
    {"state", FieldPlace::kObject, 0x94, 4},
    {"yaw", FieldPlace::kObject, 0x10, 4},
    {"heading", FieldPlace::kWork, 0x04, 4},
    {"animation time", FieldPlace::kModel, 0x64, 4},
    {"x", FieldPlace::kObject, 0x9C, 4},
    {"y", FieldPlace::kObject, 0xA0, 4},
    {"z", FieldPlace::kObject, 0xA4, 4},
    {"object +0x08", FieldPlace::kObject, 0x08, 4},
    {"object +0x0C", FieldPlace::kObject, 0x0C, 4},
    {"work +0x00", FieldPlace::kWork, 0x00, 4},
    {"vertical speed", FieldPlace::kWork, 0x14, 4},
    {"work +0x58", FieldPlace::kWork, 0x58, 4},
    {"work +0x5C", FieldPlace::kWork, 0x5C, 4},
    {"byte +0x28", FieldPlace::kWork, 0x28, 1},
    {"halfword +0x34", FieldPlace::kWork, 0x34, 2},
    {"halfword +0x36", FieldPlace::kWork, 0x36, 2},
    {"halfword +0x42", FieldPlace::kWork, 0x42, 2},
    {"halfword +0x44", FieldPlace::kWork, 0x44, 2},
    {"byte +0x29", FieldPlace::kWork, 0x29, 1},
    {"frozen byte", FieldPlace::kWork, 0xC9, 1},
    {"byte +0xC8", FieldPlace::kWork, 0xC8, 1},
    {"kind", FieldPlace::kWork, 0x20, 2},
    {"velocity z", FieldPlace::kWork, 0x18, 4},
};

TEST_F(AreaObjects, TheFieldsAreReadInTheirOrderWithTheBytesAndHalfwordsWidened) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t work = mem.u32(orbiter + 0x98);
    const std::uint32_t model = mem.u32(orbiter + 0x74);
    mem.set_s32(orbiter + 0x94, 3);
    mem.set_u32(orbiter + 0x10, 0x10101010);
    mem.set_u32(work + 0x04, 0x20202020);
    mem.set_u32(model + 0x64, 0x30303030);
    mem.set_u32(orbiter + 0x9C, 0x40404040);
    mem.set_u32(orbiter + 0xA0, 0x50505050);
    mem.set_u32(orbiter + 0xA4, 0x60606060);
    mem.set_u32(orbiter + 0x08, 0x70707070);
    mem.set_u32(orbiter + 0x0C, 0x80808080);
    mem.set_u32(work + 0x00, 0x90909090);
    mem.set_u32(work + 0x14, 0xA0A0A0A0);
    mem.set_u32(work + 0x58, 0xB0B0B0B0);
    mem.set_u32(work + 0x5C, 0xC0C0C0C0);
    mem.set_u8(work + 0x28, 0xFE);
    mem.set_s16(work + 0x34, -3);
    mem.set_s16(work + 0x36, 0x1234);
    mem.set_s16(work + 0x42, -0x1235);
    mem.set_s16(work + 0x44, 0x0444);
    mem.set_u8(work + 0x29, 0x81);
    mem.set_u8(work + 0xC9, 0xF1);
    mem.set_u8(work + 0xC8, 0x7F);
    mem.set_u32(work + 0x18, 0xD0D0D0D0);
    EXPECT_EQ(native_area_object_fields(ram.rdram(), orbiter, work, model),
              (AreaObjectFields{3,          0x10101010, 0x20202020, 0x30303030, 0x40404040, 0x50505050,
                                0x60606060, 0x70707070, 0x80808080, 0x90909090, 0xA0A0A0A0, 0xB0B0B0B0,
                                0xC0C0C0C0, 0xFFFFFFFE, 0xFFFFFFFD, 0x1234,     0xFFFFEDCB, 0x0444,
                                0xFFFFFF81, 0xF1,       0x7F,       71,         0xD0D0D0D0}));
}

TEST_F(AreaObjects, ACaptureNamesTheObjectItsKindsRoutineItsSerialsAndTheNextPass) {
    const AreaObjectRecord record = native_area_object_capture(ram.rdram(), orbiter);
    ASSERT_TRUE(record.valid);
    EXPECT_EQ(record.object, orbiter);
    EXPECT_EQ(record.work, kWorkBase + 0x800);
    EXPECT_EQ(record.model, kModelBase + 0x800);
    EXPECT_EQ(record.kind_routine, kOrbitRoutine);
    EXPECT_EQ(record.registration_serial, 108u);
    EXPECT_EQ(record.animation_serial, 1108u);
    EXPECT_EQ(record.update_mark, 42u);
}

TEST_F(AreaObjects, OnlyASupportedObjectWithARegisteredModelInRangeIsCaptured) {
    const GuestMemory mem = ram.mem();
    struct CaptureCase {
        const char* name;
        std::function<void()> spoil;
    };
    const CaptureCase cases[] = {
        {"its kind's routine patched", [&] { mem.set_u32(s3::object_kind_address(71) + 4, 0x801EEFCC); }},
        {"its model unregistered", [&] { velm::native_model::native_model_simulation().records.clear(); }},
        {"its model past guest RAM", [&] { mem.set_u32(orbiter + 0x74, 0x807FFF80); }},
        {"its work block past guest RAM", [&] { mem.set_u32(orbiter + 0x98, 0x807FFF28); }},
    };
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.name);
        orbiter = make_object(8, 71, kOrbitRoutine);
        c.spoil();
        EXPECT_FALSE(native_area_object_capture(ram.rdram(), orbiter).valid);
    }
}

TEST_F(AreaObjects, ARecordMatchesOnlyWhileEveryFieldIsAsRecorded) {
    for (const FieldPlace& place : kAreaObjectPlaces) {
        SCOPED_TRACE(place.name);
        orbiter = make_object(8, 71, kOrbitRoutine);
        const AreaObjectRecord record = native_area_object_capture(ram.rdram(), orbiter);
        ASSERT_TRUE(native_area_object_matches(ram.rdram(), record));
        change(orbiter, place);
        EXPECT_FALSE(native_area_object_matches(ram.rdram(), record));
    }
}

TEST_F(AreaObjects, ARecordOfAnotherObjectOrRegistrationOrAnimationDoesNotMatch) {
    const GuestMemory mem = ram.mem();
    struct IdentityCase {
        const char* name;
        std::function<void()> change;
    };
    const std::uint32_t model = mem.u32(orbiter + 0x74);
    const IdentityCase cases[] = {
        {"another work block", [&] { mem.set_u32(orbiter + 0x98, kWorkBase + 0x7000); }},
        {"another model", [&] { mem.set_u32(orbiter + 0x74, kModelBase + 0x7000); }},
        {"the model registered again", [&] { register_model(model, 900); }},
        {"another animation started",
         [&] { ++velm::native_model::native_model_simulation().records[model].animation_serial; }},
        {"no longer supported", [&] { mem.set_u32(s3::object_kind_address(71) + 4, 0x801EEFCC); }},
    };
    for (const IdentityCase& c : cases) {
        SCOPED_TRACE(c.name);
        orbiter = make_object(8, 71, kOrbitRoutine);
        const AreaObjectRecord record = native_area_object_capture(ram.rdram(), orbiter);
        c.change();
        EXPECT_FALSE(native_area_object_matches(ram.rdram(), record));
    }
    orbiter = make_object(8, 71, kOrbitRoutine);
    EXPECT_FALSE(native_area_object_matches(nullptr, native_area_object_capture(ram.rdram(), orbiter)));
}

TEST_F(AreaObjects, APublishedObjectHoldsOnlyWhileTheChangeTo373IsPending) {
    const AreaObjectRecord record = native_area_object_capture(ram.rdram(), orbiter);
    EXPECT_FALSE(native_area_object_holds(ram.rdram(), record));
    plant_change_to_373();
    EXPECT_TRUE(native_area_object_holds(ram.rdram(), record));
    const GuestMemory mem = ram.mem();
    struct PendingCase {
        const char* name;
        std::uint32_t address;
        std::uint32_t value;
    };
    const PendingCase cases[] = {
        {"the request taken up", world::kAreaChangeState, 2},
        {"another destination", world::kOwnDestination, 374},
        {"another transition", world::kAreaChangeTransition, 0},
        {"another destination record", world::kAreaChangeDestination, world::kOwnDestination + 4},
        {"the destination not copied", world::kAreaChangeDestinationCopy, 0},
    };
    for (const PendingCase& c : cases) {
        SCOPED_TRACE(c.name);
        plant_change_to_373();
        mem.set_u32(c.address, c.value);
        EXPECT_FALSE(native_area_object_holds(ram.rdram(), record));
    }
    plant_change_to_373();
    game::section00::velm_game_state{mem}.current_area_number = 254;
    EXPECT_FALSE(native_area_object_holds(ram.rdram(), record)) << "not out of the town";
}

class TownWalker : public AreaObjects {
protected:
    TownWalker() {
        loaded_sections().insert(kSection44);
        walker = make_object(30, 26, kWalkerRoutine, 102);
        plant_change_to_373();
    }

    TownWalkerRecord walker_record() const {
        const GuestMemory mem = ram.mem();
        const std::uint32_t work = mem.u32(walker + 0x98);
        const std::uint32_t model = mem.u32(walker + 0x74);
        return {walker,
                work,
                model,
                model_serial(model),
                1000 + model_serial(model),
                snapshot_tables().objects_update_count + 1,
                native_town_character_fields(ram.rdram(), walker, work, model),
                true};
    }

    std::uint32_t walker = 0;
};

constexpr FieldPlace kWalkerPlaces[] = {
    {"byte +0x28", FieldPlace::kWork, 0x28, 1},     {"halfword +0x34", FieldPlace::kWork, 0x34, 2},
    {"halfword +0x36", FieldPlace::kWork, 0x36, 2}, {"halfword +0x42", FieldPlace::kWork, 0x42, 2},
    {"halfword +0x44", FieldPlace::kWork, 0x44, 2}, {"work +0x58", FieldPlace::kWork, 0x58, 4},
    {"work +0x5C", FieldPlace::kWork, 0x5C, 4},     {"yaw", FieldPlace::kObject, 0x10, 4},
    {"heading", FieldPlace::kWork, 0x04, 4},        {"animation time", FieldPlace::kModel, 0x64, 4},
};

TEST_F(TownWalker, TheWalkerHoldsWhileItsValuesAreAsRecorded) {
    for (const FieldPlace& place : kWalkerPlaces) {
        SCOPED_TRACE(place.name);
        walker = make_object(30, 26, kWalkerRoutine, 102);
        const TownWalkerRecord record = walker_record();
        ASSERT_TRUE(native_town_walker_record_holds(ram.rdram(), record));
        change(walker, place);
        EXPECT_FALSE(native_town_walker_record_holds(ram.rdram(), record));
    }
}

TEST_F(TownWalker, TheWalkerHoldsOnlyAsTheUnfrozenWalkerOfTheTownHeadingForTheChange) {
    const GuestMemory mem = ram.mem();
    const std::uint32_t work = mem.u32(walker + 0x98);
    struct WalkerCase {
        const char* name;
        std::function<void()> change;
    };
    const WalkerCase cases[] = {
        {"another state", [&] { mem.set_s32(walker + 0x94, 1); }},
        {"frozen", [&] { mem.set_u8(work + 0xC9, 1); }},
        {"its byte +0x29 set", [&] { mem.set_u8(work + 0x29, 1); }},
        {"out of the town", [&] { game::section00::velm_game_state{mem}.current_area_number = 252; }},
        {"the town section gone", [] { loaded_sections().erase(kSection44); }},
        {"the walker's routine patched", [&] { mem.set_u32(s3::object_kind_address(26) + 4, 0x8022F678); }},
        {"the request taken up", [&] { mem.set_s32(world::kAreaChangeState, 2); }},
        {"another animation started",
         [&] { ++velm::native_model::native_model_simulation().records[mem.u32(walker + 0x74)].animation_serial; }},
    };
    for (const WalkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        walker = make_object(30, 26, kWalkerRoutine, 102);
        mem.set_u8(work + 0xC9, 0);
        mem.set_u8(work + 0x29, 0);
        loaded_sections().insert(kSection44);
        plant_change_to_373();
        const TownWalkerRecord record = walker_record();
        ASSERT_TRUE(native_town_walker_record_holds(ram.rdram(), record));
        c.change();
        EXPECT_FALSE(native_town_walker_record_holds(ram.rdram(), record));
    }
    walker = make_object(30, 26, kWalkerRoutine, 102);
    mem.set_u32(world::kAreaChangeDestinationCopy, 0);
    EXPECT_TRUE(native_town_walker_record_holds(ram.rdram(), walker_record()))
        << "the walker does not wait for the transition's copy of the destination";
}

TEST_F(TownWalker, TheWalkerIsLeftOnceAndAPublishedWalkerOnlyOnce) {
    AreaObjectTables& tables = area_object_tables();
    ++snapshot_tables().objects_update_count;
    tables.walkers[30] = walker_record();
    tables.walkers[30].update_mark = snapshot_tables().objects_update_count;
    EXPECT_TRUE(native_area_objects_hold_in_game_pass(ram.rdram(), 30));
    EXPECT_FALSE(tables.walkers[30].valid);

    tables.walkers[30] = walker_record();
    tables.walkers[30].update_mark = snapshot_tables().objects_update_count;
    tables.published[30] = native_area_object_capture(ram.rdram(), walker);
    ASSERT_TRUE(native_area_object_holds(ram.rdram(), tables.published[30]));
    EXPECT_TRUE(native_area_objects_hold_in_game_pass(ram.rdram(), 30));
    EXPECT_FALSE(tables.walkers[30].valid) << "the published record stood for the walker too";
    EXPECT_FALSE(native_area_objects_hold_in_game_pass(ram.rdram(), 30));

    tables.walkers[30] = walker_record();  // for the next pass
    ram.mem().set_s16(ram.mem().u32(walker + 0x98) + 0x34, 5);
    native_preview_object_update_gate(ram.rdram(), &ctx, 0x801E8BDC);
    EXPECT_FALSE(tables.walkers[30].valid) << "swept: it moved on";
}

TEST_F(TownWalker, AFlushKeepsWhatStillHoldsWithGuestRamAndNothingElse) {
    AreaObjectTables& tables = area_object_tables();
    const auto fill = [&] {
        tables.captured[8] = native_area_object_capture(ram.rdram(), orbiter);
        tables.published[8] = native_area_object_capture(ram.rdram(), orbiter);
        tables.published[9] = native_area_object_capture(ram.rdram(), orbiter);
        tables.published[9].fields[4] ^= 1;  // the object has moved since
        tables.walkers[30] = walker_record();
        tables.area_events[30].valid = true;
    };
    fill();
    native_gameplay_preview_flush_shadows(ram.rdram());
    EXPECT_FALSE(tables.captured[8].valid);
    EXPECT_TRUE(tables.published[8].valid);
    EXPECT_FALSE(tables.published[9].valid);
    EXPECT_TRUE(tables.walkers[30].valid);
    EXPECT_FALSE(tables.area_events[30].valid);

    fill();
    native_gameplay_preview_flush_shadows(nullptr);
    EXPECT_FALSE(tables.published[8].valid) << "without guest RAM nothing can be shown to hold";
    EXPECT_FALSE(tables.walkers[30].valid);

    fill();
    ram.mem().set_s32(world::kAreaChangeState, 0);
    native_gameplay_preview_flush_shadows(ram.rdram());
    EXPECT_FALSE(tables.published[8].valid) << "no change pending";
    EXPECT_FALSE(tables.walkers[30].valid);
}

TEST_F(AreaObjects, TheGamesPassRightAfterTheChangeLeavesAPublishedObjectOnce) {
    plant_change_to_373();
    AreaObjectTables& tables = area_object_tables();
    tables.published[8] = native_area_object_capture(ram.rdram(), orbiter);  // for the pass after 41
    ASSERT_EQ(native_preview_object_update_gate(ram.rdram(), &ctx, 0x801E8BDC), 0);
    EXPECT_TRUE(tables.published[8].valid) << "the sweep keeps what this pass is to hold";
    EXPECT_TRUE(native_area_objects_hold_in_game_pass(ram.rdram(), 8));
    EXPECT_FALSE(native_area_objects_hold_in_game_pass(ram.rdram(), 8)) << "held once";
    EXPECT_FALSE(native_area_objects_hold_in_game_pass(ram.rdram(), 9)) << "nothing published for it";

    tables.published[8] = native_area_object_capture(ram.rdram(), orbiter);
    native_preview_object_update_gate(ram.rdram(), &ctx, 0x801E8BDC);
    native_preview_object_update_gate(ram.rdram(), &ctx, 0x801E8BDC);
    EXPECT_FALSE(tables.published[8].valid) << "meant for the pass before";
    EXPECT_FALSE(native_area_objects_hold_in_game_pass(ram.rdram(), 8));
}

TEST_F(AreaObjects, APublishedObjectThatNoLongerHoldsIsDroppedAndUpdates) {
    plant_change_to_373();
    AreaObjectTables& tables = area_object_tables();
    tables.published[8] = native_area_object_capture(ram.rdram(), orbiter);
    ram.mem().set_u32(orbiter + 0x9C, 0x41200000);
    native_preview_object_update_gate(ram.rdram(), &ctx, 0x801E8BDC);
    EXPECT_FALSE(tables.published[8].valid) << "swept at the pass's start";

    tables.published[8] = native_area_object_capture(ram.rdram(), orbiter);
    ram.mem().set_u32(orbiter + 0xA4, 0x41200000);
    EXPECT_FALSE(native_area_objects_hold_in_game_pass(ram.rdram(), 8)) << "moved after the sweep";
    EXPECT_FALSE(tables.published[8].valid);
}

TEST_F(AreaObjects, EachSliceCapturesAfresh) {
    area_object_tables().captured[8] = native_area_object_capture(ram.rdram(), orbiter);
    area_object_tables().published[8] = native_area_object_capture(ram.rdram(), orbiter);
    bool captured_at_slice_start = true;
    driver.objects = [&](std::uint8_t*, guest_context*) {
        captured_at_slice_start = area_object_tables().captured[8].valid;
    };
    update(kStart + 10'000'000);
    EXPECT_FALSE(captured_at_slice_start);
    EXPECT_TRUE(area_object_tables().published[8].valid) << "the published copies wait for the game's pass";
}

// The walker that reached its scene trigger in a slice, with the orbiter updated before it and a
// second orbiter after it, in the slices of tick 5 of the native pass. The game's scene steps are
// stand-ins: setting a flag sets its bit, the area request makes the change to 373 pending.
class SceneTrigger : public TownWalker {
protected:
    SceneTrigger() {
        later = make_object(9, 72, kOrbitRoutine);
        ram.mem().set_s32(world::kAreaChangeState, 0);
        test_support::add_guest_function(
            game::section01::fn::velm_event_flag_set, [this](std::uint8_t* rdram, guest_context* c) {
                const auto flag = static_cast<std::int32_t>(c->r[reg::a0]);
                scene_calls.push_back({0, static_cast<std::uint32_t>(flag)});
                auto word = game::section00::velm_game_state{GuestMemory{rdram}}.flag_word(flag / 32);
                word = word | 1u << (flag % 32);
            });
        test_support::add_guest_function(
            game::section03::fn::velm_world_request_area_number, [this](std::uint8_t*, guest_context* c) {
                scene_calls.push_back(
                    {static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1])});
                plant_change_to_373();
            });
        const GuestMemory mem = ram.mem();
        area_object_tables().area_events[30] = {walker,
                                                mem.u32(walker + 0x98),
                                                mem.u32(walker + 0x74),
                                                model_serial(mem.u32(walker + 0x74)),
                                                5,
                                                kThreeFieldTick,
                                                true};
        preview_state().objects_pass = true;
    }
    ~SceneTrigger() override { preview_state().objects_pass = false; }

    // One slice of the native pass over the three objects, as the object update meets them.
    void native_pass(std::uint64_t offset) {
        const InSlice in{{kField, kThreeFieldTick, 5, offset}};
        for (const std::uint32_t object : {orbiter, walker, later}) {
            const std::optional<std::uint32_t> slot = world_object_slot(object);
            preview_state().handled_in_slice[*slot] = 1;
            ram.mem().set_u32(s3::kCurrentObject, object);
            EXPECT_EQ(native_preview_call_site_hook(ram.rdram(), &ctx, 0x801E8E7C), 0);
        }
    }

    // The game's own pass: its entry, then its gate for each object; 1 for each object left alone.
    std::vector<std::int32_t> game_pass() {
        preview_state().objects_pass = false;
        std::vector<std::int32_t> answers;
        EXPECT_EQ(native_preview_call_site_hook(ram.rdram(), &ctx, 0x801E8BDC), 0);
        for (const std::uint32_t object : {orbiter, walker, later}) {
            ram.mem().set_u32(s3::kCurrentObject, object);
            answers.push_back(native_preview_call_site_hook(ram.rdram(), &ctx, 0x801E8C9C));
        }
        preview_state().objects_pass = true;
        return answers;
    }

    static constexpr std::uint64_t kField = 1'000'000'000;
    // {area, transition} of an area request, {0, flag} of a flag set.
    std::vector<std::vector<std::uint32_t>> scene_calls;
    std::uint32_t later = 0;
};

TEST_F(SceneTrigger, TheSceneChangeIsTakenOnlyAtTheWalkersIterationInTheTicksLastSlice) {
    AreaObjectTables& tables = area_object_tables();
    native_pass(0);
    native_pass(kField);
    EXPECT_TRUE(scene_calls.empty()) << "not before the slice that ends the tick";
    EXPECT_TRUE(tables.area_events[30].valid);
    EXPECT_FALSE(preview_state().command_includes_duration);

    native_pass(2 * kField);
    const std::vector<std::vector<std::uint32_t>> expected{{0, 91}, {373, 1}};
    EXPECT_EQ(scene_calls, expected);
    EXPECT_FALSE(tables.area_events[30].valid);
    EXPECT_TRUE(preview_state().command_includes_duration);
    const std::uint64_t next_pass = snapshot_tables().objects_update_count + 1;
    EXPECT_TRUE(tables.walkers[30].valid);
    EXPECT_EQ(tables.walkers[30].update_mark, next_pass);
    for (const std::uint32_t slot : {8u, 30u, 9u}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(tables.published[slot].valid) << "updated before, at or after the walker in that slice";
        EXPECT_EQ(tables.published[slot].update_mark, next_pass);
    }
    EXPECT_EQ(ram.mem().u32(s0::velm_game_state::kAddress + 0x18 + 8) >> 27 & 1u, 1u);
}

// The game's own pass that follows, while the area change runs, leaves every published object as
// the preview left it, once; the pass after updates them again.
TEST_F(SceneTrigger, ThePublishedObjectsAreSkippedExactlyOnceInTheGamesNextPass) {
    native_pass(0);
    native_pass(2 * kField);
    ram.mem().set_s32(pool_record(1) + 0x94, 68);  // the game's own pass runs every object it meets
    EXPECT_EQ(game_pass(), (std::vector<std::int32_t>{1, 1, 1}));
    EXPECT_EQ(game_pass(), (std::vector<std::int32_t>{0, 0, 0}));
}

TEST_F(SceneTrigger, AnObjectThatMovedAfterThePublicationUpdatesInTheGamesPass) {
    native_pass(2 * kField);
    ram.mem().set_u32(orbiter + 0x9C, 0x41200000);
    ram.mem().set_s32(pool_record(1) + 0x94, 68);
    EXPECT_EQ(game_pass(), (std::vector<std::int32_t>{0, 1, 1}));
}

// Whatever stops the walker before the tick's end drops its trigger: the scene is not taken.
TEST_F(SceneTrigger, AMessageTheFlagAlreadySetOrAnotherTickDropsTheTrigger) {
    const GuestMemory mem = ram.mem();
    struct Case {
        const char* name;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"a message pending", [&] { mem.set_u8(world::kMessagePending, 1); }},
        {"flag 91 already set", [&] { mem.set_u32(s0::velm_game_state::kAddress + 0x18 + 8, 1u << 27); }},
        {"a trigger of another tick", [] { area_object_tables().area_events[30].tick_index = 4; }},
        {"the walker frozen", [&] { mem.set_u8(mem.u32(walker + 0x98) + 0xC9, 1); }},
        {"the preview not running", [&] { mem.set_s32(pool_record(1) + 0x94, 68); }},
    };
    const AreaEventRecord reached = area_object_tables().area_events[30];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area_object_tables().area_events[30] = reached;
        mem.set_u8(world::kMessagePending, 0);
        mem.set_u32(s0::velm_game_state::kAddress + 0x18 + 8, 0);
        mem.set_u8(mem.u32(walker + 0x98) + 0xC9, 0);
        mem.set_s32(pool_record(1) + 0x94, 1);
        c.stop();
        native_pass(kField);
        EXPECT_FALSE(area_object_tables().area_events[30].valid) << "dropped before the tick's end";
        mem.set_u8(world::kMessagePending, 0);
        native_pass(2 * kField);
        EXPECT_TRUE(scene_calls.empty());
        EXPECT_FALSE(area_object_tables().walkers[30].valid);
    }
}

}  // namespace area_objects_test
}  // namespace preview_test
