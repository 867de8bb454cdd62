/*
 * Builds the body of a project change and converts it to and from JSON. The constructor copies the
 * caller's arguments field by field, except the tag list, which joinedTags turns into a single
 * text. Reading takes that text back as it is, without splitting it. export3dText prepares a JSON
 * object as text, the form in which the "export3d" field travels.
 */
#include "GUI/CommunityClient/Records/CommunityProjectUploadable.h"

namespace community {

// `isValid` is not among the arguments and keeps its default of 1.
CommunityProjectUploadable::CommunityProjectUploadable(const Arguments& arguments)
    : title(arguments.title), description(arguments.description), surface(arguments.surface),
      roomsNumber(arguments.roomsNumber), updateDate(arguments.updateDate),
      updateVRDate(arguments.updateVRDate), isPublic(arguments.isPublic), idCreator(arguments.idCreator),
      hasExport3d(arguments.hasExport3d), sketchfabInfos(arguments.sketchfabInfos) {
    // No list leaves `tags` absent and its key out of the body, while an empty list gives "",
    // which is a value and is written.
    if (arguments.tags) tags = joinedTags(*arguments.tags);
}

// The comma goes before every element but the first: for "a", "b", "c" it is added at i = 1 and i
// = 2, giving "a,b,c".
std::string CommunityProjectUploadable::joinedTags(const std::vector<std::string>& tags) {
    std::string joined;
    for (size_t i = 0; i < tags.size(); ++i) {
        if (i > 0) joined += ',';
        joined += tags[i];
    }
    return joined;
}

void CommunityProjectUploadable::read(JsonObjectReader& reader) {
    reader.text("title", title);
    reader.text("description", description);
    reader.number("surface", surface);
    reader.integer("rooms", roomsNumber);
    reader.text("tags0", tags);
    reader.date("dateupdate", updateDate);
    reader.date("dateexportvr", updateVRDate);
    reader.integer("public", isPublic);
    reader.integer("valid", isValid);
    reader.integer("idcreator", idCreator);
    reader.integer("hasExport3d", hasExport3d);
    reader.text("export3d", sketchfabInfos);
}

// "valid" is the one field that is not optional, so a default-constructed record still writes
// {"valid":1}.
void CommunityProjectUploadable::write(JsonObjectWriter& writer) const {
    writer.text("title", title);
    writer.text("description", description);
    writer.number("surface", surface);
    writer.integer("rooms", roomsNumber);
    writer.text("tags0", tags);
    writer.date("dateupdate", updateDate);
    writer.date("dateexportvr", updateVRDate);
    writer.integer("public", isPublic);
    writer.integer("valid", isValid);
    writer.integer("idcreator", idCreator);
    writer.integer("hasExport3d", hasExport3d);
    writer.text("export3d", sketchfabInfos);
}

// The inner object is completed before the outer one takes it in: id "7" and uri "u" give
// {"sketchfab":{"id":"7","uri":"u"}}. Placed in `sketchfabInfos`, the result is written as a JSON
// string, not as a nested object.
std::string export3dText(std::string_view id, std::string_view uri) {
    JsonObjectWriter model;
    model.text("id", std::string(id));
    model.text("uri", std::string(uri));
    JsonObjectWriter outer;
    outer.object("sketchfab", model);
    return outer.text();
}

} // namespace community
