#pragma once
// The scene exporter on the real application: the editing harness's scene manager listens
// to the application (so that an application update brings the entities up to date, as in
// the running program), a camera manager serves the perspective state, and a test folder
// receives the files. The export is read back with Assimp's importer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/Application/CameraManager.h"
#include "Core/Application/Tests/ApplicationTestSupport.h"
#include "Platform/Tests/TempFolder.h"

struct aiScene;

namespace export_test {

class ExporterFixture : public application_test::ApplicationFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The file in the test's folder.
    std::string path(const std::string& name) const;
    // The whole text of a file; empty when it cannot be read.
    static std::string readText(const std::string& path);

    velmora_test::TempFolder folder;
    std::unique_ptr<core::CameraManager> cameras;
};

// A file read back through Assimp's importer, released with it.
class Reopened {
public:
    explicit Reopened(const std::string& path);
    ~Reopened();
    Reopened(const Reopened&) = delete;
    Reopened& operator=(const Reopened&) = delete;

    const aiScene* scene = nullptr;
};

} // namespace export_test
