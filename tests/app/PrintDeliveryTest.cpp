// Where a print ends up when no browser takes it: the PDF viewer, else a
// saved file, and a fetch that fails is told. xdg-open is a stand-in that
// records what it was asked to open and refuses as the case says.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "TestHttpServer.h"
#include "app/LocalPuzzleServer.h"
#include "app/MessageBoxes.h"
#include "app/PrintDelivery.h"
#include "app/UrlOpener.h"

namespace {

// A 9x9 Easy print request; its mask string holds a few givens.
QString PrintQuery() {
    // Every tenth cell (0, 10, …, 80) gets the one-bit mask 1 << (cell / 10), so cell 30 gives
    // 0008 and cell 80 gives 0100. Every other cell gets 01FF, all nine candidates open. That
    // makes 81 four-digit fields, 324 characters.
    QString masks;
    for (int cell = 0; cell < 81; ++cell)
        masks += cell % 10 == 0 ? QString::asprintf("%04X", 1u << (cell / 10)) : QString("01FF");
    // The path is relative; callers put a server base in front of it, and that base ends in a
    // slash.
    return "inc/sudokuezpdf2p.php?pp=2&level=0&colcount=9&insidetablewidth=3&possiblebinmasks=" + masks;
}

// The fixture puts the temporary directory first on PATH so that the xdg-open script written by
// Opener is the one run. It moves the XDG cache and data homes into that directory and catches
// message boxes and the save dialog through the app's hooks instead of showing them.
class PrintDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FOldPath = qgetenv("PATH");
        FOldCache = qgetenv("XDG_CACHE_HOME");
        FOldData = qgetenv("XDG_DATA_HOME");
        qputenv("PATH", FDir.path().toUtf8() + ':' + FOldPath);
        // The downloaded PDF goes under this cache home, which the first test checks as
        // ".../cache/app_tests/zendrik-sudoku.pdf".
        qputenv("XDG_CACHE_HOME", FDir.filePath("cache").toUtf8());
        qputenv("XDG_DATA_HOME", FDir.filePath("data").toUtf8());
        SetUrlOpener({});  // the real road, through the stand-in
        SetPrintTexts({}); // English, whatever language an earlier test left
        // Recording the box rather than showing a modal one keeps the test from blocking.
        SetMessageBox([this](TMessageKind AKind, QWidget*, const QString& AText) {
            FBoxes.push_back({AKind, AText});
        });
        // The chooser answers with whatever FSaveAs holds when it is called, so each case sets
        // FSaveAs before DeliverPrint.
        SetSaveFileChooser([this](QWidget*, const QString& ASuggested) {
            FSuggested = ASuggested;
            return FSaveAs;
        });
    }
    // The hooks are cleared before the environment is restored because their lambdas capture this,
    // which dies with the fixture.
    void TearDown() override {
        SetMessageBox({});
        SetSaveFileChooser({});
        qputenv("PATH", FOldPath);
        qputenv("XDG_CACHE_HOME", FOldCache);
        qputenv("XDG_DATA_HOME", FOldData);
    }

    // xdg-open answers AWeb for web addresses and AFile for files.
    void Opener(int AWeb, int AFile) {
        QFile file(FDir.filePath("xdg-open"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            QString("#!/bin/sh\necho \"$1\" >> '%1'\ncase \"$1\" in http*) exit %2;; *) exit %3;; esac\n")
                .arg(OpenedLog())
                .arg(AWeb)
                .arg(AFile)
                .toUtf8());
        file.close();
        // Without the owner execute bit, the PATH lookup could not run the script.
        file.setPermissions(file.permissions() | QFile::ExeOwner);
        // The old log is removed so Opened() counts only this case's calls.
        QFile::remove(OpenedLog());
    }
    QString OpenedLog() const { return FDir.filePath("opened.log"); }
    // Opened returns an empty list when xdg-open has not run yet and the log does not exist.
    QStringList Opened() const {
        QFile log(OpenedLog());
        if (!log.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    struct TBox {
        TMessageKind Kind;
        QString Text;
    };
    QTemporaryDir FDir;
    QByteArray FOldPath, FOldCache, FOldData;
    std::vector<TBox> FBoxes;
    QString FSuggested;
    QString FSaveAs;
};

TEST_F(PrintDeliveryTest, NoBrowserTakesTheViewerElseTheSaveDialog) {
    TLocalPuzzleServer server(ZENDRIK_SERVER);
    server.Start();
    // The server start is waited for up to 20 seconds; an empty base means it failed, and
    // Failure() says why.
    const QString base = server.WaitForAddress(20000);
    ASSERT_FALSE(base.isEmpty()) << server.Failure().toStdString();
    const QUrl url(base + PrintQuery());

    struct TCase {
        const char* Name;
        int Web, File;
        int Opens;  // calls of xdg-open
        bool Saved; // the save dialog came and the file was written
    };
    // With browser, the web open succeeds, so there is one call. With viewer, the web open is
    // refused with 4 and the file open is accepted, giving two calls: the URL, then the cached
    // PDF. With neither, both are refused and the save dialog follows the two calls.
    const TCase cases[] = {
        {"browser", 0, 0, 1, false},
        {"viewer", 4, 0, 2, false},
        {"neither", 3, 4, 2, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Opener(c.Web, c.File);
        FBoxes.clear();
        FSuggested.clear();
        FSaveAs = FDir.filePath(QString("%1.pdf").arg(c.Name));
        DeliverPrint(url, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Opened().size() == c.Opens && (!c.Saved || !FBoxes.empty()); }, 20000));
        // The extra wait lets a stray third open or an extra box show up in the checks below.
        QTest::qWait(200); // nothing more may follow
        const QStringList opened = Opened();
        ASSERT_EQ(opened.size(), c.Opens);
        // The script logs "$1" exactly as given, so the first call must be the fully encoded print
        // address.
        EXPECT_EQ(opened[0], url.toString(QUrl::FullyEncoded));
        if (c.Opens > 1) {
            EXPECT_TRUE(opened[1].endsWith("cache/app_tests/zendrik-sudoku.pdf")) << opened[1].toStdString();
        }
        EXPECT_EQ(QFile::exists(FSaveAs), c.Saved);
        if (!c.Saved) {
            EXPECT_TRUE(FBoxes.empty());
            continue;
        }
        // The suggested save name uses the same file name as the cached copy.
        EXPECT_TRUE(FSuggested.endsWith("/zendrik-sudoku.pdf")) << FSuggested.toStdString();
        ASSERT_EQ(FBoxes.size(), 1u);
        EXPECT_EQ(FBoxes[0].Kind, TMessageKind::Information);
        EXPECT_TRUE(FBoxes[0].Text.contains(FSaveAs)) << FBoxes[0].Text.toStdString();
        QProcess pdfinfo;
        // pdfinfo, an external tool, checks that the saved file is a real PDF with two pages.
        pdfinfo.start("pdfinfo", {FSaveAs});
        ASSERT_TRUE(pdfinfo.waitForFinished(10000));
        EXPECT_TRUE(
            QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QRegularExpression("Pages: +2\n")));
    }
}

