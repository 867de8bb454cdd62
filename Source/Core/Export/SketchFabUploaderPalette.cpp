// The palette that replaces the colours of dropped materials: clustering in CIE L*a*b*, a
// median cut into at most 16 boxes for the start, at most 50 passes of k-means after it,
// and white always added.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Core/Export/CLocaleNumbers.h"
#include "Core/Export/SketchFabUploader.h"
#include "Math/Color.h"

namespace utilities {

namespace {

// What the nearest search starts from: farther than any two colours can be.
constexpr int32_t kNoDistance = 10000000;

// Lab spans that make the three ranges comparable: L* runs over 100, a* and b* over the
// widths they reach from sRGB.
constexpr float kLightnessSpan = 100.0f;
constexpr float kGreenRedSpan = 184.43885803222656f;
constexpr float kBlueYellowSpan = 202.34616088867188f;

// Keeps only the low eight bits, so 256 becomes 0 and -1 becomes 255 instead of being clamped.
uint32_t byteOf(int32_t component) {
    return static_cast<uint32_t>(component) & 0xffu;
}

float coordinate(const SketchFabUploader::LabPoint& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

} // namespace

// Orders by x, then y, then z. Two points count as the same key only when all three coordinates
// are exactly equal.
bool SketchFabUploader::LabPointLess::operator()(const LabPoint& first, const LabPoint& second) const {
    if (first.x != second.x) return first.x < second.x;
    if (first.y != second.y) return first.y < second.y;
    return first.z < second.z;
}

SketchFabUploader::LabPoint SketchFabUploader::toLab(const Color& color) {
    return math::xyzToLab(math::rgbToXyz(byteOf(color.red), byteOf(color.green), byteOf(color.blue)));
}

// Euclidean distance in Lab plus the weighted alpha difference, so two colours with equal red,
// green and blue are still apart when their alphas differ. The alpha subtraction is done in 64
// bits so that extreme values cannot overflow.
float SketchFabUploader::colorDistance(const Color& first, const Color& second) {
    const LabPoint a = toLab(first);
    const LabPoint b = toLab(second);
    const float dl = a.x - b.x, da = a.y - b.y, db = a.z - b.z;
    const float alpha = static_cast<float>(std::llabs(int64_t(first.alpha) - second.alpha));
    return std::sqrt(dl * dl + da * da + db * db) + alpha * kAlphaWeight;
}

// Repeated colours stay repeated in the returned points and so weigh more in the cuts and means,
// while the map holds one entry per point. If colours share a Lab point, for instance because they
// differ only in alpha, the last one is kept.
SketchFabUploader::Cluster SketchFabUploader::toLabPoints(const std::vector<Color>& colors,
                                                          PointColors& pointColors) {
    Cluster points;
    points.reserve(colors.size());
    for (const Color& color : colors) {
        const LabPoint point = toLab(color);
        points.push_back(point);
        pointColors[point] = color;
    }
    return points;
}

// Each level halves the cluster by count until kMedianCutDepth, where the leaves are appended to
// clusters. Few or no points still give the full number of leaves, some of them empty, and
// computeClusterMeans skips those.
void SketchFabUploader::medianCut(const Cluster& cluster, int32_t depth, std::vector<Cluster>& clusters) {
    if (depth >= kMedianCutDepth) {
        clusters.push_back(cluster);
        return;
    }
    // Ranges over the coordinates truncated to whole units.
    int32_t low[3] = {100000, 100000, 100000};
    int32_t high[3] = {-100000, -100000, -100000};
    for (const LabPoint& point : cluster)
        for (int axis = 0; axis < 3; ++axis) {
            const int32_t value = truncateToInt32(coordinate(point, axis));
            low[axis] = std::min(low[axis], value);
            high[axis] = std::max(high[axis], value);
        }
    const float lightness = static_cast<float>(high[0] - low[0]) / kLightnessSpan;
    const float greenRed = static_cast<float>(high[1] - low[1]) / kGreenRedSpan;
    const float blueYellow = static_cast<float>(high[2] - low[2]) / kBlueYellowSpan;
    // Ties go to green-red, then blue-yellow; lightness must be strictly widest. A lightness range
    // of 50 scales to 0.50 and a green-red range of 100 to about 0.54, so that cluster is cut
    // along axis 1.
    const int axis = greenRed >= lightness && greenRed >= blueYellow ? 1 : blueYellow >= lightness ? 2 : 0;

    // A stable sort, so that equal values keep their order and the palette is the same on
    // every run.
    Cluster sorted = cluster;
    std::stable_sort(sorted.begin(), sorted.end(), [axis](const LabPoint& first, const LabPoint& second) {
        return coordinate(first, axis) < coordinate(second, axis);
    });
    // With an odd count the upper half gets the extra point: five points split into two and three,
    // one into none and one. Equal points can land on both sides.
    const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    medianCut(Cluster(sorted.begin(), middle), depth + 1, clusters);
    medianCut(Cluster(middle, sorted.end()), depth + 1, clusters);
}

// Averages the original red, green and blue values, not the Lab coordinates. Since empty clusters
// are skipped, an index into the result need not match an index into clusters.
std::vector<SketchFabUploader::Color>
SketchFabUploader::computeClusterMeans(const std::vector<Cluster>& clusters, const PointColors& pointColors,
                                       std::map<Color, Color>& currentMean) {
    std::vector<Color> means;
    for (const Cluster& cluster : clusters) {
        if (cluster.empty()) continue;
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        for (const LabPoint& point : cluster) {
            const Color& color = pointColors.at(point);
            red += static_cast<float>(color.red);
            green += static_cast<float>(color.green);
            blue += static_cast<float>(color.blue);
        }
        const float count = static_cast<float>(cluster.size());
        // The mean is cut to whole numbers, so reds of 10 and 11 give 10, and its alpha is 255
        // whatever the members had.
        const Color mean{truncateToInt32(red / count), truncateToInt32(green / count),
                         truncateToInt32(blue / count), 255};
        means.push_back(mean);
        for (const LabPoint& point : cluster) currentMean[pointColors.at(point)] = mean;
    }
    return means;
}

size_t SketchFabUploader::findNearestIndex(const std::vector<Color>& palette, const Color& color) {
    size_t best = 0;
    int32_t bestDistance = kNoDistance;
    for (size_t i = 0; i < palette.size(); ++i) {
        const float distance = colorDistance(palette[i], color);
        // The best distance is kept in whole units, so a later entry must be nearer by the
        // fraction as well to win.
        if (distance < static_cast<float>(bestDistance)) {
            // After a distance of 5.7 the stored best is 5, so a later 5.2 loses and 4.9 wins. The
            // order of the palette therefore affects the result.
            best = i;
            bestDistance = truncateToInt32(distance);
        }
    }
    return best;
}

// The palette must not be empty, because index 0 is also what the search returns when there is
// nothing to compare.
SketchFabUploader::Color SketchFabUploader::findNearestColor(const std::vector<Color>& palette,
                                                             const Color& color) {
    return palette[findNearestIndex(palette, color)];
}

std::vector<SketchFabUploader::Color> SketchFabUploader::computePalette(const std::vector<Color>& colors,
                                                                        int32_t* passes) {
    PointColors pointColors;
    std::vector<Cluster> clusters;
    medianCut(toLabPoints(colors, pointColors), 0, clusters);

    std::vector<Color> means;
    int32_t pass = 0;
    while (pass < kMaxRefinementPasses) {
        ++pass;
        std::map<Color, Color> currentMean;
        means = computeClusterMeans(clusters, pointColors, currentMean);

        // One slot per mean, not per old cluster, so clusters that were empty disappear here.
        std::vector<Cluster> reassigned(means.size());
        int32_t changes = 0;
        for (const Cluster& cluster : clusters)
            for (const LabPoint& point : cluster) {
                const Color& color = pointColors.at(point);
                const Color nearest = findNearestColor(means, color);
                if (nearest != currentMean[color]) ++changes;
                // Finds the first equal mean. When two clusters share a mean, their points merge
                // into the first, and the other slot stays empty and is dropped on the next pass.
                const size_t target =
                    static_cast<size_t>(std::find(means.begin(), means.end(), nearest) - means.begin());
                reassigned[target].push_back(point);
            }
        clusters = std::move(reassigned);
        if (changes == 0) break;
    }
    // The count includes the last pass, which may only have confirmed that nothing moved. Empty
    // input takes one pass and yields white alone.
    if (passes) *passes = pass;

    // Added after the loop, so white does not attract points during the clustering.
    means.push_back(kSketchFabWhite);
    return means;
}

} // namespace utilities
