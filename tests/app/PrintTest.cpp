/*
 * Tests the print dialog TfmPrint through the address it hands to the URL opener hook, which only
 * records it. A temporary settings file sets the server base. The size radio buttons choose the pp
 * value, the solution table gives the level, and the grid geometry gives colcount and
 * insidetablewidth. Each cell adds a four-hex-digit mask taken from the root table only, so the
 * user's entries in child tables stay out. Other tests check that the size choice starts on Large
 * and survives reopening, and that the picture and the link both open the reader page without
 * closing the dialog.
 */
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

#include "app/Settings.h"
#include "app/UrlOpener.h"
#include "app/uPrint.h"
#include "model/Table.h"

namespace {

// Nothing connects to this address; the opener hook only records it.
const QString Server = "http://127.0.0.1:9/zendrik/";

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FSettingsDir.isValid());
        SetSettingsFile(FSettingsDir.filePath("zendrik.ini"));
        OpenSettings()->setValue("PuzzleServerBaseURL", Server);
        SetUrlOpener([this](const QUrl& AUrl) { FOpened.push_back(AUrl); });
    }
    void TearDown() override {
        // The hook is cleared because its lambda captures this, which dies with the fixture.
        SetUrlOpener({});
        SetSettingsFile(QString());
    }

    QTemporaryDir FSettingsDir;
    std::vector<QUrl> FOpened;
};

QString MaskField(const TSU99Table& ATable, int AX, int AY) {
    // Formats the mask the way the URL carries it: four upper-case hex digits.
    return QString::asprintf("%04X", ATable.GetCell(AX, AY)->GetPossible());
}

TEST_F(PrintTest, UrlCarriesSizeLevelGeometryAndOnlyTheGivens) {
    struct TCase {
        int ColCount, Width;
        // A pointer to member names the radio button to check, so one table can drive every size.
        QRadioButton* TfmPrint::*Size;
        int Pp;
    };
    const TCase cases[] = {
        {9, 3, &TfmPrint::rbLittle, 4},
        {9, 3, &TfmPrint::rbMedium, 2},
        {16, 8, &TfmPrint::rbLarge, 1},
        {16, 4, &TfmPrint::rbMedium, 2},
    };
    for (const TCase& c : cases) {
        // The trace label is ColCount * 100 + Pp, for example 904 for 9 columns on the little
        // size.
        SCOPED_TRACE(c.ColCount * 100 + c.Pp);
        FOpened.clear();
        // The givens sit in the root; child 0, which the board shows, adds the user's entries.
        TSU99Table root;
        root.SetGeometry(c.ColCount, c.Width);
        // The givens are (1,0) = 5 and (0,1) = ColCount. The child's value at (2,2) and its
        // two-candidate mask at (3,3) must not reach the URL.
        root.GetCell(1, 0)->SetValue(5);
        root.GetCell(0, 1)->SetValue(c.ColCount);
        TSU99Table& work = TSU99Table::CreateChild(root);
        work.GetCell(2, 2)->SetValue(7);
        work.GetCell(3, 3)->SetPossible(0x0003);
        TSU99Table solution;
        solution.SetGeometry(c.ColCount, c.Width);
        // Assigning from root gives the solution the level that the expected head reads from it.
        solution.Assign(&root);

        TfmPrint dialog(
            nullptr, [&work] { return &work; }, [&solution] { return &solution; });
        (dialog.*c.Size)->setChecked(true);
        dialog.show();
        dialog.btPrintClick();

        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(FOpened.size(), 1u);
        const QString url = QString::fromLatin1(FOpened[0].toEncoded());
        const QString head =
            Server + QString("inc/sudokuezpdf2p.php?pp=%1&level=%2&colcount=%3&insidetablewidth=%4"
                             "&possiblebinmasks=")
                         .arg(c.Pp)
                         .arg(solution.Level())
                         .arg(c.ColCount)
                         .arg(c.Width);
        ASSERT_TRUE(url.startsWith(head)) << url.toStdString();
        const QString masks = url.mid(head.size());
        // Each cell takes four characters: 9 x 9 gives 324, and 16 x 16 gives 1024.
        ASSERT_EQ(masks.size(), 4 * c.ColCount * c.ColCount);
        // An empty cell has all ColCount bits set: 01FF for 9 columns, FFFF for 16.
        const QString empty = QString::asprintf("%04X", (1u << c.ColCount) - 1);
        // Fields run column by column, so (x,y) starts at 4 * (ColCount * x + y). (1,0) therefore
        // starts at 4 * ColCount, and its value 5 is bit 4, giving 0010. (0,1) starts at 4, and
        // value n is bit n - 1, giving 8000 for 16.
        EXPECT_EQ(masks.mid(4 * c.ColCount, 4), "0010");                               // (1,0) holds 5
        EXPECT_EQ(masks.mid(4, 4), QString::asprintf("%04X", 1u << (c.ColCount - 1))); // (0,1) holds n
        // (2,2) and (3,3) hold only child entries, so they must show the empty mask.
        EXPECT_EQ(masks.mid(4 * (c.ColCount * 2 + 2), 4), empty);                      // entries stay out
        EXPECT_EQ(masks.mid(4 * (c.ColCount * 3 + 3), 4), empty);
        for (int x = 0; x < c.ColCount; ++x)
            for (int y = 0; y < c.ColCount; ++y)
                ASSERT_EQ(masks.mid(4 * (c.ColCount * x + y), 4), MaskField(root, x, y)) << x << "," << y;
    }
}

