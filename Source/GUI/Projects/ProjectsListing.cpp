/*
 * Orders the grid's content in two steps: sortProjects arranges the projects, then orderedItems
 * merges them with the folders. The second step does not sort, so it must be given projects
 * already in the wanted order.
 */
#include "GUI/Projects/ProjectsListing.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

namespace projects {

bool sameItem(const ProjectsItem& a, const ProjectsItem& b) {
    // Must come first: std::get below throws when b holds the other kind.
    if (a.index() != b.index()) return false;
    if (const auto* project = std::get_if<bindings::Project>(&a))
        return project->getProjectUUID() == std::get<bindings::Project>(b).getProjectUUID();
    return std::get<bindings::Folder>(a).title() == std::get<bindings::Folder>(b).title();
}

// The pointer aims into the item, so it lasts only as long as the item does; null for a folder.
const bindings::Project* projectOf(const ProjectsItem& item) {
    return std::get_if<bindings::Project>(&item);
}

const bindings::Folder* folderOf(const ProjectsItem& item) {
    return std::get_if<bindings::Folder>(&item);
}

// An é typed as one character or as e plus a combining accent gives the same key, É.
std::string nameSortKey(const std::string& name) {
    return QString::fromStdString(name).normalized(QString::NormalizationForm_C).toUpper().toStdString();
}

// Sorts positions rather than projects, so the keys stay matched to them: dates 7000, 9000, 8000
// give the order 1, 2, 0.
void sortProjects(std::vector<bindings::Project>& projects, bool byName) {
    const std::size_t count = projects.size();
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    if (byName) {
        std::vector<std::string> keys;
        keys.reserve(count);
        for (const bindings::Project& project : projects) keys.push_back(nameSortKey(project.getName()));
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    } else {
        std::vector<std::uint64_t> dates;
        dates.reserve(count);
        for (const bindings::Project& project : projects) dates.push_back(project.getLastModificationDate());
        std::stable_sort(order.begin(), order.end(),
                         [&dates](std::size_t a, std::size_t b) { return dates[a] > dates[b]; });
    }
    std::vector<bindings::Project> sorted;
    sorted.reserve(count);
    // Each position occurs once in the order, so no project is moved from twice.
    for (std::size_t index : order) sorted.push_back(std::move(projects[index]));
    projects = std::move(sorted);
}

std::vector<ProjectsItem> orderedItems(const std::vector<bindings::Project>& projects,
                                       const std::vector<bindings::Folder>& folders) {
    std::vector<ProjectsItem> items;
    items.reserve(projects.size() + folders.size());
    // Stays -1 without a tutorial project, and the last loop then skips nothing. Projects A, T1,
    // T2 (both T tutorials) with folder F give T1, F, A, T2.
    std::ptrdiff_t tutorial = -1;
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (projects[i].getIsTutoProject()) {
            tutorial = static_cast<std::ptrdiff_t>(i);
            break;
        }
    if (tutorial >= 0) items.emplace_back(projects[static_cast<std::size_t>(tutorial)]);
    for (const bindings::Folder& folder : folders) items.emplace_back(folder);
    // Only the first tutorial project leads; a second one is the user's own (a copy, an
    // import) and is listed with the others rather than left out.
    for (std::size_t i = 0; i < projects.size(); ++i)
        if (static_cast<std::ptrdiff_t>(i) != tutorial) items.emplace_back(projects[i]);
    return items;
}

} // namespace projects
