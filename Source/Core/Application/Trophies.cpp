// Definitions, counting, unlocking, points and ranks, and the progress file. The
// synchronisation with the community service is in TrophiesSync.cpp.
#include "Core/Application/Trophies.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "Core/Application/Application.h"
#include "Core/core.pb.h"
#include "Platform/AtomicFileWriter.h"
#include "Platform/FileHelper.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/Logger.h"
#include "Platform/PlatformSpecifications.h"
#include "Platform/ProtobufLog.h"
#include "Platform/ResourceLocator.h"
#include "Utilities/CSV.h"

namespace core {

namespace {

// Field positions of a definitions row.
constexpr std::size_t kIdField = 0;
constexpr std::size_t kRewardField = 1;
constexpr std::size_t kOrderField = 2;
constexpr std::size_t kUnlockValueField = 5;
constexpr std::size_t kFirstTitleField = 6;
// Descriptions start right after the last title: language i has its title in field 6 + i and its
// description kCatalogueLanguageCount fields further on. A change of that count moves every
// description, so the table has to change with it.
constexpr std::size_t kFirstDescriptionField = kFirstTitleField + kCatalogueLanguageCount;

bool applicationStarted() {
    const Application* application = Application::getInstance();
    return application != nullptr && application->isInitialized();
}

std::string definitionsPath() {
    if (const platform::ResourceLocator* resources = platform::ResourceLocator::getInstance())
        return resources->getPath(Trophies::kDefinitionsResource, false);
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return (facade != nullptr ? facade->getResourcePath() : std::string(".")) + "/" +
           Trophies::kDefinitionsResource;
}

std::string backupPath() {
    platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance();
    return facade != nullptr ? facade->getBackupPath() : std::string(".");
}

// The line is a parameter because __LINE__ has to be taken where the error arises. Without a
// facade there is no pop-up, and the callers' log lines are what remains.
void showError(int line, const char* title, const char* message) {
    if (platform::PlatformSpecifications* facade = platform::PlatformSpecifications::getInstance())
        facade->showErrorPopup(__FILE__, line, title, message);
}

// The counts added up without overflowing.
std::int32_t saturatedSum(std::int32_t a, std::int32_t b) {
    // Added in 64 bits, since signed 32-bit overflow is undefined: 2147483647 + 1 gives 2147483648
    // here and is clamped back to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

Trophies::Trophies() : Trophies(platform::NetworkManagerCurl::create()) {}

Trophies::Trophies(std::unique_ptr<platform::NetworkManager> network)
    : mNetwork(std::move(network)), mStarted(applicationStarted) {
    sInstance = this;
    if (mNetwork != nullptr) mNetwork->setMaxBodyBytes(kMaxReplyBytes);
}

Trophies::~Trophies() {
    // A later object may have taken over as the instance; clearing the pointer unconditionally
    // would then hide one that still exists.
    if (sInstance == this) sInstance = nullptr;
}

std::int32_t Trophies::parseDecimal(const std::string& field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    std::int64_t value = 0;
    // One more than the largest int32, so that "-2147483648" keeps its exact value after the
    // negation, while the same digits without a sign are brought down to 2147483647 by the last
    // clamp. Capping after each digit also keeps the product inside 64 bits however long the run
    // of digits is.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
        value = std::min(value * 10 + (field[i] - '0'), kLimit);
    if (negative) value = -value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// ---- Loading ----

bool Trophies::load(const std::string& language) {
    mLanguage = language;
    if (language.empty())
        VMR_LOG_INFO("Pas de Langage définie a l'initialisation de la BDD des Trophés");
    else
        VMR_LOG_INFO("Langage a l'initialisation de la BDD des Trophés : %s", language.c_str());
    mLanguageIndex = std::max(catalogueLanguageIndex(language), 0);

    // The definitions come first: readProgress() only fills records that already exist and skips
    // stored entries it cannot find.
    readDefinitions();

    mProgressPath = backupPath() + "/" + kProgressFileName;
    VMR_LOG_DEBUG("Trophies::load : \"%s\"", mProgressPath.c_str());
    platform::AtomicFileWriter::removeStaleTemporaries(mProgressPath);
    return readProgress();
}

void Trophies::readDefinitions() {
    const std::string path = definitionsPath();
    VMR_LOG_DEBUG("Trophies::load : \"%s\"", path.c_str());
    utilities::CSVTable rows;
    utilities::readCSV(path, rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        utilities::CSVRow& row = rows[r];
        if (row[kIdField] == "id") continue;
        if (row.size() < kFieldCount) {
            VMR_LOG_WARNING("%s: row %d has %d of its %d fields; the missing ones are empty",
                            kDefinitionsResource, static_cast<int>(r + 1), static_cast<int>(row.size()),
                            static_cast<int>(kFieldCount));
            // The fields below are indexed without a check, so the short row is filled up first. A
            // number read from an added field is 0 and a text is blank.
            row.resize(kFieldCount);
        }
        TrophyRecord record;
        record.id = row[kIdField];
        record.rewardPoints = parseDecimal(row[kRewardField]);
        record.order = parseDecimal(row[kOrderField]);
        record.unlockValue = parseDecimal(row[kUnlockValueField]);
        for (std::size_t i = 0; i < kCatalogueLanguageCount; ++i) {
            record.titles[i] = row[kFirstTitleField + i];
            record.descriptions[i] = row[kFirstDescriptionField + i];
        }
        // A later row with the same identifier replaces the earlier record whole.
        mTrophies[record.id] = std::move(record);
    }
}

bool Trophies::readProgress() {
    if (!platform::FileHelper::exists(mProgressPath)) return true;
    std::string bytes;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(mProgressPath, error);
    // The size is tested before the load, so an oversized file is not read into memory. A failed
    // size query, a file over the limit and a failed read all end the same way, before any record
    // has been changed.
    if (error || size > kMaxProgressFileBytes || !platform::FileHelper::loadFile(mProgressPath, bytes)) {
        showError(__LINE__, "Error", "Can't load trophies.");
        VMR_LOG_ERROR("Can't load trophies from : \"%s\"", mProgressPath.c_str());
        return false;
    }
    proto::core::Trophies stored;
    {
        // A message missing a required field counts as damaged too (checked here rather
        // than by the parser, which would print its own complaint).
        platform::ProtobufLog::ParseScope scope(kProgressFileName);
        // Parsing goes into a separate message, so a damaged file changes no record and no total.
        // Unlike a file that cannot be read, it is reported as success and gets no pop-up.
        if (!stored.ParsePartialFromString(bytes) || !stored.IsInitialized()) return true;
    }
    // Counts and points only ever grow from 0: a negative one is no progress this
    // application saved, and would pay points that were never earned.
    int mended = 0;
    auto count = [&mended](std::int32_t value) {
        if (value >= 0) return value;
        ++mended;
        return std::int32_t{0};
    };
    for (const proto::core::Trophy& trophy : stored.trophies()) {
        TrophyRecord* record = find(trophy.id());
        // An entry whose trophy has left the table is skipped; as save() writes only defined
        // trophies, the next write drops it.
        if (record == nullptr) {
            VMR_LOG_ERROR("Trophy \"%s\" doesn't exists", trophy.id().c_str());
            continue;
        }
        record->count = count(trophy.count());
        record->rewardedPoints = count(trophy.rewarded_points());
        record->serverRewardedPoints = count(trophy.server_rewarded_points());
        record->unlocked = trophy.unlocked() != 0;
        record->serverUnlocked = trophy.server_unlocked() != 0;
    }
    mPoints = count(stored.points());
    if (mended > 0) VMR_LOG_WARNING("%s: %d negative counts or points read as 0", kProgressFileName, mended);
    // Runs last, because it compares the restored rewardedPoints with the current table and adds
    // to the restored total. A trophy paid 20 whose reward is now 30 brings 10 more points; if
    // that lifts the rank, the rank callbacks run during loading.
    rewardPoints();
    return true;
}

// ---- Saving ----

bool Trophies::save() {
    if (!mStarted || !mStarted()) return true;
    proto::core::Trophies stored;
    for (const auto& [id, record] : mTrophies) {
        proto::core::Trophy* trophy = stored.add_trophies();
        trophy->set_id(id);
        trophy->set_count(record.count);
        trophy->set_rewarded_points(record.rewardedPoints);
        trophy->set_server_rewarded_points(record.serverRewardedPoints);
        trophy->set_unlocked(record.unlocked ? 1 : 0);
        trophy->set_server_unlocked(record.serverUnlocked ? 1 : 0);
    }
    stored.set_points(mPoints);
    std::string bytes;
    // The whole file is replaced at once, so that a process killed while saving leaves
    // the previous progress rather than a damaged file the next start would ignore.
    if (!stored.SerializeToString(&bytes) || !platform::AtomicFileWriter::write(mProgressPath, bytes)) {
        showError(__LINE__, "ERROR", "Can't save trophies, please free disk space on your storage.");
        VMR_LOG_ERROR("Can't save trophies in file : \"%s\"", mProgressPath.c_str());
        return false;
    }
    return true;
}

// ---- Counting ----

void Trophies::incrementTrophy(const std::string& id, std::int32_t count) {
    if (!mEnabled) return;
    VMR_LOG_INFO("Trophies::incrementTrophy %s %d", id.c_str(), count);
    // A wrapped sum would turn negative and setTrophyValue() would ignore it, hence the
    // saturation. A negative count does not lower the trophy either. An unknown identifier counts
    // as 0 here and is logged by setTrophyValue().
    setTrophyValue(id, saturatedSum(getTrophyCount(id), count));
}

void Trophies::setTrophyValue(const std::string& id, std::int32_t value) {
    if (!mEnabled) return;
    TrophyRecord* record = find(id);
    if (record == nullptr) {
        VMR_LOG_ERROR("Trophy \"%s\" doesn't exists", id.c_str());
        return;
    }
    // Unlocking is tested only when the count really rises, so a trophy at count 0 with a
    // threshold of 0 stays locked until it is given at least 1.
    if (value > record->count) {
        VMR_LOG_INFO("Trophies::setTrophyValue %s %d", id.c_str(), value);
        record->count = value;
        if (!record->unlocked && value >= record->unlockValue) {
            // Set before the callbacks run, so that a callback reporting the same trophy again
            // cannot unlock it a second time.
            record->unlocked = true;
            VMR_LOG_INFO("Trophies::setTrophyValue unlock %s reward %d", id.c_str(), record->rewardPoints);
            // The records stay where they are while callbacks run (the map is never
            // reshaped after loading), and callbacks added meanwhile wait for the next.
            const std::size_t callbacks = mUnlockCallbacks.size();
            for (std::size_t i = 0; i < callbacks; ++i)
                mUnlockCallbacks[i](record->id, record->titles[static_cast<std::size_t>(mLanguageIndex)],
                                    record->descriptions[static_cast<std::size_t>(mLanguageIndex)],
                                    record->rewardPoints);
            rewardPoints();
        }
        save();
    }
    // updateMetaTrophies() comes back through setTrophyValue() for each meta trophy; without this
    // test the two would call each other without end.
    if (!isMetaTrophy(id)) updateMetaTrophies();
}

void Trophies::updateMetaTrophies() {
    std::uint64_t unlocked = 0;
    for (const auto& [id, record] : mTrophies)
        if (record.unlocked && !isMetaTrophy(id)) ++unlocked;
    const std::uint64_t defined = mTrophies.size();
    // The meta trophies are left out of both sides: with 23 trophies defined, the 3 meta ones
    // among them, and 7 others unlocked, this is 100 * 7 / 20 = 35. Division rounds down, so 19 of
    // 20 gives 95 and 29 of 30 gives 96. The guard avoids a division by zero, and a wrapped
    // unsigned difference when fewer than three are defined.
    const std::uint64_t percent =
        defined <= kMetaTrophies.size() ? 0 : 100 * unlocked / (defined - kMetaTrophies.size());
    // All three get the same percentage and are told apart by their own thresholds. If the
    // percentage has fallen, their counts stay, as setTrophyValue() does not lower one.
    for (const char* meta : kMetaTrophies) setTrophyValue(meta, static_cast<std::int32_t>(percent));
}

bool Trophies::isMetaTrophy(const std::string& id) {
    return std::find(kMetaTrophies.begin(), kMetaTrophies.end(), id) != kMetaTrophies.end();
}

std::int32_t Trophies::getTrophyCount(const std::string& id) const {
    const TrophyRecord* record = findTrophy(id);
    return record != nullptr ? record->count : 0;
}

// ---- Points and ranks ----

void Trophies::rewardPoints() {
    const std::int32_t levelBefore = getRank(mPoints) - 1;
    for (auto& [id, record] : mTrophies) {
        if (!record.unlocked) continue;
        // Only the unpaid part is due: a reward of 50 with 20 paid gives 30. A reward lowered in
        // the table gives a negative amount and takes nothing back. The subtraction is in 64 bits
        // because the difference of two int32 values may not fit in one.
        const std::int64_t due = static_cast<std::int64_t>(record.rewardPoints) - record.rewardedPoints;
        if (due <= 0) continue;
        mPoints = saturatedSum(mPoints, static_cast<std::int32_t>(std::min<std::int64_t>(
                                            due, std::numeric_limits<std::int32_t>::max())));
        // Recording the full reward as paid is what keeps the next call from paying it again.
        record.rewardedPoints = record.rewardPoints;
        VMR_LOG_INFO("Trophies::rewardPoints trophy %s add points %d total %d", id.c_str(),
                     static_cast<int>(due), mPoints);
    }
    const std::int32_t levelAfter = getRank(mPoints) - 1;
    // Compared once after all payments, so several ranks gained together give a single call with
    // the last one: going from 480 to 1520 points, rank 1 to 4, the callbacks hear only 4.
    if (levelAfter <= levelBefore) return;
    const std::size_t callbacks = mRankCallbacks.size();
    for (std::size_t i = 0; i < callbacks; ++i) mRankCallbacks[i](levelAfter + 1);
}

std::int32_t Trophies::getRank(std::int32_t points) {
    // 0 to 499 points give 1, 500 gives 2, and 2000 or more gives 5. The clamp also puts a
    // negative total at rank 1.
    return std::clamp(points / kRankMaxPoints, 0, kHighestRankLevel) + 1;
}

std::int32_t Trophies::getRankProgression(std::int32_t points) {
    return std::max(points, 0) % kRankMaxPoints;
}

std::int32_t Trophies::getUnlockedTrophiesPoints() const {
    std::int32_t sum = 0;
    for (const auto& [id, record] : mTrophies)
        if (record.unlocked) sum = saturatedSum(sum, record.rewardPoints);
    return sum;
}

// ---- Listing ----

std::vector<const TrophyRecord*> Trophies::getTrophies() const {
    std::vector<const TrophyRecord*> list;
    list.reserve(mTrophies.size());
    for (const auto& [id, record] : mTrophies) list.push_back(&record);
    // The pointers lead into the map, so they are valid only while its records exist. Stable
    // sorting keeps trophies of equal order in identifier order, which is the order of the walk
    // above.
    std::stable_sort(list.begin(), list.end(),
                     [](const TrophyRecord* a, const TrophyRecord* b) { return a->order < b->order; });
    return list;
}

const TrophyRecord* Trophies::findTrophy(const std::string& id) const {
    const auto found = mTrophies.find(id);
    return found != mTrophies.end() ? &found->second : nullptr;
}

TrophyRecord* Trophies::find(const std::string& id) {
    const auto found = mTrophies.find(id);
    return found != mTrophies.end() ? &found->second : nullptr;
}

// ---- Callbacks ----

void Trophies::addTrophyUnlockedCallback(UnlockCallback callback) {
    mUnlockCallbacks.push_back(std::move(callback));
}

void Trophies::addRankUnlockedCallback(RankCallback callback) {
    mRankCallbacks.push_back(std::move(callback));
}

// ---- Developer and sign-out operations ----

void Trophies::resetTrophies() {
    for (auto& [id, record] : mTrophies) {
        record.count = 0;
        record.unlocked = false;
        // The service's marks are cleared too, so a later synchronisation treats each trophy the
        // service still lists as newly learnt and unlocks it here again.
        record.serverUnlocked = false;
        record.rewardedPoints = 0;
        record.serverRewardedPoints = 0;
    }
    mPoints = 0;
    save();
}

void Trophies::unlockAllTrophies() {
    for (auto& [id, record] : mTrophies) setTrophyValue(id, record.unlockValue);
    save();
}

} // namespace core
