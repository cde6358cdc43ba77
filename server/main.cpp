// zendrik-server: the publisher's puzzle server and the tools that fill its
// bank. Each command is one entry of the table below.
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "commands/ServerCommands.h"

namespace {

struct TCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const TArgs&, std::istream&, std::ostream&, std::ostream&);
};

const TCommand kCommands[] = {
    {"serve", "answer download requests from the bank", RunServe},
    {"fill", "generate puzzles of one size and level into the bank", RunFill},
    {"import", "store puzzles made by 'zendrik-cli generate --json'", RunImport},
    {"stats", "show what the bank holds", RunStats},
};

void WriteUsage(std::ostream& AOut) {
    AOut << "Usage: zendrik-server <command> [options]\n\nCommands:\n";
    for (const TCommand& command : kCommands)
        AOut << "  " << command.Name << "\t" << command.Summary << "\n";
    AOut << "\nRun 'zendrik-server <command> --help' for the options of a command.\n";
}

} // namespace

int main(int argc, char** argv) {
    // Qt SQL and the HTTP server need an application object, whatever the
    // command. Serving draws the print PDF's text, which needs the GUI one;
    // the server shows no window, so it never needs a display.
    const bool serving = argc >= 2 && std::string(argv[1]) == "serve";
    if (serving) qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> application =
        serving ? std::make_unique<QGuiApplication>(argc, argv)
                : std::make_unique<QCoreApplication>(argc, argv);
    if (argc < 2) {
        std::cerr << "zendrik-server: no command given\n\n";
        WriteUsage(std::cerr);
        return 2;
    }
    const std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        WriteUsage(std::cout);
        return 0;
    }
    for (const TCommand& command : kCommands)
        if (name == command.Name)
            return command.Run(TArgs(argv + 2, argv + argc), std::cin, std::cout, std::cerr);
    std::cerr << "zendrik-server: unknown command '" << name << "'\n\n";
    WriteUsage(std::cerr);
    return 2;
}
