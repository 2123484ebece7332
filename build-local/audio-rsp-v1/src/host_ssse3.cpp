// Whether the host processor has SSSE3 (CPUID leaf 1, ECX bit 9), asked once.
#include "audio_rsp/vector_shortcuts.h"

#include <cpuid.h>

namespace audio_rsp::vu_detail {

bool host_has_ssse3() {
    static const bool has = [] {
        unsigned int eax = 0;
        unsigned int ebx = 0;
        unsigned int ecx = 0;
        unsigned int edx = 0;
        return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSSE3) != 0;
    }();
    return has;
}

}  // namespace audio_rsp::vu_detail
