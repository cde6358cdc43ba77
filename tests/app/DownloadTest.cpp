/*
 * Tests for downloading a puzzle from a local test HTTP server: the request's form, cookies,
 * decoding a good reply into the root grid, and how empty, malformed or error replies, refused
 * connections and stalled servers are handled. The fixture writes the server's address into a
 * settings file of its own, and records download message boxes instead of showing them. Each
 * failing case builds a current puzzle with a working child, snapshots every stored word, and
 * checks that the snapshot is unchanged after the error. The last two tests check that the
 * download's wait keeps windows painting and ignores input, and that a modal box opened during the
 * wait can be closed.
 */
#include <QDialog>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

#include "TestHttpServer.h"
#include "app/PuzzleDownload.h"
#include "app/Settings.h"
#include "model/Exceptions.h"
#include "model/Table.h"

namespace {

// Passed to DownloadPuzzle as its no-puzzle text; the empty-reply test expects exactly this text
// in the captured box.
const QString NoPuzzle = "no puzzle of that kind";

using TMasks = std::vector<std::vector<uint16_t>>;

// Distinct and not symmetric in x and y, so that a reply read row by row
// instead of column by column, or at a wrong offset, lands visibly wrong.
// The first and last cells carry the two spellings of "all candidates".
TMasks SamplePuzzle(int AColCount) {
    // The mask of every value; for 9 columns, 0x01FF.
    const uint16_t all = static_cast<uint16_t>((1u << AColCount) - 1);
    TMasks masks(AColCount, std::vector<uint16_t>(AColCount));
    for (int x = 0; x < AColCount; ++x)
        for (int y = 0; y < AColCount; ++y)
            masks[x][y] = (x + y) % 3 == 0 ? static_cast<uint16_t>(1u << ((x + 2 * y) % AColCount))
                                           : static_cast<uint16_t>(all & ~(1u << x));
    // 0xFFFF holds bits above the value count, so the good-reply test can check that FPossible
    // keeps them while GetPossible drops them.
    masks[0][0] = 0xFFFF;
    masks[AColCount - 1][AColCount - 1] = all;
    return masks;
}

// Four hex digits per cell, column by column, so cell (x, y) starts at offset 4 * (x * n + y); on
// 9x9, cell (1, 0) is at 36 and (0, 2) at 8.
QByteArray Encode(const TMasks& AMasks, bool ALowerCase = false) {
    QByteArray text;
    for (const auto& column : AMasks)
        for (uint16_t mask : column)
            text += QString::asprintf(ALowerCase ? "%04x" : "%04X", mask).toLatin1();
    return text;
}

// Every stored word of a grid and of its children.
std::vector<uint16_t> Snapshot(const TSU99Table& ATable) {
    // Depth first: the grid's own cells, then each child's words in child order.
    std::vector<uint16_t> words;
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            words.push_back(ATable.GetCell(x, y)->FPossible);
    for (int i = 0; i < ATable.ChildCount(); ++i) {
        const std::vector<uint16_t> child = Snapshot(*ATable.GetChild(i));
        words.insert(words.end(), child.begin(), child.end());
    }
    return words;
}

struct TShownBox {
    TDownloadMessage Kind;
    QString Text;
};

class DownloadTest : public ::testing::Test {
protected:
    // The settings file lives in the test's temporary folder, so PointAt writes the server's
    // address there and not into a real settings file.
    void SetUp() override {
        ASSERT_TRUE(FSettingsDir.isValid());
        SetSettingsFile(FSettingsDir.filePath("zendrik.ini"));
        ASSERT_TRUE(FServer.IsListening());
        PointAt(FServer.BaseUrl());
        SetDownloadMessageBox([this](TDownloadMessage AKind, QWidget*, const QString& AText) {
            FBoxes.push_back({AKind, AText});
        });
    }
    // Unhooks the box capture and sets the time-out and settings file back, so that one test's
    // settings do not carry into the next.
    void TearDown() override {
        SetDownloadMessageBox({});
        SetDownloadTimeout(0);
        SetSettingsFile(QString());
    }

    static void PointAt(const QString& ABaseUrl) {
        OpenSettings()->setValue("PuzzleServerBaseURL", ABaseUrl);
    }

    // The base URL is read back from the settings, so a PointAt call before this changes where the
    // request goes.
    TDownloadResult Download(TSU99Table& ARoot, int ALevel = 1) {
        return DownloadPuzzle(ARoot, ALevel, PuzzleServerBaseURL(), NoPuzzle, nullptr);
    }

