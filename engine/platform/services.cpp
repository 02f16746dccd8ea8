#include "engine/platform/services.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/log.h"

namespace engine {

bool Services::IsAllowedUrl(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    bool controls = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (controls) return false;
    if (scheme == "mailto") return url.size() > colon + 1;
    return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

bool Services::OpenUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("refused to open \"" + url + "\": only http, https and mailto addresses are opened");
        return false;
    }
    return OpenAllowedUrl(url);
}

}  // namespace engine
