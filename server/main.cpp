// zendrik-server: the publisher's puzzle server and the tools that fill its
// bank. Each command is one entry of the table below.
#include <QCoreApplication>

#include "cli/CommandTable.h"
#include "commands/ServerCommands.h"

namespace {

const TCommand kCommands[] = {
    {"serve", "answer download requests from the bank", RunServe},
    {"fill", "generate puzzles of one size and level into the bank", RunFill},
    {"import", "store puzzles made by 'zendrik-cli generate --json'", RunImport},
    {"stats", "show what the bank holds", RunStats},
};

} // namespace

int main(int argc, char** argv) {
    // Qt SQL and the HTTP server need an application object, whatever the command.
    QCoreApplication application(argc, argv);
    return RunCommandTable("zendrik-server", kCommands, argc, argv);
}
