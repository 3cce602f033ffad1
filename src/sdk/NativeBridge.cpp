/*
 * Turns each share and mail request into a CallLog entry whose arguments are joined with '|', and
 * keeps a package list that is handed out as a copy. A runtime reset empties the list in its Sdk
 * phase.
 */
#include "sdk/NativeBridge.h"

#include "engine/core/Runtime.h"
#include "sdk/CallLog.h"

namespace sdk {
namespace {
// Built on first use, so it exists even for a caller that runs during static initialisation.
std::vector<std::string>& Packages() {
    static std::vector<std::string> packages;
    return packages;
}
const bool registered = engine::Runtime::RegisterReset(
    "NativeBridge", [] { NativeBridge::Reset(); }, engine::Runtime::Phase::Sdk);
} // namespace

void NativeBridge::ShareText(const std::string& text) { CallLog::Record("NativeBridge", "ShareText", text); }

void NativeBridge::ShareImage(const std::string& text, const std::string& path) {
    CallLog::Record("NativeBridge", "ShareImage", text + "|" + path);
}

// SendMail("a", "b", "c") is recorded with the text "a|b|c".
void NativeBridge::SendMail(const std::string& subject, const std::string& body, const std::string& recipient) {
    CallLog::Record("NativeBridge", "SendMail", subject + "|" + body + "|" + recipient);
}

std::vector<std::string> NativeBridge::InstalledPackages() { return Packages(); }

void NativeBridge::SetInstalledPackages(std::vector<std::string> packages) { Packages() = std::move(packages); }

void NativeBridge::Reset() { Packages().clear(); }

} // namespace sdk
