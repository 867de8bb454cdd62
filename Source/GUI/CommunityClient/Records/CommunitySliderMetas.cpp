/*
 * Reads the event's optional fields and its two lists, where null entries become empty optionals
 * so that the other entries keep their positions.
 */
#include "GUI/CommunityClient/Records/CommunitySliderMetas.h"

namespace community {

void CommunitySliderMetas::read(JsonObjectReader& reader) {
    reader.text("title", title);
    reader.text("description", description);
    reader.boolean("isActive", isActive);
    reader.date("eventStart", eventStart);
    reader.date("eventEnd", eventEnd);
    reader.nullableTexts("tags", tags);
    reader.nullableTexts("projects", projects);
}

} // namespace community
