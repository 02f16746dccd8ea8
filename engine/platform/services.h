#pragma once
#include <filesystem>
#include <string>

namespace engine {

class ShareBridge;

// Application services the game asks of its host.
class Services {
public:
    virtual ~Services() = default;

    // Only http, https and mailto addresses are opened; anything else is refused and logged.
    bool OpenUrl(const std::string& url);
    virtual void Quit() = 0;
    virtual bool NetworkReachable() const = 0;
    // A phone or tablet, as opposed to a desktop.
    virtual bool IsDevice() const = 0;
    virtual bool IsDevelopmentBuild() const = 0;
    virtual std::filesystem::path DataFolder() const = 0;
    // After a file in the data folder was written: a host whose folder is not the disc (a
    // browser's storage) keeps it now, so nothing written is lost with the page.
    virtual void DataFolderWritten() {}
    // Where the user keeps pictures (a desktop's "Pictures" folder).
    virtual std::filesystem::path PicturesFolder() const = 0;
    // The phone's share sheet; null where there is none (a desktop).
    virtual ShareBridge* shareBridge() { return nullptr; }
    // Hands a picture file and a line of text to the host's own way of sharing (a browser's
    // share sheet, else a download of the picture). False where the host has none, so the
    // game keeps the picture itself.
    virtual bool SharePicture(const std::filesystem::path& /*picture*/, const std::string& /*text*/) { return false; }

    static bool IsAllowedUrl(const std::string& url);

protected:
    virtual bool OpenAllowedUrl(const std::string& url) = 0;
};

}  // namespace engine
