// The built program: dispatch to the subcommand, standard input and exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ShellPipe.h"

namespace {

struct TResult {
    int Status;
    std::string Out;
};

TResult Shell(const std::string& AArguments, const std::string& AInput) {
    const std::string input = testing::TempDir() + "zendrik_cli_input.txt";
    std::ofstream(input) << AInput;
    const std::string command =
        std::string(ZENDRIK_CLI) + " " + AArguments + " < " + input + " 2>" + kNullDevice;
    FILE* pipe = OpenShellPipe(command);
    std::string out;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    return {CloseShellPipe(pipe), out};
}

} // namespace

TEST(CommandLine, DispatchesToSubcommands) {
    const std::string puzzle = "2......31......1\n";
    EXPECT_EQ(Shell("", puzzle).Status, 2);
    EXPECT_EQ(Shell("bogus", puzzle).Status, 2);
    const TResult help = Shell("--help", puzzle);
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("solve"), std::string::npos);
    EXPECT_EQ(Shell("--version", "").Out, "zendrik-cli " ZENDRIK_PROJECT_VERSION "\n");
    EXPECT_EQ(Shell("--version", "").Status, 0);
    const TResult solve = Shell("solve", puzzle);
    EXPECT_EQ(solve.Status, 0);
    EXPECT_EQ(solve.Out.rfind("unique\t1\t", 0), 0u) << solve.Out;
    EXPECT_EQ(Shell("solve --json", "x\n").Status, 1);
    EXPECT_EQ(Shell("solve --width", puzzle).Status, 2);
}
