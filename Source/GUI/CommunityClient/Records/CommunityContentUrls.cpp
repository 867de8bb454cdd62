/*
 * Maps the record to a JSON object and back. Three fields go straight through the reader or
 * writer, while the file test is a nested object that reads and writes itself through a child.
 */
#include "GUI/CommunityClient/Records/CommunityContentUrls.h"

namespace community {

void CommunityContentUrls::read(JsonObjectReader& reader) {
    reader.text("vmra", vmra);
    reader.text("vmravr", vmraVR);
    reader.address("shareUrl", shareUrl);
    // Read into a local so that the field gets a value only when the key holds an object;
    // otherwise the reset clears what an earlier read left.
    CommunityFileTest files;
    if (reader.optionalObject("local_files_exists", [&files](JsonObjectReader& child) { files.read(child); }))
        fileTest = files;
    else
        fileTest.reset();
}

void CommunityContentUrls::write(JsonObjectWriter& writer) const {
    writer.text("vmra", vmra);
    writer.text("vmravr", vmraVR);
    writer.address("shareUrl", shareUrl);
    if (fileTest) {
        JsonObjectWriter child(writer.dates());
        fileTest->write(child);
        writer.object("local_files_exists", child);
    }
}

} // namespace community
