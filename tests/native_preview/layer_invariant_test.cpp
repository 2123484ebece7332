// The enemy layer and the model layer leak no value of the preview's slices into the game's logic
// beyond what the enemy layer owns: enemies of two kinds, walking and hovering, whose routines record
// through the kind entry hook and the float-store hook, and driven objects whose models animate, run
// game ticks at 30 Hz with the preview presenting at 144 Hz, the game's ticks on time or up to 3 or
// 12 ms early or late, once with the preview and the layers' hooks in their slots and once with them
// empty. After every game tick guest RAM equals, byte for byte, that of the run without them outside
// the player's motion, the camera's turn and the enemies' motion (position, yaw, heading, step count,
// model animation time and flags), the driven objects' model animation time and flags and the
// enemies' velocities among what is compared; the enemies' motion stands within one game tick's step
// of the game's, as many steps on as the game's when the game's ticks fall on the preview's grid.
// Enemies the player touches meet the tick's contact pass where the game's own ticks have them, and
// an object of the game's own that reads two enemies in the object update finds each where the
// game's pass has it at its turn.
#include "world_on_one_clock.h"

#include "native/enemies/enemy_entry_hook.h"
#include "native/enemies/enemy_float_store_hook.h"
#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_motion.h"
#include "native/enemies/enemy_store_sites.h"
#include "native/enemies/enemy_stores.h"
#include "native/model_simulation.h"

