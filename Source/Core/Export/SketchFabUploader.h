#pragma once
// Prepares the project's OBJ export for the online 3D-model service before it is packed
// and sent: it reads the table of facts about the catalogue's textures, packages textures
// under their alias names, gives textures with transparency an alpha map, and, when the
// export holds more than 100 materials, keeps 83 of them and replaces the others by
// flat-colour materials from a small palette, rewriting the OBJ file's references to
// match. While doing so it records the texture images the package must contain.
//
// Created once by the application core and kept to the end; main thread only. The texture
// table is read by the constructor and only read afterwards.
//
// Implemented over four files: SketchFabUploader.cpp (members, constructor, texture
// table), SketchFabUploaderMaterials.cpp (the material file and the reduction),
// SketchFabUploaderPalette.cpp (the colour palette: median cut in CIE L*a*b*, then k-means)
// and SketchFabUploaderUpload.cpp (the export, the package and the request).
//
// Colours carry an alpha, which neither the material file nor the texture table gives:
// every colour made here (a table entry, a "Kd" line, a cluster mean, white) is opaque,
// alpha 255. Fake materials are therefore named "fake_mat_<r>_<g>_<b>_255" and written
// with "d 1.000000".
//
// Numbers of the material file and the table are read as C's atof and atoi read them in
// the C locale, and the fake materials' numbers are written the same way, whatever the
// locale of the process: a user's locale that writes "0,5" never changes the files.

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Core/Export/ModelServiceSettings.h"
#include "Math/Vector3.h"
#include "Platform/NetworkManager.h"
#include "Utilities/DownloadManager.h"

namespace platform {
class NetworkManager;
}

namespace utilities {

class SketchFabUploader {
public:
    // Red, green, blue and alpha, 0 to 255 where used. Equal when all four are equal.
    struct Color {
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        int32_t alpha = 255;

        auto operator<=>(const Color&) const = default;
    };

    // One material block of the material file.
    struct MaterialInfo {
        std::string name;
        // The diffuse (or ambient) texture, alias applied; empty for none.
        std::string texture;
        // The block's lines as they are to be written, each followed by "\n".
        std::string text;
        // The "Kd" colour scaled to 0 to 255.
        Color color{255, 255, 255, 255};
        float opacity = 1.0f;
    };

    // A flat-colour material that stands in for dropped materials.
    struct FakeMaterial {
        Color color;
        std::string name;
        std::string text;
    };

    // What reading a material file gathers.
    struct ParsedMaterials {
        // The stored materials by name.
        std::map<std::string, MaterialInfo> materials;
        // Material names by group ("Texture Alpha", "Walls", "Rooms", "Texture", "Color"), in
        // the order of the file.
        std::map<std::string, std::vector<std::string>> groups;
        // Names of the materials of each plain texture, in the order of the file.
        std::map<std::string, std::vector<std::string>> materialsByTexture;
        // Texture names rewritten to their alias: old name to alias.
        std::map<std::string, std::string> aliasedTextures;
        // Texture lines of alpha textures: the line to the line followed by its "map_d" line.
        std::map<std::string, std::string> alphaTextureLines;
        // The textures of the stored blocks.
        std::set<std::string> textures;
    };

    // A CIE L*a*b* point: L* in x, a* in y, b* in z.
    using LabPoint = math::Vector3<float>;
    using Cluster = std::vector<LabPoint>;
    // Orders points by L*, then a*, then b*.
    struct LabPointLess {
        bool operator()(const LabPoint& first, const LabPoint& second) const;
    };
    // The colour each point stands for.
    using PointColors = std::map<LabPoint, Color, LabPointLess>;

    using UploadCallback = std::function<void(const std::string& uid, const std::string& uri)>;

    // Where the texture table lives under the resource folder.
    static constexpr const char* kTextureTablePath = "/Database/colorFromTexture.csv";
    // Exports with more materials than this are reduced.
    static constexpr size_t kMaxUnreducedMaterials = 100;
    // How many materials a reduction keeps as they are.
    static constexpr int32_t kKeptMaterials = 83;
    // Median cut depth: 2^4 = 16 starting clusters.
    static constexpr int32_t kMedianCutDepth = 4;
    static constexpr int32_t kMaxRefinementPasses = 50;
    // Weight of an alpha difference in the colour distance (25 / 255).
    static constexpr float kAlphaWeight = 0.09803921729326248f;

