#pragma once
// The single owner of the project records: the map from package path to record (its
// byte order of paths is the order of every index, list and search of the projects), the
// known sub-folders of the projects root, the open project, and the one listener (the
// bridge) told of every change.
//
// Created once by the application; the constructor makes it the process-wide instance
// (getInstance) and the destructor clears it. The application sets itself as the host
// (ProjectHost: the save permission, trophies). While it lives it answers the scene's and
// the catalogue's questions about the open project and the imported folders
// (EditorProjects, CatalogueImportedTextures) and the engine's materials (ProjectFolders). Main thread only.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Core/Projects/DataRecord.h"
#include "Core/Services/ProjectHost.h"
#include "Utilities/BasicProperty.h"
#include "Utilities/IProperty.h"

namespace engine3D {
class ProjectFolders;
}

namespace core {

class CatalogueImportedTextures;
class EditorProjects;
class Project;
class EditorContext;
class ProjectHost;
class WallEntity;
class ProjectManagerListener;
class QuantityWalks;

class ProjectManager : public utilities::PropertyOwner {
public:
    ProjectManager();
    ~ProjectManager();
    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // The instance; null before construction and after destruction.
    static ProjectManager* getInstance() { return sInstance; }

    // Null clears. Neither is owned.
    void setListener(ProjectManagerListener* listener) { mListener = listener; }
    ProjectManagerListener* getListener() const { return mListener; }
    void setHost(ProjectHost* host) { mHost = host; }
    ProjectHost* getHost() const { return mHost; }

    // The application-support folder + "/projects", and beside it the imported textures
    // and their materials.
    std::string getProjectsPath() const;
    std::string getImportedTexturesPath() const;
    std::string getImportedMaterialsPath() const;

    // ---- Start-up (ProjectManagerStartup.cpp) ----
    // Prepares and scans the projects folder: moves it from its earlier location, copies
    // and marks the default projects on the first launch, converts older layouts, repairs
    // over-long package names, restores the backups of interrupted saves, registers every
    // package whose meta data reads (a UUID met twice is renewed), and leaves no project
    // current. Failures are logged and do not stop it.
    void init();

    // ---- Look-ups, all in path order ----
    std::vector<Project*> getProjects() const;
    const std::set<std::string>& getFolders() const { return mFolders; }
    // Null past the end (or below 0).
    Project* getProjectByIndex(int index) const;
    // The first record whose UUID is `uuid` ("" finds the first without one), or null.
    Project* getProjectByUUID(const std::string& uuid) const;
    Project* getProjectByPath(const std::string& path) const;
    // The path under which the record is held, or "".
    std::string getProjectPath(const Project* project) const;
    // Every record with the path it is held under, in path order: one pass for a caller
    // that needs each record's path (getProjectPath searches, so a loop of it is quadratic).
    std::vector<std::pair<std::string, Project*>> getProjectEntries() const {
        std::vector<std::pair<std::string, Project*>> entries;
        entries.reserve(mProjects.size());
        for (const auto& entry : mProjects) entries.emplace_back(entry.first, entry.second.get());
        return entries;
    }
    // The record's index, compared by identity; -1 when it is not held.
    int getProjectIndex(const Project* project) const;
    // Read through the property: bindings depend on the open project.
    Project* getCurrentProject();
    bool hasCurrentProject();
    int getCurrentProjectIndex();

    // ---- The current project (ProjectManagerCurrent.cpp) ----
    // Opens the project: true when it is (or already was) the current project. Refused
    // while a command group is open; a failed load leaves no project current.
    bool setCurrentProject(Project* project);
    bool setCurrentProjectByIndex(int index);
    // Saves (where permitted) and unloads the open project, if any; the listener is not told.
    void closeCurrentProject();
    // The open project's meta data (where permitted); false when none is open.
    bool saveCurrentProject();
    // The open project's whole package, without asking permission; false when none is open.
    bool saveCurrentProjectAsVMRA();
    // Lets the application write the new-project template, then sets isReady.
    bool createEmptyProjectTemplate();

