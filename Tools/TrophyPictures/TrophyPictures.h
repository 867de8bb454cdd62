#pragma once
// The trophies' pictures: one SVG per row of the core's trophy table, named by the
// trophy's id (the name the screens ask the image store for). Each is a medal in the
// colours of its tier (by the trophy's reward points) with one of our pictograms on its
// face, drawn in white. The build writes them into the skin's common image folder; the
// check lists the table's ids and names those without a picture. Plain C++, any thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace trophypictures {

// The drawings a medal's face can carry.
enum class Pictogram {
    Wall,
    Room,
    Sofa,
    Roof,
    Window,
    Star,
    Camera,
    Share,
    Calendar,
    PaintRoller,
    Stairs,
    Globe,
};
inline constexpr int kPictogramCount = 12;
std::string_view pictogramName(Pictogram pictogram);

// A medal's two colours, as "#rrggbb": the rim and ribbons, and the face.
struct Tier {
    std::string_view name;
    std::string_view rim;
    std::string_view face;
};
// Bronze up to 10 points, silver up to 20, gold up to 30, sapphire up to 75, amethyst
// beyond (and for a negative reward, bronze).
const Tier& tierFor(std::int32_t rewardPoints);

struct TrophyRow {
    std::string id;
    std::int32_t rewardPoints = 0;
};

// The rows of a trophy table (';'-separated with a header row naming "id" and
// "reward_points"), in the table's order; rows without an id are left out. Throws
// std::runtime_error when the file cannot be read or lacks either column.
std::vector<TrophyRow> readTrophyTable(const std::filesystem::path& csv);

// The pictogram drawn for a trophy, or false when the id has none.
bool pictogramFor(std::string_view id, Pictogram& pictogram);

// The SVG document of one trophy's picture.
std::string pictureSvg(Pictogram pictogram, const Tier& tier);

// A trophy's id as a file name is only taken as it stands when it names a plain file in
// the folder: not empty, no path separator, not "." or "..".
bool isPlainFileName(std::string_view id);

// Writes "<id>.svg" into `folder` for every row (the folder made when missing). Throws std::runtime_error
// naming the first id without a pictogram or with a name that is no plain file name, and
// when a file cannot be written.
void writePictures(const std::vector<TrophyRow>& rows, const std::filesystem::path& folder);

// The ids of `rows` that have no "<id>.svg" in `folder`, in the table's order.
std::vector<std::string> missingPictures(const std::vector<TrophyRow>& rows,
                                         const std::filesystem::path& folder);

} // namespace trophypictures
