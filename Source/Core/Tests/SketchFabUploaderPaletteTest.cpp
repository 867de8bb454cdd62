// The palette that stands in for dropped materials: the colour distance, the median cut in
// L*a*b*, the cluster means and their refinement, and the nearest-colour search.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Core/Export/SketchFabUploader.h"

namespace {

using utilities::SketchFabUploader;
using Color = SketchFabUploader::Color;
using LabPoint = SketchFabUploader::LabPoint;
using Cluster = SketchFabUploader::Cluster;

const Color kWhite{255, 255, 255, 255};
const Color kRed{255, 0, 0, 255};
const Color kGreen{0, 255, 0, 255};

// The index of the cluster that holds the point; -1 when none does.
int clusterOf(const std::vector<Cluster>& clusters, const LabPoint& point) {
    for (size_t i = 0; i < clusters.size(); ++i)
        for (const LabPoint& p : clusters[i])
            if (p.x == point.x && p.y == point.y && p.z == point.z) return static_cast<int>(i);
    return -1;
}

TEST(SketchFabUploaderPalette, MeasuresLabDifferencePlusWeightedAlpha) {
    EXPECT_NEAR(SketchFabUploader::colorDistance({0, 0, 0, 255}, kWhite), 100.0f, 1e-3f);
    EXPECT_NEAR(SketchFabUploader::colorDistance({0, 0, 0, 0}, {0, 0, 0, 255}), 25.0f, 1e-4f);
    // Components count modulo 256.
    EXPECT_EQ(SketchFabUploader::colorDistance({256, -1, 511, 255}, {0, 255, 255, 255}), 0.0f);
}

TEST(SketchFabUploaderPalette, BuildsTheClusterMeansThenWhite) {
    struct Case {
        const char* fixture;
        std::vector<Color> colors;
        std::vector<Color> palette;
    };
    const Case cases[] = {
        {"no colour", {}, {kWhite}},
        {"one colour", {{10, 200, 30, 255}}, {{10, 200, 30, 255}, kWhite}},
        {"red and green are cut along a*", {kRed, kGreen}, {kGreen, kRed, kWhite}},
        {"16 colours, one cluster each",
         [] {
             std::vector<Color> colors;
             for (int i = 0; i < 16; ++i) colors.push_back({i * 16, 255 - i * 16, 128, 255});
             return colors;
         }(),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        int32_t passes = 0;
        const std::vector<Color> palette = SketchFabUploader::computePalette(c.colors, &passes);
        EXPECT_EQ(passes, 1);
        if (!c.palette.empty()) {
            EXPECT_EQ(palette, c.palette);
            continue;
        }
        std::vector<Color> expected = c.colors;
        expected.push_back(kWhite);
        std::vector<Color> sorted = palette;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
    }
}

TEST(SketchFabUploaderPalette, RefinesUntilEveryMeanIsTheMeanOfTheColoursNearestIt) {
    // More colours than clusters, spread so that the median cut's boxes are not yet what
    // the nearest means make of them.
    std::vector<Color> colors;
    for (int i = 0; i < 60; ++i)
        colors.push_back({(i * 97) % 256, (i * 57 + 30) % 256, (i * 151 + 7) % 256, 255});
    int32_t passes = 0;
    const std::vector<Color> palette = SketchFabUploader::computePalette(colors, &passes);
    ASSERT_GT(passes, 1);
    ASSERT_LT(passes, SketchFabUploader::kMaxRefinementPasses);
    ASSERT_EQ(palette.back(), kWhite);
    const std::vector<Color> means(palette.begin(), palette.end() - 1);
    EXPECT_LE(means.size(), 16u);

    // A converged palette is a fixed point: grouping the colours by their nearest mean and
    // averaging (truncated) gives the same means.
    std::map<Color, std::vector<Color>> members;
    for (const Color& color : colors)
        members[SketchFabUploader::findNearestColor(means, color)].push_back(color);
    for (const Color& mean : means) {
        SCOPED_TRACE(testing::PrintToString(std::vector<int>{mean.red, mean.green, mean.blue}));
        const std::vector<Color>& group = members[mean];
        ASSERT_FALSE(group.empty());
        float sums[3] = {0, 0, 0};
        for (const Color& c : group) {
            sums[0] += static_cast<float>(c.red);
            sums[1] += static_cast<float>(c.green);
            sums[2] += static_cast<float>(c.blue);
        }
        const float n = static_cast<float>(group.size());
        EXPECT_EQ(mean, (Color{int32_t(sums[0] / n), int32_t(sums[1] / n), int32_t(sums[2] / n), 255}));
    }
    // The same colours give the same palette on every run.
    EXPECT_EQ(SketchFabUploader::computePalette(colors), palette);
}

TEST(SketchFabUploaderPalette, GivesColoursOfEqualRgbOnePointEach) {
    SketchFabUploader::PointColors pointColors;
    const Cluster points =
        SketchFabUploader::toLabPoints({{10, 20, 30, 100}, {10, 20, 30, 200}, kRed}, pointColors);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(pointColors.size(), 2u);
    // Both points stand for the later colour.
    EXPECT_EQ(pointColors.at(points[0]), (Color{10, 20, 30, 200}));
    EXPECT_EQ(pointColors.at(points[1]), (Color{10, 20, 30, 200}));
}

TEST(SketchFabUploaderPalette, FindsTheNearestColourKeepingEarlierEntriesOnTiesAndWholeUnits) {
    struct Case {
        const char* fixture;
        std::vector<Color> palette;
        Color color;
        size_t expected;
    };
    // Colours differing in alpha only are 0.098 apart per unit of alpha.
    const auto gray = [](int alpha) { return Color{128, 128, 128, alpha}; };
    const Case cases[] = {
        {"the nearest", {{0, 0, 0, 255}, kWhite, {250, 0, 0, 255}}, {200, 200, 200, 255}, 1},
        {"exactly between two entries", {gray(0), gray(254)}, gray(127), 0},
        {"exactly between, entries swapped", {gray(254), gray(0)}, gray(127), 0},
        // 5.69 away, then 5.29: the best distance is kept as 5, which 5.29 does not beat.
        {"nearer by less than the whole unit", {gray(70), gray(182)}, gray(128), 0},
        {"nearer by a whole unit", {gray(70), gray(182), gray(178)}, gray(128), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        EXPECT_EQ(SketchFabUploader::findNearestColor(c.palette, c.color), c.palette[c.expected]);
    }
}

TEST(SketchFabUploaderPalette, CutsAlongTheWidestNormalisedAxisOfTruncatedCoordinates) {
    struct Case {
        const char* fixture;
        LabPoint first;
        LabPoint second;
        bool firstComesFirst;
    };
    const Case cases[] = {
        // L* spans 50 of 100, a* 10 of 184: cut along L*.
        {"lightness widest", {60, 0, 0}, {10, 10, 0}, false},
        // a* spans 50 of 184, L* 10 of 100: cut along a*.
        {"a* widest", {10, 50, 0}, {20, 0, 0}, false},
        // b* spans 80 of 202, L* 30 of 100: cut along b*.
        {"b* widest", {50, 0, 0}, {20, 0, 80}, true},
        // 100 / 100 against 185 / 184.4: a* wins, by a little.
        {"a* just wider than lightness", {100, 0, 0}, {0, 185, 0}, true},
        // Every truncated range is 0: a* is taken, though L* differs by 0.9.
        {"truncated ranges all zero", {10.0f, 0.5f, 0}, {10.9f, 0.0f, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<Cluster> clusters;
        SketchFabUploader::medianCut({c.first, c.second}, 0, clusters);
        ASSERT_EQ(clusters.size(), 16u);
        EXPECT_EQ(clusterOf(clusters, c.first) < clusterOf(clusters, c.second), c.firstComesFirst);
    }
}

TEST(SketchFabUploaderPalette, CutsIntoSixteenClustersKeepingTheOrderOfEqualValues) {
    // 32 points whose truncated coordinates are all equal: every cut sorts equal values,
    // which must keep their order so that the clusters are the same on every run.
    Cluster points;
    for (int i = 0; i < 32; ++i) points.push_back({40.0f + 0.01f * float((i * 7) % 32), 5.0f, -3.0f});
    std::vector<Cluster> clusters;
    SketchFabUploader::medianCut(points, 0, clusters);
    ASSERT_EQ(clusters.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        ASSERT_EQ(clusters[i].size(), 2u);
        EXPECT_EQ(clusters[i][0].x, points[2 * i].x);
        EXPECT_EQ(clusters[i][1].x, points[2 * i + 1].x);
    }

    // The first half is the smaller one: 3 points split 1 and 2, 1 point goes second.
    std::vector<Cluster> three;
    SketchFabUploader::medianCut({{0, 0, 0}, {50, 0, 0}, {90, 0, 0}}, 0, three);
    ASSERT_EQ(three.size(), 16u);
    EXPECT_LT(clusterOf(three, {0, 0, 0}), 8);
    EXPECT_GE(clusterOf(three, {50, 0, 0}), 8);
    EXPECT_GE(clusterOf(three, {90, 0, 0}), 8);
    EXPECT_EQ(std::count_if(three.begin(), three.end(), [](const Cluster& c) { return c.empty(); }), 13);
}

TEST(SketchFabUploaderPalette, AveragesClustersWithTruncationAndSkipsEmptyOnes) {
    SketchFabUploader::PointColors pointColors;
    const Cluster points =
        SketchFabUploader::toLabPoints({{0, 0, 0, 255}, {1, 3, 255, 255}, kRed}, pointColors);
    const std::vector<Cluster> clusters{{}, {points[0], points[1]}, {}, {points[2]}};
    std::map<Color, Color> currentMean;
    const std::vector<Color> means =
        SketchFabUploader::computeClusterMeans(clusters, pointColors, currentMean);
    EXPECT_EQ(means, (std::vector<Color>{{0, 1, 127, 255}, kRed}));
    EXPECT_EQ(currentMean.at({1, 3, 255, 255}), (Color{0, 1, 127, 255}));
    EXPECT_EQ(currentMean.at(kRed), kRed);
}

} // namespace
