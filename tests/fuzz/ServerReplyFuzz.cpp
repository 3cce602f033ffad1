// The game-server reply handler on any body and HTTP status: what a hostile or broken server could send. It answers
// with a reply only for a 2xx JSON body whose "result"."status" is the number 0, and never throws or crashes.

#include "fuzz/FuzzSupport.h"
#include "game/server/NetworkHelper.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte picks how the transfer ended, the rest is the body.
    NetworkHelper::HttpResult result;
    if (size > 0) {
        switch (data[0] % 4) {
            case 0:
                result.status = 200;
                result.text = std::string(fuzz_support::AsText(data + 1, size - 1));
                break;
            case 1:
                result.status = 201 + data[0] % 98;
                result.text = std::string(fuzz_support::AsText(data + 1, size - 1));
                break;
            case 2:
                // An error status carries no text; its body is never read.
                result.status = 500;
                result.error = "error status";
                break;
            default:
                result.error = std::string(fuzz_support::AsText(data + 1, size - 1));
                break;
        }
    }
    nlohmann::json root;
    const bool answered = NetworkHelper::ReadReply("User/loadData", result, root);
    if (answered) {
        fuzz_support::Check(result.text.has_value(), "a reply without a body was answered");
        fuzz_support::Check(NetworkHelper::IsSuccess(root), "an answered reply is not a success");
        // What the services read of a reply: members by name, of any kind.
        for (const char* name : {"authKey", "saveData", "updatedAt", "count"}) {
            if (auto member = root.find(name); member != root.end()) {
                (void)member->dump();
            }
        }
    } else {
        fuzz_support::Check(root.is_null(), "a refused reply left a root behind");
    }
    return 0;
}