TEST_F(PrintDeliveryTest, AFetchThatFailsIsToldWithItsReason) {
    TTestHttpServer failing;
    ASSERT_TRUE(failing.IsListening());
    struct TCase {
        const char* Name;
        QString Base;
        int Status;
        QString Reason;
    };
    // Status 0 means the test server is not told to answer. The "down" case uses a freed port
    // where nothing listens, so the connection is refused.
    const TCase cases[] = {
        {"500", failing.BaseUrl(), 500, "Internal Server Error"},
        {"400", failing.BaseUrl(), 400, "Bad Request"},
        {"not a PDF", failing.BaseUrl(), 200, "did not answer with a PDF"},
        {"down", QString("http://127.0.0.1:%1/").arg(TTestHttpServer::FreedPort()), 0, "refused"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The browser refuses with exit 3, so delivery goes on to fetch the PDF itself. Opening a
        // file would succeed, but it must never be tried.
        Opener(3, 0);
        FBoxes.clear();
        // The test server always sends Content-Type text/html, so even the 200 answer carries no
        // PDF.
        if (c.Status != 0) failing.Answer(c.Status, c.Reason.toLatin1(), "<html>no</html>");
        DeliverPrint(QUrl(c.Base + PrintQuery()), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !FBoxes.empty(); }, 20000));
        EXPECT_EQ(FBoxes[0].Kind, TMessageKind::Error);
        EXPECT_TRUE(FBoxes[0].Text.startsWith("The puzzle could not be fetched for printing: "));
        EXPECT_TRUE(FBoxes[0].Text.contains(c.Reason, Qt::CaseInsensitive)) << FBoxes[0].Text.toStdString();
        // The single logged call is the web address the browser refused.
        EXPECT_EQ(Opened().size(), 1); // the viewer is never asked
    }
}

} // namespace
