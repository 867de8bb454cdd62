#include "GUI/Projects/DroppableScreenshot.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <utility>

#include "GUI/Projects/DroppableTypeIdentifier.h"

namespace projects {

namespace {

// A JSON string literal of `text`, quotes and escapes included.
QByteArray jsonString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2); // without the brackets
}

std::optional<DroppableScreenshot> decode(const QByteArray& data) {
    if (data.size() > DroppableScreenshot::kMaximumDataSize) return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue index = object.value(QLatin1String(DroppableScreenshot::kIndexKey));
    if (!index.isString()) return std::nullopt;
    // A whole number kept as such by the parser: a fraction, an exponent or a number past
    // the 64-bit range arrives as a floating-point value and is refused.
    const QCborValue identifier =
        QCborValue::fromJsonValue(object.value(QLatin1String(DroppableScreenshot::kIdentifierKey)));
    if (!identifier.isInteger()) return std::nullopt;
    return DroppableScreenshot(index.toString(), identifier.toInteger());
}

} // namespace

DroppableScreenshot::DroppableScreenshot(QString index, qint64 identifier)
    : index_(std::move(index)), identifier_(identifier) {}

QString DroppableScreenshot::typeIdentifier() {
    return droppableTypeIdentifier(QString::fromLatin1(kTypeSuffix));
}

QStringList DroppableScreenshot::writableTypeIdentifiers() {
    return {typeIdentifier()};
}

QStringList DroppableScreenshot::readableTypeIdentifiers() {
    return {typeIdentifier()};
}

QByteArray DroppableScreenshot::toJson() const {
    // Written by hand: a JSON object of Qt's sorts its keys, and "index" comes first.
    QByteArray json("{\n    \"");
    json += kIndexKey;
    json += "\": ";
    json += jsonString(index_);
    json += ",\n    \"";
    json += kIdentifierKey;
    json += "\": ";
    json += QByteArray::number(identifier_);
    json += "\n}\n";
    return json;
}

DroppableScreenshot::Progress DroppableScreenshot::loadData(const QString&,
                                                            const LoadCompletion& completion) const {
    Progress progress;
    // Two plain members cannot fail to encode: the data is always ready.
    const QByteArray data = toJson();
    progress.completedUnitCount = progress.totalUnitCount;
    if (completion) completion(data, QString());
    return progress;
}

toolkit::DragItem DroppableScreenshot::dragItem() const {
    return {typeIdentifier(), toJson(), {}};
}

std::optional<DroppableScreenshot> DroppableScreenshot::fromItemProviderData(const QByteArray& data,
                                                                             const QString&, QString* error) {
    std::optional<DroppableScreenshot> decoded = decode(data);
    if (!decoded && error) *error = QString::fromLatin1(kInvalidDataError);
    return decoded;
}

} // namespace projects
