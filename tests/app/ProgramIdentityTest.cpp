// What the desktop learns about the program, all taken from the build: the
// version, the desktop entry its windows belong to, the icon, the About title.
#include <QApplication>
#include <QFile>
#include <QLabel>

#include "AppFixture.h"
#include "app/ProgramIdentity.h"
#include "app/uAboutUs.h"

TEST(ProgramIdentity, VersionEntryAndIconComeFromTheBuild) {
    SetProgramIdentity();
    EXPECT_EQ(QCoreApplication::applicationVersion(), ZENDRIK_PROJECT_VERSION);
    // A shell matches the windows to the entry of this name, so it must be the one we install.
    const QString entry =
        QStringLiteral(ZENDRIK_PACKAGING_DIR "/%1.desktop").arg(QGuiApplication::desktopFileName());
    EXPECT_TRUE(QFile::exists(entry)) << entry.toStdString();
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
    EXPECT_EQ(ProgramTitle(), "Zendrik v" ZENDRIK_SHORT_VERSION);
}

TEST_F(TAppTest, AboutBoxShowsTheTitleAndTheIcon) {
    const TfmAboutUs& about = *Form->fmAboutUs;
    EXPECT_EQ(about.TntLabel1->text(), "Zendrik v" ZENDRIK_SHORT_VERSION);
    EXPECT_EQ(about.Image1->pixmap().size(), QSize(16, 16));
}
