/*
 * Checks CheckPrintRequest against query strings shaped like a print dialog's. Query joins the
 * five parameters in a fixed order, WithFields patches single cells of a mask string, and Check
 * decodes a query with QUrlQuery into key-value items before checking. A refused request must
 * leave Request empty and give exactly the expected Reason, and an accepted one must carry each
 * parsed field.
 */
#include <QUrlQuery>
#include <cmath>
#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "server/print/PrintRequest.h"

namespace {

// Every cell a given, from the pattern grid; Empty9 below leaves every cell with all candidates.
const std::string Full9 = PatternMasks(9, 3, [](int, int) { return false; });
const std::string Empty9 = PatternMasks(9, 3, [](int, int) { return true; });

struct TField {
    int X, Y;
    const char* Text;
};

// A mask string with the fields of some cells replaced.
std::string WithFields(const std::string& ABase, std::initializer_list<TField> AFields) {
    std::string text = ABase;
    // The grid side from the digit count: 324 digits are 81 cells, so n is 9.
    const int n = static_cast<int>(std::lround(std::sqrt(text.size() / 4.0)));
    for (const TField& field : AFields)
        text.replace(static_cast<size_t>(4 * (n * field.X + field.Y)), 4, field.Text);
    return text;
}

TPrintRequestCheck Check(const std::string& AQuery) {
    return CheckPrintRequest(QUrlQuery(QString::fromStdString(AQuery)).queryItems(QUrl::FullyDecoded));
}

std::string Query(const std::string& APp, const std::string& ALevel, const std::string& AColCount,
                  const std::string& AWidth, const std::string& AMasks) {
    return "pp=" + APp + "&level=" + ALevel + "&colcount=" + AColCount + "&insidetablewidth=" + AWidth +
           "&possiblebinmasks=" + AMasks;
}

} // namespace

TEST(PrintRequest, RefusesEachBadRequestWithItsReason) {
    const std::string good = Query("4", "2", "9", "3", Full9);
    // In the cases, dropping the first five characters of good, "pp=4&", leaves pp out; leading
    // zeros, a sign or a decimal point fail the number check; a non-hex digit such as G fails the
    // digit-count check; FE00 sets only bits above the ninth, so a 9-column cell allows no value;
    // cells are named one-based, as column X+1, row Y+1.
    const struct {
        std::string Query;
        const char* Reason;
    } cases[] = {
        {good.substr(5), "missing parameter pp"},
        {"pp=1&level=0&colcount=9&insidetablewidth=3", "missing parameter possiblebinmasks"},
        {good + "&level=1", "parameter level given more than once"},
        {good + "&pp=4", "parameter pp given more than once"},
        {Query("3", "0", "9", "3", Full9), "pp must be 1, 2 or 4"},
        {Query("", "0", "9", "3", Full9), "parameter pp must be a number from 1 to 4"},
        {Query("+1", "0", "9", "3", Full9), "parameter pp must be a number from 1 to 4"},
        {Query("0000000001", "0", "9", "3", Full9), "parameter pp must be a number from 1 to 4"},
        {Query("1", "4", "9", "3", Full9), "parameter level must be a number from 0 to 3"},
        {Query("1", "-1", "9", "3", Full9), "parameter level must be a number from 0 to 3"},
        {Query("1", "x", "9", "3", Full9), "parameter level must be a number from 0 to 3"},
        {Query("1", "0", "3", "3", Full9), "parameter colcount must be a number from 4 to 16"},
        {Query("1", "0", "17", "3", Full9), "parameter colcount must be a number from 4 to 16"},
        {Query("1", "0", "9.0", "3", Full9), "parameter colcount must be a number from 4 to 16"},
        {Query("1", "0", "9", "2", Full9), "insidetablewidth must divide colcount 9"},
        {Query("1", "0", "9", "1", Full9), "parameter insidetablewidth must be a number from 2 to 16"},
        {Query("1", "0", "9", "0", Full9), "parameter insidetablewidth must be a number from 2 to 16"},
        {Query("1", "0", "9", "3", Full9.substr(4)),
         "possiblebinmasks must be 324 hexadecimal digits for colcount 9"},
        {Query("1", "0", "9", "3", Full9 + "0"),
         "possiblebinmasks must be 324 hexadecimal digits for colcount 9"},
        {Query("1", "0", "9", "3", WithFields(Full9, {{8, 8, "01G0"}})),
         "possiblebinmasks must be 324 hexadecimal digits for colcount 9"},
        {Query("1", "0", "16", "4", Full9),
         "possiblebinmasks must be 1024 hexadecimal digits for colcount 16"},
        {Query("1", "0", "9", "3", WithFields(Full9, {{2, 4, "0000"}})),
         "the cell at column 3, row 5 allows no value"},
        {Query("1", "0", "9", "3", WithFields(Empty9, {{2, 4, "FE00"}})),
         "the cell at column 3, row 5 allows no value"},
        {Query("1", "0", "9", "3", WithFields(Empty9, {{0, 0, "0001"}, {5, 0, "0001"}})),
         "the givens repeat a value: value 1 repeats in row 1"},
        {Query("1", "0", "9", "3", WithFields(Empty9, {{0, 0, "0001"}, {0, 7, "0001"}})),
         "the givens repeat a value: value 1 repeats in column 1"},
        {Query("1", "0", "9", "3", WithFields(Empty9, {{0, 0, "0001"}, {1, 1, "0001"}})),
         "the givens repeat a value: value 1 repeats in the square at rows 1-3, columns 1-3"},
        {Query(
             "1", "0", "6", "3",
             WithFields(PatternMasks(6, 3, [](int, int) { return true; }), {{3, 0, "0001"}, {5, 1, "0001"}})),
         "the givens repeat a value: value 1 repeats in the square at rows 1-2, columns 4-6"},
    };
    for (const auto& c : cases) {
        const TPrintRequestCheck check = Check(c.Query);
        // Each refusal must come with no request at all, not a partial one.
        EXPECT_FALSE(check.Request.has_value()) << c.Query;
        // The reason is compared whole, so any change in wording fails.
        EXPECT_EQ(check.Reason.toStdString(), c.Reason) << c.Query;
    }
}

