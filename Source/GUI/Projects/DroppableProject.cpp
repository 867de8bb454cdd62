/*
 * Carries a project through a drag as bytes: jsonData() writes the three texts, loadData() hands
 * them to a completion, and fromItemProviderData() checks incoming bytes and rebuilds the value.
 * Both directions use the same keys, so what one writes the other accepts, as long as it fits the
 * size limit.
 */
#include "GUI/Projects/DroppableProject.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <utility>

#include "GUI/Projects/DroppableTypeIdentifier.h"

namespace projects {

DroppableProject::DroppableProject(QString index, QString path, QString title)
    : index_(std::move(index)), path_(std::move(path)), title_(std::move(title)) {}

QString DroppableProject::typeIdentifier() {
    return droppableTypeIdentifier(QString::fromLatin1(kTypeSuffix));
}

// QJsonObject keeps its keys sorted, so the order of the inserts does not affect the bytes.
QByteArray DroppableProject::jsonData() const {
    QJsonObject object;
    object.insert(QLatin1String(kIndexKey), index_);
    object.insert(QLatin1String(kPathKey), path_);
    object.insert(QLatin1String(kTitleKey), title_);
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Works synchronously and ignores the requested type: the completion has already run when the
// progress is returned, at 100 of 100 on success and 0 of 100 on failure.
std::shared_ptr<DroppableProject::Progress> DroppableProject::loadData(const QString&,
                                                                       const Completion& completion) const {
    auto progress = std::make_shared<Progress>();
    QByteArray data = jsonData();
    if (data.isEmpty()) {
        // Writing three texts does not fail; were it to, the drop gets the reason.
        if (completion) completion(std::nullopt, QString::fromLatin1(kInvalidDataError));
        return progress;
    }
    progress->completedUnitCount = progress->totalUnitCount;
    if (completion) completion(std::move(data), QString());
    return progress;
}

std::optional<DroppableProject> DroppableProject::fromItemProviderData(const QByteArray& data, const QString&,
                                                                       QString* error) {
    auto refuse = [error]() -> std::optional<DroppableProject> {
        if (error) *error = QString::fromLatin1(kInvalidDataError);
        return std::nullopt;
    };
    // Checked before parsing, so oversized data costs no parse; exactly 65536 bytes still pass.
    if (data.size() > kMaximumDataSize) return refuse();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) return refuse();
    const QJsonObject object = document.object();
    const QJsonValue index = object.value(QLatin1String(kIndexKey));
    const QJsonValue path = object.value(QLatin1String(kPathKey));
    const QJsonValue title = object.value(QLatin1String(kTitleKey));
    // A missing key yields an undefined value, which is not a string, so this one test covers
    // absent and mistyped members. Empty texts pass, and extra members are ignored.
    if (!index.isString() || !path.isString() || !title.isString()) return refuse();
    return DroppableProject(index.toString(), path.toString(), title.toString());
}

} // namespace projects
