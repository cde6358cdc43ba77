#include <gtest/gtest.h>

#include <sstream>

#include "cli/GenerateCommand.h"
#include "cli/SolveCommand.h"

namespace {

struct TRun {
    int Status;
    std::string Out, Err;
};

TRun Generate(const std::vector<std::string>& AArgs) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunGenerate(AArgs, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::vector<std::string>> Fields(const std::string& AText) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(AText);
    for (std::string line; std::getline(stream, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

} // namespace

TEST(GenerateCommand, SeededOutputDoesNotDependOnTheNumberOfJobs) {
    const TRun one = Generate({"--size", "6", "--count", "6", "--seed", "99", "--jobs", "1"});
    const TRun two = Generate({"--size", "6", "--count", "6", "--seed", "99", "--jobs", "2"});
    const TRun other = Generate({"--size", "6", "--count", "6", "--seed", "100"});
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(one.Out, two.Out);
    EXPECT_NE(one.Out, other.Out);
    EXPECT_EQ(Fields(one.Out).size(), 6u);
}

TEST(GenerateCommand, PuzzlesComeOutAtTheLevelAskedAndSolveRatesThemSo) {
    for (const char* level : {"easy", "1", "Difficult"}) {
        const TRun run = Generate({"--level", level, "--count", "2", "--seed", "5"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::string puzzles;
        std::vector<std::string> names;
        for (const auto& fields : Fields(run.Out)) {
            ASSERT_EQ(fields.size(), 3u);
            ASSERT_EQ(fields[0].size(), 81u);
            puzzles += fields[0] + "\n";
            names.push_back(fields[1]);
        }
        EXPECT_EQ(names[0], names[1]);
        std::istringstream in(puzzles);
        std::ostringstream out, err;
        ASSERT_EQ(RunSolve({}, in, out, err), 0);
        const auto rated = Fields(out.str());
        const auto generated = Fields(run.Out);
        for (size_t i = 0; i < rated.size(); ++i) {
            EXPECT_EQ(rated[i][0], "unique");
            EXPECT_EQ(rated[i][2], generated[i][1]);
            EXPECT_EQ(rated[i][3], generated[i][2]);
        }
    }
}

TEST(GenerateCommand, JsonCarriesThePuzzleInBothForms) {
    const TRun run = Generate({"--size", "4", "--json", "--seed", "1"});
    ASSERT_EQ(run.Status, 0);
    for (const char* key : {"\"size\":4", "\"width\":2", "\"level\":", "\"levelName\":", "\"puzzle\":\"",
                            "\"mask\":\"", "\"solution\":\"", "\"attempts\":", "\"ms\":"})
        EXPECT_NE(run.Out.find(key), std::string::npos) << key;
    EXPECT_EQ(run.Out.back(), '\n');
}

TEST(GenerateCommand, RefusalsEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--size", "7"}, "Invalid puzzle geometry (7, 1)"},
        {{"--size", "9", "--width", "2"}, "Invalid puzzle geometry (9, 2)"},
        {{"--size", "20"}, "Invalid puzzle geometry (20, 4)"},
        {{"--level", "hard"}, "--level"},
        {{"--count", "x"}, "count"},
        {{"--frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        const TRun run = Generate(c.args);
        EXPECT_EQ(run.Status, 2) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
}
