// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/desktop_services.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/user_folders.h"

namespace engine {
namespace {

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs; empty when the file does not say.
std::filesystem::path UserDirsPictures(const std::filesystem::path& home) {
    // An XDG_CONFIG_HOME that is set but empty counts as unset, so the search falls back to
    // .config under the home folder.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path file = (config && *config ? std::filesystem::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        // The length test keeps a line that ends right after the opening quote from passing that
        // quote off as the closing one; the length passed to substr would otherwise go below zero
        // and wrap.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // For "$HOME/Pictures", substr(5) leaves "/Pictures". The leading slash has to go, since
        // joining an absolute path to home would discard home.
        if (value.rfind("$HOME", 0) == 0) return home / std::filesystem::path(value.substr(5)).relative_path();
        if (std::filesystem::path(value).is_absolute()) return value;
    }
    return {};
}

}  // namespace

DesktopServices::DesktopServices(std::function<void()> onQuit, bool developmentBuild)
    : onQuit_(std::move(onQuit)), developmentBuild_(developmentBuild) {}

void DesktopServices::Quit() {
    if (onQuit_) onQuit_();
}

// Reachable when some interface other than loopback is up; nothing is sent.
bool DesktopServices::NetworkReachable() const {
    ifaddrs* list = nullptr;
    // A failed query counts as not reachable.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) up = true;
    freeifaddrs(list);
    return up;
}

std::filesystem::path DesktopServices::DataFolder() const {
    auto folder = UserFolders::Data();
    if (!folder.empty()) return folder;
    // Made on the first call that needs it and kept in the mutable member, so later calls return
    // the same folder and the warning appears once.
    if (!privateData_) {
        privateData_.emplace();
        Log::Warning("neither HOME nor XDG_DATA_HOME is set: this run keeps its data in " + privateData_->path().string() +
                     ", removed at exit");
    }
    return privateData_->path();
}

std::filesystem::path DesktopServices::PicturesFolder() const {
    const char* home = std::getenv("HOME");
    // Without HOME there is no user-dirs file to look for, so pictures go below whatever
    // DataFolder finds, which may be this run's private folder.
    if (!home || !*home) return DataFolder() / "pictures";
    std::filesystem::path named = UserDirsPictures(home);
    return named.empty() ? std::filesystem::path(home) / "Pictures" : named;
}

bool DesktopServices::OpenAllowedUrl(const std::string& url) {
    // SDL returns 0 once the request is handed over; that does not tell whether the page loaded.
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
