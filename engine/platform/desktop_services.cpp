#include "engine/platform/desktop_services.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include "engine/platform/log.h"
#include "engine/platform/user_folders.h"

namespace engine {

DesktopServices::DesktopServices(std::function<void()> onQuit, bool developmentBuild)
    : onQuit_(std::move(onQuit)), developmentBuild_(developmentBuild) {}

void DesktopServices::Quit() {
    if (onQuit_) onQuit_();
}

// Reachable when some interface other than loopback is up; nothing is sent.
bool DesktopServices::NetworkReachable() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
    freeifaddrs(list);
    return up;
}

std::filesystem::path DesktopServices::DataFolder() const {
    auto folder = UserFolders::Data();
    return folder.empty() ? std::filesystem::temp_directory_path() / "starwrap" : folder;
}

bool DesktopServices::OpenAllowedUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