    // ---- Registration ----
    // Takes the record, places it under `path` (addProjectEntry), adds its folder to the
    // folders (telling directoryAdded) and tells projectAdded.
    void registerProject(const std::string& path, std::unique_ptr<Project> project);
    // Places the record under `path`, replacing whatever was held there, and makes its
    // name follow the file name (a changed name is saved with force). Tells no listener.
    void addProjectEntry(const std::string& path, std::unique_ptr<Project> project);

    // Tells the listener forceUpdateProjectList, twice.
    void notifyCloudDataChanged();

    // ---- Names (ProjectManagerNames.cpp) ----
    // The ten characters no project or folder name may hold, the NUL last.
    static const std::string& forbiddenCharacters();
    // True when no project or folder may take the name: it holds a forbidden character or
    // a control character (a line break would reach the forms and files that carry the
    // name), or it is made only of dots ("." and ".." name a folder and its parent, and
    // would turn the project's image folder into the library root or the support folder).
    // The empty name passes.
    static bool isForbiddenName(const std::string& name);
    // Repairs the characters of a name that comes from elsewhere, so that isForbiddenName
    // passes it: each forbidden or control character becomes "_", and so does each dot of a
    // name made only of dots. The length is kept.
    static void repairName(std::string& name);
    // The hidden files a save keeps beside the package at `packagePath` while it runs:
    // "<folder>/.<stem>_tmp" and "<folder>/.<stem>_old", the stem being the file name
    // without its extension.
    struct SaveFiles {
        std::string temporary;
        std::string backup;
    };
    static SaveFiles saveFilesOf(const std::string& packagePath);
    // The package file name ("<stem>.vmra") that the backup of an interrupted save
    // (".<stem>_old") stands for; "" for every other file name ("notes_old" is the user's).
    static std::string packageOfBackup(const std::string& fileName);
    // The package path of the name in the folder (relative to the projects root, "" for
    // the root itself).
    std::string packagePath(const std::string& folder, const std::string& name) const;
    // Repairs a name that comes from elsewhere: a name over 200 bytes keeps its first 150
    // (without splitting a UTF-8 character), its characters are repaired (repairName), and
    // then the first free name and its package path (makeUniqueProjectPath). Never fails.
    void makeValidProjectName(const std::string& folder, std::string& name, std::string& path) const;
    // The first of name, "name ( 1 )", "name ( 2 )", ... whose package path in the folder
    // is free, and that path.
    void makeUniqueProjectPath(const std::string& folder, std::string& name, std::string& path) const;

    // ---- Creating, renaming, moving, deleting and copying (ProjectManagerOperations.cpp) ----
    // The longest name, in bytes, that the user may give a project.
    static constexpr size_t kMaxUserNameBytes = 100;
    // The trophy that a new project counts.
    static constexpr const char* kNewProjectTrophy = "laventure_commence";
    // The package copied into every new project: "empty_project.vmra" beside the projects root.
    std::string getTemplatePath() const;
    // A project named `name` in `folder` (relative to the projects root) made from the
    // template. The opening form (`open`) makes it the current project; the import form
    // registers it closed, adding its folder. Returns its index, or -4 (name over 100
    // bytes), -1 (forbidden character), -2 (a package of that name exists), -3 (the
    // template could not be copied). The first three show an error pop-up when
    // `displayErrors`; the fourth only logs.
    int createNewProject(const std::string& name, const std::string& folder, bool displayErrors, bool open);
    // The first of `path`, `path`(1), `path`(2), ... at which nothing exists.
    void makeUniqueDirectoryPath(const std::string& path, std::string& result) const;
    // Renames the package in its folder (and the project's image-library folder); the files
    // an interrupted save left beside it are removed first. False when nothing changed;
    // refusals of the name (isForbiddenName, over 100 bytes, taken) show an error pop-up.
    // With `uploadToCloud`, the package is uploaded with the conflict test.
    bool renameProject(Project* project, const std::string& newName, bool uploadToCloud);
    // Moves the package into `folder` (relative to the projects root; leading and trailing
    // '/' ignored, "" the root), which must stay inside the root, each part a name that
    // isForbiddenName passes; a folder it leaves empty is deleted, its image-library folder
    // goes along, the files an interrupted save left beside it are removed. False when
    // nothing moved.
    bool moveProject(Project* project, const std::string& folder, bool uploadToCloud);
    // Closes the project if it is open, deletes its package (with the files an interrupted
    // save left beside it, so that the next start does not bring it back) and destroys the
    // record; with `deleteFromCloud`, its cloud copy goes too (never for a tutorial
    // project). A package that cannot be deleted leaves the record registered: false.
    bool deleteProject(Project* project, bool deleteFromCloud);
    // A closed copy of the package beside it, named with the localised copy suffix and
    // made unique, with a new UUID, off the cloud, not default nor tutorial, coming from
    // the source's community project. Its index, or -1.
    int copyProject(Project* project);

