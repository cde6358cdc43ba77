/*
 * Checks the option parser against one spec list: width takes a value and json is a bare flag.
 * Values are accepted both spaced and joined with "=". Unknown names, missing or unexpected
 * values, positional words and integers that are malformed or outside the range are refused with a
 * usage error.
 */
#include <gtest/gtest.h>

#include "cmdline/ArgParser.h"

namespace {

const std::vector<TOptionSpec> kSpecs = {{"width", true}, {"json", false}};

} // namespace

TEST(ArgParser, AcceptsBothValueFormsAndFlags) {
    const TParsedArgs spaced({"--width", "3", "--json"}, kSpecs);
    EXPECT_EQ(spaced.Value("width"), "3");
    EXPECT_TRUE(spaced.Has("json"));
    const TParsedArgs joined({"--width=4", "--width=5"}, kSpecs);
    // With the option repeated, the later value 5 replaces 4 before Integer checks it against the
    // range 1 to 16.
    EXPECT_EQ(joined.Integer("width", 0, 1, 16), 5) << "the last one counts";
    EXPECT_FALSE(joined.Has("json"));
    EXPECT_EQ(TParsedArgs({}, kSpecs).Integer("width", 7, 1, 16), 7);
    EXPECT_EQ(TParsedArgs({"--width="}, kSpecs).Value("width"), "");
}

TEST(ArgParser, RefusesWhatDoesNotFit) {
    const std::vector<std::vector<std::string>> bad = {
        {"--height", "3"}, {"--width"}, {"--json=1"}, {"puzzle.txt"}, {"-w", "3"}, {"--"},
    };
    for (const auto& args : bad)
        EXPECT_THROW(TParsedArgs(args, kSpecs), TUsageError) << args[0];
    // In turn: empty, not a number, trailing text, below 1, above 16, negative, too large for any
    // integer, and a leading space. Each must make Integer throw, not clamp or return the default.
    for (const char* value : {"", "x", "3x", "0", "17", "-1", "99999999999999999999", " 3"})
        EXPECT_THROW(TParsedArgs({"--width", value}, kSpecs).Integer("width", 0, 1, 16), TUsageError)
            << value;
}
