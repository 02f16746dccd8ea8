// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/browser_services.h"

#include <emscripten.h>

#include "engine/platform/log.h"

namespace engine {

void BrowserServices::Quit() {
    static bool told = false;
    if (!told) Log::Info("a web page is not closed by the game; leave it with the browser");
    told = true;
}

bool BrowserServices::NetworkReachable() const { return EM_ASM_INT({ return navigator.onLine ? 1 : 0; }) != 0; }

bool BrowserServices::IsDevice() const {
    return EM_ASM_INT({ return window.matchMedia && window.matchMedia('(pointer: coarse)').matches ? 1 : 0; }) != 0;
}

void BrowserServices::DataFolderWritten() {
    EM_ASM({ Module.starwrapStore(); });
}

bool BrowserServices::OpenAllowedUrl(const std::string& url) {
    // A blocked pop-up is the browser's choice, not a failure of the link.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}

}  // namespace engine
