#include "native/preview/preview_section_home.h"

#include "native/preview/preview_state.h"

namespace velm::native_preview {

namespace {

struct ListedKind {
    const PreviewSectionHome* home = nullptr;
    const PreviewKindRoutine* row = nullptr;
};

ListedKind listed_kind(std::int32_t kind, PreviewKindRole role) {
    for (const PreviewSectionHome* home : native_preview_section_homes()) {
        for (const PreviewKindRoutine& row : home->kinds) {
            if (row.kind == kind && row.role == role) {
                return {home, &row};
            }
        }
    }
    return {};
}

}  // namespace

std::uint32_t native_preview_kind_routine(std::int32_t kind, PreviewKindRole role) {
    const ListedKind listed = listed_kind(kind, role);
    return listed.row != nullptr ? listed.row->routine : 0;
}

bool native_preview_kind_section_loaded(std::int32_t kind, PreviewKindRole role) {
    const ListedKind listed = listed_kind(kind, role);
    return listed.home != nullptr && preview_services().section_loaded(listed.home->section_rom);
}

}  // namespace velm::native_preview
