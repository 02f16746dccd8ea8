// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace engine {

// Integers by key in one file. A save writes a private temporary file beside the store and
// renames it over the old one (SafeFile::Replace), so a crash or a second game saving at the
// same moment leaves the old or the new complete file. A damaged store is read as empty and
// kept beside the store under a dated name at the next save; a store that could not be read
// for another reason (permissions, not a plain file) is never overwritten.
class Preferences {
public:
    // A store holds a few dozen small integers; anything larger is damaged.
    static constexpr size_t kMaxBytes = 1 << 20;

    // An empty path keeps the values in memory only. `saved` runs after every good save.
    explicit Preferences(std::filesystem::path file = {}, std::function<void()> saved = {});

    int Integer(const std::string& key, int defaultValue = 0) const;
    void SetInteger(const std::string& key, int value);
    bool Has(const std::string& key) const { return values_.count(key) > 0; }
    void Remove(const std::string& key) { values_.erase(key); }
    // Returns false (and logs why) when the file could not be written.
    bool Save() const;
    // A change to be written at the next moment play stops (a pause, the level's end, the
    // window losing focus, exit) rather than in the middle of a frame: writing the file takes
    // memory and a trip to the disk.
    void SaveLater() { unsaved_ = true; }
    // Saves when a change waits for it.
    bool SaveIfChanged() const { return !unsaved_ || Save(); }
    bool changed() const { return unsaved_; }

    const std::map<std::string, int>& values() const { return values_; }
    const std::filesystem::path& file() const { return file_; }

    // The integers of a store's text into `values`; every fault is logged under `label`.
    // Returns false when anything in the text had to be dropped.
    static bool Parse(const std::string& text, const std::string& label, std::map<std::string, int>& values);

private:
    enum class State { Sound, Damaged, Unreadable };

    void Read();
    bool KeepDamagedCopy() const;

    std::filesystem::path file_;
    std::function<void()> saved_;
    std::map<std::string, int> values_;
    State state_ = State::Sound;
    std::string unreadable_;
    mutable bool damagedKept_ = false;
    mutable bool unsaved_ = false;
};

}  // namespace engine
