#pragma once
#include "engine/platform/services.h"

namespace engine {

// Services in a web page: links open as a tapped link would, the data folder is the page's
// persistent storage (IndexedDB, mounted at kDataFolder by the page before the game starts),
// a shared picture goes to the browser's share sheet or is downloaded.
class BrowserServices final : public Services {
public:
    static constexpr const char* kDataFolder = "/save";

    // Leaves the page, as the browser's back would.
    void Quit() override;
    bool NetworkReachable() const override;
    // A touch screen as the main pointer.
    bool IsDevice() const override;
    bool IsDevelopmentBuild() const override { return false; }
    std::filesystem::path DataFolder() const override { return kDataFolder; }
    // Copies the data folder into the browser's storage at once.
    void DataFolderWritten() override;
    // A page has no pictures folder of its own: they are kept with the game's data.
    std::filesystem::path PicturesFolder() const override { return DataFolder() / "pictures"; }
    // The browser's share sheet with the picture as a file where it takes one, else a download.
    bool SharePicture(const std::filesystem::path& picture, const std::string& text) override;

protected:
    bool OpenAllowedUrl(const std::string& url) override;
};

}  // namespace engine
