#pragma once
// One entry of the list of activities that the profile offers: its id (a decimal number
// in a text, the number a ProfileUser's `activity` carries), its name on the service,
// its state ("2" = not offered) and its display text. All four keys are required texts:
// one entry that lacks one makes the whole list fail. A plain value; any one thread.

#include <string>

#include "GUI/CommunityClient/JsonObjectReader.h"
#include "GUI/CommunityClient/JsonObjectWriter.h"

namespace community {

struct CommunityActivity {
    std::string id;          // "membre_activite_id"
    std::string name;        // "membre_activite_name"
    std::string isValid;     // "membre_activite_valid"
    std::string translation; // "content"

    void read(JsonObjectReader& reader) {
        reader.text("membre_activite_id", id);
        reader.text("membre_activite_name", name);
        reader.text("membre_activite_valid", isValid);
        reader.text("content", translation);
    }
    void write(JsonObjectWriter& writer) const {
        writer.text("membre_activite_id", id);
        writer.text("membre_activite_name", name);
        writer.text("membre_activite_valid", isValid);
        writer.text("content", translation);
    }

    friend bool operator==(const CommunityActivity&, const CommunityActivity&) = default;
};

} // namespace community
