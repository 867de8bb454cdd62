#pragma once
// What the detail views' tests share: the recording bridge with a preview scene in the
// globals and an application whose favourites keep their state (added once, a favourite
// until removed) and which remembers the colour of every isFavoriteMaterial question; the
// catalogue records; and GL checks for the suites that run under a virtual X server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/Bindings/Testing/CatalogueRecords.h"
#include "GUI/Bindings/Testing/RecordingScenes.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/Testing/GlRequirement.h"

namespace editorpanels::testing {

class FavoritesApplication : public bindings::testing::RecordingApplication {
public:
    using RecordingApplication::RecordingApplication;

    std::int32_t isFavoriteObject(const std::string& id) override {
        return std::count(objects.begin(), objects.end(), id) > 0 ? 0 : -1;
    }
    void addFavoriteObject(const std::string& id) override {
        RecordingApplication::addFavoriteObject(id);
        objects.push_back(id);
    }
    void removeFavoriteObject(const std::string& id) override {
        RecordingApplication::removeFavoriteObject(id);
        std::erase(objects, id);
    }

    std::int32_t isFavoriteMaterial(const std::string& id, std::optional<bindings::Rgb> color) override {
        askedMaterialColors.push_back(color);
        return std::find(materials.begin(), materials.end(), std::make_pair(id, color)) != materials.end()
                   ? 0
                   : -1;
    }
    void addFavoriteMaterial(const std::string& id, std::optional<bindings::Rgb> color, std::int32_t indexX,
                             std::int32_t indexY) override {
        RecordingApplication::addFavoriteMaterial(id, color, indexX, indexY);
        materials.emplace_back(id, color);
    }
    void removeFavoriteMaterial(const std::string& id, std::optional<bindings::Rgb> color) override {
        RecordingApplication::removeFavoriteMaterial(id, color);
        std::erase(materials, std::make_pair(id, color));
    }

    std::vector<std::string> objects;
    std::vector<std::pair<std::string, std::optional<bindings::Rgb>>> materials;
    std::vector<std::optional<bindings::Rgb>> askedMaterialColors;
};

class DetailViewsTest : public RecordingBridge {
protected:
    shell::CoreObjects makeCore() override {
        shell::CoreObjects core = RecordingBridge::makeCore();
        auto made = std::make_unique<FavoritesApplication>(callLog);
        app = made.get();
        core.app = std::move(made);
        core.objectPreviewScene = std::make_unique<bindings::testing::RecordingObjectPreviewScene>(callLog);
        return core;
    }

    // The lines logged so far that begin with `prefix`, and an empty log after.
    std::vector<std::string> callsStartingWith(const std::string& prefix) {
        std::vector<std::string> kept;
        for (std::string& line : callLog.take())
            if (line.rfind(prefix, 0) == 0) kept.push_back(std::move(line));
        return kept;
    }

    FavoritesApplication* app = nullptr;
    bindings::testing::CatalogueRecords records;
};

using toolkit::testing::glRequired;
using toolkit::testing::missingGl;
using toolkit::testing::processFor;
using toolkit::testing::processUntil;

} // namespace editorpanels::testing

// In a fixture's SetUp, after the base's: fails where GL is required (CI), else skips.
#define DETAIL_VIEWS_REQUIRE_GL() TOOLKIT_REQUIRE_GL()