#include "game/section00/model_animation.h"
#include "game/section00/model_instance.h"
#include "game/section01/game_state.h"
#include "recompiler/encoder.h"
#include "recompiler/instruction.h"
#include "runtime/native_hooks/models.h"
#include "runtime/native_hooks/object_library.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace preview_test {
namespace layer_invariant_test {

namespace ne = velm::native_enemy;

constexpr std::uint32_t kSection5 = 0x12FD90;
constexpr std::uint32_t kSection39 = 0x11D570;
// Kind 473 of section 39, its per-frame routine, and the routine's two float stores: the heading
// (work +4) from f2, the height (object +0xA0) from f0.
const ne::EnemyKindRoutines kWalker{kSection39, 473, 0, 0x8021D7B4, 0x8021D800};
constexpr std::uint32_t kHeadingStore = 0x8021D7E8;
constexpr std::uint32_t kHeightStore = 0x8021D7F4;
// Kind 264 of section 5, its routines, and its per-frame routine's two float stores: the height
// from f0, approaching the hover height by the ratio of a section double, and the yaw (object
// +0x10) from f4, turning by its turn rate.
const ne::EnemyKindRoutines kHoverer{kSection5, 264, 0x8022D100, 0x8022DC90, 0x8022D750};
constexpr std::uint32_t kHoverStore = 0x8022DD10;
constexpr std::uint32_t kSpinStore = 0x8022DD3C;
constexpr std::uint32_t kHoverRatio = 0x80240F00;
constexpr double kHoverHeight = 150.0;
// An enemy's own numbers in its work block: its turn and climb a tick, and its count of steps.
constexpr std::uint32_t kTurnRate = 0x48;
constexpr std::uint32_t kClimbRate = 0x4C;
constexpr std::uint32_t kStepCount = 0x36;
// A walker's release: the work block of an object it sets running, and its step count at which it
// does so (0: none).
constexpr std::uint32_t kReleasedWork = 0x50;
constexpr std::uint32_t kReleaseStep = 0x54;
// The animation length the walkers' and the driven objects' models loop over.
constexpr std::uint32_t kAnimationHeaders = 0x803B0000;
constexpr std::uint32_t kChannelLists = 0x803B8000;
constexpr int kS0 = 16;
constexpr int kS1 = 17;

void advance_model(std::uint8_t* rdram, guest_context* ctx, std::uint32_t model, float step) {
    ctx->r[reg::a0] = guest_sext32(model);
    ctx->r[reg::a1] = guest_sext32(std::bit_cast<std::uint32_t>(step));
    velm_model_advance_anim_time(rdram, ctx);
}

// After an enemy's float stores: it counts its steps and advances its model by its animation step.
void count_and_animate(const GuestMemory& mem, std::uint8_t* rdram, guest_context* ctx, std::uint32_t object,
                       std::uint32_t work) {
    mem.set_s16(work + kStepCount, static_cast<std::int16_t>(mem.s16(work + kStepCount) + 1));
    advance_model(rdram, ctx, mem.u32(object + 0x74), mem.f32(work + 0xCC));
}

// A float store as a translated routine makes it: the value in its register, the float-store hook,
// then the store from the register.
void store_float(std::uint8_t* rdram, guest_context* ctx, std::uint32_t pc, int value_register, std::uint32_t address,
                 float value) {
    guest_set_fpr_s(ctx, value_register, value);
    velm_native_enemy_equation_hook(rdram, ctx, pc);
    GuestMemory{rdram}.set_f32(address, guest_fpr_s(ctx, value_register));
}

float turned(float angle, float turn) {
    const float sum = angle + turn;
    return sum >= 360.0f ? sum - 360.0f : sum;
}

// An enemy routine as the translated ones run: the kind entry hook first, then the body on the
// current object and its work block (in s0 and s1), then the step count and the model's animation.
template <typename Body>
void enemy_routine(std::uint8_t* rdram, guest_context* ctx, const ne::EnemyKindRoutines& kind,
                   void (*self)(std::uint8_t*, guest_context*), Body body) {
    if (velm_native_enemy_update(rdram, ctx, kind.per_frame, kind.section_rom, self)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    const std::uint32_t work = mem.u32(object + 0x98);
    ctx->r[kS0] = guest_sext32(object);
    ctx->r[kS1] = guest_sext32(work);
    body(mem, object, work);
    count_and_animate(mem, rdram, ctx, object, work);
}

// The walker turns its heading by its turn rate, wrapping at 360, and climbs by its climb rate,
// once a tick; one with a release sets its object running on the tick its step count stands at the
// release step.
void walker(std::uint8_t* rdram, guest_context* ctx) {
    enemy_routine(rdram, ctx, kWalker, walker, [&](const GuestMemory& mem, std::uint32_t object, std::uint32_t work) {
        store_float(rdram, ctx, kHeadingStore, 2, work + 4, turned(mem.f32(work + 4), mem.f32(work + kTurnRate)));
        store_float(rdram, ctx, kHeightStore, 0, object + 0xA0, mem.f32(object + 0xA0) + mem.f32(work + kClimbRate));
        const std::int16_t release = mem.s16(work + kReleaseStep);
        if (release != 0 && mem.s16(work + kStepCount) == release) {
            s3::velm_object_work{mem, mem.u32(work + kReleasedWork)}.frozen = 0;
        }
    });
}

// The hoverer closes the ratio's share of its distance to the hover height and turns its yaw by its
// turn rate, once a tick.
void hoverer(std::uint8_t* rdram, guest_context* ctx) {
    enemy_routine(rdram, ctx, kHoverer, hoverer, [&](const GuestMemory& mem, std::uint32_t object, std::uint32_t work) {
        const double y = mem.f32(object + 0xA0);
        store_float(rdram, ctx, kHoverStore, 0, object + 0xA0,
                    static_cast<float>(y + (kHoverHeight - y) * mem.f64(kHoverRatio)));
        store_float(rdram, ctx, kSpinStore, 4, object + 0x10,
                    turned(mem.f32(object + 0x10), mem.f32(work + kTurnRate)));
    });
}

// The driven objects' routine: the common turn, and the model's animation step of the tick.
void animated_common_routine(std::uint8_t* rdram, guest_context* ctx) {
    SyntheticWorld::common_routine(rdram, ctx);
    const GuestMemory mem{rdram};
    const std::uint32_t object = mem.u32(s3::kCurrentObject);
    advance_model(rdram, ctx, mem.u32(object + 0x74), mem.f32(mem.u32(object + 0x98) + 0xCC));
}

std::uint32_t swc1(int base, int value, std::uint32_t offset) {
    return mipsgen::encode(mipsgen::InstrId::Swc1, {.rs = base, .rt = value, .immediate = offset});
}

// The rows of the routines' stores from their instructions: swc1 $f2,4(s1), swc1 $f0,160(s0) and
// swc1 $f4,16(s0), which mips-linux-gnu-as assembles to e6220004, e60000a0 and e6040010.
std::vector<ne::EnemyStoreSite> enemy_store_sites() {
    ne::EnemyStoreSite hover =
        ne::native_enemy_store_site_from_instruction(kSection5, kHoverStore, swc1(kS0, 0, 160), 0, 25);
    hover.constant_address = static_cast<std::int32_t>(kHoverRatio);
    hover.target = kHoverHeight;
    return {
        ne::native_enemy_store_site_from_instruction(kSection39, kHeadingStore, swc1(kS1, 2, 4), 1, 19),
        ne::native_enemy_store_site_from_instruction(kSection39, kHeightStore, swc1(kS0, 0, 160), 0, 18),
        hover,
        ne::native_enemy_store_site_from_instruction(kSection5, kSpinStore, swc1(kS0, 4, 16), 0, 19),
    };
}

// A guest field of an enemy or of a driven object's model, named for the failure message, and how
// two of its values are apart: floats on a line (wrap 0), angles and animation times around their
// wrap, halfword counts; a flag byte is only told equal or not.
struct Field {
    enum class Type { kFloat, kCount, kFlags };
    std::string name;
    std::uint32_t address;
    Type type;
    float wrap = 0.0f;

    std::uint32_t size() const { return type == Type::kFloat ? 4 : type == Type::kCount ? 2 : 1; }
    double value(const GuestMemory& mem) const {
        return type == Type::kFloat ? mem.f32(address) : type == Type::kCount ? mem.s16(address) : mem.u8(address);
    }
    double apart(double a, double b) const { return std::fabs(wrap == 0.0f ? a - b : std::remainder(a - b, wrap)); }
};

// Over a run: the most a field's game value changed in one tick, the most the run with the layers
// stood apart from it after a tick, and the ticks after which the two were bit-equal.
struct Bound {
    double step = 0.0;
    double apart = 0.0;
    int equal_ticks = 0;
};

class LayerWorld : public WorldOnOneClock {
protected:
    // The faults these runs guard against show within a few ticks (a driven model stepped twice a
    // tick at the first, an enemy more than a tick from the game's at the first early or late one):
    // four seconds of play cover several loops of every animation and every enemy's approach.
    static constexpr int kTicks = 120;
    static constexpr std::int64_t kPresentationHz = 144;
    static constexpr std::int64_t kGameHz = 30;
    static constexpr std::uint32_t kEnemies = 4;
    static constexpr std::uint32_t kAnimated = 4;

    LayerWorld() {
        test_support::add_guest_function(kWalker.per_frame, walker);
        test_support::add_guest_function(kHoverer.per_frame, hoverer);
        test_support::add_guest_function(SyntheticWorld::kCommonRoutine, animated_common_routine);
        loaded_sections().insert({kSection5, kSection39});
    }
    ~LayerWorld() override {
        layers(false);
        ne::native_enemy_set_section_store_sites({});
    }

    // The preview with the enemy layer and the model layer, in their slots or out of them. The kind
    // table is the one the program installs, made of the enemies' kind rows, over the fixture's
    // loaded sections.
    void layers(bool on) {
        if (on) {
            install_gameplay_preview_hooks();
            ne::install_enemy_motion({kWalker, kHoverer}, log);
            table_ = std::make_unique<ne::EnemyKindTable>(std::vector{kWalker, kHoverer}, section_loaded, log);
            ne::native_enemy_set_kind_table(table_.get());
            ne::native_enemy_set_section_store_sites(enemy_store_sites());
            velm::native_model::install_model_simulation_hooks();
        } else {
            uninstall_gameplay_preview_hooks();
            ne::uninstall_enemy_motion();
            ::velm_native_model_animation_hook.uninstall();
            ::velm_native_model_step_hook.uninstall();
            ::velm_native_fix_rotation_keys.uninstall();
        }
    }

    // A model looping over an animation of `length` from `time`.
    void animate(std::uint32_t model, std::uint32_t n, float time, float length) const {
        const GuestMemory mem = ram.mem();
        const std::uint32_t header = kAnimationHeaders + 0x10 * n;
        mem.set_f32(header + 4, length);
        mem.set_u32(model + 0x18, header);
        mem.set_u32(model + 0x60, kChannelLists + 0x10 * n);
        mem.set_f32(model + 0x64, time);
    }

    // Walkers, hoverers and driven objects in their slots, each with its own numbers, and the player driving.
    void plant() {
        const GuestMemory mem = ram.mem();
        for (const ne::EnemyKindRoutines& kind : {kWalker, kHoverer}) {
            mem.set_u32(s3::object_kind_address(kind.kind) + 0, kind.spawn);
            mem.set_u32(s3::object_kind_address(kind.kind) + 8, kind.contact);
        }
        mem.set_f64(kHoverRatio, 0.1875);
        for (std::uint32_t n = 0; n < kEnemies; ++n) {
            const ne::EnemyKindRoutines& kind = n % 2 == 0 ? kWalker : kHoverer;
            const std::uint32_t object = make_object(7 + 11 * n, static_cast<std::int16_t>(kind.kind), kind.per_frame);
            const std::uint32_t work = mem.u32(object + 0x98);
            const float f = static_cast<float>(n);
            mem.set_f32(object + 0x9C, 100.25f + 37.5f * f);
            mem.set_f32(object + 0xA0, 20.125f + 3.0f * f);
            mem.set_f32(object + 0xA4, -50.5f - 11.25f * f);
            mem.set_f32(object + 0x10, 10.0f + 45.0f * f);
            mem.set_f32(work + 4, 300.5f + 13.0f * f);
            mem.set_f32(work + kTurnRate, 15.3f + 2.1f * f);
            mem.set_f32(work + kClimbRate, 0.37f + 0.11f * f);
            mem.set_f32(work + 0x10, 0.5f + 0.25f * f);
            mem.set_f32(work + 0x18, -1.5f - 0.75f * f);
            mem.set_s16(work + kStepCount, static_cast<std::int16_t>(5 * n));
            mem.set_f32(work + 0xCC, 1.0f + 0.5f * f);
            animate(mem.u32(object + 0x74), n, 3.0f * f, 40.0f + 7.0f * f);
            enemies.push_back(object);
        }
        for (std::uint32_t n = 0; n < kAnimated; ++n) {
            const std::uint32_t object =
                make_object(3 + 11 * n, static_cast<std::int16_t>(n + 1), SyntheticWorld::kCommonRoutine);
            const std::uint32_t work = mem.u32(object + 0x98);
            const float f = static_cast<float>(n);
            mem.set_f32(object + 0x9C, -200.0f + 9.5f * f);
            mem.set_f32(work + 4, 2.5f + 1.25f * f);
            mem.set_f32(work + 0x10, 1.75f - 0.5f * f);
            mem.set_f32(work + 0xCC, 0.75f + 0.625f * f);
            animate(mem.u32(object + 0x74), kEnemies + n, 1.5f * f, 25.0f + 4.0f * f);
            animated.push_back(object);
        }
        const s3::velm_object_work player_work{mem, kPlayerWork};
        player_work.gravity = 0.75f;
        player_work.speed = 1.0f;
        game::section01::velm_character_record{mem, kCharacterRecord}.top_speed = 6;
    }

    std::vector<Field> enemy_fields() const {
        const GuestMemory mem = off.mem();
        std::vector<Field> list;
        for (std::size_t n = 0; n < enemies.size(); ++n) {
            const std::uint32_t o = enemies[n];
            const std::uint32_t w = mem.u32(o + 0x98);
            const std::uint32_t m = mem.u32(o + 0x74);
            const float length = mem.f32(mem.u32(m + 0x18) + 4);
            const std::string e = "enemy " + std::to_string(n) + "'s ";
            list.insert(list.end(), {{e + "x", o + 0x9C, Field::Type::kFloat},
                                     {e + "y", o + 0xA0, Field::Type::kFloat},
                                     {e + "z", o + 0xA4, Field::Type::kFloat},
                                     {e + "yaw", o + 0x10, Field::Type::kFloat, 360.0f},
                                     {e + "heading", w + 0x04, Field::Type::kFloat, 360.0f},
                                     {e + "step count", w + kStepCount, Field::Type::kCount},
                                     {e + "model time", m + 0x64, Field::Type::kFloat, length},
                                     {e + "model flags", m + 0x7C, Field::Type::kFlags}});
        }
        return list;
    }

    std::vector<Field> model_fields() const {
        std::vector<Field> list;
        for (std::size_t n = 0; n < animated.size(); ++n) {
            const std::uint32_t m = off.mem().u32(animated[n] + 0x74);
            const std::string e = "driven object " + std::to_string(n) + "'s ";
            list.insert(list.end(), {{e + "model time", m + 0x64, Field::Type::kFloat},
                                     {e + "model flags", m + 0x7C, Field::Type::kFlags}});
        }
        return list;
    }

    bool differs(const Field& f) const {
        for (std::uint32_t i = 0; i < f.size(); ++i) {
            if (ram.mem().u8(f.address + i) != off.mem().u8(f.address + i)) {
                return true;
            }
        }
        return false;
    }

    // What the enemy layer owns while it drives an enemy: the game's own pass leaves the enemy to it,
    // and its one run of the routine per preview tick is the enemy's step, so after a game tick the
    // enemy stands where the preview's own tick stands, and so does the word of the model the last
    // routine of the pass advanced. The player's motion and the camera's turn as everywhere.
    std::vector<OwnedRange> owned_ranges() const {
        std::vector<OwnedRange> owned = player_and_camera_ranges();
        for (const Field& f : enemy_fields()) {
            owned.push_back({f.address & ~3u, (f.address + f.size() + 3) & ~3u, f.name});
        }
        owned.push_back({s0::kCurrentModel, s0::kCurrentModel + 4, "the model library's current model"});
        std::ranges::sort(owned, {}, &OwnedRange::begin);
        return owned;
    }

    // The named field that holds `address`, or what else it is.
    std::string name_of(std::uint32_t address) const {
        for (const Field& f : model_fields()) {
            if (address + 4 > f.address && address < f.address + f.size()) {
                return f.name;
            }
        }
        return "a word outside the driven models";
    }

    static std::int64_t at(std::int64_t index, std::int64_t hz) { return kStart + index * kSecond / hz; }

    // The game's tick on both worlds: with the preview's and the layers' hooks in their slots, then
    // with them empty.
    void game_tick(std::int64_t now) {
        clock() = now;
        world.world_main_update(ram.rdram(), &ctx);
        layers(false);
        world.world_main_update(off.rdram(), &off_ctx);
        layers(true);
    }

    test_support::GuestRam off;
    guest_context off_ctx{};
    std::vector<std::uint32_t> enemies;
    std::vector<std::uint32_t> animated;
    std::unique_ptr<ne::EnemyKindTable> table_;
};

class LayerInvariant : public LayerWorld, public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(LayerInvariant, EveryGameTickLeavesGuestRamAsTheLayersOffRunDoesAndTheEnemiesATickAway) {
    plant();
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    layers(true);
    begin(2, kStart);
    std::mt19937 late{58};
    const std::int64_t most = GetParam();
    const std::vector<Field> enemy = enemy_fields();
    const std::vector<OwnedRange> owned = owned_ranges();
    std::vector<Bound> bounds(enemy.size());
    std::vector<double> before(enemy.size());
    for (std::size_t f = 0; f < enemy.size(); ++f) {
        before[f] = enemy[f].value(off.mem());
    }
    // Before how many game ticks the slices had moved the driven models away from the game's values
    // of the tick before, which the tick then had to put back; and how often the enemy layer held,
    // for each enemy, a record of its routine's two stores.
    int models_moved = 0;
    std::vector<int> recorded(kEnemies, 0);
    std::int64_t frame = 1;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const std::int64_t shift =
            most == 0 ? 0 : static_cast<std::int64_t>(late() % static_cast<std::uint32_t>(2 * most + 1)) - most;
        const std::int64_t tick_time = at(tick, kGameHz) + shift;
        for (; at(frame, kPresentationHz) < tick_time; ++frame) {
            present(at(frame, kPresentationHz));
        }
        models_moved += std::ranges::any_of(model_fields(), [this](const Field& f) { return differs(f); }) ? 1 : 0;
        for (std::uint32_t n = 0; n < kEnemies; ++n) {
            const std::optional<ne::Period>& record =
                ne::native_enemy_stores().periods[*ne::native_enemy_slot_of(enemies[n])];
            recorded[n] += record && record->identity.object == enemies[n] && record->equations.size() == 2 ? 1 : 0;
        }
        game_tick(tick_time);
        const auto differs_at = first_difference(ram.rdram(), off.rdram(), owned);
        ASSERT_FALSE(differs_at.has_value())
            << "after game tick " << tick << " guest word 0x" << std::hex << *differs_at << " (" << name_of(*differs_at)
            << ") is 0x" << ram.mem().u32(*differs_at) << " with the layers, 0x" << off.mem().u32(*differs_at)
            << " without them";
        for (std::size_t f = 0; f < enemy.size(); ++f) {
            const double game = enemy[f].value(off.mem());
            Bound& b = bounds[f];
            b.step = std::max(b.step, enemy[f].apart(game, before[f]));
            b.apart = std::max(b.apart, enemy[f].apart(enemy[f].value(ram.mem()), game));
            b.equal_ticks += differs(enemy[f]) ? 0 : 1;
            before[f] = game;
        }
    }
    EXPECT_GT(models_moved, kTicks / 2);
    for (std::uint32_t n = 0; n < kEnemies; ++n) {
        EXPECT_GT(recorded[n], kTicks / 2) << "enemy " << n;
        // The game stepped every enemy once a tick.
        EXPECT_EQ(off.mem().s16(off.mem().u32(enemies[n] + 0x98) + kStepCount), 5 * n + kTicks);
    }
    // An enemy stands where the preview's own tick stood when the game's came: within one tick's
    // step of the game's values, and as many steps on as the game's whenever the game's ticks fall on
    // the preview's grid.
    for (std::size_t f = 0; f < enemy.size(); ++f) {
        if (enemy[f].type != Field::Type::kFlags) {
            EXPECT_LE(bounds[f].apart, bounds[f].step) << enemy[f].name;
        }
        if (most == 0 && enemy[f].type == Field::Type::kCount) {
            EXPECT_EQ(bounds[f].equal_ticks, kTicks) << enemy[f].name;
        }
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

class HeldEnemy : public LayerWorld {};

// The hoverer of slot 18 is held still when its turn comes; the walker of slot 29, later in the same
// update, sets it running on its fifth tick. The game's tick does not run the hoverer then, so the
// frames of that tick must not either: it first moves in the tick after, as many steps on as the
// game's from then on.
TEST_F(HeldEnemy, AnEnemySetRunningAfterItsTurnFirstMovesInTheNextTick) {
    constexpr int kReleaseTick = 5;
    constexpr int kHeldTicks = 12;
    plant();
    const GuestMemory mem = ram.mem();
    const std::uint32_t held = mem.u32(enemies[1] + 0x98);
    const std::uint32_t releaser = mem.u32(enemies[2] + 0x98);
    s3::velm_object_work{mem, held}.frozen = s3::kFrozen;
    mem.set_u32(releaser + kReleasedWork, held);
    mem.set_s16(releaser + kReleaseStep, static_cast<std::int16_t>(mem.s16(releaser + kStepCount) + kReleaseTick - 1));
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    layers(true);
    begin(2, kStart);
    const std::vector<OwnedRange> owned = owned_ranges();
    const std::vector<Field> fields = enemy_fields();
    const std::vector<Field> hoverer(fields.begin() + 8, fields.begin() + 16);  // enemy 1's
    const std::int16_t steps_before = off.mem().s16(held + kStepCount);
    std::int64_t frame = 1;
    for (int tick = 1; tick <= kHeldTicks; ++tick) {
        for (; at(frame, kPresentationHz) < at(tick, kGameHz); ++frame) {
            present(at(frame, kPresentationHz));
        }
        game_tick(at(tick, kGameHz));
        ASSERT_FALSE(first_difference(ram.rdram(), off.rdram(), owned).has_value()) << "after game tick " << tick;
        for (const Field& f : hoverer) {
            if (tick <= kReleaseTick || f.type == Field::Type::kCount) {
                EXPECT_FALSE(differs(f)) << f.name << " after game tick " << tick << ": " << f.value(ram.mem())
                                         << " with the layers, " << f.value(off.mem()) << " without them";
            }
        }
    }
    EXPECT_EQ(off.mem().s16(held + kStepCount), steps_before + kHeldTicks - kReleaseTick);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

// Walkers and hoverers the player can touch, crossing his path each at another share of a tick:
// the tick finds its contacts before anything moves, and it must find the enemies where the game's
// own ticks have them, not where the enemy layer's run of the tick to come left them, or a touch
// comes a tick early. Three seeds of the ticks' lateness at each of 3, 6 and 12 ms.
struct LateTicks {
    std::uint32_t seed;
    std::int64_t most_ms;
};

class TouchableEnemies : public LayerWorld, public ::testing::WithParamInterface<LateTicks> {
protected:
    static constexpr int kTicks = 40;
    // Each meets the player (37.5 at tick 10, then 6 a tick on) at another share of a tick.
    static constexpr float kStartX[kEnemies] = {141.0f, 142.75f, 144.5f, 146.25f};

    // The enemies' x, y, z and yaw words as a contact pass meets them.
    std::vector<std::array<std::uint32_t, 4>> positions(std::uint8_t* rdram) const {
        const GuestMemory mem{rdram};
        std::vector<std::array<std::uint32_t, 4>> seen;
        for (const std::uint32_t object : enemies) {
            seen.push_back(
                {mem.u32(object + 0x9C), mem.u32(object + 0xA0), mem.u32(object + 0xA4), mem.u32(object + 0x10)});
        }
        return seen;
    }
};

TEST_P(TouchableEnemies, TheTicksContactPassMeetsTheEnemiesWhereTheGamesTicksHaveThem) {
    plant();
    const GuestMemory mem = ram.mem();
    for (std::uint32_t n = 0; n < kEnemies; ++n) {
        const s3::velm_object_work work{mem, mem.u32(enemies[n] + 0x98)};
        mem.set_f32(enemies[n] + 0x9C, kStartX[n]);
        work.velocity_x = -2.5f - 0.25f * static_cast<float>(n);
        work.hit_flash = 1;
    }
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    layers(true);
    begin(2, kStart);
    std::vector<std::array<std::uint32_t, 4>> with_layers;
    std::vector<std::array<std::uint32_t, 4>> without;
    world.before_contacts = [&](std::uint8_t* rdram) {
        (rdram == ram.rdram() ? with_layers : without) = positions(rdram);
    };
    const std::vector<OwnedRange> owned = owned_ranges();
    std::mt19937 late{GetParam().seed};
    const std::int64_t most = GetParam().most_ms * 1'000'000;
    std::vector<bool> touched(kEnemies, false);
    std::int64_t frame = 1;
    for (int tick = 1; tick <= kTicks; ++tick) {
        const std::int64_t tick_time =
            at(tick, kGameHz) + static_cast<std::int64_t>(late() % static_cast<std::uint32_t>(2 * most + 1)) - most;
        for (; at(frame, kPresentationHz) < tick_time; ++frame) {
            present(at(frame, kPresentationHz));
        }
        game_tick(tick_time);
        for (std::uint32_t n = 0; n < kEnemies; ++n) {
            static constexpr const char* kWords[] = {"x", "y", "z", "yaw"};
            for (std::size_t w = 0; w < 4; ++w) {
                EXPECT_EQ(with_layers[n][w], without[n][w])
                    << "enemy " << n << "'s " << kWords[w] << " at the contact pass of tick " << tick << ": "
                    << std::bit_cast<float>(with_layers[n][w]) << " with the layers, "
                    << std::bit_cast<float>(without[n][w]) << " without them";
            }
            const s3::velm_object_work work{off.mem(), off.mem().u32(enemies[n] + 0x98)};
            touched[n] = touched[n] || work.contact_slot != s3::kNoContact;
        }
        const auto differs_at = first_difference(ram.rdram(), off.rdram(), owned);
        ASSERT_FALSE(differs_at.has_value())
            << "after game tick " << tick << " guest word 0x" << std::hex << *differs_at << " is 0x"
            << ram.mem().u32(*differs_at) << " with the layers, 0x" << off.mem().u32(*differs_at) << " without them";
    }
    // Every enemy came within the player's reach in the game's own run.
    EXPECT_EQ(std::ranges::count(touched, false), 0);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

// An object of the game's own (one the preview never drives) whose routine reads two enemies in
// the object update, the one whose turn came before its own and the one whose turn comes after:
// the game's tick shows it the first where its routine left it this tick and the second where the
// tick started. The enemies must go back to the slices' places each at its own turn, not all at one
// point of the tick, or the reader sees one of them a tick off. What it read lands in its work
// block, which the whole-RAM comparison holds to the game's run.
class EnemiesReadInThePass : public LayerWorld, public ::testing::WithParamInterface<LateTicks> {
protected:
    static constexpr int kTicks = 40;
    // Between the enemies of slots 18 and 29 in the pass; its kind and routine are nobody's the
    // preview knows.
    static constexpr std::uint32_t kReaderSlot = 24;
    static constexpr std::int16_t kReaderKind = 45;
    static constexpr std::uint32_t kReaderRoutine = 0x801E7100;
    // Where it keeps what it read: the earlier enemy's x, y, z and yaw, then the later one's.
    static constexpr std::uint32_t kReadWords = 0xB0;
    static constexpr std::uint32_t kEarlier = 1;
    static constexpr std::uint32_t kLater = 2;

    // The reader keeps the two enemies' x, y, z and yaw, as its routine finds them, in its work block.
    void read_into_work(const GuestMemory& mem) const {
        std::uint32_t at = mem.u32(s3::kCurrentWork) + kReadWords;
        for (const std::uint32_t object : {enemies[kEarlier], enemies[kLater]}) {
            for (const std::uint32_t offset : {0x9Cu, 0xA0u, 0xA4u, 0x10u}) {
                mem.set_u32(at, mem.u32(object + offset));
                at += 4;
            }
        }
    }

    EnemiesReadInThePass() {
        test_support::add_guest_function(
            kReaderRoutine, [this](std::uint8_t* rdram, guest_context*) { read_into_work(GuestMemory{rdram}); });
    }

    std::array<std::uint32_t, 8> read(const GuestMemory& mem) const {
        std::array<std::uint32_t, 8> words{};
        for (std::uint32_t i = 0; i < words.size(); ++i) {
            words[i] = mem.u32(mem.u32(reader_ + 0x98) + kReadWords + 4 * i);
        }
        return words;
    }

    std::uint32_t reader_ = 0;
};

TEST_P(EnemiesReadInThePass, AnObjectReadsEachEnemyAsTheGamesPassHasItAtItsTurn) {
    plant();
    reader_ = make_object(kReaderSlot, kReaderKind, kReaderRoutine);
    ASSERT_LT(world_object_record(18), reader_);
    ASSERT_LT(reader_, world_object_record(29));
    ASSERT_EQ(enemies[kEarlier], world_object_record(18));
    ASSERT_EQ(enemies[kLater], world_object_record(29));
    std::memcpy(off.rdram(), ram.rdram(), kGuestRdramSize);
    layers(true);
    begin(2, kStart);
    const std::vector<OwnedRange> owned = owned_ranges();
    std::mt19937 late{GetParam().seed};
    const std::int64_t most = GetParam().most_ms * 1'000'000;
    std::int64_t frame = 1;
    int moved = 0;
    std::array<std::uint32_t, 8> before = read(off.mem());
    for (int tick = 1; tick <= kTicks; ++tick) {
        const std::int64_t tick_time =
            at(tick, kGameHz) + static_cast<std::int64_t>(late() % static_cast<std::uint32_t>(2 * most + 1)) - most;
        for (; at(frame, kPresentationHz) < tick_time; ++frame) {
            present(at(frame, kPresentationHz));
        }
        game_tick(tick_time);
        const std::array<std::uint32_t, 8> with_layers = read(ram.mem());
        const std::array<std::uint32_t, 8> without = read(off.mem());
        static constexpr const char* kWords[] = {"x", "y", "z", "yaw"};
        for (std::size_t w = 0; w < with_layers.size(); ++w) {
            EXPECT_EQ(with_layers[w], without[w])
                << (w < 4 ? "the earlier" : "the later") << " enemy's " << kWords[w % 4] << " as read on tick " << tick
                << ": " << std::bit_cast<float>(with_layers[w]) << " with the layers, "
                << std::bit_cast<float>(without[w]) << " without them";
        }
        moved += without != before ? 1 : 0;
        before = without;
        const auto differs_at = first_difference(ram.rdram(), off.rdram(), owned);
        ASSERT_FALSE(differs_at.has_value())
            << "after game tick " << tick << " guest word 0x" << std::hex << *differs_at << " is 0x"
            << ram.mem().u32(*differs_at) << " with the layers, 0x" << off.mem().u32(*differs_at) << " without them";
    }
    // The enemies read moved on every tick.
    EXPECT_EQ(moved, kTicks);
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SeedsAndJitters, EnemiesReadInThePass,
                         ::testing::Values(LateTicks{1, 3}, LateTicks{99, 6}, LateTicks{4242, 12}),
                         [](const ::testing::TestParamInfo<LateTicks>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "JitterUpTo" +
                                    std::to_string(info.param.most_ms) + "ms";
                         });

INSTANTIATE_TEST_SUITE_P(SeedsAndJitters, TouchableEnemies,
                         ::testing::Values(LateTicks{1, 3}, LateTicks{2, 3}, LateTicks{57, 3}, LateTicks{99, 6},
                                           LateTicks{7, 6}, LateTicks{8, 6}, LateTicks{3, 12}, LateTicks{4242, 12},
                                           LateTicks{5, 12}),
                         [](const ::testing::TestParamInfo<LateTicks>& info) {
                             return "Seed" + std::to_string(info.param.seed) + "JitterUpTo" +
                                    std::to_string(info.param.most_ms) + "ms";
                         });

INSTANTIATE_TEST_SUITE_P(TicksOnTimeOrEarlyOrLate, LayerInvariant, ::testing::Values(0, 3'000'000, 12'000'000),
                         [](const ::testing::TestParamInfo<std::int64_t>& info) {
                             return "JitterUpTo" + std::to_string(info.param / 1'000'000) + "ms";
                         });

}  // namespace layer_invariant_test
}  // namespace preview_test
