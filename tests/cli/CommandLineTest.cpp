// The built program: dispatch to the subcommands, and what a user sees with
// awkward command lines, standard input and standard output.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "ShellPipe.h"

namespace {

// The exit status plus the whole standard output and standard error of one run.
struct TResult {
    int Status;
    std::string Out;
    std::string Err;
};

std::string ReadFile(const std::string& APath) {
    std::ifstream in(APath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with AArguments through the shell, standard input from a
// file holding AInput unless ARedirect redirects it (or the output) itself.
TResult Shell(const std::string& AArguments, const std::string& AInput, const std::string& ARedirect = "") {
    // Both temporary files have fixed names, so each run overwrites the previous run's files, and
    // runs must not overlap.
    const std::string input = testing::TempDir() + "zendrik_cli_input.txt";
    const std::string errors = testing::TempDir() + "zendrik_cli_errors.txt";
    std::ofstream(input) << AInput;
    // ARedirect follows the input redirection, and the shell applies redirections left to right.
    // So a "< /" there replaces the input file, and "solve < file < /" reads the root folder.
    const std::string command =
        std::string(ZENDRIK_CLI) + " " + AArguments + " < " + input + " " + ARedirect + " 2>" + errors;
    FILE* pipe = OpenShellPipe(command);
    std::string out;
    char buffer[4096];
    // Reads until fread returns 0, at the end of the output or on an error.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    const int status = CloseShellPipe(pipe);
    return {status, out, ReadFile(errors)};
}

} // namespace

TEST(CommandLine, DispatchesToSubcommands) {
    const std::string puzzle = "2......31......1\n";
    // A missing or unknown subcommand and an option lacking its value are expected to exit with 2,
    // input that is not a puzzle with 1, and help and version with 0.
    EXPECT_EQ(Shell("", puzzle).Status, 2);
    EXPECT_EQ(Shell("bogus", puzzle).Status, 2);
    const TResult help = Shell("--help", puzzle);
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("solve"), std::string::npos);
    EXPECT_EQ(Shell("--version", "").Out, "zendrik-cli " ZENDRIK_PROJECT_VERSION "\n");
    EXPECT_EQ(Shell("--version", "").Status, 0);
    const TResult solve = Shell("solve", puzzle);
    EXPECT_EQ(solve.Status, 0);
    // rfind at position 0 only checks that the output starts with this prefix.
    EXPECT_EQ(solve.Out.rfind("unique\t1\t", 0), 0u) << solve.Out;
    EXPECT_EQ(Shell("solve --json", "x\n").Status, 1);
    EXPECT_EQ(Shell("solve --width", puzzle).Status, 2);
}

TEST(CommandLine, AwkwardCommandLines) {
    struct TCase {
        const char* Arguments;
        const char* Input;
        const char* Redirect; // after the standard input redirection
        int Status;
        const char* Err; // the start of standard error, or "" for none
    };
    const char* puzzle = "2......31......1\n";
    // Expected statuses: 0 for success, 1 for a puzzle with a repeated value, 2 for a bad option
    // or argument, 3 for a generate run that gives up, and 4 for a failure to read standard input
    // or write standard output.
    const TCase cases[] = {
        {"solve", puzzle, "", 0, ""},
        {"solve -h", puzzle, "", 0, ""},
        {"explain --help", puzzle, "", 0, ""},
        {"solve", "1..1............\n", "", 1, ""},
        {"explain", "4...4...........\n", "", 1, ""},
        {"solve --frobnicate", puzzle, "", 2, "zendrik-cli solve: unknown option '--frobnicate'"},
        {"explain --lang de", puzzle, "", 2, "zendrik-cli explain: option '--lang' takes en or fr, not 'de'"},
        {"generate --symmetry spiral", "", "", 2, "zendrik-cli generate: --symmetry takes"},
        {"generate --size 7", "", "", 2, "zendrik-cli generate: Invalid puzzle geometry (7, 1)"},
        {"generate --size 4 --level medium --max-attempts 10", "", "", 3,
         "zendrik-cli generate: no Medium 4x4 puzzle came out in 10 attempts (--max-attempts)"},
#ifndef _WIN32
        // POSIX shell redirections: a folder, a closed descriptor, a full device.
        {"solve", puzzle, "< /", 4, "zendrik-cli solve: cannot read standard input"},
        {"explain", puzzle, "<&-", 4, "zendrik-cli explain: cannot read standard input"},
        {"solve", puzzle, "> /dev/full", 4, "zendrik-cli solve: cannot write standard output"},
        {"solve --json", puzzle, ">&-", 4, "zendrik-cli solve: cannot write standard output"},
        {"generate --size 4 --seed 1", "", "> /dev/full", 4,
         "zendrik-cli generate: cannot write standard output"},
#endif
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Arguments) + " " + c.Redirect);
        const TResult result = Shell(c.Arguments, c.Input, c.Redirect);
        EXPECT_EQ(result.Status, c.Status);
        // An empty Err means standard error must stay empty; otherwise only its start is compared.
        if (*c.Err == '\0')
            EXPECT_EQ(result.Err, "");
        else
            EXPECT_EQ(result.Err.rfind(c.Err, 0), 0u) << result.Err;
    }
}
