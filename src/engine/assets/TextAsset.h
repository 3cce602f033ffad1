#pragma once

#include <string>

namespace engine {

// The raw text of a content file (.json or .txt); `name` is the last segment of its resource path.
struct TextAsset {
    std::string name;
    std::string text;
};

} // namespace engine
