/*
 * Converts quantity lists between JSON, the optional-field records and the bridge's structures.
 * Decoding runs from decodeList() through one decoder per record type down to small typed readers,
 * each given the path of the object it reads. A wrong type throws DecodingError from any depth,
 * and decodeList() turns it into the list's error text, so the exception does not leave the
 * decoder. Writing goes two ways: encode() from records, and materialsJson() and roomsJson() from
 * the bridge's lists, under the same key constants that decoding uses.
 */
#include "GUI/EditorPanels/QuantityRecords.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <cmath>
#include <stdexcept>

#include "GUI/Bindings/MaterialQuantity.h"
#include "GUI/Bindings/RoomQuantity.h"

namespace editorpanels {

// The codec's helpers, in a namespace of their own: the library is compiled in batches.
namespace quantity_records_detail {
namespace {

// A value of the wrong type: what was expected, and where (a path of keys and indices).
class DecodingError : public std::runtime_error {
public:
    // An empty path stands for the document itself and reads as "the top" in the message.
    DecodingError(const QString& expected, const QString& path)
        : std::runtime_error(QStringLiteral("The quantities cannot be read: %1 is expected at %2")
                                 .arg(expected, path.isEmpty() ? QStringLiteral("the top") : path)
                                 .toStdString()) {}
};

// Extends a path by a key, with a dot only after something: "name" at the top, "[1].materials"
// inside the second item.
QString at(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

// Extends a path by a zero-based index: "[1].materials" and 0 give "[1].materials[0]".
QString at(const QString& path, qsizetype index) {
    return path + QStringLiteral("[%1]").arg(index);
}

// The value under `key`, unless it is missing or null.
std::optional<QJsonValue> present(const QJsonObject& object, const char* key) {
    // QJsonObject::value() gives an undefined value for a missing key, so one lookup covers both
    // the missing and the null case.
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) return std::nullopt;
    return value;
}

std::optional<QString> text(const QJsonObject& object, const char* key, const QString& path) {
    const std::optional<QJsonValue> value = present(object, key);
    if (!value) return std::nullopt;
    // No conversion is tried: the number 5 under a text key is an error, while an empty string is
    // a present value.
    if (!value->isString()) throw DecodingError(QStringLiteral("a text"), at(path, QLatin1String(key)));
    return value->toString();
}

std::optional<double> number(const QJsonObject& object, const char* key, const QString& path) {
    const std::optional<QJsonValue> value = present(object, key);
    if (!value) return std::nullopt;
    // isDouble() holds for every JSON number, so 12 and 12.5 both pass; the text "12" does not.
    if (!value->isDouble()) throw DecodingError(QStringLiteral("a number"), at(path, QLatin1String(key)));
    return value->toDouble();
}

std::optional<QJsonArray> array(const QJsonObject& object, const char* key, const QString& path) {
    const std::optional<QJsonValue> value = present(object, key);
    if (!value) return std::nullopt;
    if (!value->isArray()) throw DecodingError(QStringLiteral("an array"), at(path, QLatin1String(key)));
    return value->toArray();
}

// Whole numbers that fit an int; a fraction is not an integer.
std::optional<std::vector<int>> integers(const QJsonObject& object, const char* key, const QString& path) {
    const std::optional<QJsonArray> values = array(object, key, path);
    if (!values) return std::nullopt;
    std::vector<int> out;
    out.reserve(static_cast<size_t>(values->size()));
    for (qsizetype i = 0; i < values->size(); ++i) {
        const QJsonValue value = values->at(i);
        const double number = value.toDouble();
        if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 2147483647.0)
            throw DecodingError(QStringLiteral("an integer"), at(at(path, QLatin1String(key)), i));
        out.push_back(static_cast<int>(number));
    }
    return out;
}

// Used for array elements, where a null is an error and not an absent value.
QJsonObject objectAt(const QJsonValue& value, const QString& path) {
    if (!value.isObject()) throw DecodingError(QStringLiteral("a dictionary"), path);
    return value.toObject();
}

// Reads the fields one after another; the first of a wrong type throws, so no half-read material
// is returned.
MaterialSurface decodeMaterial(const QJsonObject& object, const QString& path) {
    MaterialSurface material;
    material.name = text(object, MaterialSurface::kNameKey, path);
    material.image = text(object, MaterialSurface::kImageKey, path);
    material.category = text(object, MaterialSurface::kCategoryKey, path);
    material.colors = integers(object, MaterialSurface::kColorsKey, path);
    material.surface = number(object, MaterialSurface::kSurfaceKey, path);
    material.rolls = number(object, MaterialSurface::kRollsKey, path);
    material.rollsJoined = number(object, MaterialSurface::kRollsJoinedKey, path);
    return material;
}

RoomSurface decodeRoom(const QJsonObject& object, const QString& path) {
    RoomSurface room;
    room.name = text(object, RoomSurface::kNameKey, path);
    room.surface = number(object, RoomSurface::kSurfaceKey, path);
    room.ceilingSurface = number(object, RoomSurface::kCeilingSurfaceKey, path);
    room.wallSurface = number(object, RoomSurface::kWallSurfaceKey, path);
    if (const std::optional<QJsonArray> materials = array(object, RoomSurface::kMaterialsKey, path)) {
        const QString materialsPath = at(path, QLatin1String(RoomSurface::kMaterialsKey));
        // Made before the loop so that an empty array gives a present, empty list, distinct from
        // the absent list of a missing key. encode() keeps the same distinction.
        room.materials.emplace();
        for (qsizetype i = 0; i < materials->size(); ++i)
            room.materials->push_back(
                decodeMaterial(objectAt(materials->at(i), at(materialsPath, i)), at(materialsPath, i)));
    }
    return room;
}

// Decodes a whole array with the given record decoder. Failure is reported in two ways that end
// alike, with no records and an error text: malformed JSON through the parser's result,
// well-formed JSON of the wrong shape through DecodingError.
template <typename Record, typename Decode>
DecodedList<Record> decodeList(const QByteArray& json, Decode decode) {
    DecodedList<Record> list;
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parse);
    if (parse.error != QJsonParseError::NoError) {
        list.error = QStringLiteral("The quantities cannot be read: %1 at offset %2")
                         .arg(parse.errorString())
                         .arg(parse.offset);
        return list;
    }
    try {
        // A document such as {"name": "Hall"} parses without error but is refused here, as an
        // array expected at the top.
        if (!document.isArray()) throw DecodingError(QStringLiteral("an array"), QString());
        const QJsonArray items = document.array();
        list.records.reserve(static_cast<size_t>(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString path = at(QString(), i);
            list.records.push_back(decode(objectAt(items.at(i), path), path));
        }
    } catch (const DecodingError& error) {
        // Records read before the bad one are dropped: if the item at index 2 fails, the two
        // already decoded go as well, so the caller never gets a partial list.
        list.records.clear();
        list.error = QString::fromStdString(error.what());
    }
    return list;
}

// An absent value writes no key at all, not a null; an empty text is present and is written.
void put(QJsonObject& object, const char* key, const std::optional<QString>& value) {
    if (value) object.insert(QLatin1String(key), *value);
}

void put(QJsonObject& object, const char* key, const std::optional<double>& value) {
    if (value) object.insert(QLatin1String(key), *value);
}

// The order red, green, blue is part of the format: the decoded record keeps only a plain list of
// integers.
QJsonArray colorJson(const bindings::QuantityColor& color) {
    return QJsonArray{color.red, color.green, color.blue};
}

// Unlike encode(), this writes the texts, the colour and the area without condition, so an empty
// file name arrives in the decoded record as a present, empty text. Only the two roll counts can
// be missing.
QJsonObject materialJson(const bindings::MaterialQuantity& material) {
    QJsonObject object;
    object.insert(QLatin1String(MaterialSurface::kNameKey), QString::fromStdString(material.name));
    object.insert(QLatin1String(MaterialSurface::kImageKey), QString::fromStdString(material.fileName));
    object.insert(QLatin1String(MaterialSurface::kCategoryKey), QString::fromStdString(material.category));
    object.insert(QLatin1String(MaterialSurface::kColorsKey), colorJson(material.overlayColor));
    object.insert(QLatin1String(MaterialSurface::kSurfaceKey), double(material.surface));
    if (material.rolls) object.insert(QLatin1String(MaterialSurface::kRollsKey), double(*material.rolls));
    if (material.rollsJoined)
        object.insert(QLatin1String(MaterialSurface::kRollsJoinedKey), double(*material.rollsJoined));
    return object;
}

} // namespace
} // namespace quantity_records_detail