    // Builds the paths under the platform's temporary folder, creates the work folder and
    // reads the texture table. `network` sends the upload request; null makes the
    // platform's own. Without a facade or a temporary folder the paths stay empty (an
    // ERROR line), so that nothing is ever written at the root of the file system.
    explicit SketchFabUploader(std::unique_ptr<platform::NetworkManager> network = nullptr);
    ~SketchFabUploader();
    SketchFabUploader(const SketchFabUploader&) = delete;
    SketchFabUploader& operator=(const SketchFabUploader&) = delete;

    // Rewrites the material file the exporter wrote at `mtlPath` (and, when it reduces the
    // materials, the OBJ file at `objPath`) for the service, and refills `exportTextures`.
    // Each failure is logged and ends the step, leaving the files as they were at that point.
    void processMaterials();

    // Reads the material file's text: the stored materials, their groups, and the texture
    // lines that the rewrite changes.
    ParsedMaterials parseMaterials(std::string_view text) const;

    // Retains the group's materials while fewer than `maxKeptMaterials` are retained (their
    // text goes to `newText`, their texture to `exportTextures`) and drops the others.
    // Merged materials stand for nothing of their own and are passed over.
    void keepOrDropMaterials(const std::vector<std::string>& group, const ParsedMaterials& parsed,
                             const std::map<std::string, std::string>& mergedInto, int32_t& keptCount,
                             std::string& newText, std::set<std::string>& retained,
                             std::set<std::string>& dropped);

    // The fake material nearest to the colour, first minimum wins; `fakes` is not empty.
    static const FakeMaterial& findNearestFakeMaterial(const std::vector<FakeMaterial>& fakes,
                                                       const Color& color);
    // One fake material per distinct palette colour (the later of equal ones), in the order
    // they are written: ascending red × green × blue, equal products in palette order.
    static std::vector<FakeMaterial> makeFakeMaterials(const std::vector<Color>& palette);

    // ---- Colour palette ----

    // The L*a*b* point of the colour's red, green and blue, each taken modulo 256.
    static LabPoint toLab(const Color& color);
    // CIE76 difference of the L*a*b* points, in float, plus |alpha difference| × kAlphaWeight.
    static float colorDistance(const Color& first, const Color& second);
    // One point per input colour, in input order; `pointColors` tells the colour each
    // point stands for (the later one when two colours give the same point).
    static Cluster toLabPoints(const std::vector<Color>& colors, PointColors& pointColors);
    // Splits the cluster in halves along its widest normalised axis down to depth 4 and
    // appends the final clusters (16 from depth 0, some of them maybe empty).
    static void medianCut(const Cluster& cluster, int32_t depth, std::vector<Cluster>& clusters);
    // The mean colour of every cluster with points, in cluster order; `currentMean` gets
    // the mean of each member's colour.
    static std::vector<Color> computeClusterMeans(const std::vector<Cluster>& clusters,
                                                  const PointColors& pointColors,
                                                  std::map<Color, Color>& currentMean);
    // The palette entry nearest to the colour; ties and near-ties within the whole units of
    // the best distance so far keep the earlier entry. `palette` is not empty.
    static Color findNearestColor(const std::vector<Color>& palette, const Color& color);
    // The palette of distinct colours: the cluster means after the refinement, then white.
    // `passes`, when given, receives the number of refinement passes run.
    static std::vector<Color> computePalette(const std::vector<Color>& colors, int32_t* passes = nullptr);

    // ---- Members ----

    std::string workFolder;
    std::string zipPath;
    std::string objPath;
    std::string mtlPath;
    std::string texturesFolder;
    std::map<std::string, Color> colorByTexture;
    std::map<std::string, bool> textureHasAlpha;
    std::map<std::string, std::string> textureAliases;
    std::set<std::string> exportTextures;
    std::map<std::string, std::string> packageTextures;
    int32_t maxKeptMaterials = kKeptMaterials;
    DownloadManager downloadManager;
    std::unique_ptr<platform::NetworkManager> networkManager;
    UploadCallback uploadCallback;

