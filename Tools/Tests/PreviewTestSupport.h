#pragma once
// The tools tests that draw through the engine (the object preview scene, the mesh
// manager): one preview renderer for the process, whose context and render engine every
// such test uses, and a fixture over the shipped data that leaves no shader cache file
// behind in its temporary folder.

#include <gtest/gtest.h>

#include <string>

#include "Engine3D/Render/ShaderCache.h"
#include "Tests/ToolsTestSupport.h"
#include "Thumbnailer/PreviewSheetRenderer.h"

namespace tools_test {

constexpr int kPreviewSize = 64;

// Made at the first use and kept to the end (the engine's process-wide GL objects belong
// to its context), then made current. No context is a failure, never a skip: CI draws on
// llvmpipe.
inline tools::PreviewSheetRenderer* previewRenderer() {
    static std::string whyNot;
    static tools::PreviewSheetRenderer* instance =
        tools::PreviewSheetRenderer::create(kPreviewSize, &whyNot).release();
    EXPECT_NE(instance, nullptr) << "no headless GL context: " << whyNot;
    if (instance) instance->makeCurrent();
    return instance;
}

class ShippedDataGL : public ShippedData {
protected:
    // The engine keeps its shader cache in the test's temporary folder, which goes with it.
    void TearDown() override { engine3D::ShaderCache::getInstance().load(std::string()); }
};

} // namespace tools_test
