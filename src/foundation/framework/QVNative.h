#pragma once

#include "foundation/framework/QVSingleton.h"

#include <memory>
#include <string>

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

protected:
    void Awake() override;
};
