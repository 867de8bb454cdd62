#pragma once
// A record of a report handed to the user interface: a map from key to value, ordered by
// key bytes. The bridge turns it into a dictionary. A plain value; main thread only.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Core/Projects/DataValue.h"

namespace core {

class DataRecord {
public:
    using Map = std::map<std::string, DataValue>;

    bool empty() const { return mValues.empty(); }
    std::size_t size() const { return mValues.size(); }
    bool contains(const std::string& key) const { return mValues.count(key) != 0; }

    // Replaces the value of the key, or adds it.
    void set(const std::string& key, DataValue value) { mValues[key] = std::move(value); }
    // The value of the key; the float 0 when the record lacks it.
    DataValue get(const std::string& key) const {
        const auto found = mValues.find(key);
        return found != mValues.end() ? found->second : DataValue();
    }
    // Shorthands of get(key).toX(): a missing key gives the kind's empty value.
    float getFloat(const std::string& key) const { return get(key).toFloat(); }
    std::string getString(const std::string& key) const { return get(key).toString(); }
    DataColor getColor(const std::string& key) const { return get(key).toColor(); }
    std::vector<DataRecord> getList(const std::string& key) const { return get(key).toList(); }

    Map::const_iterator begin() const { return mValues.begin(); }
    Map::const_iterator end() const { return mValues.end(); }

    bool operator==(const DataRecord&) const = default;

private:
    Map mValues;
};

inline DataValue::DataValue(std::vector<DataRecord> value) : mValue(std::move(value)) {}

inline std::vector<DataRecord> DataValue::toList() const {
    return get<std::vector<DataRecord>>();
}

inline bool DataValue::operator==(const DataValue& other) const {
    return mValue == other.mValue;
}

} // namespace core
