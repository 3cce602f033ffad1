#include "foundation/framework/QVNative.h"

#include "engine/Device.h"
#include "sdk/NativeBridge.h"

#include <algorithm>

std::string QVNative::UserLocaleCountryCode() const { return engine::Device::LocaleCountry(); }

std::string QVNative::OSVersion() const { return engine::Device::Info().osRelease; }

bool QVNative::IsLowMemory() { return engine::Device::Info().systemMemoryMB < 900; }

void QVNative::ShareTextNative(const std::string& text) { sdk::NativeBridge::ShareText(text); }

void QVNative::ShareImageNative(const std::string& text, const std::string& path) {
    sdk::NativeBridge::ShareImage(text, path);
}

void QVNative::PopEmailWindow(const std::string& subject, const std::string& body, const std::string& recipient) {
    sdk::NativeBridge::SendMail(subject, body, recipient);
}

bool QVNative::IsFacebookAppInstalled() {
    auto packages = sdk::NativeBridge::InstalledPackages();
    return std::find(packages.begin(), packages.end(), "com.facebook.katana") != packages.end();
}

void QVNative::Awake() {
    QVSingleton<QVNative>::Awake();
    if (!GetGameObject()->IsDestroyed()) {
        engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    }
}
