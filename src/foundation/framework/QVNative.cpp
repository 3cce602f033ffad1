/*
 * Passes sharing, mail and installed-package queries to the native bridge, answers questions about
 * the device, and turns a camera's view into a JPEG on disk. Capture produces a picture in memory
 * and SaveImage encodes and stores one, so a screenshot flows from the first into the second. Both
 * signal failure through their result, a null picture or an empty path, which the caller has to
 * check before going on.
 */
#include "foundation/framework/QVNative.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "sdk/NativeBridge.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

std::string QVNative::UserLocaleCountryCode() const { return engine::Device::LocaleCountry(); }

std::string QVNative::OSVersion() const { return engine::Device::Info().osRelease; }

// The limit itself does not count as low: 899 MB does, 900 MB does not.
bool QVNative::IsLowMemory() { return engine::Device::Info().systemMemoryMB < 900; }

void QVNative::ShareTextNative(const std::string& text) { sdk::NativeBridge::ShareText(text); }

void QVNative::ShareImageNative(const std::string& text, const std::string& path) {
    sdk::NativeBridge::ShareImage(text, path);
}

void QVNative::PopEmailWindow(const std::string& subject, const std::string& body, const std::string& recipient) {
    sdk::NativeBridge::SendMail(subject, body, recipient);
}

// Looks for the app's Android package name in the list the bridge reports; an empty list simply
// gives false.
bool QVNative::IsFacebookAppInstalled() {
    auto packages = sdk::NativeBridge::InstalledPackages();
    return std::find(packages.begin(), packages.end(), "com.facebook.katana") != packages.end();
}

std::shared_ptr<engine::Texture2D> QVNative::Capture(const engine::Camera* camera, int width, int height) {
    if (camera == nullptr) {
        engine::Log::Warning("QVNative.Capture: no camera");
        return nullptr;
    }
    // The platform reads the rectangle (0, 0, width, height) of a target of the same size: the whole picture.
    auto picture = captureRenderer.Render(*camera, width, height, engine::TextureFormat::RGB24);
    if (!picture) {
        engine::Log::Warning("QVNative.Capture: nothing captured at {}x{}", width, height);
    }
    return picture;
}

std::string QVNative::SaveImage(const std::shared_ptr<const engine::Texture2D>& texture, const std::string& fileName) {
    namespace fs = std::filesystem;
    // A bare name only: anything that could name another folder would let a caller write outside the data folder.
    static constexpr std::string_view kSeparatorsAndNul{"/\\\0", 3};
    // The separator set carries an explicit length of 3 because its last member is a NUL, which
    // would otherwise end the literal early. A single dot is allowed: "v1.2" passes, "a/b" and
    // "a..b" do not.
    if (fileName.empty() || fileName.find_first_of(kSeparatorsAndNul) != std::string::npos ||
        fileName.find("..") != std::string::npos) {
        // Quoted and escaped: the name may hold a NUL or control characters.
        engine::Log::Warning("QVNative.SaveImage: refused file name {:?}", fileName);
        return {};
    }
    if (texture == nullptr || texture->IsEmpty()) {
        engine::Log::Warning("QVNative.SaveImage: no picture for '{}'", fileName);
        return {};
    }
    const std::string& folder = engine::Application::PersistentDataPath();
    if (folder.empty()) {
        engine::Log::Warning("QVNative.SaveImage: no data folder for '{}'", fileName);
        return {};
    }
    std::vector<uint8_t> bytes = texture->EncodeToJPG();
    if (bytes.empty()) {
        return {};
    }
    std::error_code error;
    // A failure here is not examined; if the folder is still missing, the stream below cannot open
    // and the write check reports it.
    fs::create_directories(folder, error);
    const fs::path target = fs::path(folder) / (fileName + ".jpg");
    // Written beside the target and renamed over it, so a reader never sees half a picture.
    const fs::path partial = fs::path(folder) / (fileName + ".jpg.partial");
    {
        // The enclosing block closes the stream before the rename, since Windows can refuse to
        // rename a file that is still open.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // One test covers opening, writing and flushing, because a stream that failed earlier
        // stays failed. Without the flush, an error in the buffered tail would surface in the
        // destructor, where nobody sees it.
        if (!out.flush()) {
            engine::Log::Error("QVNative.SaveImage: cannot write '{}'", partial.string());
            // Closed first for the same reason as above: an open file may resist removal.
            out.close();
            fs::remove(partial, error);
            return {};
        }
    }
    fs::rename(partial, target, error);
    if (error) {
        engine::Log::Error("QVNative.SaveImage: cannot replace '{}': {}", target.string(), error.message());
        std::error_code ignored;
        // Clears away the leftover partial file; the previous picture, if there was one, keeps its
        // name.
        fs::remove(partial, ignored);
        return {};
    }
    return target.string();
}

// The base runs first because it decides which instance stays and may destroy this object as a
// duplicate. An object already destroyed must not be marked to survive scene changes.
void QVNative::Awake() {
    QVSingleton<QVNative>::Awake();
    if (!GetGameObject()->IsDestroyed()) {
        engine::SceneManager::DontDestroyOnLoad(GetGameObject());
    }
}