    // A current puzzle with a given in the root and the user's entries in child 0.
    static void MakeCurrentPuzzle(TSU99Table& ARoot, int AColCount, int AWidth) {
        ARoot.SetGeometry(AColCount, AWidth);
        ARoot.GetCell(0, 0)->SetValue(1);
        TSU99Table& work = TSU99Table::CreateChild(ARoot);
        work.GetCell(1, 2)->SetValue(2);
        work.GetCell(3, 1)->SetPossible(0x0006);
    }

    QTemporaryDir FSettingsDir;
    TTestHttpServer FServer;
    std::vector<TShownBox> FBoxes;
};

TEST_F(DownloadTest, RequestCarriesLevelAndColumnCountWithTheHeaders) {
    struct TCase {
        int Level, ColCount, Width;
        QString Folder;
    };
    // The folder is added to the base URL to check how the path is joined: {2, 6, 3, "puzzles/"}
    // must request /puzzles/inc/getsudoku.php?l=2&c=6.
    const TCase cases[] = {{0, 9, 3, ""}, {3, 16, 4, ""}, {2, 6, 3, "puzzles/"}, {1, 4, 2, "a/b/"}};
    // An empty body makes every case end as NoPuzzle, so only the recorded request matters here.
    FServer.Answer(200, "OK", "");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ColCount);
        PointAt(FServer.BaseUrl() + c.Folder);
        TSU99Table root;
        root.SetGeometry(c.ColCount, c.Width);
        EXPECT_EQ(Download(root, c.Level), TDownloadResult::NoPuzzle);
        const TRecordedRequest& request = FServer.Requests().back();
        EXPECT_EQ(request.Method, "GET");
        EXPECT_EQ(QString::fromLatin1(request.Target),
                  QString("/%1inc/getsudoku.php?l=%2&c=%3").arg(c.Folder).arg(c.Level).arg(c.ColCount));
        EXPECT_EQ(request.Headers.value("accept"), "text/html, */*");
        EXPECT_EQ(request.Headers.value("content-type"), "text/html");
    }
    // Exactly one request per case.
    EXPECT_EQ(FServer.Requests().size(), std::size(cases));
}

TEST_F(DownloadTest, CookiesOfTheServerGoBackWithTheNextRequest) {
    // The cookie set by the first reply must come back on the second request.
    FServer.Answer(200, "OK", "", "Set-Cookie: visitor=z42; Path=/\r\n");
    TSU99Table root;
    Download(root);
    Download(root);
    ASSERT_EQ(FServer.Requests().size(), 2u);
    EXPECT_EQ(FServer.Requests()[1].Headers.value("cookie"), "visitor=z42");
}

