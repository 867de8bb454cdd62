#pragma once
// Shared pieces of the data tools' tests: reading a baked model back the way the engine
// does (the compressed frame, the Model message, CPU-only vertex data), the catalogue
// tables as rows, and a fixture whose resource locator points at the shipped data.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Common/VertexDataFactory.h"
#include "Engine3D/engine3D.pb.h"
#include "Platform/CompressedFrame.h"
#include "Platform/FileHelper.h"
#include "Platform/ResourceLocator.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Utilities/CSV.h"

namespace tools_test {

// A baked model read back: the message and one CPU-only vertex data per sub-mesh, in
// mesh and sub-mesh order.
struct BakedModel {
    proto::engine3D::Model message;
    proto::engine3D::MaterialsLibrary library;
    std::vector<std::vector<std::unique_ptr<engine3D::VertexData>>> vertexData;
};

// Reads <base>.mod and <base>.matl; false (with a test failure) when either does not read.
inline bool readBakedModel(const std::string& base, BakedModel& model) {
    std::string payload;
    std::string libraryBytes;
    if (!platform::CompressedFrame::readFile(base + ".mod", &payload) ||
        !model.message.ParseFromString(payload)) {
        ADD_FAILURE() << "cannot read " << base << ".mod";
        return false;
    }
    if (!platform::FileHelper::loadFile(base + ".matl", libraryBytes) ||
        !model.library.ParseFromString(libraryBytes)) {
        ADD_FAILURE() << "cannot read " << base << ".matl";
        return false;
    }
    for (const proto::engine3D::Mesh& mesh : model.message.meshes()) {
        model.vertexData.emplace_back();
        for (const proto::engine3D::SubMesh& subMesh : mesh.sub_meshes()) {
            model.vertexData.back().push_back(tools::makeModelVertexData(false));
            model.vertexData.back().back()->loadFromMessage(subMesh.vertexdata());
        }
    }
    return true;
}

// The rows of a catalogue table as maps from column name to value.
inline std::vector<std::map<std::string, std::string>> readTable(const std::string& path) {
    utilities::CSVTable table;
    EXPECT_TRUE(utilities::readCSV(path, table)) << path;
    std::vector<std::map<std::string, std::string>> rows;
    for (size_t r = 1; r < table.size(); ++r) {
        std::map<std::string, std::string> row;
        for (size_t c = 0; c < table[0].size() && c < table[r].size(); ++c) row[table[0][c]] = table[r][c];
        rows.push_back(row);
    }
    return rows;
}

// The shipped data folder as the resource folder, everything else in a temporary folder.
class ShippedData : public ::testing::Test {
protected:
    ShippedData() {
        isolated.env.set("VELMORA_DATA_PATH", VELMORA_DATA_DIR);
        facade = std::make_unique<velmora_test::RecordingFacade>();
        locator = std::make_unique<platform::ResourceLocator>();
    }

    // The resolved path of a resource, as the application asks for it.
    std::string resource(const std::string& relative) const { return locator->getPath(relative, true); }

    velmora_test::IsolatedEnvironment isolated;
    std::unique_ptr<velmora_test::RecordingFacade> facade;
    std::unique_ptr<platform::ResourceLocator> locator;
};

} // namespace tools_test
