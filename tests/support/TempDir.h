#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh folder under the system temp folder, removed with everything in it when the object dies.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "tindleby-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::string String() const { return path.string(); }

private:
    std::filesystem::path path;
};

} // namespace testing_support
