// zendrik-server book and find, run as a publisher runs them, the book read
// back through pdfinfo and pdftotext.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "PdfFile.h"
#include "ServerProcess.h"
#include "server/print/PageLayout.h"
#include "server/print/PrintPdf.h"

namespace {

// A caption as pdftotext reads it: place, size, puzzle number.
const QRegularExpression kCaption("(\\d+)\\s+(\\d+)\u00D7\\d+\\s+([0-9A-Z]{12})");

// One caption as Captions parses it: Index is the first number (the puzzle's place in the book,
// counted from 1), Size is the column count taken from the "n×n" text, and Number is the
// twelve-character puzzle number.
struct TCaption {
    int Index = 0;
    int Size = 0;
    QString Number;
};

// pdftotext with -f and -l both set to APage extracts only that page, -layout keeps side-by-side
// captions apart, and "-" sends the text to standard output, which RunTool returns.
QString PageText(const QString& APdf, int APage) {
    return RunTool("pdftotext", {"-layout", "-f", QString::number(APage), "-l", QString::number(APage), APdf, "-"});
}

// Captions come back in the order pdftotext prints them; text with no caption gives an empty
// vector rather than a failure.
std::vector<TCaption> Captions(const QString& AText) {
    std::vector<TCaption> captions;
    for (auto match = kCaption.globalMatch(AText); match.hasNext();) {
        const auto found = match.next();
        captions.push_back({found.captured(1).toInt(), found.captured(2).toInt(), found.captured(3)});
    }
    return captions;
}

// Returns -1 when pdfinfo prints no Pages line, so a broken file fails the page-count comparisons
// instead of matching an expected count.
int PageCount(const QString& APdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression("Pages:\\s+(\\d+)").match(RunTool("pdfinfo", {APdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

class Book : public testing::Test {
protected:
    // One bank for every case: 4x4 Easy and 6x6 Easy puzzles, none other.
    static void SetUpTestSuite() {
        // Held by pointer because it is a static of the fixture; the folder and the bank in it
        // exist from here until TearDownTestSuite deletes them.
        Dir = new QTemporaryDir;
        // Sixteen 4x4 and four 6x6 Easy puzzles; the refusal cases rely on these counts, since a
        // request for 500 4x4 puzzles must exceed what the bank holds.
        for (const auto& [size, count] : {std::pair{"4", "16"}, std::pair{"6", "4"}}) {
            const TCommandRun fill = RunServerCommand(
                {"fill", "--size", size, "--level", "easy", "--count", count, "--database", Database()});
            // ASSERT_EQ in SetUpTestSuite returns from it, so a failed 4x4 fill leaves the 6x6
            // fill unrun.
            ASSERT_EQ(fill.Status, 0) << fill.Err.toStdString();
        }
    }
    static void TearDownTestSuite() {
        delete Dir;
        Dir = nullptr;
    }
    // Every test in the suite uses this one file, so what a test writes to the bank, such as
    // served marks, is still there for tests that run after it.
    static QString Database() { return Dir->filePath("bank.sqlite"); }
    static QString Out(const QString& AName) { return Dir->filePath(AName); }

    static TCommandRun RunBook(QStringList AArgs) {
        // The database option is always appended after the caller's arguments, so callers never
        // pass it themselves.
        return RunServerCommand(QStringList{"book"} + AArgs + QStringList{"--database", Database()});
    }
    static TCommandRun RunFind(const QString& ANumber) {
        return RunServerCommand({"find", ANumber, "--database", Database()});
    }

    static QTemporaryDir* Dir;
};

QTemporaryDir* Book::Dir = nullptr;

TEST_F(Book, OptionSetsGiveTheirPagesPuzzleNumbersInOrderAndEverySolution) {
    // Puzzle pages are the count divided by per-page, rounded up, and solution pages follow unless
    // --solutions none is given. For example 9 puzzles at 4 per page take 3 puzzle pages, and the
    // fifth case asks 3 of each of two sizes, so 6 puzzles fill 2 pages at 4 a page with 1
    // solutions page after them.
    const struct {
        QStringList Args;
        int Puzzles;
        int PuzzlePages;
        int Pages;
        const char* Paper;
    } cases[] = {
        {{"--size", "4", "--level", "easy", "--count", "5", "--per-page", "1"}, 5, 5, 6, "(A4)"},
        {{"--size", "4", "--level", "easy", "--count", "5", "--per-page", "2", "--solutions", "none"}, 5, 3, 3, "(A4)"},
        {{"--size", "4", "--level", "0", "--count", "9", "--per-page", "4", "--paper", "letter"}, 9, 3, 5, "(letter)"},
        {{"--size", "4", "--level", "easy", "--count", "13", "--per-page", "6"}, 13, 3, 6, "(A4)"},
        {{"--size", "4,6", "--level", "easy", "--count", "3", "--per-page", "4", "--solutions", "end"}, 6, 2, 3, "(A4)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        // Every case writes the same file, replacing the previous case's book.
        const QString out = Out("book.pdf");
        const TCommandRun run = RunBook(c.Args + QStringList{"--out", out});
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_EQ(PageCount(out), c.Pages);
        EXPECT_TRUE(RunTool("pdfinfo", {out}).contains(c.Paper));
        // The summary line gives the path, the puzzle count and the total page count, solution
        // pages included.
        EXPECT_EQ(run.Out, QString("wrote %1: %2 puzzles on %3 pages\n").arg(out).arg(c.Puzzles).arg(c.Pages));

        std::vector<TCaption> printed;
        std::vector<TCaption> solutions;
        // Pages up to PuzzlePages carry the puzzles and any later page carries solutions; each
        // page's captions go to the matching list.
        for (int page = 1; page <= c.Pages; ++page) {
            const QString text = PageText(out, page);
            // The page number stands alone on the page's last line.
            EXPECT_EQ(text.trimmed().split('\n').last().trimmed(), QString::number(page));
            const std::vector<TCaption> captions = Captions(text);
            (page <= c.PuzzlePages ? printed : solutions).insert(
                (page <= c.PuzzlePages ? printed : solutions).end(), captions.begin(), captions.end());
        }
        ASSERT_EQ(static_cast<int>(printed.size()), c.Puzzles);
        std::set<QString> numbers;
        for (int i = 0; i < c.Puzzles; ++i) {
            // Places run from 1 without a break across all puzzle pages, whatever the per-page
            // count.
            EXPECT_EQ(printed[i].Index, i + 1);
            numbers.insert(printed[i].Number);
        }
        // The set drops repeats, so equal sizes mean no puzzle number is printed twice.
        EXPECT_EQ(static_cast<int>(numbers.size()), c.Puzzles);
        // A book without solution pages must print no captions after its puzzle pages, and the
        // solution checks below are skipped.
        if (c.Pages == c.PuzzlePages) {
            EXPECT_TRUE(solutions.empty());
            continue;
        }
        // Every puzzle's solution, under the same place and number, in the
        // order of the numbers.
        ASSERT_EQ(solutions.size(), printed.size());
        for (size_t k = 0; k < solutions.size(); ++k) {
            // A solution caption names its puzzle by place, so the number at that place in printed
            // must match.
            EXPECT_EQ(solutions[k].Number, printed[solutions[k].Index - 1].Number);
            if (k > 0) {
                // Strictly less under QString comparison, so solutions are sorted by puzzle number
                // with no repeats.
                EXPECT_LT(solutions[k - 1].Number, solutions[k].Number);
            }
        }
    }
}

TEST_F(Book, FindShowsEachPuzzleOfABookByItsNumber) {
    const QString out = Out("find.pdf");
    // Two puzzles of each of two sizes; the test expects all four captions on page 1.
    ASSERT_EQ(RunBook({"--size", "4,6", "--level", "easy", "--count", "2", "--out", out}).Status, 0);
    const std::vector<TCaption> printed = Captions(PageText(out, 1));
    ASSERT_EQ(printed.size(), 4u);
    for (const TCaption& caption : printed) {
        const TCommandRun found = RunFind(caption.Number);
        ASSERT_EQ(found.Status, 0) << found.Err.toStdString();
        EXPECT_TRUE(found.Out.startsWith("number:   " + caption.Number + "\n")) << found.Out.toStdString();
        EXPECT_TRUE(found.Out.contains(QString("size:     %1x%1").arg(caption.Size)));
        EXPECT_TRUE(found.Out.contains("level:    Easy\n"));
        EXPECT_TRUE(found.Out.contains(QRegularExpression("added:    \\d{4}-\\d\\d-\\d\\dT")));
        // The solution block ends the output: one line per row, two spaces then the row's digits,
        // 1 to 6 covering both 4x4 and 6x6.
        EXPECT_TRUE(found.Out.contains(QRegularExpression("solution:\n(  [1-6]+\n)+$")));
        // The number as a person might type it.
        const QString typed = caption.Number.toLower().insert(4, '-');
        EXPECT_EQ(RunFind(typed).Out, found.Out);
    }

    const TCommandRun unknown = RunFind("000000000000");
    // Status 1 means a well-formed number the bank lacks; the malformed inputs below expect status
    // 2 instead.
    EXPECT_EQ(unknown.Status, 1);
    EXPECT_EQ(unknown.Err, "zendrik-server find: the bank holds no puzzle numbered 000000000000\n");
    for (const QString bad : {"12345", "UUUUUUUUUUUU", ""}) {
        const TCommandRun malformed = RunFind(bad);
        EXPECT_EQ(malformed.Status, 2) << bad.toStdString();
    }
}

TEST_F(Book, MarkServedSendsTheNextBookToOtherPuzzles) {
    const QString first = Out("first.pdf"), second = Out("second.pdf");
    // Only the first book marks its puzzles served; with four 6x6 puzzles in the bank, two remain
    // unserved for the second book.
    ASSERT_EQ(RunBook({"--size", "6", "--level", "easy", "--count", "2", "--mark-served", "--out", first}).Status, 0);
    ASSERT_EQ(RunBook({"--size", "6", "--level", "easy", "--count", "2", "--out", second}).Status, 0);
    const std::vector<TCaption> once = Captions(PageText(first, 1));
    const std::vector<TCaption> then = Captions(PageText(second, 1));
    ASSERT_EQ(once.size(), 2u);
    ASSERT_EQ(then.size(), 2u);
    for (const TCaption& a : once) {
        EXPECT_TRUE(RunFind(a.Number).Out.contains("served:   1\n"));
        for (const TCaption& b : then)
            EXPECT_NE(a.Number, b.Number);
    }
    // The second book ran without --mark-served, so its puzzles keep a served count of 0.
    EXPECT_TRUE(RunFind(then[0].Number).Out.contains("served:   0\n"));
}

TEST_F(Book, BadOptionsAndAShortBankAreRefusedWithoutAFile) {
    const QString kept = Out("kept.pdf");
    const QStringList good = {"--size", "4", "--level", "easy", "--count", "2"};
    // One character past the 200-character limit.
    const QString longTitle(201, 'T');
    const struct {
        QStringList Args;
        int Status;
        const char* Message;
    } cases[] = {
        {{"--size", "4", "--level", "easy", "--count", "500"}, 1, "fewer puzzles than asked"},
        {{"--size", "6", "--level", "evil", "--count", "1"}, 1, "6x6 Evil (squares 2 wide): 0 of 1"},
        {good + QStringList{"--per-page", "3"}, 2, "--per-page must be 1, 2, 4 or 6"},
        {good + QStringList{"--per-page", "8"}, 2, "'--per-page' needs a whole number from 1 to 6"},
        {good + QStringList{"--paper", "a5"}, 2, "--paper must be a4 or letter"},
        {good + QStringList{"--solutions", "middle"}, 2, "--solutions must be end or none"},
        {{"--size", "4", "--level", "easy", "--count", "0"}, 2, "from 1 to 5000"},
        {{"--size", "4", "--level", "easy", "--count", "5001"}, 2, "from 1 to 5000"},
        {{"--size", "17", "--level", "easy", "--count", "1"}, 2, "from 4 to 16"},
        {{"--size", "4,", "--level", "easy", "--count", "1"}, 2, "from 4 to 16"},
        {{"--size", "4,6", "--width", "2", "--level", "easy", "--count", "1"}, 2, "--width goes with a single --size"},
        {{"--size", "9", "--width", "2", "--level", "easy", "--count", "1"}, 2, "9 columns with squares 2 wide"},
        {{"--size", "4", "--level", "hard", "--count", "1"}, 2, "--level must be"},
        {{"--size", "4", "--count", "1"}, 2, "--level is required"},
        {good + QStringList{"--title", ""}, 2, "--title must be 1 to 200 characters"},
        {good + QStringList{"--title", longTitle}, 2, "--title must be 1 to 200 characters"},
        {good + QStringList{"--title", "\u6570\u72EC"}, 2, "(U+6570) is not in the print font"},
        {good + QStringList{"--title", "tab\there"}, 2, "the control character U+0009"},
        {good + QStringList{"--jobs", "0"}, 2, "from 1 to 256"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        // Removed before each case so the existence check below sees only what this run left.
        QFile::remove(kept);
        const TCommandRun run = RunBook(c.Args + QStringList{"--out", kept});
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_TRUE(run.Err.contains(c.Message)) << run.Err.toStdString();
        EXPECT_FALSE(QFile::exists(kept));
        // No file whose name starts with kept.pdf either, such as a partly written copy.
        EXPECT_EQ(QDir(Dir->path()).entryList({"kept.pdf*"}).size(), 0);
    }
    const TCommandRun missing = RunBook(good);
    EXPECT_EQ(missing.Status, 2);
    EXPECT_TRUE(missing.Err.contains("--out is required"));

    // An unwritable place fails before the bank is even read, and a book
    // refused later leaves an older file of that name as it was.
    const TCommandRun nowhere = RunBook({"--size", "4", "--level", "easy", "--count", "500", "--out",
                                         Out("no-such-folder/book.pdf")});
    EXPECT_EQ(nowhere.Status, 1);
    EXPECT_TRUE(nowhere.Err.contains("cannot write")) << nowhere.Err.toStdString();
    // An existing file with known bytes; the refused book below must leave them unchanged.
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older book");
    old.close();
    EXPECT_EQ(RunBook({"--size", "4", "--level", "easy", "--count", "500", "--out", kept}).Status, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "an older book");

    const TCommandRun help = RunServerCommand({"book", "--help"});
    EXPECT_EQ(help.Status, 0);
    for (const char* range : {"4 to 16", "2 to 8", "1 to 5000", "1, 2, 4 or 6", "a4 or letter", "end", "none",
                              "1 to 200 characters", "1 to 256"})
        EXPECT_TRUE(help.Out.contains(range)) << range;
}

TEST_F(Book, TitlesInOtherScriptsPrintAndALongOneEndsInAnEllipsis) {
    const QSizeF a4 = PaperSize(TPaper::A4);
    const QString greek = QString::fromUtf8("Σουντόκου — Судоку");
    const QString out = Out("title.pdf");
    ASSERT_EQ(RunBook({"--size", "4", "--level", "easy", "--count", "1", "--title", greek, "--out", out}).Status, 0);
    const TPdfFile pdf([&] {
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    const std::string head = pdf.TextIn(1, HeaderBand(a4));
    // TextIn strips all whitespace, so the expected title has its spaces removed too.
    EXPECT_EQ(QString::fromStdString(head), QString(greek).remove(' '));

    // Exactly 200 characters, the longest title allowed, and too wide for the header band, hence
    // the ellipsis expected below.
    const QString longTitle = QString("Puzzles for the long winter evenings ").repeated(5).left(200);
    ASSERT_EQ(RunBook({"--size", "4", "--level", "easy", "--count", "4", "--title", longTitle, "--out", out}).Status, 0);
    const TPdfFile cut([&] {
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }());
    const QString shown = QString::fromStdString(cut.TextIn(1, HeaderBand(a4)));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("Puzzlesforthelongwinter")) << shown.toStdString();
    // Nothing of the title reaches the places of the puzzles.
    for (const TPlace& place : PuzzlePlaces(a4, 4))
        EXPECT_FALSE(QString::fromStdString(cut.TextIn(1, place.Caption.united(place.Grid))).contains("winter"));
}

TEST_F(Book, FillMissingMakesUpWhatAnEmptyBankLacks) {
    QTemporaryDir empty;
    const QString database = empty.filePath("bank.sqlite");
    const QString out = empty.filePath("book.pdf");
    const TCommandRun run = RunServerCommand({"book", "--size", "4", "--level", "easy", "--count", "3",
                                              "--fill-missing", "--out", out, "--database", database});
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(PageCount(out), 2);
    EXPECT_TRUE(RunServerCommand({"stats", "--database", database}).Out.contains(QRegularExpression("4x4 +2x2 +Easy +3 +3\n")));
}

} // namespace
