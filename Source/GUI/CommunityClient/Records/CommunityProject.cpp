/*
 * Converts a whole shared project to and from JSON, with the same keys in the same order both
 * ways. Plain fields go directly through the reader or writer, optional nested records through the
 * two templates below, and the screenshots through decodeList and an array of child writers. No
 * step checks for failure; the reader carries it, so its state decides whether the record may be
 * used.
 */
#include "GUI/CommunityClient/Records/CommunityProject.h"

#include "GUI/CommunityClient/Records/DecodeList.h"

namespace community {

namespace {

// The optional object under `key`, read as an R; none when absent or null.
template <class R>
void readOptionalRecord(JsonObjectReader& reader, std::string_view key, std::optional<R>& out) {
    // R is filled in a local, so `out` never keeps fields of an earlier value: it is replaced
    // whole or reset.
    R record;
    if (reader.optionalObject(key, [&record](JsonObjectReader& child) { record.read(child); }))
        out = std::move(record);
    else
        out.reset();
}

// The counterpart of readOptionalRecord: without a value the key is not written at all. The child
// writer takes over the parent's dates() for the dates inside the nested record.
template <class R>
void writeOptionalRecord(JsonObjectWriter& writer, std::string_view key, const std::optional<R>& value) {
    if (!value) return;
    JsonObjectWriter child(writer.dates());
    value->write(child);
    writer.object(key, child);
}

} // namespace

// Fields are filled one after another in the record itself, so a read that fails partway may leave
// some of them already changed.
void CommunityProject::read(JsonObjectReader& reader) {
    reader.integer("id", id);
    reader.text("title", title);
    reader.text("description", description);
    reader.number("surface", surface);
    reader.integer("rooms", roomsNumber);
    reader.integer("public", isPublic);
    reader.text("tagsOfficial", tagsOfficial);
    reader.texts("tags", tags);
    reader.date("datepublication", publicationDate);
    reader.date("dateupdate", updateDate);
    // An integer flag here; the same key holds a text inside "contentUrls" and a boolean inside
    // "local_files_exists".
    reader.integer("vmra", hasVMRAFile);
    reader.integer("hasExport3d", hasObjFile);
    reader.integer("liked", likesCount);
    reader.integer("favorited", favoritesCount);
    reader.integer("downloads", downloadsCount);
    readOptionalRecord(reader, "owner", owner);
    readOptionalRecord(reader, "creator", creator);
    readOptionalRecord(reader, "category", category);
    reader.integer("valid", isValid);
    readOptionalRecord(reader, "poster", poster);
    // Required, unlike the nested records around it; on failure `screenshots` keeps its earlier
    // content.
    decodeList(reader, "screenshots", screenshots);
    readOptionalRecord(reader, "contentUrls", contentUrls);
    readOptionalRecord(reader, "config", config);
}

void CommunityProject::write(JsonObjectWriter& writer) const {
    writer.integer("id", id);
    writer.text("title", title);
    writer.text("description", description);
    writer.number("surface", surface);
    writer.integer("rooms", roomsNumber);
    writer.integer("public", isPublic);
    writer.text("tagsOfficial", tagsOfficial);
    writer.texts("tags", tags);
    writer.date("datepublication", publicationDate);
    writer.date("dateupdate", updateDate);
    writer.integer("vmra", hasVMRAFile);
    writer.integer("hasExport3d", hasObjFile);
    writer.integer("liked", likesCount);
    writer.integer("favorited", favoritesCount);
    writer.integer("downloads", downloadsCount);
    writeOptionalRecord(writer, "owner", owner);
    writeOptionalRecord(writer, "creator", creator);
    writeOptionalRecord(writer, "category", category);
    writer.integer("valid", isValid);
    writeOptionalRecord(writer, "poster", poster);
    // One child writer per image, in list order. An empty list is still passed on, because the key
    // must be present for the record to read back.
    std::vector<JsonObjectWriter> images;
    images.reserve(screenshots.size());
    for (const CommunityImage& image : screenshots) {
        images.emplace_back(writer.dates());
        image.write(images.back());
    }
    writer.objects("screenshots", images);
    writeOptionalRecord(writer, "contentUrls", contentUrls);
    writeOptionalRecord(writer, "config", config);
}

} // namespace community
