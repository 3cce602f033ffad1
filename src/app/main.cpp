#include "engine/core/Log.h"
#include "game/root/CommandLine.h"
#include "game/root/GameHost.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto line = Core::CommandLine::Parse(args, error);
    if (!line) {
        std::cerr << "tindleby: " << error << "\n" << Core::CommandLine::Usage();
        return 2;
    }
    if (line->help) {
        std::cout << Core::CommandLine::Usage();
        return 0;
    }
    engine::Log::Info("tindleby: data folder {}, content {}", line->dataDir, line->contentDir);
    Core::GameHost host(*line);
    host.onStatus = [](const std::string& text) { std::cout << text << std::endl; };
    if (!host.Start()) {
        std::cerr << "tindleby: the game could not start; see the log above\n";
        return 1;
    }
    host.RunHeadless();
    host.Stop();
    std::cout << "tindleby: quit after " << line->seconds << " s" << std::endl;
    return 0;
}
