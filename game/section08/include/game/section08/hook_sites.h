#pragma once
// Section 8's native hook sites: where each character routine hands the gameplay preview its site
// key, so the preview can take over the snippet that follows for a frame (a skip site) or learn
// where the routine stands (a notify site). One line per site: the key's name, the key, the hook,
// and the routine the site lies in. The walking kinds each have the same seven sites; "patrol" is
// the wait (state 1), "second patrol" the walk (state 2), "dialogue" the conversation (state 3).

#include "game/section08/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION08_HOOK_SITES(X)                                                                                      \
    /* Kind 13: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind13PatrolEntrySite, 0x8022DE70, velm_native_preview_hook, velm_s8_8022DE70)                                     \
    X(kKind13PatrolEndSite, 0x8022DF44, velm_native_preview_hook, velm_s8_8022DE70)                                       \
    X(kKind13SecondPatrolEntrySite, 0x8022DF50, velm_native_preview_hook, velm_s8_8022DF50)                               \
    X(kKind13SecondPatrolEndSite, 0x8022E09C, velm_native_preview_hook, velm_s8_8022DF50)                                 \
    X(kKind13DialogueEntrySite, 0x8022E0A8, velm_native_preview_hook, velm_s8_8022E0A8)                                   \
    X(kKind13DialogueTurnSite, 0x8022E164, velm_native_preview_hook, velm_s8_8022E0A8)                                    \
    X(kKind13DialogueEndSite, 0x8022E3E4, velm_native_preview_hook, velm_s8_8022E0A8)                                     \
    /* Kind 14: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind14PatrolEntrySite, 0x8022E7D0, velm_native_preview_hook, velm_s8_8022E7D0)                                     \
    X(kKind14PatrolEndSite, 0x8022E8A4, velm_native_preview_hook, velm_s8_8022E7D0)                                       \
    X(kKind14SecondPatrolEntrySite, 0x8022E8B0, velm_native_preview_hook, velm_s8_8022E8B0)                               \
    X(kKind14SecondPatrolEndSite, 0x8022E9FC, velm_native_preview_hook, velm_s8_8022E8B0)                                 \
    X(kKind14DialogueEntrySite, 0x8022EA08, velm_native_preview_hook, velm_s8_8022EA08)                                   \
    X(kKind14DialogueTurnSite, 0x8022EA8C, velm_native_preview_hook, velm_s8_8022EA08)                                    \
    X(kKind14DialogueEndSite, 0x8022ECE0, velm_native_preview_hook, velm_s8_8022EA08)                                     \
    /* Kind 15: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind15PatrolEntrySite, 0x8022F0A0, velm_native_preview_hook, velm_s8_8022F0A0)                                     \
    X(kKind15PatrolEndSite, 0x8022F174, velm_native_preview_hook, velm_s8_8022F0A0)                                       \
    X(kKind15SecondPatrolEntrySite, 0x8022F180, velm_native_preview_hook, velm_s8_8022F180)                               \
    X(kKind15SecondPatrolEndSite, 0x8022F2CC, velm_native_preview_hook, velm_s8_8022F180)                                 \
    X(kKind15DialogueEntrySite, 0x8022F2D8, velm_native_preview_hook, velm_s8_8022F2D8)                                   \
    X(kKind15DialogueTurnSite, 0x8022F35C, velm_native_preview_hook, velm_s8_8022F2D8)                                    \
    X(kKind15DialogueEndSite, 0x8022F5B0, velm_native_preview_hook, velm_s8_8022F2D8)                                     \
    /* Kind 16: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind16PatrolEntrySite, 0x8022F988, velm_native_preview_hook, velm_s8_8022F988)                                     \
    X(kKind16PatrolEndSite, 0x8022FA5C, velm_native_preview_hook, velm_s8_8022F988)                                       \
    X(kKind16SecondPatrolEntrySite, 0x8022FA68, velm_native_preview_hook, velm_s8_8022FA68)                               \
    X(kKind16SecondPatrolEndSite, 0x8022FBB4, velm_native_preview_hook, velm_s8_8022FA68)                                 \
    X(kKind16DialogueEntrySite, 0x8022FBC0, velm_native_preview_hook, velm_s8_8022FBC0)                                   \
    X(kKind16DialogueTurnSite, 0x8022FC40, velm_native_preview_hook, velm_s8_8022FBC0)                                    \
    X(kKind16DialogueEndSite, 0x8022FEA8, velm_native_preview_hook, velm_s8_8022FBC0)                                     \
    /* Kind 17: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind17PatrolEntrySite, 0x8023026C, velm_native_preview_hook, velm_s8_8023026C)                                     \
    X(kKind17PatrolEndSite, 0x80230340, velm_native_preview_hook, velm_s8_8023026C)                                       \
    X(kKind17SecondPatrolEntrySite, 0x8023034C, velm_native_preview_hook, velm_s8_8023034C)                               \
    X(kKind17SecondPatrolEndSite, 0x80230498, velm_native_preview_hook, velm_s8_8023034C)                                 \
    X(kKind17DialogueEntrySite, 0x802304A4, velm_native_preview_hook, velm_s8_802304A4)                                   \
    X(kKind17DialogueTurnSite, 0x80230528, velm_native_preview_hook, velm_s8_802304A4)                                    \
    X(kKind17DialogueEndSite, 0x8023077C, velm_native_preview_hook, velm_s8_802304A4)                                     \
    /* Kind 20: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind20PatrolEntrySite, 0x80231270, velm_native_preview_hook, velm_s8_80231270)                                     \
    X(kKind20PatrolEndSite, 0x80231344, velm_native_preview_hook, velm_s8_80231270)                                       \
    X(kKind20SecondPatrolEntrySite, 0x80231350, velm_native_preview_hook, velm_s8_80231350)                               \
    X(kKind20SecondPatrolEndSite, 0x8023146C, velm_native_preview_hook, velm_s8_80231350)                                 \
    X(kKind20DialogueEntrySite, 0x8023147C, velm_native_preview_hook, velm_s8_8023147C)                                   \
    X(kKind20DialogueTurnSite, 0x802314F8, velm_native_preview_hook, velm_s8_8023147C)                                    \
    X(kKind20DialogueEndSite, 0x80231734, velm_native_preview_hook, velm_s8_8023147C)                                     \
    /* Kind 21: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind21PatrolEntrySite, 0x80231B1C, velm_native_preview_hook, velm_s8_80231B1C)                                     \
    X(kKind21PatrolEndSite, 0x80231BF0, velm_native_preview_hook, velm_s8_80231B1C)                                       \
    X(kKind21SecondPatrolEntrySite, 0x80231BFC, velm_native_preview_hook, velm_s8_80231BFC)                               \
    X(kKind21SecondPatrolEndSite, 0x80231D48, velm_native_preview_hook, velm_s8_80231BFC)                                 \
    X(kKind21DialogueEntrySite, 0x80231D54, velm_native_preview_hook, velm_s8_80231D54)                                   \
    X(kKind21DialogueTurnSite, 0x80231DD0, velm_native_preview_hook, velm_s8_80231D54)                                    \
    X(kKind21DialogueEndSite, 0x80231FD8, velm_native_preview_hook, velm_s8_80231D54)                                     \
    /* Kind 22: the wait (entry, end), the walk (entry, end) and the conversation (entry, turn, end). */                  \
    X(kKind22PatrolEntrySite, 0x80232654, velm_native_preview_hook, velm_s8_80232654)                                     \
    X(kKind22PatrolEndSite, 0x80232728, velm_native_preview_hook, velm_s8_80232654)                                       \
    X(kKind22SecondPatrolEntrySite, 0x80232734, velm_native_preview_hook, velm_s8_80232734)                               \
    X(kKind22SecondPatrolEndSite, 0x80232850, velm_native_preview_hook, velm_s8_80232734)                                 \
    X(kKind22DialogueEntrySite, 0x80232860, velm_native_preview_hook, velm_s8_80232860)                                   \
    X(kKind22DialogueTurnSite, 0x802328E4, velm_native_preview_hook, velm_s8_80232860)                                    \
    X(kKind22DialogueEndSite, 0x80232B38, velm_native_preview_hook, velm_s8_80232860)                                     \
    /* The linked pair: kind 19's behaviour and kind 18's, their ends, and kind 18's turns in its talk. */                \
    X(kPartnerEntrySite, 0x8023098C, velm_native_preview_hook, velm_s8_8023098C)                                          \
    X(kPartnerEndSite, 0x802309B4, velm_native_preview_hook, velm_s8_8023098C)                                            \
    X(kCarrierTurnToPlayerSite, 0x80230D0C, velm_native_preview_hook, velm_s8_80230C7C)                                   \
    X(kCarrierTurnAddSite, 0x80230F0C, velm_native_preview_hook, velm_s8_80230C7C)                                        \
    X(kCarrierEntrySite, 0x80230F70, velm_native_preview_hook, velm_s8_80230F70)                                          \
    X(kCarrierEndSite, 0x80231030, velm_native_preview_hook, velm_s8_80230F70)                                            \
    /* Kind 21 standing (state 200) and its talk while standing (state 201), whose count's store the preview may skip. */ \
    X(kSpecialDialogueEntrySite, 0x80232070, velm_native_preview_hook, velm_s8_80232070)                                  \
    X(kSpecialDialogueEndSite, 0x802320A4, velm_native_preview_hook, velm_s8_80232070)                                    \
    X(kSpecialCountEntrySite, 0x802320B0, velm_native_preview_hook, velm_s8_802320B0)                                     \
    X(kSpecialCountStoreSite, 0x8023229C, velm_native_preview_hook, velm_s8_802320B0)                                     \
    X(kSpecialCountEndSite, 0x802322E0, velm_native_preview_hook, velm_s8_802320B0)                                       \
    /* Kind 7's wait for its message window, v0 the pending test's answer; kind 9's count complete. */                    \
    X(kMessagePendingSite, 0x8022D8F0, velm_native_preview_hook, velm_s8_8022D8B0)                                        \
    X(kMessageWaitSite, 0x8022DB88, velm_native_preview_hook, velm_s8_8022DB34)

namespace game::section08::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION08_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section08::site
