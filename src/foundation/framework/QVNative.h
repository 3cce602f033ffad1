#pragma once

#include "engine/render/SoftwareRenderer.h"
#include "foundation/framework/QVSingleton.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
} // namespace engine

// The framework's bridge to the phone's runtime. On the desktop the platform calls go to the sdk stand-ins.
class QVNative : public QVSingleton<QVNative> {
public:
    static std::string FullTypeName() { return "QVNative"; }
    std::string_view TypeName() const override { return "QVNative"; }

    std::string UserLocaleCountryCode() const;
    std::string OSVersion() const;
    static bool IsLowMemory();
    void ShareTextNative(const std::string& text);
    void ShareImageNative(const std::string& text, const std::string& path);
    void PopEmailWindow(const std::string& subject, const std::string& body, const std::string& recipient);
    static bool IsFacebookAppInstalled();
    void scheduleLocalNotification(const std::string& message, int interval, int tag) {
        (void)message, (void)interval, (void)tag;
    }
    void cancelLocalNotification(int tag) { (void)tag; }
    void OpenAppStore(const std::string& appId) { (void)appId; }
    static bool IsSandbox() { return false; }

    // What the camera sees, drawn once off-screen at width x height and read back whole as an RGB24 picture
    // (no alpha, no mip chain). Null, and logged, without a camera or with a bad size.
    std::shared_ptr<engine::Texture2D> Capture(const engine::Camera* camera, int width, int height);
    // Writes the picture as "<data folder>/<fileName>.jpg" (quality 75), replacing any file there, and returns
    // that path. fileName is a bare name: one with '/', '\\', "..", or NUL, an empty one, an empty picture or
    // a failed write is logged and gives "".
    std::string SaveImage(const std::shared_ptr<const engine::Texture2D>& texture, const std::string& fileName);

protected:
    void Awake() override;

private:
    // Kept for the manager's life, so repeated captures decode each sprite picture once.
    engine::SoftwareRenderer captureRenderer;
};
