/*
 * Runs StartCommand over a table of cases. A help option prints usage to standard output and exits
 * OK without calling the parse callback, even after a bad option. An unknown option gives a usage
 * error, with the message and the usage on the error stream. Good arguments return no status, so
 * the command goes on with what the callback parsed.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cmdline/ArgParser.h"
#include "cmdline/CommandStart.h"

TEST(CommandStart, HelpUsageErrorOrGoOn) {
    const auto usage = [](std::ostream& AOut) { AOut << "Usage: tool run\n"; };
    struct TCase {
        std::vector<std::string> Args;
        std::optional<int> Status;
        std::string Out, Err;
        bool Parsed;
    } cases[] = {
        // Help wins over a bad option, and parsing never starts.
        {{"--bogus", "-h"}, ExitOk, "Usage: tool run\n", "", false},
        {{"--help"}, ExitOk, "Usage: tool run\n", "", false},
        {{"--bogus"}, ExitUsage, "", "tool run: unknown option '--bogus'\n\nUsage: tool run\n", true},
        {{"--count", "3"}, std::nullopt, "", "", true},
    };
    for (const TCase& c : cases) {
        std::ostringstream out, err;
        bool parsed = false;
        // The callback stores the parsed value here. Only the case that returns no status checks
        // it, expecting 3 from "--count 3".
        long long count = 0;
        const std::optional<int> status = StartCommand(
            c.Args, "tool run", usage,
            [&] {
                parsed = true;
                count = TParsedArgs(c.Args, {{"count", true}}).Integer("count", 0, 0, 9);
            },
            out, err);
        EXPECT_EQ(status, c.Status) << c.Args.front();
        EXPECT_EQ(out.str(), c.Out) << c.Args.front();
        EXPECT_EQ(err.str(), c.Err) << c.Args.front();
        EXPECT_EQ(parsed, c.Parsed) << c.Args.front();
        if (!c.Status) {
            EXPECT_EQ(count, 3);
        }
    }
}
