/*
 * Implements the book command, which prints the least-served puzzles of one or more shelves as a
 * PDF. ParseOptions turns the options into a list of sections, one for each size and level pair,
 * plus the page layout. TakePuzzles reads each section's puzzles from the bank, and with
 * --fill-missing it first tops the bank up through FillBank. Book then solves each mask for print,
 * draws the PDF into a QSaveFile and commits it. Only after the commit are the puzzles counted as
 * served, so a book that fails leaves the served counts as they were.
 */
#include <QSaveFile>
#include <ostream>
#include <sstream>

#include "BankFill.h"
#include "CommandSupport.h"
#include "ServerCommands.h"
#include "cmdline/PuzzleOptions.h"
#include "model/Table.h"
#include "server/bank/PuzzleBank.h"
#include "server/print/BookPdf.h"
#include "server/print/PrintAnswer.h"
#include "solver/LevelNames.h"

namespace {

const char kUsage[] =
    "Usage: zendrik-server book --size N[,N...] [--width W] --level L[,L...] --count K\n"
    "                           --out FILE [--per-page P] [--paper PAPER] [--solutions S]\n"
    "                           [--title TEXT] [--mark-served] [--fill-missing] [--jobs J]\n"
    "                           [--database D]\n"
    "\n"
    "Prints a book of K puzzles of each size and level asked for, the least served\n"
    "of the bank first, as a PDF: the puzzles with their place and puzzle number,\n"
    "numbered pages, then the solutions ordered by puzzle number. When the bank\n"
    "holds fewer than asked, nothing is written and the book is refused, unless\n"
    "--fill-missing makes up the difference first.\n"
    "\n"
    "  --size N          column count, 4 to 16; several joined by commas\n"
    "  --width W         square width, 2 to 8 and a divisor of N (default: the usual\n"
    "                    width for N); only with a single size\n"
    "  --level L         easy, medium, difficult, evil or 0 to 3; several joined by commas\n"
    "  --count K         puzzles of each size and level, 1 to 5000\n"
    "  --out FILE        the PDF to write; it must be writable before anything is drawn\n"
    "  --per-page P      puzzles on a page: 1, 2, 4 or 6 (default 4)\n"
    "  --paper PAPER     a4 or letter (default a4)\n"
    "  --solutions S     end (a solutions section at the end, six a page) or none\n"
    "                    (default end)\n"
    "  --title TEXT      at the head of every page, 1 to 200 characters, cut with an\n"
    "                    ellipsis where the page ends; characters the print font\n"
    "                    (DejaVu Sans) lacks are refused\n"
    "  --mark-served     count the book's puzzles as served, so that downloads and\n"
    "                    the next book take others first\n"
    "  --fill-missing    generate what the bank lacks before printing\n"
    "  --jobs J          threads for --fill-missing, 1 to 256 (default 1)\n";

// Upper bound for --count, which applies per section. A book of S sizes and L levels can therefore
// hold up to S*L*5000 puzzles.
constexpr int kMaxCount = 5000;
// Limit on the title length, counted in Unicode code points.
constexpr int kMaxTitle = 200;

// One shelf of the book. Every size is paired with every level, sizes outermost, so --size 9,16
// --level 0,3 gives four sections: 9 with 0, 9 with 3, 16 with 0 and 16 with 3.
struct TSection {
    int Size = 0;
    int Width = 0;
    int Level = 0;
};

struct TBookOptions {
    std::vector<TSection> Sections;
    int Count = 0;
    QString Out;
    TBookLayout Layout;
    bool MarkServed = false;
    bool FillMissing = false;
    int Jobs = 1;
};

// Splits on commas and keeps empty items. getline drops a trailing empty field, so one is added
// back when the text is empty or ends in a comma, and the per-item parsing then refuses it. For
// example, "9,16" gives 9 and 16, while "9," gives 9 and an empty item. The || short-circuits, so
// back() is never called on an empty string.
std::vector<std::string> CommaList(const std::string& AText) {
    std::vector<std::string> items;
    std::string item;
    std::istringstream stream(AText);
    while (std::getline(stream, item, ','))
        items.push_back(item);
    if (items.empty() || AText.back() == ',') items.push_back("");
    return items;
}

// Names a section in error messages: the size twice, the English level name and the square width.
std::string ShelfName(const TSection& ASection) {
    return std::to_string(ASection.Size) + "x" + std::to_string(ASection.Size) + " " +
           LevelName(ASection.Level, TLanguage::English) + " (squares " + std::to_string(ASection.Width) +
           " wide)";
}

TBookOptions ParseOptions(const TParsedArgs& AArgs) {
    for (const char* required : {"size", "level", "count", "out"})
        if (!AArgs.Has(required)) throw TUsageError(std::string("--") + required + " is required");
    TBookOptions options;
    std::vector<int> sizes;
    for (const std::string& item : CommaList(*AArgs.Value("size"))) {
        // Each item goes through a one-option TParsedArgs, so every item of the list gets the same
        // integer check and the same 4 to 16 range.
        const TParsedArgs one({"--size", item}, {{"size", true}});
        sizes.push_back(static_cast<int>(one.Integer("size", 9, 4, 16)));
    }
    if (AArgs.Has("width") && sizes.size() > 1) throw TUsageError("--width goes with a single --size");
    std::vector<int> levels;
    for (const std::string& item : CommaList(*AArgs.Value("level"))) {
        const std::optional<int> level = ParseLevelName(item);
        if (!level) throw TUsageError("--level must be easy, medium, difficult, evil or 0 to 3, not '" + item + "'");
        levels.push_back(*level);
    }
    for (const int size : sizes) {
        // With a single size, this is --width if given. With several sizes --width was refused
        // above, so each size takes its own default width.
        const int width = static_cast<int>(AArgs.Integer("width", DefaultInsideTableWidth(size), 2, 8));
        // The geometry is checked per size, so one size that does not fit its width refuses the
        // whole book before any section is made.
        if (const auto problem = GeometryProblem(size, width))
            throw TUsageError(std::to_string(size) + " columns with squares " + std::to_string(width) +
                              " wide: " + *problem);
        for (const int level : levels)
            options.Sections.push_back({size, width, level});
    }
    // The count is range-checked to 1..5000 before the narrowing cast, so the cast cannot
    // overflow.
    options.Count = static_cast<int>(AArgs.Integer("count", 1, 1, kMaxCount));
    options.Out = QString::fromStdString(*AArgs.Value("out"));
    if (options.Out.isEmpty()) throw TUsageError("--out needs a file name");

    // The range 1..6 is checked first; the next line then lets only 1, 2, 4 and 6 through.
    const int perPage = static_cast<int>(AArgs.Integer("per-page", 4, 1, 6));
    if (perPage != 1 && perPage != 2 && perPage != 4 && perPage != 6)
        throw TUsageError("--per-page must be 1, 2, 4 or 6");
    options.Layout.PerPage = perPage;
    const std::string paper = AArgs.Value("paper").value_or("a4");
    if (paper != "a4" && paper != "letter") throw TUsageError("--paper must be a4 or letter");
    options.Layout.Paper = paper == "letter" ? TPaper::Letter : TPaper::A4;
    const std::string solutions = AArgs.Value("solutions").value_or("end");
    if (solutions != "end" && solutions != "none") throw TUsageError("--solutions must be end or none");
    options.Layout.Solutions = solutions == "end";
    if (const auto title = AArgs.Value("title")) {
        options.Layout.Title = QString::fromUtf8(*title);
        // Length in code points rather than UTF-16 units, so a character outside the Basic
        // Multilingual Plane counts as one of the 200.
        const qsizetype length = options.Layout.Title.toUcs4().size();
        if (length < 1 || length > kMaxTitle)
            throw TUsageError("--title must be 1 to " + std::to_string(kMaxTitle) + " characters");
        if (const auto problem = BookTitleProblem(options.Layout.Title))
            throw TUsageError("--title: " + problem->toStdString());
    }
    options.MarkServed = AArgs.Has("mark-served");
    options.FillMissing = AArgs.Has("fill-missing");
    // Read even without --fill-missing, but it only matters for the fill.
    options.Jobs = static_cast<int>(AArgs.Integer("jobs", 1, 1, 256));
    return options;
}

// The book's puzzles, section by section; when the bank is short of one,
// either the fill makes up the difference or the book is refused.
std::vector<TBankRecord> TakePuzzles(const TBookOptions& AOptions, const TBankLocation& ALocation,
                                     std::ostream& AOut, std::ostream& AErr) {
    std::vector<TBankRecord> taken;
    std::string shortfall;
    for (const TSection& section : AOptions.Sections) {
        std::vector<TBankRecord> found;
        {
            // The bank is closed at the end of this block, before FillBank opens its own
            // connections, and it is opened again after the fill to see what was stored.
            TPuzzleBank bank(ALocation);
            found = bank.LeastServed(section.Size, section.Width, section.Level, AOptions.Count);
        }
        // Example: with --count 10 and 7 puzzles found, 3 are missing, and only those 3 are
        // generated.
        const int missing = AOptions.Count - static_cast<int>(found.size());
        if (missing > 0 && AOptions.FillMissing) {
            TFillOptions fill;
            fill.Size = section.Size;
            fill.Width = section.Width;
            fill.Level = section.Level;
            fill.Count = missing;
            fill.Jobs = AOptions.Jobs;
            // The same per-puzzle limits as the fill command's defaults: 20000 attempts or 600
            // seconds.
            fill.Limit = {20000, std::chrono::seconds(600)};
            // A fill that hits its limit or fails stops the whole book, before anything is drawn.
            if (FillBank(fill, ALocation, AOut, AErr) != 0)
                throw std::runtime_error("the bank could not be filled up to " + std::to_string(AOptions.Count) +
                                         " " + ShelfName(section) + " puzzles; no book written");
            TPuzzleBank bank(ALocation);
            // Re-read after the fill, so the section is taken afresh from everything the bank now
            // holds, the new puzzles included.
            found = bank.LeastServed(section.Size, section.Width, section.Level, AOptions.Count);
        }
        // A short section is noted and the loop goes on, so the error lists every short shelf at
        // once rather than only the first one.
        if (static_cast<int>(found.size()) < AOptions.Count) {
            shortfall += "\n  " + ShelfName(section) + ": " + std::to_string(found.size()) + " of " +
                         std::to_string(AOptions.Count);
            continue;
        }
        taken.insert(taken.end(), found.begin(), found.end());
    }
    if (!shortfall.empty())
        throw std::runtime_error("the bank holds fewer puzzles than asked; no book written:" + shortfall +
                                 "\nfill the bank first (zendrik-server fill) or add --fill-missing");
    return taken;
}

int Book(const TParsedArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    const TBookOptions options = ParseOptions(AArgs);
    const TBankLocation location = BankLocationOption(AArgs);
    // The book goes to a file beside the target and takes its name only
    // when complete: a refused or failed book leaves no partial file, and
    // an old book of that name stays until the new one is whole.
    QSaveFile out(options.Out);
    // Opened before any puzzle is taken or generated, so an unwritable target fails at once rather
    // than after a long fill.
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + options.Out.toStdString() + ": " +
                                 out.errorString().toStdString());
    const std::vector<TBankRecord> records = TakePuzzles(options, location, AOut, AErr);

