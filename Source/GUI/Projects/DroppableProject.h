#pragma once
// A project dragged out of the projects grid, as its drag carries it: the item's position
// in the grid, the package path and the name, all text, written as one JSON object under
// the application's private project type. Only the projects screen makes one (from a
// listed project) or reads one back from a drag's bytes; nothing else is meant to read
// the type.
//
// A value that never changes once made; any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace projects {

class DroppableProject {
public:
    static constexpr const char* kTypeSuffix = "droppableproject";
    static constexpr const char* kIndexKey = "index";
    static constexpr const char* kPathKey = "path";
    static constexpr const char* kTitleKey = "title";
    static constexpr const char* kInvalidDataError = "Invalid Droppable Project Data";
    // Bytes beyond this are no project of ours and are refused unread.
    static constexpr qsizetype kMaximumDataSize = 64 * 1024;

    // How far writing the data went: 100 units, all done once the data is there.
    struct Progress {
        qint64 totalUnitCount = 100;
        qint64 completedUnitCount = 0;
    };
    // Called once: the data, or none and the error.
    using Completion = std::function<void(const std::optional<QByteArray>& data, const QString& error)>;

    DroppableProject(QString index, QString path, QString title);

    const QString& index() const { return index_; }
    const QString& path() const { return path_; }
    const QString& title() const { return title_; }

    // The one type the object is written and read as.
    static QString typeIdentifier();
    static QStringList writableTypeIdentifiers() { return {typeIdentifier()}; }
    static QStringList readableTypeIdentifiers() { return {typeIdentifier()}; }

    // The JSON, pretty-printed, whatever type is asked for.
    QByteArray jsonData() const;
    std::shared_ptr<Progress> loadData(const QString& typeIdentifier, const Completion& completion) const;
    // The object the bytes hold, or none with kInvalidDataError in `error` (when given):
    // bytes past kMaximumDataSize, no JSON object, or a member missing or not text.
    static std::optional<DroppableProject>
    fromItemProviderData(const QByteArray& data, const QString& typeIdentifier, QString* error = nullptr);

    bool operator==(const DroppableProject& other) const = default;

private:
    QString index_;
    QString path_;
    QString title_;
};

} // namespace projects
