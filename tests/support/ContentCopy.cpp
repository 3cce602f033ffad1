/*
 * Fills a temporary folder with the content files, then replaces or deletes single files there.
 */
#include "support/ContentCopy.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

namespace fs = std::filesystem;

ContentCopy::ContentCopy() : folder("tindleby-content") {
    fs::copy(TINDLEBY_CONTENT_DIR, folder.Path(), fs::copy_options::recursive);
}

void ContentCopy::Write(const std::string& relative, const std::string& text) const {
    fs::path file = folder.Path() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void ContentCopy::Remove(const std::string& relative) const {
    // fs::remove returns false when nothing was there, so a mistyped path throws instead of
    // letting the test run on unbroken content.
    if (!fs::remove(folder.Path() / relative)) {
        throw std::logic_error("the content copy has no " + relative + " to remove");
    }
}

} // namespace testing_support