DecodedList<MaterialSurface> decodeMaterials(const QByteArray& json) {
    return quantity_records_detail::decodeList<MaterialSurface>(json,
                                                                quantity_records_detail::decodeMaterial);
}

DecodedList<RoomSurface> decodeRooms(const QByteArray& json) {
    return quantity_records_detail::decodeList<RoomSurface>(json, quantity_records_detail::decodeRoom);
}

QJsonObject encode(const MaterialSurface& material) {
    QJsonObject object;
    quantity_records_detail::put(object, MaterialSurface::kNameKey, material.name);
    quantity_records_detail::put(object, MaterialSurface::kImageKey, material.image);
    quantity_records_detail::put(object, MaterialSurface::kCategoryKey, material.category);
    // An empty list still writes an empty array, so it decodes back as present.
    if (material.colors) {
        QJsonArray colors;
        for (int value : *material.colors) colors.append(value);
        object.insert(QLatin1String(MaterialSurface::kColorsKey), colors);
    }
    quantity_records_detail::put(object, MaterialSurface::kSurfaceKey, material.surface);
    quantity_records_detail::put(object, MaterialSurface::kRollsKey, material.rolls);
    quantity_records_detail::put(object, MaterialSurface::kRollsJoinedKey, material.rollsJoined);
    return object;
}

