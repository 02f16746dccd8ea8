// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/services.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/bounded_json.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
// Longer addresses are cut or dropped by some openers, which still report success.
constexpr size_t kMaxUrl = 2000;

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// %XX escapes decoded once.
std::string UnescapedOnce(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// %XX escapes decoded until none is left, so a header name escaped twice ("%2561ttach", which
// a mail program decodes again) is seen for what it is. Every pass that changes the text
// shortens it, so this ends.
std::string Unescaped(std::string text) {
    for (std::string once = UnescapedOnce(text); once != text; once = UnescapedOnce(text)) text = std::move(once);
    return text;
}

// A mail address may carry a subject and a body, but no header that makes the mail program
// attach a local file. Some mail programs also part headers with ';'.
bool AttachesFiles(const std::string& mailto) {
    std::string headers = Lowered(Unescaped(mailto));
    for (size_t at = headers.find_first_of("?&;"); at != std::string::npos; at = headers.find_first_of("?&;", at + 1)) {
        std::string name = headers.substr(at + 1, headers.find('=', at + 1) - at - 1);
        if (name.find("attach") != std::string::npos) return true;
    }
    return false;
}
}  // namespace

bool Services::IsAllowedUrl(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos || url.size() > kMaxUrl) return false;
    std::string scheme = Lowered(url.substr(0, colon));
    bool controls = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (controls) return false;
    if (scheme == "mailto") return url.size() > colon + 1 && !AttachesFiles(url);
    return (scheme == "http" || scheme == "https") && url.compare(colon, 3, "://") == 0 && url.size() > colon + 3;
}

bool Services::OpenUrl(const std::string& url) {
    if (!IsAllowedUrl(url)) {
        Log::Warning("refused to open \"" + BoundedJson::Excerpt(url, 200) + "\": only http, https and mailto addresses of at most " +
                     std::to_string(kMaxUrl) + " characters are opened, and no mail that attaches files");
        return false;
    }
    return OpenAllowedUrl(url);
}

}  // namespace engine
