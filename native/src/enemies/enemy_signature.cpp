// The state signature by kind.

#include "native/enemies/enemy_signature.h"

#include "enemy_section_home.h"

#include "native/enemies/enemy_kinds.h"
#include "native/enemies/enemy_parents.h"
#include "native/enemies/enemy_work_fields.h"
#include "native/game_ram.h"
#include "native/model_simulation.h"
#include "platform/thread_scratch.h"

#include "game/section00/progress_record.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"

#include <algorithm>
#include <initializer_list>

namespace velm::native_enemy {

namespace {

using game::section03::velm_object_work;

constexpr std::uint32_t kSignatureModelReach = 0x84;
constexpr std::size_t kSignatureWordsReserved = 80;

bool signature_kind_in(std::uint32_t kind, std::initializer_list<std::uint32_t> kinds) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

class SignatureBuilder {
public:
    SignatureBuilder(std::uint8_t* rdram, const EnemyActorIdentity& identity, std::vector<std::uint64_t>& words)
        : rdram_(rdram), mem_(rdram), identity_(identity), work_(rdram, identity.work), words_(words) {
        // Room for nearly every kind's words at once: a signature is built for every enemy on
        // every tick and frame, and growing it word by word reallocated it several times each.
        words_.clear();
        words_.reserve(kSignatureWordsReserved);
    }

    void word(std::uint64_t value) { words_.push_back(value); }
    void halfwords(std::initializer_list<std::int16_t> values) {
        for (const std::int16_t value : values) {
            signed_value(value);
        }
    }
    // The combat halfwords of a work block: hit points, contact type and hit flash.
    void combat_halfwords(const velm_object_work& work) {
        halfwords({work.hit_points, work.contact_type, work.hit_flash});
    }
    void signed_value(std::int64_t value) { word(static_cast<std::uint64_t>(value)); }

    // The registration serial of pool object n's model, 0 for anything that is not a live object.
    std::uint64_t serial_of(std::int32_t n) const {
        if (n < game::section03::kFirstWorldObjectSlot || n >= game::section03::kPoolSlots) {
            return 0;
        }
        const game::section00::velm_object_record record{rdram_, game::section03::object_record_address(n)};
        const std::uint32_t model = record.part_handle(0);
        if (!native_game_ram::inside(model, 4, kSignatureModelReach) || record.state == 0) {
            return 0;
        }
        return native_model::native_model_registration_serial(native_model::native_model_simulation(), model);
    }
    std::int32_t child(std::uint32_t i) const { return work_.child[i]; }
    // The words the kind's section keeps that steer its state.
    void section_words(std::uint32_t kind) {
        for (const EnemySectionHome* home : native_enemy_section_homes()) {
            for (const EnemySignatureWord& steering : home->signature_words) {
                if (steering.kind == kind) {
                    steering.halfword ? signed_value(mem_.s16(steering.address)) : word(mem_.u32(steering.address));
                }
            }
        }
    }