QJsonObject encode(const RoomSurface& room) {
    QJsonObject object;
    quantity_records_detail::put(object, RoomSurface::kNameKey, room.name);
    quantity_records_detail::put(object, RoomSurface::kSurfaceKey, room.surface);
    quantity_records_detail::put(object, RoomSurface::kCeilingSurfaceKey, room.ceilingSurface);
    quantity_records_detail::put(object, RoomSurface::kWallSurfaceKey, room.wallSurface);
    // Each material goes through the other encode() overload, so absent fields are left out at
    // this level too.
    if (room.materials) {
        QJsonArray materials;
        for (const MaterialSurface& material : *room.materials) materials.append(encode(material));
        object.insert(QLatin1String(RoomSurface::kMaterialsKey), materials);
    }
    return object;
}

// Keeps the order of the input. An empty input gives an empty array, which decodes to no records
// and no error.
QJsonArray materialsJson(const std::vector<bindings::MaterialQuantity>& materials) {
    QJsonArray out;
    for (const bindings::MaterialQuantity& material : materials)
        out.append(quantity_records_detail::materialJson(material));
    return out;
}

QJsonArray roomsJson(const std::vector<bindings::RoomQuantity>& rooms) {
    QJsonArray out;
    for (const bindings::RoomQuantity& room : rooms) {
        QJsonObject object;
        object.insert(QLatin1String(RoomSurface::kNameKey), QString::fromStdString(room.name));
        object.insert(QLatin1String(RoomSurface::kSurfaceKey), double(room.surface));
        // A room without a iling area gets no key, so the decoded field is absent and cannot be
        // mistaken for an area of 0.
        if (room.ceilingSurface)
            object.insert(QLatin1String(RoomSurface::kCeilingSurfaceKey), double(*room.ceilingSurface));
        object.insert(QLatin1String(RoomSurface::kWallSurfaceKey), double(room.wallSurface));
        // Written even when the room has no materials; the decoded room then holds a present,
        // empty list.
        object.insert(QLatin1String(RoomSurface::kMaterialsKey), materialsJson(room.materials));
        out.append(object);
    }
    return out;
}

} // namespace editorpanels
