// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/preferences.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/platform/bounded_json.h"
#include "engine/platform/log.h"
#include "engine/platform/safe_file.h"

namespace engine {
namespace {
// A store is one flat object; anything nested is damage, found without building deep trees.
constexpr int kStoreDepth = 2;
// Enough lines to see what is wrong with a store without one line per key of a huge one.
constexpr int kReportedKeys = 5;

// The parser stores non-negative integers as unsigned, so these are compared as unsigned first; a
// value above the int64_t range would otherwise wrap and could seem to fit. 3000000000 is refused,
// and so are 1.0 and true, which are not integers in JSON terms.
bool FitsInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    return value.is_number_integer() && value.get<int64_t>() >= std::numeric_limits<int>::min() &&
           value.get<int64_t>() <= std::numeric_limits<int>::max();
}

// The stamp is local time to the second, so two calls within a second give the same name; the
// caller has to look for a free one.
std::string DatedName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return file.string() + ".damaged-" + stamp;
}
}  // namespace

Preferences::Preferences(std::filesystem::path file, std::function<void()> saved)
    : file_(std::move(file)), saved_(std::move(saved)) {
    // An empty path makes a store that lives in memory: nothing is read, and Save succeeds without
    // writing.
    if (!file_.empty()) Read();
}

int Preferences::Integer(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInteger(const std::string& key, int value) { values_[key] = value; }

// Besides filling values_, this sets the state that decides what Save may do: Unreadable blocks
// saving, Damaged demands a kept copy first. A missing file changes nothing and is simply created
// by the first save.
void Preferences::Read() {
    const std::string label = "preferences " + file_.string();
    auto contents = SafeFile::Read(file_, kMaxBytes);
    switch (contents.status) {
        case SafeFile::Status::Missing: return;
        case SafeFile::Status::Unreadable:
            // The contents may be perfectly good, so Save must not replace them with defaults.
            state_ = State::Unreadable;
            unreadable_ = contents.why;
            Log::Warning(label + ": cannot be read (" + contents.why + "); starting from defaults and leaving the file as it is");
            return;
        case SafeFile::Status::TooLarge:
            state_ = State::Damaged;
            Log::Warning(label + ": damaged (" + contents.why + "); read as empty, kept under a dated name at the next save");
            return;
        case SafeFile::Status::Read:
            // Integers that could be read are in values_ even when Parse returns false; the false
            // makes Save keep the old file with the entries that were dropped.
            if (!Parse(contents.text, label, values_)) state_ = State::Damaged;
            return;
    }
}

bool Preferences::Parse(const std::string& text, const std::string& label, std::map<std::string, int>& values) {
    BoundedJson::Error error;
    auto parsed = BoundedJson::Parse(text, error, kStoreDepth);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning(label + ": damaged (not a JSON object of integers); read as empty, kept under a dated name at the next save");
        return false;
    }
    int dropped = 0;
    for (auto& [key, value] : parsed.items()) {
        if (FitsInt(value)) {
            // Later members of the object do not depend on earlier ones, so one bad value costs
            // that key alone.
            values[key] = value.get<int>();
        } else if (++dropped <= kReportedKeys) {
            Log::Warning(label + ": \"" + BoundedJson::Excerpt(key) + "\" is not an integer (" +
                         BoundedJson::Describe(value) + "); ignored");
        }
    }
    // With eight bad keys, five get a line of their own and this one reports the other 3.
    if (dropped > kReportedKeys)
        Log::Warning(label + ": " + std::to_string(dropped - kReportedKeys) + " more keys are not integers; ignored");
    if (dropped > 0) Log::Warning(label + ": the file as it was is kept under a dated name at the next save");
    return dropped == 0;
}

bool Preferences::KeepDamagedCopy() const {
    // One copy per object is enough: after a successful save the file holds our own output, and a
    // retry after a failed one needs no second copy.
    if (damagedKept_) return true;
    std::string base = DatedName(file_), name = base;
    std::error_code ec;
    // Tries the base name, then "-2", "-3" and so on. symlink_status does not follow links, so a
    // dangling link also counts as a taken name.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
        name = base + "-" + std::to_string(n);
    // A second name for the same bytes: nothing is copied and nothing can be half-written.
    bool kept = ::link(file_.c_str(), name.c_str()) == 0 || errno == ENOENT;
    // Reached when the link fails for a reason other than a missing file, for example on a file
    // system without hard links. The error code makes a failed copy return false instead of
    // throwing.
    if (!kept) kept = std::filesystem::copy_file(file_, name, ec);
    if (!kept) {
        Log::Error("preferences " + file_.string() + ": not saved: cannot keep the damaged file as " + name);
        return false;
    }
    // If the damaged file had vanished there was nothing to keep, and no copy is announced.
    if (std::filesystem::exists(name, ec)) Log::Warning("preferences " + file_.string() + ": the damaged file is kept as " + name);
    damagedKept_ = true;
    return true;
}

bool Preferences::Save() const {
    // There is no file to write, so the values count as saved; the saved_ callback is not run.
    if (file_.empty()) {
        unsaved_ = false;
        return true;
    }
    if (state_ == State::Unreadable) {
        Log::Error("preferences " + file_.string() + ": not saved: the file could not be read (" + unreadable_ +
                   "), so it is left as it is");
        return false;
    }
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // This must come before Replace, which puts the new contents under the file's name. A linked
    // copy shares the old file's bytes, so Replace must go on swapping in a new file and not
    // rewrite the old one in place.
    if (state_ == State::Damaged && !KeepDamagedCopy()) return false;
    std::string error;
    // The map is sorted by key, so the same values give the same text.
    if (!SafeFile::Replace(file_, nlohmann::json(values_).dump(2) + "\n", error)) {
        Log::Error("preferences " + file_.string() + ": not saved: " + error);
        return false;
    }
    SafeFile::RemoveStaleTemporaries(file_);
    // Cleared once the file is replaced; each failure above returns with the flag untouched, so
    // the values still count as unsaved. The callback comes last and runs with the new file in
    // place.
    unsaved_ = false;
    if (saved_) saved_();
    return true;
}

}  // namespace engine