    // ---- Folders (ProjectManagerFolders.cpp) ----
    // Deletes the folder (relative to the projects root) with everything in it; every
    // project in it or below it is deleted first through deleteProject (its cloud copy
    // too). A folder that is not strictly inside the root is refused. False for "" and on
    // failure.
    bool deleteSubDirectory(const std::string& folder);

    // ---- Cloud bookkeeping (ProjectManagerCloud.cpp) ----
    // What the cloud layer found that needs the user's answer, in the order reported;
    // memory only. The four conflict lists are parallel.
    const std::vector<std::string>& cloudDeletedProjects() const { return mCloudDeleted; }
    const std::vector<std::string>& cloudConflictProjects() const { return mConflictProjects; }
    const std::vector<std::string>& cloudConflictDeviceNames() const { return mConflictDevices; }
    const std::vector<std::string>& cloudConflictLocalDates() const { return mConflictLocalDates; }
    const std::vector<std::string>& cloudConflictCloudDates() const { return mConflictCloudDates; }
    // Appends the UUID unless present, then tells cloudDeleteProjectsUpdated either way.
    void addCloudDeletedProject(const std::string& uuid);
    // Replaces the cloud-deleted list, then tells cloudDeleteProjectsUpdated.
    void shiftDeletedProjectCloudArrays(const std::vector<std::string>& uuids);
    // Appends the four values, or, for a UUID already listed, replaces that entry's three
    // (a newer cloud copy); then tells the four conflict operations in order. The same
    // values again change nothing and tell nobody.
    void addCloudConflict(const std::string& uuid, const std::string& deviceName,
                          const std::string& cloudDate, const std::string& localDate);
    // Drops the first conflict (empty lists stay empty), then tells the four operations.
    void shiftCloudArrays();
    // Uploads the open project with the conflict test, when it may be saved.
    void saveCurrentProjectToCloud();

    // ---- Importing a project file (ProjectManagerImport.cpp) ----
    // True when the file at `path` does not begin with the two letters of a zip archive
    // ("PK" in any case), that is when it is a project file of the previous generation.
    // Reads at most two bytes. A file that cannot be opened (missing, empty, a folder) or
    // holds one byte logs an ERROR line and answers false.
    static bool isV2Project(const std::string& path);
    // Imports the ".vmra" file at `source` (a path or a "file://" URL) into the projects
    // root as a new, closed project with an identity of its own: a package is copied, a
    // previous-generation file converted into a new project. Its name is the source's file
    // name, with a blank and the localised imported suffix when `addImportedSuffix`,
    // repaired and made unique (makeValidProjectName). A package is taken only when it
    // would open: its copy must be an archive with unique names whose meta data (if any)
    // and scene read and parse. Returns its index, or -1 (another extension, a package over
    // an archive limit or that would not open, a failed copy or conversion: nothing is
    // left behind), or the negative result of creating the project for an old file.
    int importCompressedProject(const std::string& source, bool addImportedSuffix);
    // The same for a project downloaded from the community by the signed-in user `userId`:
    // a package downloaded by its own creator keeps its community identity.
    int importCompressedProject(const std::string& source, bool addImportedSuffix, const std::string& userId);

private:
    static inline ProjectManager* sInstance = nullptr;

