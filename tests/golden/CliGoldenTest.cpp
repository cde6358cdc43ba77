// zendrik-cli's output, byte for byte, against the files in expected/: a
// change of structure must not change a single rated level, solution or log
// entry. The inputs hold only lines that solve in well under the time budget,
// so the time limit never decides a result.
//
// When the output changes on purpose, write the files again with
//   ZENDRIK_UPDATE_GOLDEN=1 ctest --test-dir build -R cli_golden
// and review the difference before committing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

struct TGoldenRun {
    const char* Name; // file name in expected/, and the test's name
    const char* Arguments;
    const char* Input; // file in input/, or nullptr for none
};

const TGoldenRun kRuns[] = {
    {"solve", "solve --json --log", "puzzles.txt"},
    {"solve_no_branch", "solve --json --log --no-branch", "puzzles.txt"},
    {"solve_width2", "solve --json --log --width 2", "puzzles-width2.txt"},
    {"solve_width3", "solve --json --log --width 3", "puzzles-width3.txt"},
    {"solve_width4", "solve --json --log --width 4", "puzzles-width4.txt"},
    {"solve_width5", "solve --json --log --width 5", "puzzles-width5.txt"},
    {"solve_width6", "solve --json --log --width 6", "puzzles-width6.txt"},
    {"solve_width7", "solve --json --log --width 7", "puzzles-width7.txt"},
    {"solve_width8", "solve --json --log --width 8", "puzzles-width8.txt"},
    {"generate_4", "generate --json --size 4 --count 5 --seed 1", nullptr},
    {"generate_4_easy", "generate --json --size 4 --level easy --count 3 --seed 2", nullptr},
    {"generate_6_easy", "generate --json --size 6 --level easy --count 3 --seed 3", nullptr},
    {"generate_6_width3", "generate --json --size 6 --width 3 --count 3 --seed 4", nullptr},
    {"generate_8_easy", "generate --json --size 8 --level easy --count 2 --seed 5", nullptr},
    {"generate_8_medium", "generate --json --size 8 --level medium --count 2 --seed 6", nullptr},
    {"generate_8_width4_difficult", "generate --json --size 8 --width 4 --level difficult --seed 7", nullptr},
    {"generate_9", "generate --json --size 9 --count 5 --seed 8", nullptr},
    {"generate_9_easy", "generate --json --size 9 --level easy --count 2 --seed 9", nullptr},
    {"generate_9_medium", "generate --json --size 9 --level medium --count 2 --seed 10", nullptr},
    {"generate_9_difficult", "generate --json --size 9 --level difficult --count 2 --seed 11", nullptr},
    {"generate_9_evil", "generate --json --size 9 --level evil --seed 12", nullptr},
    {"generate_9_evil_jobs2", "generate --json --size 9 --level evil --count 2 --seed 12 --jobs 2", nullptr},
    {"generate_10_medium", "generate --json --size 10 --level medium --seed 13", nullptr},
    {"generate_10_evil", "generate --json --size 10 --level evil --seed 14", nullptr},
    {"generate_12_difficult", "generate --json --size 12 --level difficult --seed 15", nullptr},
    {"generate_12_width4_evil", "generate --json --size 12 --width 4 --level evil --seed 16", nullptr},
    {"generate_14_difficult", "generate --json --size 14 --level difficult --seed 17", nullptr},
    {"generate_15_evil", "generate --json --size 15 --level evil --seed 18", nullptr},
    {"generate_16", "generate --json --size 16 --seed 19", nullptr},
    {"generate_16_evil", "generate --json --size 16 --level evil --seed 20", nullptr},
    {"generate_16_width2", "generate --json --size 16 --width 2 --seed 21", nullptr},
    {"generate_5_no_geometry", "generate --json --size 5 --seed 22", nullptr},
    {"generate_9_width2_no_geometry", "generate --json --size 9 --width 2 --seed 23", nullptr},
};

std::string Folder(const char* AName) {
    return std::string(ZENDRIK_GOLDEN_DIR) + "/" + AName + "/";
}

// The exit status and standard output of zendrik-cli.
std::string RunCli(const TGoldenRun& ARun) {
    std::string command = std::string(ZENDRIK_CLI) + " " + ARun.Arguments;
    command += ARun.Input ? " < " + Folder("input") + ARun.Input : " < /dev/null";
    command += " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "popen failed";
    std::string out;
    char buffer[65536];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, got);
    const int status = pclose(pipe);
    return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n" + out;
}

uint64_t Fnv1a(const std::string& AText) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : AText) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// What the expected file keeps of an output line: the generator's time
// field goes; a long line (a solve log holds a mask string per step) keeps
// its head for reading and a digest of the whole line for the comparison.
std::string GoldenLine(const std::string& ALine) {
    static const std::regex kTime("\"ms\":[0-9]+");
    const std::string line = std::regex_replace(ALine, kTime, "\"ms\":_");
    constexpr size_t kKept = 160;
    if (line.size() <= kKept) return line;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Fnv1a(line)));
    return line.substr(0, kKept) + " ... " + std::to_string(line.size()) + " bytes #" + digest;
}

std::vector<std::string> GoldenLines(const std::string& AOutput) {
    std::vector<std::string> lines;
    std::istringstream in(AOutput);
    for (std::string line; std::getline(in, line);)
        lines.push_back(GoldenLine(line));
    return lines;
}

std::vector<std::string> ReadLines(const std::string& APath) {
    std::vector<std::string> lines;
    std::ifstream in(APath);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class CliGolden : public testing::TestWithParam<TGoldenRun> {};

TEST_P(CliGolden, OutputIsUnchanged) {
    const TGoldenRun& run = GetParam();
    const std::vector<std::string> actual = GoldenLines(RunCli(run));
    const std::string path = Folder("expected") + run.Name + ".txt";
    if (std::getenv("ZENDRIK_UPDATE_GOLDEN")) {
        std::ofstream out(path);
        for (const std::string& line : actual)
            out << line << '\n';
        GTEST_SKIP() << "wrote " << path;
    }
    const std::vector<std::string> expected = ReadLines(path);
    ASSERT_FALSE(expected.empty()) << "no expected output in " << path;
    // Report a handful of differences, not a flood.
    int reported = 0;
    for (size_t i = 0; i < std::max(actual.size(), expected.size()) && reported < 5; ++i) {
        const std::string got = i < actual.size() ? actual[i] : "(no line)";
        const std::string want = i < expected.size() ? expected[i] : "(no line)";
        if (got == want) continue;
        ADD_FAILURE() << path << ":" << i + 1 << "\n  expected: " << want << "\n  actual:   " << got;
        ++reported;
    }
    EXPECT_EQ(actual.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Runs, CliGolden, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<TGoldenRun>& AInfo) { return AInfo.param.Name; });

} // namespace