TEST_F(PrintTest, SizeChoiceStartsLargeAndIsKeptBetweenOpenings) {
    TSU99Table root;
    TSU99Table solution;
    solution.Assign(&root);
    TfmPrint dialog(
        nullptr, [&root] { return &root; }, [&solution] { return &solution; });
    // Before any choice, Large is checked.
    EXPECT_TRUE(dialog.rbLarge->isChecked());

    const struct {
        QRadioButton* TfmPrint::*Click;
        int Pp;
    } openings[] = {{&TfmPrint::rbLittle, 4}, {nullptr, 4}, {&TfmPrint::rbMedium, 2}, {nullptr, 2},
                    {&TfmPrint::rbLarge, 1},  {nullptr, 1}};
    for (const auto& opening : openings) {
        FOpened.clear();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (opening.Click != nullptr) QTest::mouseClick(dialog.*opening.Click, Qt::LeftButton);
        // The three buttons behave as one exclusive group: exactly one is checked.
        EXPECT_EQ(dialog.rbLittle->isChecked() + dialog.rbMedium->isChecked() + dialog.rbLarge->isChecked(),
                  1);
        QTest::mouseClick(dialog.btPrint, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(FOpened.size(), 1u);
        // Matching "?pp=N&" with its delimiters pins the whole value, not just a prefix of it.
        EXPECT_TRUE(FOpened[0].toString().contains(QString("?pp=%1&").arg(opening.Pp))) << opening.Pp;
    }
}

TEST_F(PrintTest, PictureAndAddressOpenTheReaderPage) {
    TSU99Table root;
    TfmPrint dialog(
        nullptr, [&root] { return &root; }, [&root] { return &root; });
    // Both the picture and the address label must open this same page.
    dialog.ReaderPageURL = "https://reader.example/fr/download";
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.TntImage1, Qt::LeftButton);
    QTest::mouseClick(dialog.lbAdobeURL, Qt::LeftButton);
    ASSERT_EQ(FOpened.size(), 2u);
    for (const QUrl& url : FOpened)
        EXPECT_EQ(url, QUrl(dialog.ReaderPageURL));
    EXPECT_TRUE(dialog.isVisible()); // the link leaves the dialog open
}

} // namespace
