#include "engine/platform/preferences.h"

#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file, std::function<void()> saved)
    : file_(std::move(file)), saved_(std::move(saved)) {
    if (!file_.empty()) Read();
}

int Preferences::Integer(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInteger(const std::string& key, int value) { values_[key] = value; }

void Preferences::Read() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Log::Warning("preferences " + file_.string() + ": cannot be read; starting from defaults");
        return;
    }
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("preferences " + file_.string() + ": damaged (not a JSON object of integers); read as empty");
        return;
    }
    for (auto& [key, value] : parsed.items()) {
        bool fits = value.is_number_integer() && value.get<long long>() >= std::numeric_limits<int>::min() &&
                    value.get<long long>() <= std::numeric_limits<int>::max();
        if (!fits) {
            Log::Warning("preferences " + file_.string() + ": \"" + key + "\" is not an integer (" + value.dump() +
                         "); ignored");
            continue;
        }
        values_[key] = value.get<int>();
    }
}

bool Preferences::Save() const {
    if (file_.empty()) return true;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    auto temporary = file_;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << nlohmann::json(values_).dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Error("preferences " + file_.string() + ": cannot write " + temporary.string());
            return false;
        }
    }
    std::filesystem::rename(temporary, file_, ec);
    if (ec) {
        Log::Error("preferences " + file_.string() + ": cannot replace the file: " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    if (saved_) saved_();
    return true;
}

}  // namespace engine