    // Makes and registers the services (ProjectManagerServices.cpp).
    void registerServices();
    // The steps of init.
    void moveEarlierProjects(const std::string& root);
    void copyDefaultProjects(const std::string& root);
    void convertOlderLayouts(const std::string& root);
    void repairLongNames(const std::string& root);
    void scan(const std::string& root);

    // The image-library folder of a project named `name` in `folder` (relative to the
    // projects root): the screenshots of the project. "" when the name is no folder name of
    // its own ("", ".", "..", one holding a '/') or the folder would not lie below the
    // library root: such a project has no screenshots, and nothing is made or deleted for it.
    std::string imageFolder(const std::string& folder, const std::string& name) const;

    // Steps 5 to 10 of an opening, once the record is known; `told` is what the listener
    // hears on success.
    bool open(Project* project, int told);

    std::map<std::string, std::unique_ptr<Project>> mProjects;
    std::set<std::string> mFolders;
    // Records displaced by a later registration under their path: kept alive, since
    // callers (and the open project) may still hold them.
    std::vector<std::unique_ptr<Project>> mDisplaced;
    // What the scene, the tools and the catalogue ask of the projects, registered while the
    // manager lives (ProjectManagerServices.cpp).
    std::unique_ptr<EditorProjects> mEditorProjects;
    std::unique_ptr<CatalogueImportedTextures> mImportedTextures;
    std::unique_ptr<engine3D::ProjectFolders> mProjectFolders;
    std::vector<std::string> mCloudDeleted;
    std::vector<std::string> mConflictProjects;
    std::vector<std::string> mConflictDevices;
    std::vector<std::string> mConflictLocalDates;
    std::vector<std::string> mConflictCloudDates;
    ProjectManagerListener* mListener = nullptr;
    ProjectHost* mHost = nullptr;
    // Which wall sides the quantity reports measure, kept between reports; made by the
    // first report (ProjectManagerQuantitiesReports.cpp).
    std::unique_ptr<QuantityWalks> mQuantityWalks;
    QuantityWalks& quantityWalks();

public:
    // The open project, or null.
    utilities::BasicProperty<Project*, ProjectManager, &ProjectManager::emptySlot> currentProject{this,
                                                                                                  nullptr};
    // Set once the new-project template has been written at start-up.
    bool isReady = false;

    // ---- Quantity reports (ProjectManagerQuantities*.cpp) ----
    // Surfaces in square metres, lengths in metres, all arithmetic in 32-bit floats. Both
    // reports cover the current storey of the caller's editor context's current site (empty
    // without one); the wall surfaces are
    // measured on the wall entities' 3D meshes, so the view is put in the 3D visit state
    // for the measure and put back afterwards, two application updates framing it.
    // Wallpaper: rolls 0.53 m wide and 10 m long, 0.1 m trimmed per strip, 0.3 m more per
    // strip to match a pattern.
    static constexpr float kRollWidth = 0.53f;
    static constexpr float kRollLength = 10.0f;
    static constexpr float kStripTrimming = 0.1f;
    static constexpr float kPatternMatching = 0.3f;
    // Wall sides by number: 4 (left: faces 4, 3, 5) and 1 (right: faces 1, 2, 0).
    static constexpr int kLeftSide = 4;
    static constexpr int kRightSide = 1;

    // One record per room of the current storey that has floor or wall surface ("name",
    // "surface", "ceilingSurface", "wallSurface", "materials"), then the outside record
    // (the localised METRE_OUTSIDE_ROOM_NAME, "surface" 0, no "ceilingSurface") when wall
    // faces lie outside every room.
    std::vector<DataRecord> getCurrentProjectRoomsSurfaces(const EditorContext& context);
    // One material record per material and overlay colour of the current storey's walls
    // (both faces of every visible wall), floors and visible ceilings.
    std::vector<DataRecord> getCurrentProjectMaterialsSurfaces(const EditorContext& context);

