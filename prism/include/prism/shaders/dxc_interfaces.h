// The few interfaces of the DirectX shader compiler (dxcompiler.dll) the renderer calls, declared
// by the project itself since the compiler's own headers are not packaged: the blobs, the
// operation result, the compiler, the utility object and the linker, with the identifiers of the
// three classes it makes and of the interfaces it asks them for. Only the methods called are
// named; the others keep their places in the tables as placeholders.
#pragma once

#include <unknwn.h>
#include <windows.h>

#include <cstdint>

namespace Prism::dxc {

// {73E22D93-E6CE-47F3-B5BF-F0664F39C1B0}, {6245D6AF-66E0-48FD-80B4-4D271796748C},
// {EF6A8087-B0EA-4D56-9E45-D07E1A8B7806}
inline constexpr CLSID kCompilerClass = {0x73E22D93, 0xE6CE, 0x47F3, {0xB5, 0xBF, 0xF0, 0x66, 0x4F, 0x39, 0xC1, 0xB0}};
inline constexpr CLSID kUtilsClass = {0x6245D6AF, 0x66E0, 0x48FD, {0x80, 0xB4, 0x4D, 0x27, 0x17, 0x96, 0x74, 0x8C}};
inline constexpr CLSID kLinkerClass = {0xEF6A8087, 0xB0EA, 0x4D56, {0x9E, 0x45, 0xD0, 0x7E, 0x1A, 0x8B, 0x78, 0x06}};
inline constexpr IID kCompilerInterface = {
    0x8C210BF3, 0x011F, 0x4422, {0x8D, 0x70, 0x6F, 0x9A, 0xCB, 0x8D, 0xB6, 0x17}};
inline constexpr IID kUtilsInterface = {0x4605C4CB, 0x2019, 0x492A, {0xAD, 0xA4, 0x65, 0xF2, 0x0B, 0xB7, 0xD6, 0x7F}};
inline constexpr IID kLinkerInterface = {0xF1B5BE2A, 0x62DD, 0x4327, {0xA1, 0xC2, 0x42, 0xAC, 0x1E, 0x1E, 0x78, 0xE6}};

struct Blob : IUnknown {
    virtual LPVOID STDMETHODCALLTYPE GetBufferPointer() = 0;
    virtual SIZE_T STDMETHODCALLTYPE GetBufferSize() = 0;
};

struct BlobEncoding : Blob {
    virtual HRESULT STDMETHODCALLTYPE GetEncoding(BOOL* known, UINT32* codePage) = 0;
};

struct OperationResult : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetStatus(HRESULT* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResult(Blob** result) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetErrorBuffer(BlobEncoding** errors) = 0;
};

struct Define {
    LPCWSTR name;
    LPCWSTR value;
};

struct Compiler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Compile(Blob* source, LPCWSTR sourceName, LPCWSTR entryPoint,
                                              LPCWSTR targetProfile, LPCWSTR* arguments, UINT32 argumentCount,
                                              const Define* defines, UINT32 defineCount, IUnknown* includeHandler,
                                              OperationResult** result) = 0;
};

struct Utils : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CreateBlobFromBlob(Blob* blob, UINT32 offset, UINT32 length, Blob** result) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateBlobFromPinned(LPCVOID data, UINT32 size, UINT32 codePage,
                                                           BlobEncoding** result) = 0;
};

struct Linker : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE RegisterLibrary(LPCWSTR name, Blob* library) = 0;
    virtual HRESULT STDMETHODCALLTYPE Link(LPCWSTR entryPoint, LPCWSTR targetProfile, const LPCWSTR* libraryNames,
                                           UINT32 libraryCount, const LPCWSTR* arguments, UINT32 argumentCount,
                                           OperationResult** result) = 0;
};

using CreateInstance = HRESULT(WINAPI*)(REFCLSID classId, REFIID interfaceId, LPVOID* object);

}  // namespace Prism::dxc
