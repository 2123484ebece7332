#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "prism/shaders/dxc_arguments.h"
#include "prism/shaders/dxc_interfaces.h"
#include "prism/shaders/shader_compiler.h"

namespace Prism {

namespace shader_compiler_dxc {

std::wstring wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring result(size_t(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), result.data(), size);
    return result;
}

// The compiler's entry, from the library loaded before set-up; the module's absence is the
// failure a missing library gives.
HRESULT createInstance(REFCLSID classId, REFIID interfaceId, void** object) {
    *object = nullptr;
    const HMODULE module = GetModuleHandleW(L"dxcompiler.dll");
    // GetProcAddress hands out every entry as one function type; the library's is the compiler's.
    const auto create = module != nullptr ? reinterpret_cast<dxc::CreateInstance>(
                                                reinterpret_cast<void*>(GetProcAddress(module, "DxcCreateInstance")))
                                          : nullptr;
    if (create == nullptr) {
        return HRESULT_FROM_WIN32(GetLastError());
    }
    return create(classId, interfaceId, object);
}

template <typename T>
void release(T*& object) {
    if (object != nullptr) {
        object->Release();
        object = nullptr;
    }
}

void takeOutput(dxc::OperationResult* result, std::vector<uint8_t>& blob) {
    dxc::Blob* output = nullptr;
    if (SUCCEEDED(result->GetResult(&output)) && output != nullptr) {
        const auto* bytes = static_cast<const uint8_t*>(output->GetBufferPointer());
        blob.assign(bytes, bytes + output->GetBufferSize());
    }
    release(output);
}

// Releases an operation result however the check ends.
struct ResultHolder {
    dxc::OperationResult* result = nullptr;
    ~ResultHolder() { release(result); }
};

}  // namespace shader_compiler_dxc

ShaderCompiler::ShaderCompiler() {
    using namespace shader_compiler_dxc;
    HRESULT result = createInstance(dxc::kCompilerClass, dxc::kCompilerInterface, reinterpret_cast<void**>(&compiler_));
    if (FAILED(result)) {
        std::fprintf(stderr, "DxcCreateInstance(DxcCompiler) failed with error code 0x%lX.\n",
                     static_cast<unsigned long>(result));
        compiler_ = nullptr;
        return;
    }
    result = createInstance(dxc::kUtilsClass, dxc::kUtilsInterface, reinterpret_cast<void**>(&utils_));
    if (FAILED(result)) {
        std::fprintf(stderr, "DxcCreateInstance(DxcUtils) failed with error code 0x%lX.\n",
                     static_cast<unsigned long>(result));
        utils_ = nullptr;
    }
}

ShaderCompiler::~ShaderCompiler() {
    shader_compiler_dxc::release(compiler_);
    shader_compiler_dxc::release(utils_);
}

void ShaderCompiler::checkResult(dxc::OperationResult* result) {
    HRESULT status = E_FAIL;
    if (SUCCEEDED(result->GetStatus(&status)) && SUCCEEDED(status)) {
        return;
    }
    dxc::BlobEncoding* errors = nullptr;
    if (FAILED(result->GetErrorBuffer(&errors)) || errors == nullptr) {
        throw std::runtime_error("Failed to get shader compiler error");
    }
    const std::string text(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize());
    errors->Release();
    throw std::runtime_error("Shader compilation error: " + text);
}

void ShaderCompiler::compile(const std::string& source, const std::string& entryPoint, const std::string& targetProfile,
                             rhi::RenderShaderFormat format, std::vector<uint8_t>& blob) const {
    using namespace shader_compiler_dxc;
    blob.clear();
    const std::vector<std::wstring> arguments = dxcArguments(format, targetProfile);
    if (compiler_ == nullptr || utils_ == nullptr || arguments.empty()) {
        return;
    }
    dxc::BlobEncoding* sourceBlob = nullptr;
    const HRESULT pinned = utils_->CreateBlobFromPinned(source.data(), UINT32(source.size()), 0, &sourceBlob);
    if (FAILED(pinned)) {
        std::fprintf(stderr, "CreateBlobFromPinned failed with error code 0x%lX.\n",
                     static_cast<unsigned long>(pinned));
        return;
    }
    std::vector<LPCWSTR> argumentPointers;
    for (const std::wstring& argument : arguments) {
        argumentPointers.push_back(argument.c_str());
    }
    const std::wstring entry = wide(entryPoint);
    const std::wstring target = wide(targetProfile);
    ResultHolder operation;
    const HRESULT compiled =
        compiler_->Compile(sourceBlob, L"", entry.c_str(), target.c_str(), argumentPointers.data(),
                           UINT32(argumentPointers.size()), nullptr, 0, nullptr, &operation.result);
    release(sourceBlob);
    if (FAILED(compiled) || operation.result == nullptr) {
        throw std::runtime_error("Failed to get shader compiler error");
    }
    checkResult(operation.result);
    takeOutput(operation.result, blob);
}

void ShaderCompiler::link(const std::string& entryPoint, const std::string& targetProfile,
                          const std::vector<const std::vector<uint8_t>*>& libraries,
                          const std::vector<std::string>& names, std::vector<uint8_t>& blob) const {
    using namespace shader_compiler_dxc;
    blob.clear();
    if (utils_ == nullptr || libraries.size() != names.size()) {
        return;
    }
    dxc::Linker* linker = nullptr;
    HRESULT result = createInstance(dxc::kLinkerClass, dxc::kLinkerInterface, reinterpret_cast<void**>(&linker));
    if (FAILED(result)) {
        std::fprintf(stderr, "DxcCreateInstance(DxcLinker) failed with error code 0x%lX.\n",
                     static_cast<unsigned long>(result));
        return;
    }
    std::vector<std::wstring> wideNames;
    for (const std::string& name : names) {
        wideNames.push_back(wide(name));
    }
    for (size_t i = 0; i < libraries.size(); ++i) {
        dxc::BlobEncoding* library = nullptr;
        result = utils_->CreateBlobFromPinned(libraries[i]->data(), UINT32(libraries[i]->size()), 0, &library);
        if (SUCCEEDED(result)) {
            result = linker->RegisterLibrary(wideNames[i].c_str(), library);
            release(library);
        }
        if (FAILED(result)) {
            std::fprintf(stderr, "RegisterLibrary failed with error code 0x%lX.\n", static_cast<unsigned long>(result));
            release(linker);
            return;
        }
    }
    std::vector<LPCWSTR> namePointers;
    for (const std::wstring& name : wideNames) {
        namePointers.push_back(name.c_str());
    }
    const std::wstring entry = wide(entryPoint);
    const std::wstring target = wide(targetProfile);
    ResultHolder operation;
    result = linker->Link(entry.c_str(), target.c_str(), namePointers.data(), UINT32(namePointers.size()), nullptr, 0,
                          &operation.result);
    release(linker);
    if (FAILED(result) || operation.result == nullptr) {
        throw std::runtime_error("Failed to get shader compiler error");
    }
    checkResult(operation.result);
    takeOutput(operation.result, blob);
}

}  // namespace Prism