    std::vector<TBookPuzzle> puzzles;
    puzzles.reserve(records.size());
    for (const TBankRecord& record : records) {
        TBookPuzzle puzzle;
        // Each mask is solved again for printing, within PrintSolveTimeLimit; the solution stored
        // in the bank is not used here.
        puzzle.Printed = SolveForPrint(record.Puzzle.Size, record.Puzzle.Width, record.Puzzle.Mask.toStdString(),
                                       PrintSolveTimeLimit);
        // Levels are 0 to 3, so narrowing to uint8_t keeps the value.
        puzzle.Level = static_cast<uint8_t>(record.Puzzle.Level);
        puzzles.push_back(std::move(puzzle));
    }
    DrawBookPdf(out, puzzles, options.Layout);
    // Until commit succeeds the target file is untouched. If anything throws before this point,
    // QSaveFile discards its temporary file when destroyed.
    if (!out.commit())
        throw std::runtime_error("cannot write " + options.Out.toStdString() + ": " +
                                 out.errorString().toStdString());
    // Marked only after the PDF is committed, in one MarkServed call that counts all or none, so a
    // failed book does not move its puzzles back in the queue.
    if (options.MarkServed) {
        std::vector<QString> numbers;
        for (const TBankRecord& record : records)
            numbers.push_back(record.Number);
        TPuzzleBank(location).MarkServed(numbers);
    }
    AOut << "wrote " << options.Out.toStdString() << ": " << puzzles.size() << " puzzles on "
         << BookPageCount(static_cast<int>(puzzles.size()), options.Layout) << " pages\n";
    return 0;
}

} // namespace

int RunBook(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    // Options marked true take a value; mark-served and fill-missing are bare flags.
    return RunCommand("book", kUsage, AArgs,
                      {{"size", true},
                       {"width", true},
                       {"level", true},
                       {"count", true},
                       {"out", true},
                       {"per-page", true},
                       {"paper", true},
                       {"solutions", true},
                       {"title", true},
                       {"mark-served", false},
                       {"fill-missing", false},
                       {"jobs", true}},
                      AOut, AErr, [&](const TParsedArgs& AParsed) { return Book(AParsed, AOut, AErr); });
}
