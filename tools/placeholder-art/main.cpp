/*
 * Loads the whole family list first and hands it to WriteMissing only once it has parsed, so a bad
 * list ends the run before any picture is written.
 */
#include "PlaceholderArt.h"

#include <fstream>
#include <iostream>
#include <sstream>

// placeholder_art CONTENT_DIR FAMILIES_JSON: writes a picture for every sprite the content names and has none of.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: placeholder_art CONTENT_DIR FAMILIES_JSON\n";
        // 2 marks a wrong call; 1 marks a failure while running.
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "placeholder_art: cannot read " << argv[2] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string why;
    auto families = tools::PlaceholderArt::ParseFamilies(text.str(), why);
    if (!families) {
        std::cerr << "placeholder_art: " << argv[2] << ": " << why << "\n";
        return 1;
    }
    tools::PlaceholderArt::Written result = tools::PlaceholderArt::WriteMissing(argv[1], *families);
    for (const std::string& path : result.written) {
        std::cout << "placeholder_art: wrote " << path << ".png\n";
    }
    for (const std::string& problem : result.problems) {
        std::cerr << "placeholder_art: " << problem << "\n";
    }
    // Written pictures do not outweigh problems: three written and one problem still gives 1,
    // while nothing written and no problems gives 0.
    return result.problems.empty() ? 0 : 1;
}
