// zendrik-server: the publisher's puzzle server and the tools that fill its
// bank. Each command is one entry of the table below.
#include <QGuiApplication>
#include <memory>
#include <string>

#include "cmdline/CommandTable.h"
#include "server/commands/ServerCommands.h"

namespace {

const TCommand kCommands[] = {
    {"serve", "answer download and print requests from the bank", RunServe},
    {"fill", "generate puzzles of one size and level into the bank", RunFill},
    {"import", "store puzzles made by 'zendrik-cli generate --json'", RunImport},
    {"stats", "show what the bank holds", RunStats},
};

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
    return RunCommandTable("zendrik-server", kCommands, argc, argv);
}
