#pragma once
// Installs a table of texts as the community client's localised look-up for one test,
// and puts the previous look-up back at the end. A key outside the table reads as
// "?KEY", so a test sees which key a function chose even where the table has no row.

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "GUI/CommunityClient/Localization.h"

namespace community::testing {

class ScopedTexts {
public:
    ScopedTexts(std::initializer_list<std::pair<const std::string, std::string>> rows)
        : ScopedTexts(std::map<std::string, std::string>(rows)) {}
    explicit ScopedTexts(std::map<std::string, std::string> table)
        : previous_(installLocalizedTextLookup([table = std::move(table)](const std::string& key) {
              const auto it = table.find(key);
              return it != table.end() ? it->second : "?" + key;
          })) {}
    ~ScopedTexts() { installLocalizedTextLookup(std::move(previous_)); }
    ScopedTexts(const ScopedTexts&) = delete;
    ScopedTexts& operator=(const ScopedTexts&) = delete;

private:
    LocalizedTextLookup previous_;
};

} // namespace community::testing