    // ---- Packaging and upload (SketchFabUploaderUpload.cpp) ----
    // An upload exports the current project, prepares its materials, gathers the texture
    // images (texture folder, project package, or downloaded), packs everything into
    // `zipPath` and posts it with the model's metadata; the answer reaches `uploadCallback`
    // once, as (uid, uri), both empty on failure.
    //
    // The project's name and package path are taken when the upload starts: the downloads
    // run asynchronously, and a project opened meanwhile must not lend its name or its
    // textures. Texture names come from the material file, that is from other people's
    // packages: a name holding "/" or leaving the texture folder is skipped with an ERROR,
    // so archive entries and downloads stay at the root.

    // The project an upload sends.
    struct UploadProject {
        std::string name;
        std::string packagePath;
    };
    using ProjectSource = std::function<std::optional<UploadProject>()>;
    // Writes the OBJ file at the path with its material file beside it; false on failure.
    using SceneExport = std::function<bool(const std::string& objPath)>;

    // JPEG quality of the textures re-encoded from the project package.
    static constexpr int kJpegQuality = 80;

    // Exports, prepares and packs the current project, then starts the texture downloads
    // or sends the request at once. False when nothing was started (not configured, no
    // project, export or packing failed); the callback is then not called.
    bool uploadCurrentProjectToSketchfab();
    // Completes the package with the texture images and sends the request; false when
    // nothing was sent (no upload under way, the archive cannot be read, the request
    // could not be made).
    bool startSketchfabUploadRequest();
    // Replaces the callback of the uploads that end from now on.
    void setUploadCallback(UploadCallback callback);
    // Adds the texture images of `exportTextures` (from the texture folder) and of
    // `packageTextures` (re-encoded from the project package) to the export's entries and
    // writes the archive, in one pass.
    void addTexturesToZip();
    // Deletes the OBJ, material and archive files; the folders stay.
    void deleteExportFiles();
    // The service's answer: logs it, reads uid and uri, cleans up and calls the callback.
    void onUploadReply(platform::NetworkStatusCode status, const std::string& statusText, int32_t httpCode,
                       const std::string& httpText, const std::string& body);

    // "5.4.1" gives "5.4"; a name without "." is kept whole.
    static std::string versionFolder(const std::string& versionName);
    // The archive's file name on the form: the project's name + ".zip", with CR, LF,
    // double quote, ";" and "\" turned into "_" (the parameter is written unquoted).
    static std::string archiveFileName(const std::string& projectName);
    // Whether a texture name may become an archive entry and a file of `folder`.
    static bool isPackageableTextureName(const std::string& folder, const std::string& name);

    // Read when the uploader is made; tests set their own.
    ModelServiceSettings settings = ModelServiceSettings::fromEnvironment();
    // The current project; by default the project manager's.
    ProjectSource currentProject;
    // The export step; by default the scene exporter in the service's configuration.
    SceneExport exportScene;
    // The project of the upload under way, taken when it started.
    std::optional<UploadProject> uploadProject;

private:
    // Fills the three texture maps from the table file; a missing or empty file leaves them empty.
    void readTextureTable(const std::string& path);
    // Parses one table line of 6 or 7 fields; other lines are passed over.
    void readTextureTableLine(std::string_view line);

    // The material file rewritten in place: aliased texture lines and map_d lines of alpha
    // textures, for exports that are not reduced.
    void rewriteTextureLines(const ParsedMaterials& parsed);
    // Keeps 83 materials, writes the new material file with its fake materials, and points
    // the OBJ file's references at what is left.
    void reduceMaterials(const ParsedMaterials& parsed);
    // The colour that stands for a material in the palette.
    Color paletteColor(const MaterialInfo& material) const;
    // The index of the palette entry findNearestColor answers.
    static size_t findNearestIndex(const std::vector<Color>& palette, const Color& color);

    // Ends an upload that cannot go on after it was reported started: cleans up and
    // gives the callback the failure answer.
    void failStartedUpload();
    // The package textures of step "search the package" for the missing names.
    void findTexturesInPackage(const std::vector<std::string>& missing, std::vector<std::string>& download);

    // Re-encodes the package textures into `pendingEntries`.
    void addPackageTextures();
    // The archive's entries (name, bytes) gathered since the export, written in one pass
    // by addTexturesToZip.
    std::vector<std::pair<std::string, std::string>> pendingEntries;

    // Expires with the uploader: replies still on their way are then dropped.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// The colour white, opaque.
inline constexpr SketchFabUploader::Color kSketchFabWhite{255, 255, 255, 255};

} // namespace utilities
