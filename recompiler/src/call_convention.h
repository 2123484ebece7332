#pragma once
// Where generated code meets code the host compiler built: which registers carry a call's first
// three arguments, how many bytes a caller leaves above the return address for the callee, and
// which registers a callee hands back as it found them. Generated functions are called from C++
// and call C++ routines, so they follow the convention of the system the recompiler is built for.

#include <asmjit/x86.h>

#include <array>
#include <cstdint>
#include <initializer_list>

namespace mipsgen::kit {

// Registers named by their hardware numbers, so the conventions are checked while compiling.
using RegisterId = std::uint32_t;
using RegisterSet = std::uint32_t;

constexpr RegisterSet register_set(std::initializer_list<RegisterId> ids) {
    RegisterSet set = 0;
    for (RegisterId id : ids)
        set |= RegisterSet{1} << id;
    return set;
}

struct CallConvention {
    std::array<RegisterId, 3> arguments;
    std::uint32_t shadow_space;
    RegisterSet preserved_gp;
    RegisterSet preserved_xmm;
};

namespace convention_ids {
using G = asmjit::x86::Gp;
inline constexpr CallConvention kSystemV{{G::kIdDi, G::kIdSi, G::kIdDx},
                                         0,
                                         register_set({G::kIdBx, G::kIdBp, G::kIdR12, G::kIdR13, G::kIdR14, G::kIdR15}),
                                         0};
// rdi and rsi belong to the caller too, and so do xmm6-xmm15.
inline constexpr CallConvention kWindowsX64{
    {G::kIdCx, G::kIdDx, G::kIdR8},
    32,
    register_set({G::kIdBx, G::kIdBp, G::kIdDi, G::kIdSi, G::kIdR12, G::kIdR13, G::kIdR14, G::kIdR15}),
    register_set({6, 7, 8, 9, 10, 11, 12, 13, 14, 15})};
}  // namespace convention_ids

#if defined(_WIN32)
inline constexpr CallConvention kHostConvention = convention_ids::kWindowsX64;
#else
inline constexpr CallConvention kHostConvention = convention_ids::kSystemV;
#endif

}  // namespace mipsgen::kit
