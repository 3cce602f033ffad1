/*
 * Gives fuzz targets one engine start per process and a way to report a failed check. StartEngine
 * runs the engine on a new temporary folder and registers its removal for exit; the path in
 * DataDir doubles as the mark that the start was already made.
 */
#include "fuzz/FuzzSupport.h"

#include "engine/core/Engine.h"
#include "game/root/Registration.h"

#include <cstdlib>
#include <filesystem>
#include <sanitizer/common_interface_defs.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzz_support {
namespace {

std::string& DataDir() {
    static std::string dir;
    return dir;
}

void RemoveDataDir() {
    // The engine stops before its data folder is deleted under it.
    engine::Engine::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(DataDir(), ignored);
}

} // namespace

void Fail(std::string_view what) {
    // The sanitizer's report channel stays open when libFuzzer closes the target's own output.
    const std::string line = "fuzz check failed: " + std::string(what);
    __sanitizer_report_error_summary(line.c_str());
    std::abort();
}

void StartEngine() {
    if (!DataDir().empty()) {
        return;
    }
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tindleby-fuzz-XXXXXX").string();
    Check(::mkdtemp(pattern.data()) != nullptr, "cannot make a data folder");
    DataDir() = pattern;
    engine::EngineOptions options;
    options.dataDir = pattern;
    options.contentDir = TINDLEBY_CONTENT_DIR;
    Check(static_cast<bool>(engine::Engine::Initialize(options)), "the engine did not start");
    Core::RegisterAll();
    // DataDir's string was built before this registration, so it is destroyed only after the
    // handler has run.
    std::atexit(RemoveDataDir);
}

} // namespace fuzz_support