TEST_F(DownloadTest, GoodReplyReplacesThePuzzleCellByCell) {
    struct TCase {
        const char* Name;
        int ColCount, Width;
        bool LowerCase;
        QByteArray Tail; // after the last field, ignored
    };
    // Whatever follows the n * n fields is ignored, even a 5 MB tail.
    const TCase cases[] = {
        {"exact 9x9", 9, 3, false, ""},
        {"lower case 9x9", 9, 3, true, ""},
        {"longer 4x4", 4, 2, false, "0001\r\n<html>trailing page</html>"},
        {"exact 16x16", 16, 4, false, ""},
        {"16x16 followed by 5 MB", 16, 4, true, QByteArray(5 << 20, 'Z')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TMasks masks = SamplePuzzle(c.ColCount);
        FServer.Answer(200, "OK", Encode(masks, c.LowerCase) + c.Tail);
        TSU99Table root;
        MakeCurrentPuzzle(root, c.ColCount, c.Width);
        // A log entry of the old puzzle, so the test can see the download empties the log.
        root.AddSolveState(TStepCode::Solved, "old step");

        ASSERT_EQ(Download(root), TDownloadResult::Loaded);

        const uint16_t all = static_cast<uint16_t>((1u << c.ColCount) - 1);
        for (int x = 0; x < c.ColCount; ++x)
            for (int y = 0; y < c.ColCount; ++y) {
                // The stored word is taken as sent, 0xFFFF included; GetPossible masks it with
                // all.
                EXPECT_EQ(root.GetCell(x, y)->FPossible, masks[x][y]) << x << "," << y;
                EXPECT_EQ(root.GetCell(x, y)->GetPossible(), masks[x][y] & all) << x << "," << y;
            }
        // The old working copy and log belong to the old puzzle.
        EXPECT_EQ(root.ChildCount(), 0);
        EXPECT_EQ(root.SolveStateCount(), 0);
        EXPECT_EQ(root.ColCount(), c.ColCount);
        EXPECT_EQ(root.InsideTableWidth(), c.Width);
        EXPECT_TRUE(FBoxes.empty());
    }
}

TEST_F(DownloadTest, EmptyReplyShowsTheNoPuzzleBoxAndKeepsThePuzzle) {
    FServer.Answer(200, "OK", "");
    TSU99Table root;
    MakeCurrentPuzzle(root, 9, 3);
    const std::vector<uint16_t> before = Snapshot(root);

    EXPECT_EQ(Download(root, 3), TDownloadResult::NoPuzzle);

    EXPECT_EQ(Snapshot(root), before);
    EXPECT_EQ(root.ChildCount(), 1);
    ASSERT_EQ(FBoxes.size(), 1u);
    EXPECT_EQ(FBoxes[0].Kind, TDownloadMessage::NoPuzzle);
    EXPECT_EQ(FBoxes[0].Text, NoPuzzle);
}

TEST_F(DownloadTest, BadReplyShowsTheFieldAndLeavesPuzzleAndEntriesAlone) {
    // A valid 9x9 reply: 81 fields, 324 characters.
    const QByteArray good = Encode(SamplePuzzle(9));
    const auto replaced = [&good](int AOffset, const char* AField) {
        QByteArray text = good;
        return text.replace(AOffset, 4, AField);
    };
    struct TCase {
        const char* Name;
        QByteArray Reply;
        int X, Y;
        bool NoCandidate; // EPossibleBinMaskError rather than a conversion error
    };
    // X and Y are the cell whose field fails. With ten fields (40 characters) the eleventh, (1, 1)
    // at offset 40, is missing; FE00 masked with 0x01FF leaves no candidate at (2, 3), offset 84.
    const TCase cases[] = {
        {"one character short", good.left(good.size() - 1), 8, 8, false},
        {"ten fields", good.left(40), 1, 1, false},
        {"not hexadecimal at (1,0)", replaced(36, "01G0"), 1, 0, false},
        {"sign in a field", replaced(8, "-1FF"), 0, 2, false},
        {"0000 at (0,1)", replaced(4, "0000"), 0, 1, true},
        {"only bits above nine at (2,3)", replaced(4 * (9 * 2 + 3), "FE00"), 2, 3, true},
        {"5 MB of text", QByteArray(5 << 20, 'x'), 0, 0, false},
        {"puzzle of a page", "<html><body>Service unavailable</body></html>", 0, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FBoxes.clear();
        FServer.Answer(200, "OK", c.Reply);
        TSU99Table root;
        MakeCurrentPuzzle(root, 9, 3);
        const std::vector<uint16_t> before = Snapshot(root);

        // A field with no candidate raises EPossibleBinMaskError; any other bad field raises the
        // base Exception.
        if (c.NoCandidate)
            EXPECT_THROW(Download(root), EPossibleBinMaskError);
        else
            EXPECT_THROW(Download(root), Exception);

        // The grid is unchanged even where earlier fields decoded before the bad one, as in the
        // ten-field case.
        EXPECT_EQ(Snapshot(root), before);
        EXPECT_EQ(root.ChildCount(), 1);
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0].Kind, TDownloadMessage::Diagnostic);
        const QString reply = QString::fromLatin1(c.Reply);
        // The box shows "x:y", then 12 characters from the failing field's offset, then the reply
        // cut to 300 characters with an ellipsis; for the sign case, "0:2" and reply.mid(8, 12).
        const QString shown = reply.size() > 300 ? reply.left(300) + QChar(0x2026) : reply;
        EXPECT_EQ(FBoxes[0].Text, QString("%1:%2\r\n").arg(c.X).arg(c.Y) +
                                      reply.mid(4 * (9 * c.X + c.Y), 12) + "\r\n" + shown);
    }
}

