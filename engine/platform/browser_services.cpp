/*
 * Passes each request to the page's JavaScript, through functions the page must have put on
 * `Module` or straight to the browser's own objects.
 */
#include "engine/platform/browser_services.h"

#include <emscripten.h>

namespace engine {

void BrowserServices::Quit() {
    EM_ASM({ Module.starwrapLeave(); });
}

bool BrowserServices::NetworkReachable() const { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

bool BrowserServices::IsDevice() const {
    return EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
}

void BrowserServices::DataFolderWritten() {
    EM_ASM({ Module.starwrapStore(); });
}

// The pointers are turned into JavaScript strings during the call, so both arguments need only
// outlive it. True means the page was asked, not that anything was shared.
bool BrowserServices::SharePicture(const std::filesystem::path& picture, const std::string& text) {
    EM_ASM({ Module.starwrapShare(UTF8ToString($0), UTF8ToString($1)); }, picture.c_str(), text.c_str());
    return true;
}

bool BrowserServices::OpenAllowedUrl(const std::string& url) {
    // A blocked pop-up is the browser's choice, not a failure of the link.
    EM_ASM({ Module.starwrapOpen(UTF8ToString($0)); }, url.c_str());
    return true;
}

}  // namespace engine
