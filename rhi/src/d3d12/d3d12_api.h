// The Direct3D 12 and DXGI headers, in the one order that compiles with mingw-w64: windows.h
// first (directx-headers asks for a newer rpcndr.h than mingw-w64's and skips the check once it is
// in), then the full d3d12.h of directx-headers, mingw-w64's DXGI, and the interface identifiers
// GCC cannot read from __declspec(uuid).
#pragma once

// clang-format off
#include <windows.h>
#include <d3d12.h>
#include <dxgi1_6.h>
#include <dxguids.h>
// clang-format on

#include <cstdio>

namespace rhi {

// Every failed API call is reported the same way; callers then test the object.
inline void reportD3D12Failure(const char* call, HRESULT result) {
    std::fprintf(stderr, "%s failed with error code 0x%lX.\n", call, static_cast<unsigned long>(result));
}

template <typename T>
void releaseD3D12(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

}  // namespace rhi
