// The project's thumbnail with the started application (real camera manager) and a
// 2048 × 1536 render target, on the grid houses the package format is measured on (4 m
// cells walled all round, a door and a table per cell; 10 × 10 cells on 2 levels = 440
// walls, 30 × 30 on 3 = 5,580), on the headless context (llvmpipe here).
//
// - BM_SaveThumbnail: Project::saveThumbnail, the whole of it: the render at k = 3
//   (1596 × 1065 at the skin's 1.5 ratio), the read-back, the scaling to 532 × 355, the PNG
//   and the package entry. Reports `per_wall`.
// - BM_RenderProjectThumbnail: the render and read-back alone, so that the encoding's share
//   is the difference.
// Each runs one capture before the timed ones: the first compiles the frame's shaders.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Application/ThumbnailManager.h"
#include "Core/Projects/Project.h"
#include "Core/Projects/ProjectManager.h"
#include "Core/Scene/SceneManager.h"
#include "Core/SkinManager.h"
#include "HouseSizes.h"
#include "StartedGridProject.h"

namespace thumbnail_bench {

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr float kRatio = 1.5f;

// The application started with its own camera manager, the grid house its current project,
// one update run and the skin's thumbnail ratio set.
class StartedApplication : public bench::StartedGridApplication {
public:
    StartedApplication(int n, int levels)
        : StartedGridApplication(n, levels, kWidth, kHeight, Camera::kManager) {
        if (!application) return;
        application->update(0.0f);
        if (core::SkinManager* skin = core::SkinManager::getInstance()) skin->thumbnailRatio.set(kRatio);
    }
};

void BM_SaveThumbnail(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    // The first capture compiles the shaders for the frame and sizes the scene's buffers.
    started.project->saveThumbnail();
    for (auto _ : state)
        if (!started.project->saveThumbnail()) state.SkipWithError("the thumbnail was not written");
    bench::reportPerWall(state, started.walls);
}

void BM_RenderProjectThumbnail(benchmark::State& state) {
    StartedApplication started(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!started.usable(state)) return;
    const int width = static_cast<int>(kRatio * core::Project::kThumbnailHeight);
    const int scale = core::Project::thumbnailScale(width, core::Project::kThumbnailHeight, kWidth, kHeight);
    std::vector<std::uint8_t> pixels;
    core::ThumbnailManager::getInstance()->renderProjectThumbnail(pixels, scale * width,
                                                                  scale * core::Project::kThumbnailHeight);
    for (auto _ : state) {
        core::ThumbnailManager::getInstance()->renderProjectThumbnail(
            pixels, scale * width, scale * core::Project::kThumbnailHeight);
        if (pixels.empty()) state.SkipWithError("nothing was rendered");
    }
    bench::reportPerWall(state, started.walls);
}

} // namespace

BENCHMARK(BM_SaveThumbnail)->Args({10, 2})->Args({30, 3})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RenderProjectThumbnail)
    ->Args({10, 2})
    ->Args({30, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace thumbnail_bench