TEST_F(DownloadTest, HttpErrorRaisesTheClientsMessageAndLaysNothing) {
    const struct {
        int Status;
        QByteArray Reason;
    } cases[] = {{404, "Not Found"}, {500, "Internal Server Error"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        // A body that would decode: an error status must win over it.
        FServer.Answer(c.Status, c.Reason, Encode(SamplePuzzle(9)));
        TSU99Table root;
        MakeCurrentPuzzle(root, 9, 3);
        const std::vector<uint16_t> before = Snapshot(root);
        try {
            Download(root);
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& error) {
            EXPECT_NE(std::string(error.what()).find(c.Reason.toStdString()), std::string::npos)
                << error.what();
        }
        EXPECT_EQ(Snapshot(root), before);
    }
    // HTTP errors raise instead of showing a download box.
    EXPECT_TRUE(FBoxes.empty());
}

TEST_F(DownloadTest, RefusedConnectionRaises) {
    // A port nothing listens on, so the connection is refused; the message must contain "refused"
    // in any case.
    PointAt(QString("http://127.0.0.1:%1/").arg(TTestHttpServer::FreedPort()));
    TSU99Table root;
    MakeCurrentPuzzle(root, 9, 3);
    const std::vector<uint16_t> before = Snapshot(root);
    try {
        Download(root);
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_NE(QString(error.what()).indexOf("refused", 0, Qt::CaseInsensitive), -1) << error.what();
    }
    EXPECT_EQ(Snapshot(root), before);
    EXPECT_TRUE(FBoxes.empty());
}

// Paints whenever asked, and counts it.
class TPaintCounter : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++Paints;
        QPainter(this).fillRect(rect(), Qt::gray);
    }
};

// The stalled server never answers, so only the 600 ms time-out ends the download.
TEST_F(DownloadTest, StalledServerEndsInATimeoutWhileWindowsPaintAndIgnoreInput) {
    FServer.Stall();
    SetDownloadTimeout(600);
    QPushButton button("button");
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&clicks] { ++clicks; });
    button.show();
    TPaintCounter canvas;
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QTest::qWait(50);

    int paintsBefore = 0;
    int paintsWhileWaiting = 0;
    // Fires at 100 ms, inside the download's wait: a click and a space key on the button must be
    // ignored (clicks stays 0), while the repaint asked for must still happen by 350 ms.
    QTimer::singleShot(100, [&] {
        paintsBefore = canvas.Paints;
        QTest::mouseClick(&button, Qt::LeftButton);
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        canvas.update();
    });
    QTimer::singleShot(350, [&] { paintsWhileWaiting = canvas.Paints; });

    TSU99Table root;
    MakeCurrentPuzzle(root, 9, 3);
    const std::vector<uint16_t> before = Snapshot(root);
    QElapsedTimer clock;
    clock.start();
    try {
        Download(root);
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& error) {
        EXPECT_NE(QString(error.what()).indexOf("did not answer"), -1) << error.what();
    }
    // The time-out set above ends the wait, not an earlier or a later one.
    EXPECT_GE(clock.elapsed(), 500); // a coarse timer may fire a little early
    // A generous upper bound that still catches a wait that ignores the time-out.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(FServer.Requests().size(), 1u);
    EXPECT_EQ(Snapshot(root), before);
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(paintsWhileWaiting, paintsBefore);

    // Input works again once the download is over.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// The box is opened by a queued call, so it starts from within the download's wait loop; the click
// comes at 600 ms, after the 300 ms time-out has passed.
TEST_F(DownloadTest, BoxOpenedDuringTheWaitCanBeClosedOnceTheWaitEnds) {
    FServer.Stall();
    SetDownloadTimeout(300);
    QDialog box;
    QPushButton* close = new QPushButton("close", &box);
    QObject::connect(close, &QPushButton::clicked, &box, &QDialog::accept);
    bool closedByClick = false;
    // The box's own loop runs on top of the download's wait, which cannot
    // return before the box closes; the user must be able to close it.
    QMetaObject::invokeMethod(
        &box,
        [&] {
            QTimer::singleShot(600, [&] {
                QTest::mouseClick(close, Qt::LeftButton);
                closedByClick = !box.isVisible();
            });
            QTimer::singleShot(3000, &box, &QDialog::reject); // keeps a failing run from hanging
            box.exec();
        },
        Qt::QueuedConnection);
    TSU99Table root;
    // The stalled server makes the download end in the time-out error.
    EXPECT_THROW(Download(root), Exception);
    EXPECT_TRUE(closedByClick);
}

} // namespace
