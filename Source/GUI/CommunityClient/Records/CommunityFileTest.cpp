/*
 * Carries two optional flags to and from JSON, keeping an absent flag distinct from false, so "not
 * told" never becomes "does not exist".
 */
#include "GUI/CommunityClient/Records/CommunityFileTest.h"

namespace community {

void CommunityFileTest::read(JsonObjectReader& reader) {
    reader.boolean("vmra", vmraFileExist);
    reader.boolean("vmravr", vmraVRFileExist);
}

void CommunityFileTest::write(JsonObjectWriter& writer) const {
    writer.boolean("vmra", vmraFileExist);
    writer.boolean("vmravr", vmraVRFileExist);
}

} // namespace community