    std::uint8_t* rdram_;
    GuestMemory mem_;
    const EnemyActorIdentity& identity_;
    const velm_object_work work_;
    std::vector<std::uint64_t>& words_;
};

std::int32_t signature_child_count(const SignatureBuilder& b, std::uint32_t k) {
    switch (k) {
        case 272:
            return std::max<std::int32_t>(0, b.mem_.s16(b.identity_.work + work_counter(8)));
        case 348:
            return std::max<std::int32_t>(0, 2 * b.mem_.s16(b.identity_.work + work_counter(7)));
        case 275:
        case 405:
            return 3;
        case 283:
        case 284:
        case 285:
        case 291:
        case 312:
        case 316:
        case 323:
        case 327:
        case 337:
        case 350:
        case 351:
        case 354:
        case 372:
        case 382:
        case 395:
            return 1;
        case 288:
        case 446:
            return 5;
        case 300:
        case 305:
        case 472:
            return 8;
        case 332:
        case 428:
            return 2;
        case 370:
        case 373:
            return 9;
        case 399:
            return 6;
        case 410:
        case 454:
            return 15;
        case 435:
            return 10;
        default:
            return 0;
    }
}

bool signature_carries_parent(std::uint32_t k) {
    return signature_kind_in(k, {268, 273, 285, 286, 292, 299, 301, 302, 306, 307, 324, 329, 333,
                                 338, 349, 353, 355, 361, 371, 373, 383, 396, 401, 403, 405, 406}) ||
           (k >= 410 && k <= 477);
}

void signature_tail(SignatureBuilder& b, std::uint32_t k) {
    const GuestMemory mem = b.mem_;
    const velm_object_work& work = b.work_;
    native_model::NativeModelSimulation& simulation = native_model::native_model_simulation();
    const auto model_serials = [&](std::uint32_t model) {
        b.word(native_model::native_model_animation_serial(simulation, model));
        b.word(native_model::native_model_started_animation_serial(simulation, model));
    };
    if (k == 257 || k == 336 || k == 437) {
        b.word(mem.u32(work.animation_step.address()));
        model_serials(b.identity_.model);
    } else if (k == 262) {
        const std::uint32_t player = mem.u32(game::section03::kPlayerObject);
        b.signed_value(native_game_ram::inside(player, 4, game::section03::kObjectRecordSize)
                           ? game::section00::velm_object_record{b.rdram_, player}.state.get()
                           : 0);
    } else if (k == 435) {
        b.halfwords({work.hit_points, work.hit_flash});
        b.section_words(k);
    } else if (k == 446) {
        b.combat_halfwords(work);
        if (game::section00::velm_object_record{b.rdram_, b.identity_.object}.state == 6) {
            const EnemyActorLookup other = native_enemy_lookup_index(b.rdram_, work.child[4]);
            if (other.found) {
                model_serials(other.identity.model);
                b.word(mem.u32(velm_object_work{mem, other.identity.work}.animation_step.address()));
            } else {
                b.word(0);
                b.word(0);
                b.word(0);
            }
        }
    } else if (k == 454) {
        b.halfwords({work.hit_points, work.hit_flash});
        for (const std::int16_t slot : {work.child[0].get(), work.child[1].get()}) {
            const EnemyActorLookup child = native_enemy_lookup_index(b.rdram_, slot);
            const velm_object_work child_work{mem, child.identity.work};
            b.signed_value(
                child.found ? game::section00::velm_object_record{b.rdram_, child.identity.object}.state.get() : 0);
            b.signed_value(child.found ? child_work.hit_points.get() : 0);
            b.signed_value(child.found ? child_work.hit_flash.get() : 0);
        }
    } else if (k == 477) {
        b.word(game::section00::velm_game_state{mem}.camera_set_up);
    } else if (k == 399) {
        b.halfwords({work.hit_points, work.contact_type});
        b.section_words(k);
    } else if (k == 401) {
        const EnemyActorLookup parent =
            native_enemy_lookup_index(b.rdram_, native_enemy_parent_index(b.rdram_, b.identity_));
        b.word(parent.found ? native_model::native_model_animation_serial(simulation, parent.identity.model) : 0);
    } else if (k == 410 || k == 411 || k == 412) {
        b.combat_halfwords(work);
    } else if (k == 428) {
        b.halfwords({work.hit_points, work.hit_flash, work.field_e0});
        b.word(work.value[11]);
        b.word(work.value[12]);
    }
}

}  // namespace

void native_enemy_state_signature_into(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                       std::vector<std::uint64_t>& words) {
    SignatureBuilder b{rdram, identity, words};
    const GuestMemory mem{rdram};
    const velm_object_work& work = b.work_;
    const std::uint32_t k = identity.kind;
    b.signed_value(game::section00::velm_object_record{rdram, identity.object}.state);
    b.word(work.first_call);
    b.word(mem.u8(work.per_frame_off.address()));
    for (std::uint32_t n = 0; n < 9; ++n) {
        b.signed_value(work.counter[n]);
    }
    b.signed_value(signature_carries_parent(k) ? work.parent.get() : 0);
    b.signed_value(signature_kind_in(k, {267, 297, 298, 359, 360}) ? work.child[0].get() : 0);
    b.word(work.value[0]);

    const std::int32_t children = signature_child_count(b, k);
    for (std::int32_t i = 0; i < children; ++i) {
        const std::int32_t entry = b.child(static_cast<std::uint32_t>(i));
        b.signed_value(entry);
        b.word(b.serial_of(entry));
    }
    if (signature_kind_in(k, {301, 302, 306, 307})) {
        const EnemyActorLookup parent = native_enemy_lookup_index(rdram, work.parent);
        b.word(parent.found ? parent.identity.model_serial : 0);
        b.word(parent.found ? mem.u32(parent.identity.work + work_value(0)) : 0);
    }
    if (k == 353 || k == 406 || (k >= 410 && k <= 477)) {
        for (const std::int32_t n :
             {static_cast<std::int32_t>(work.parent), native_enemy_parent_index(rdram, identity)}) {
            const EnemyActorLookup lookup = native_enemy_lookup_index(rdram, n);
            b.signed_value(n);
            b.word(lookup.found ? lookup.identity.model_serial : 0);
        }
    }
    if (k == 472) {
        b.halfwords({work.hit_points, work.hit_flash});
        b.section_words(k);
        for (std::uint32_t i = 0; i < 8; ++i) {
            const EnemyActorLookup child = native_enemy_lookup_index(rdram, b.child(i));
            b.signed_value(child.found ? game::section00::velm_object_record{rdram, child.identity.object}.state.get()
                                       : 0);
            if (child.found) {
                b.combat_halfwords(velm_object_work{mem, child.identity.work});
            } else {
                b.signed_value(0);
                b.signed_value(0);
                b.signed_value(0);
            }
        }
    } else if ((k >= 29 && k <= 70) || k == 78 || k == 79) {
        b.combat_halfwords(work);
    } else if (native_enemy_kind_has_section_rows(static_cast<std::int32_t>(k))) {
        b.combat_halfwords(work);
        for (const std::int32_t n :
             {work.parent.get(), work.child[0].get(), work.child[1].get(), work.child[2].get(), work.child[3].get(),
              work.child[4].get(), work.child[5].get(), work.child[6].get()}) {
            b.signed_value(n);
            b.word(b.serial_of(n));
        }
    }
    signature_tail(b, k);
}

std::vector<std::uint64_t> native_enemy_state_signature(std::uint8_t* rdram, const EnemyActorIdentity& identity) {
    std::vector<std::uint64_t> words;
    native_enemy_state_signature_into(rdram, identity, words);
    return words;
}

bool native_enemy_state_signature_is(std::uint8_t* rdram, const EnemyActorIdentity& identity,
                                     const std::vector<std::uint64_t>& signature) {
    // Asked of every recorded enemy on every presented frame, and of every enemy an update has
    // passed for each one it records: one buffer, kept, serves them all.
    thread_local platform::ThreadScratch<std::vector<std::uint64_t>> scratch;
    std::vector<std::uint64_t>& words = scratch.get();
    native_enemy_state_signature_into(rdram, identity, words);
    return words == signature;
}

}  // namespace velm::native_enemy
