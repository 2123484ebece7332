// The renderer's shader compiler over the DirectX shader compiler, on a system without it (the
// compiler is not packaged here): what it passes, how it reads a result, and that it reports the
// missing libraries and compiles nothing instead of failing.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "prism/application/dynamic_libraries.h"
#include "prism/shaders/dxc_arguments.h"
#include "prism/shaders/dxc_interfaces.h"
#include "prism/shaders/shader_compiler.h"

namespace {

using Prism::dxcArguments;
using rhi::RenderShaderFormat;

struct ArgumentCase {
    RenderShaderFormat format;
    const char* target;
    std::vector<std::wstring> arguments;
};

TEST(DxcArguments, FollowTheFormatAndTheStage) {
    const ArgumentCase cases[] = {
        {RenderShaderFormat::DXIL, "lib_6_3", {L"-Qstrip_debug", L"-Qstrip_reflect"}},
        {RenderShaderFormat::SPIRV, "vs_6_3", {L"-Qstrip_debug", L"-spirv", L"-fvk-use-dx-layout", L"-fvk-invert-y"}},
        {RenderShaderFormat::SPIRV,
         "lib_6_3",
         {L"-Qstrip_debug", L"-spirv", L"-fvk-use-dx-layout", L"-fspv-target-env=vulkan1.1spirv1.4",
          L"-fspv-extension=SPV_KHR_ray_tracing"}},
        {RenderShaderFormat::SPIRV, "ps_6_3", {L"-Qstrip_debug", L"-spirv", L"-fvk-use-dx-layout"}},
        {RenderShaderFormat::UNKNOWN, "vs_6_3", {}},
    };
    for (const ArgumentCase& c : cases) {
        EXPECT_EQ(dxcArguments(c.format, c.target), c.arguments) << c.target << " " << uint32_t(c.format);
    }
}

// An operation result with a status and, unless `unreadable`, an error text.
class FakeErrors : public Prism::dxc::BlobEncoding {
public:
    explicit FakeErrors(std::string text) : text(std::move(text)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    LPVOID STDMETHODCALLTYPE GetBufferPointer() override { return text.data(); }
    SIZE_T STDMETHODCALLTYPE GetBufferSize() override { return text.size(); }
    HRESULT STDMETHODCALLTYPE GetEncoding(BOOL*, UINT32*) override { return E_NOTIMPL; }
    std::string text;
    ULONG references = 1;
};

class FakeResult : public Prism::dxc::OperationResult {
public:
    FakeResult(HRESULT status, FakeErrors* errors) : status(status), errors(errors) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetStatus(HRESULT* out) override {
        *out = status;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetResult(Prism::dxc::Blob**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetErrorBuffer(Prism::dxc::BlobEncoding** out) override {
        if (errors == nullptr) {
            return E_FAIL;
        }
        errors->AddRef();
        *out = errors;
        return S_OK;
    }
    HRESULT status;
    FakeErrors* errors;
};

std::string thrownBy(Prism::dxc::OperationResult* result) {
    try {
        Prism::ShaderCompiler::checkResult(result);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

TEST(ShaderCompilerResult, ASuccessPassesAndAFailureRaisesTheCompilersText) {
    FakeResult success(S_OK, nullptr);
    EXPECT_EQ(thrownBy(&success), "(nothing thrown)");
    // The text is the buffer's bytes, not up to a terminator the compiler may not write.
    FakeErrors errors(std::string("line 3: unknown type 'flaot'\0trailing", 38));
    errors.text.resize(29);
    FakeResult failure(E_FAIL, &errors);
    EXPECT_EQ(thrownBy(&failure), "Shader compilation error: line 3: unknown type 'flaot'");
    EXPECT_EQ(errors.references, 1u) << "the error buffer is released";
    FakeResult unreadable(E_FAIL, nullptr);
    EXPECT_EQ(thrownBy(&unreadable), "Failed to get shader compiler error");
}

TEST(ShaderCompilerWithoutDxc, ReportsTheMissingCompilerAndCompilesNothing) {
    testing::internal::CaptureStderr();
    const Prism::ShaderCompiler compiler;
    std::vector<uint8_t> blob = {1, 2, 3};
    compiler.compile("float4 main() : SV_Target { return 0; }", "main", "ps_6_3", RenderShaderFormat::DXIL, blob);
    const std::vector<uint8_t> library = {4, 5};
    std::vector<uint8_t> linked = {6};
    compiler.link("main", "ps_6_3", {&library}, {"library"}, linked);
    const std::string printed = testing::internal::GetCapturedStderr();
    // ERROR_MOD_NOT_FOUND as an HRESULT: dxcompiler.dll is not loaded.
    EXPECT_EQ(printed, "DxcCreateInstance(DxcCompiler) failed with error code 0x8007007E.\n");
    EXPECT_TRUE(blob.empty());
    EXPECT_TRUE(linked.empty());
}

TEST(DynamicLibraries, AMissingValidatorIsNamedWithItsPathAndStopsTheLoading) {
    ASSERT_EQ(Prism::dynamicLibraries().size(), 2u);
    EXPECT_EQ(Prism::dynamicLibraries()[0].name, "dxil.dll");
    EXPECT_EQ(Prism::dynamicLibraries()[1].name, "dxcompiler.dll");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Prism::loadDynamicLibraries());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.rfind("LoadLibraryW with path ", 0), 0u) << printed;
    EXPECT_NE(printed.find("\\dxil.dll failed with error code 0x7E\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("dxcompiler"), std::string::npos) << printed;
}

}  // namespace
