// The "Puzzle server..." dialog: an address is saved only once one request
// showed a puzzle server there; anything else gets a message naming what
// was wrong, and the stored choice stays as it was.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

#include "AppFixture.h"
#include "TestHttpServer.h"
#include "app/Language.h"
#include "app/PuzzleServerChoice.h"
#include "app/uPuzzleServer.h"

namespace {

// This address is written before each case; any case that fails must leave it unchanged.
constexpr const char* Stored = "http://127.0.0.1:9/before/";

// This is a 9 x 9 answer of the kind the probe accepts: one given mask, 0001, then 80 open cells.
QByteArray MaskString9() {
    QByteArray masks;
    for (int cell = 0; cell < 81; ++cell)
        masks += cell == 0 ? "0001" : "01FF";
    return masks;
}

TEST_F(TAppTest, ServerAddressIsSavedOnlyWhenAPuzzleServerAnswersThere) {
    Form->ApplyLanguage(LanguageEnglish);
    TTestHttpServer other;
    ASSERT_TRUE(other.IsListening());
    struct TCase {
        const char* Name;
        QString Address;
        int Status; // what the test server answers (0: not asked)
        QByteArray Body;
        QString Message; // the start of the message; empty when saved
    };
    // Nothing listens on a freed port, so the "unreachable" case gets a connection error.
    const QString freed = QString("http://127.0.0.1:%1/").arg(TTestHttpServer::FreedPort());
    // The first three cases fail before any request is sent. Unreachable fails on connecting. The
    // 404 and the web page fail on the answer. The last two are saved: one with a mask body, one
    // with an empty body.
    const TCase cases[] = {
        {"empty", "  ", 0, {}, "Enter the server's address"},
        {"garbage", "::not a url::", 0, {}, "This is not a web address."},
        {"ftp", "ftp://127.0.0.1/", 0, {}, "The address must begin with http:// or https://."},
        {"unreachable", freed, 0, {}, "The server cannot be reached: "},
        {"404", other.BaseUrl(), 404, "not here", "This is not a puzzle server: "},
        {"web page", other.BaseUrl(), 200, "<html><body>Welcome</body></html>",
         "This is not a puzzle server: "},
        {"puzzle server", other.BaseUrl() + "zendrik", 200, MaskString9(), {}},
        {"puzzle server without a puzzle yet", other.BaseUrl(), 200, {}, {}},
    };
    TfmPuzzleServer& dialog = *Form->fmPuzzleServer;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The stored value is reset through a separate QSettings object on the same file.
        QSettings(SettingsFile(), QSettings::IniFormat).setValue(PuzzleServerKey, Stored);
        if (c.Status != 0) other.Answer(c.Status, "Some Reason", c.Body);
        // The count taken here lets saved cases check that exactly one probe request was sent.
        const size_t asked = other.Requests().size();
        dialog.show();
        dialog.rbAddress->setChecked(true);
        dialog.edAddress->setText(c.Address);
        dialog.btOkClick();
        const QString stored =
            QSettings(SettingsFile(), QSettings::IniFormat).value(PuzzleServerKey).toString();
        if (c.Message.isEmpty()) {
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.lbCheckResult->text(), QString());
            // A saved address gains a trailing slash, so ".../zendrik" is stored as
            // ".../zendrik/".
            const QString expected = c.Address.endsWith('/') ? c.Address : c.Address + '/';
            EXPECT_EQ(stored, expected);
            ASSERT_EQ(other.Requests().size(), asked + 1);
            // The probe asks for a level 0, 9-column puzzle under the address's own path, for
            // example "/zendrik/inc/getsudoku.php?l=0&c=9".
            EXPECT_EQ(other.Requests().back().Target,
                      (QUrl(expected).path() + "inc/getsudoku.php?l=0&c=9").toLatin1());
        } else {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(dialog.lbCheckResult->text().startsWith(c.Message))
                << dialog.lbCheckResult->text().toStdString();
            EXPECT_EQ(stored, Stored);
        }
        // The dialog is hidden so the next case starts again from show().
        dialog.hide();
    }
}

TEST_F(TAppTest, ThisComputerForgetsTheAddressAndShowsInFrench) {
    Form->ApplyLanguage(LanguageFrench);
    EXPECT_EQ(Form->mePuzzleServer->text(), QString::fromUtf8("Serveur de grilles..."));
    TfmPuzzleServer& dialog = *Form->fmPuzzleServer;
    EXPECT_EQ(dialog.rbThisComputer->text(), QString::fromUtf8("Cet ordinateur (par défaut)"));
    QSettings(SettingsFile(), QSettings::IniFormat).setValue(PuzzleServerKey, Stored);
    // Named for this run, so that choosing this computer starts no server here.
    qputenv(PuzzleServerVariable, "http://127.0.0.1:9/for-this-run/");
    dialog.show();
    dialog.rbThisComputer->setChecked(true);
    dialog.btOkClick();
    qunsetenv(PuzzleServerVariable);
    EXPECT_FALSE(dialog.isVisible());
    // Choosing this computer removes the key rather than storing an empty value.
    EXPECT_FALSE(QSettings(SettingsFile(), QSettings::IniFormat).contains(PuzzleServerKey));
    EXPECT_EQ(ChosenPuzzleServer(), QString());
    // English is restored so later tests see English texts.
    Form->ApplyLanguage(LanguageEnglish);
    EXPECT_EQ(Form->mePuzzleServer->text(), "Puzzle server...");
}

} // namespace
