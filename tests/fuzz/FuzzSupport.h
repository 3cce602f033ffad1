#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz_support {

// The input as text, bytes as they are (NULs and invalid UTF-8 included).
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A broken promise of the code under test: prints what and aborts, so libFuzzer keeps the input as a crash.
[[noreturn]] void Fail(std::string_view what);

inline void Check(bool condition, std::string_view what) {
    if (!condition) {
        Fail(what);
    }
}

// A run of the engine for targets that need one (scenes, resources): a fresh data folder, the shipped content and
// every component type registered. Started once per process; removed at exit.
void StartEngine();

} // namespace fuzz_support