    // The strips of wallpaper a wall side of `length` needs, and the rolls without and
    // with pattern matching for a `surface` over it. A side of length 0 needs nothing.
    struct WallpaperRolls {
        float strips = 0.0f;
        float rolls = 0.0f;
        float rollsJoined = 0.0f;
    };
    static WallpaperRolls wallpaperRolls(float length, float surface);
    // The material record of one side of the wall entity ("name", "overlayColor",
    // "surface", "rolls", "rollsJoined"), the material being that of the side's main face.
    static DataRecord wallSideQuantity(WallEntity& entity, int side);
    // A copy of the first record of the list with that "name" (bytes) and "overlayColor",
    // with its index in `position`; an empty record and -1 when there is none.
    static DataRecord findQuantityRecord(const std::vector<DataRecord>& list, const std::string& name,
                                         const DataColor& color, int& position);
    // The catalogue category and file (an imported material's ".mat" name, else the
    // catalogue thumbnail's path) of a material name; "null" and "" when the catalogue
    // does not know it.
    static void fillCatalogueInfo(const std::string& name, std::string& category, std::string& fileName);
    // Adds the record's "surface", "rolls" and "rollsJoined" to the list's record of the
    // same material and colour; a new material is appended with its catalogue information.
    static void mergeQuantityRecord(std::vector<DataRecord>& list, DataRecord record);
    // An overlay colour of 0 to 1 as the reports give it: each component × 255 truncated;
    // white for no colour (red -1).
    static DataColor reportedOverlayColor(float red, float green, float blue);

    // ---- Creating, renaming and copying folders (ProjectManagerFolders.cpp) ----
    // Folders are relative to the projects root and must stay inside it: one that does
    // not is logged and refused. Refusals of a name show an error pop-up.
    // Creates `name` in `parent` ("" for the root): false when the name holds a forbidden
    // character, something exists there, or the folder cannot be made.
    bool createNewDirectory(const std::string& name, const std::string& parent);
    // Creates a folder with the localised default name, numbered when taken, in `parent`
    // (an absolute path inside the projects tree). Its absolute path, or "".
    std::string addNewDirectory(const std::string& parent);
    // Renames the folder in its parent in one step: everything in it keeps its place,
    // its projects are held (the same records) and uploaded under their new paths, its
    // screenshots follow. False when nothing changed.
    bool moveDirectory(const std::string& folder, const std::string& newName);
    // Copies the folder beside it, named with the localised copy suffix and made unique,
    // and registers a copy of every package in it (backups of interrupted saves
    // restored first), each with a new UUID and off the cloud. 1 when copied, 0 when the
    // copy failed, -1 when no folder was given or it is not inside the root.
    int copyDirectory(const std::string& folder);

    // ---- The image library (ProjectManagerImageLibrary.cpp) ----
    // The screenshots of each project, "Screenshot_%06d.jpg" files in its image folder:
    // the library root (beside the projects root), the project's folder and its name.
    std::string getImageLibraryPath() const;
    // A screenshot of the current view for the open project, numbered after the last one
    // of its folder: its path, or "" with no open project or when a folder cannot be made.
    std::string takeScreenshotForImageLibrary();
    // Every screenshot of every registered project (folders that match none are skipped),
    // in listing order within a project.
    std::multimap<Project*, std::string> getImageLibraryPaths() const;
    // Deletes one screenshot, and the project's image folder with its last one. False
    // when the file could not be deleted.
    bool imageLibraryDeleteImage(Project* project, const std::string& imagePath);
    // Deletes the project's screenshots, then its image folder when nothing else is left in
    // it; a missing folder (or a name that makes none) counts as deleted. Nothing outside
    // the folder, nor below it, is touched.
    bool imageLibraryDeleteProject(Project* project);
};

} // namespace core
