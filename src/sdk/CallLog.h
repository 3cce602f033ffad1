#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// Every stand-in records the calls the game made of it, so tests can assert on what the platform was asked.
class CallLog {
public:
    static void Record(std::string_view service, std::string_view call, std::string_view detail = {});
    static std::vector<std::string> Calls(std::string_view service = {});
    static bool Has(std::string_view service, std::string_view call);
    static void Clear();
};

} // namespace sdk
