#pragma once

#include "support/TempDir.h"

#include <string>

namespace testing_support {

// A copy of the shipped content folder that a test may break: files replaced or removed, for runs that must see
// the fault. Removed with everything in it when the object dies.
class ContentCopy {
public:
    ContentCopy();

    // Writes text to a file given relative to the content folder, creating folders as needed.
    void Write(const std::string& relative, const std::string& text) const;
    void Remove(const std::string& relative) const;

    const std::filesystem::path& Path() const { return folder.Path(); }
    std::string String() const { return folder.String(); }

private:
    TempDir folder;
};

} // namespace testing_support
