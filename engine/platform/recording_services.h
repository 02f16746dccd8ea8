#pragma once
#include <string>
#include <vector>

#include "engine/platform/recording_share_bridge.h"
#include "engine/platform/services.h"

namespace engine {

// Services that do nothing outside the process and remember what was asked: headless runs
// and tests.
class RecordingServices final : public Services {
public:
    void Quit() override { ++quitCalls; }
    bool NetworkReachable() const override { return networkReachable; }
    bool IsDevice() const override { return device; }
    bool IsDevelopmentBuild() const override { return developmentBuild; }
    std::filesystem::path DataFolder() const override { return dataFolder; }
    void DataFolderWritten() override { ++dataFolderWrites; }
    std::filesystem::path PicturesFolder() const override { return picturesFolder; }
    // A device has the share sheet; a desktop has none.
    ShareBridge* shareBridge() override { return device ? &bridge : nullptr; }
    // A browser's share sheet, when `sharesPictures`: each picture and text handed over.
    bool SharePicture(const std::filesystem::path& picture, const std::string& text) override {
        if (sharesPictures) sharedPictures.push_back({picture, text});
        return sharesPictures;
    }

    std::vector<std::string> openedUrls;
    int quitCalls = 0;
    int dataFolderWrites = 0;
    bool networkReachable = false;
    bool device = false;
    bool sharesPictures = false;
    struct SharedPicture {
        std::filesystem::path picture;
        std::string text;
    };
    std::vector<SharedPicture> sharedPictures;
    bool developmentBuild = true;
    // None by default: whoever needs a folder gives one (headless runs: a PrivateFolder).
    std::filesystem::path dataFolder;
    std::filesystem::path picturesFolder;
    RecordingShareBridge bridge;

protected:
    bool OpenAllowedUrl(const std::string& url) override {
        openedUrls.push_back(url);
        return true;
    }
};

}  // namespace engine
