#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

// Integers by key in one file. A save writes a new file and renames it over the old one, so
// a crash never leaves a torn file; a damaged file is logged and read as empty.
class Preferences {
public:
    // An empty path keeps the values in memory only. `saved` runs after every good save.
    explicit Preferences(std::filesystem::path file = {}, std::function<void()> saved = {});

    int Integer(const std::string& key, int defaultValue = 0) const;
    void SetInteger(const std::string& key, int value);
    bool Has(const std::string& key) const { return values_.count(key) > 0; }
    void Remove(const std::string& key) { values_.erase(key); }
    // Returns false (and logs why) when the file could not be written.
    bool Save() const;

    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

private:
    void Read();

    std::filesystem::path file_;
    std::function<void()> saved_;
    std::map<std::string, int> values_;
};

}  // namespace engine
