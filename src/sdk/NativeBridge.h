#pragma once

#include <string>
#include <vector>

namespace sdk {

// Stand-in for the engine's bridge to the phone's runtime: share sheet, mail chooser and installed packages.
// The desktop has none of them, so each call is recorded for tests and tools to read.
class NativeBridge {
public:
    static void ShareText(const std::string& text);
    static void ShareImage(const std::string& text, const std::string& path);
    static void SendMail(const std::string& subject, const std::string& body, const std::string& recipient);
    static std::vector<std::string> InstalledPackages();
    static void SetInstalledPackages(std::vector<std::string> packages);
    static void Reset();
};

} // namespace sdk