TEST(PrintRequest, AcceptsWhatTheDialogSends) {
    // Empty cells with any candidates, lower-case digits, a geometry with
    // squares wider than tall, keys in any order and unknown keys ignored.
    const std::string masks6 = PatternMasks(6, 3, [](int x, int y) { return (x + y) % 2 == 0; });
    // tolower changes only the hex letters A to F; the first field is then set by hand.
    std::string lower = masks6;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(c));
    lower.replace(0, 4, "0005"); // (0, 0) keeps candidates 1 and 3
    // Each row gives a query and the four values the check must parse from it; the last uses
    // squares 4 wide and 1 tall in a 4-column grid.
    const struct {
        std::string Query;
        int Pp, Level, ColCount, Width;
    } cases[] = {
        {Query("1", "0", "9", "3", Full9), 1, 0, 9, 3},
        {"colcount=6&possiblebinmasks=" + lower + "&insidetablewidth=3&level=3&pp=2&lang=fr", 2, 3, 6, 3},
        {Query("4", "1", "16", "4", PatternMasks(16, 4, [](int x, int) { return x > 2; })), 4, 1, 16, 4},
        {Query("4", "1", "4", "4", PatternMasks(4, 4, [](int, int) { return true; })), 4, 1, 4, 4},
    };
    for (const auto& c : cases) {
        const TPrintRequestCheck check = Check(c.Query);
        ASSERT_TRUE(check.Request.has_value()) << check.Reason.toStdString();
        EXPECT_EQ(check.Request->PuzzlesPerPage, c.Pp);
        EXPECT_EQ(check.Request->Level, c.Level);
        EXPECT_EQ(check.Request->ColCount, c.ColCount);
        EXPECT_EQ(check.Request->InsideTableWidth, c.Width);
        // Four hex digits per cell, for example 324 for 9 columns and 1024 for 16.
        EXPECT_EQ(check.Request->Masks.size(), static_cast<size_t>(4 * c.ColCount * c.ColCount));
    }
    // Cell (0, 0) is the replaced 0005, and cell (0, 1) is a given of value (1 * 3 + 0 + 0) mod 6
    // + 1 = 4, mask 1 << 3, written 0008.
    EXPECT_EQ(Check(cases[1].Query).Request->Masks.substr(0, 8), "00050008");
}
