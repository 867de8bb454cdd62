#pragma once
// What a screenshot dragged within the community share form carries: its position in the
// form's list ("index", decimal text) and the identifier of the community image it shows.
// Written as one pretty-printed JSON object, "index" first, under the application's
// private type for dragged screenshots; read back by key, in any member order.
//
// Reading refuses, with kInvalidDataError, data that is not such an object: bad JSON, a
// missing member, an "index" that is not text, or an "identifier" that is not a whole
// number a signed 64-bit integer holds (text, a fraction, out of range). Drag data comes
// from outside the form, so it is bounded in size before it is parsed.
//
// A plain value; any thread.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "GUI/Toolkit/DragSession.h"

namespace projects {

class DroppableScreenshot {
public:
    static constexpr const char* kTypeSuffix = "droppablescreenshot";
    static constexpr const char* kIndexKey = "index";
    static constexpr const char* kIdentifierKey = "identifier";
    static constexpr const char* kInvalidDataError = "Invalid Droppable Screenshot Data";
    // Far more than the two members ever take; larger data is refused unread.
    static constexpr qsizetype kMaximumDataSize = 64 * 1024;

    // The units of a load's progress: all of them once the data is ready.
    struct Progress {
        qint64 totalUnitCount = 100;
        qint64 completedUnitCount = 0;
    };
    // The data, or none and why.
    using LoadCompletion = std::function<void(const std::optional<QByteArray>& data, const QString& error)>;

    DroppableScreenshot(QString index, qint64 identifier);

    const QString& index() const { return index_; }
    qint64 identifier() const { return identifier_; }

    // The private type: the application's identifier followed by ".droppablescreenshot".
    static QString typeIdentifier();
    // The only type written and the only one read: a one-element list each.
    static QStringList writableTypeIdentifiers();
    static QStringList readableTypeIdentifiers();

    // The JSON for any requested type; `completion` is called once, before the return.
    Progress loadData(const QString& typeIdentifier, const LoadCompletion& completion) const;
    QByteArray toJson() const;
    // The drag item of the in-app drag: the private type and the JSON.
    toolkit::DragItem dragItem() const;

    // Decodes `data`; none, with kInvalidDataError in `error` when given, for anything else.
    static std::optional<DroppableScreenshot>
    fromItemProviderData(const QByteArray& data, const QString& typeIdentifier, QString* error = nullptr);

    bool operator==(const DroppableScreenshot& other) const = default;

private:
    QString index_;
    qint64 identifier_;
};

} // namespace projects
