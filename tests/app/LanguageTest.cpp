// The language switch on every window, and the saved language.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <functional>

#include "AppFixture.h"
#include "app/Defaults.h"
#include "app/Language.h"
#include "app/uAboutUs.h"
#include "app/uNewPuzzle.h"
#include "app/uPrint.h"
#include "app/uStop.h"

namespace {

// One text to check: Name labels failures, Text reads the current text from the window or one of
// its dialogs, and English and French hold the expected UTF-8 strings.
struct TCaption {
    const char* Name;
    std::function<QString(TForm1&)> Text;
    const char* English;
    const char* French;
};

// Built once, on the first call. Texts that are equal in both languages still show that applying
// one language leaves no other text behind. DownloadTimeoutText and AttemptsFormat are templates
// filled with arg, so their placeholders are checked in order: 30 seconds, then 7 attempts with
// the level "x".
const std::vector<TCaption>& Captions() {
    static const std::vector<TCaption> captions = {
        // main window
        {"btSolution", [](TForm1& F) { return F.btSolution->text(); }, "S o l u t i o n", "S o l u t i o n"},
        {"btNew", [](TForm1& F) { return F.btNew->text(); }, "N e w", "N o u v e a u"},
        {"meLanguage", [](TForm1& F) { return F.meLanguage->title(); }, "Language", "Langue"},
        {"meAboutUs", [](TForm1& F) { return F.meAboutUs->text(); }, "About Us", "A propos"},
        {"lbLevelCaption", [](TForm1& F) { return F.lbLevelCaption->text(); }, "Level:", "Niveau:"},
        {"btPrint", [](TForm1& F) { return F.btPrint->text(); }, "P r i n t", "I m p r i m e r"},
        {"Form1 caption", [](TForm1& F) { return F.windowTitle(); }, "Tavlora - Generator",
         "Tavlora - Generator"},
        {"meEnglish", [](TForm1& F) { return F.meEnglish->text(); }, "English", "English"},
        {"meFrench", [](TForm1& F) { return F.meFrench->text(); }, "Français", "Français"},
        {"N1", [](TForm1& F) { return F.N1->title(); }, "?", "?"},
        {"lbLevel", [](TForm1& F) { return F.lbLevel->text(); }, "Easy", "Facile"},
        // new puzzle dialog
        {"fmNewPuzzle caption", [](TForm1& F) { return F.fmNewPuzzle->windowTitle(); }, "New Sudoku Puzzle",
         "Nouveau sudoku"},
        {"lbSize", [](TForm1& F) { return F.fmNewPuzzle->lbSize->text(); }, "Size", "Taille"},
        {"lbInternalSize", [](TForm1& F) { return F.fmNewPuzzle->lbInternalSize->text(); }, "Internal Width",
         "Largeur intérieure"},
        {"btNewEasy", [](TForm1& F) { return F.fmNewPuzzle->btNewEasy->text(); }, "E a s y", "F a c i l e"},
        {"btNewMedium", [](TForm1& F) { return F.fmNewPuzzle->btNewMedium->text(); }, "M e d i u m",
         "M o y e n"},
        {"btNewDifficult", [](TForm1& F) { return F.fmNewPuzzle->btNewDifficult->text(); },
         "D i f f i c u l t", "D i f f i c i l e"},
        {"btNewEvil", [](TForm1& F) { return F.fmNewPuzzle->btNewEvil->text(); }, "E v i l", "R e t o r d"},
        {"btCloseNewPuzzle", [](TForm1& F) { return F.fmNewPuzzle->btCloseNewPuzzle->text(); }, "C l o s e",
         "F e r m e r"},
        {"lbInternetConnection (new puzzle)",
         [](TForm1& F) { return F.fmNewPuzzle->lbInternetConnection->text(); },
         "You need an active internet connection", "Une connexion à internet est requise"},
        {"lbTimeWarning", [](TForm1& F) { return F.fmNewPuzzle->lbTimeWarning->text(); },
         "If you are connected to internet, check this box to get new puzzles faster",
         "Si vous avez une connexion à internet, cliquez ici pour créer les grilles plus rapidement"},
        {"cbDownloadUpload", [](TForm1& F) { return F.fmNewPuzzle->cbDownloadUpload->text(); },
         "Download Puzzles from Internet", "Download Puzzles from Internet"},
        // stop window
        {"fmStop caption", [](TForm1& F) { return F.fmStop->windowTitle(); }, "New Puzzle", "New Puzzle"},
        {"btStop", [](TForm1& F) { return F.fmStop->btStop->text(); }, "S t o p", "S t o p"},
        {"lbStopWarning", [](TForm1& F) { return F.fmStop->lbStopWarning->text(); },
         "A lot of tries can be needed until the generator finds a puzzle with the right level.",
         "Il se peut que le générateur doive faire beaucoup d'essais pour obtenir le niveau souhaité."},
        // About box
        {"fmAboutUs caption", [](TForm1& F) { return F.fmAboutUs->windowTitle(); }, "Tavlora - About Us",
         "Tavlora - A propos"},
        {"lbSendToFriends", [](TForm1& F) { return F.fmAboutUs->lbSendToFriends->text(); },
         "Don't hesitate to send a copy of this program to your friends!",
         "N'hésitez pas à envoyer une copie de ce programme à vos amis!"},
        {"AboutPagePath", [](TForm1& F) { return F.fmAboutUs->AboutPagePath; }, "puzzles/", "grilles/"},
        // print dialog
        {"fmPrint caption", [](TForm1& F) { return F.fmPrint->windowTitle(); }, "Tavlora - Print Puzzle",
         "Tavlora - Imprimer une grille"},
        {"lbInternetConnection (print)", [](TForm1& F) { return F.fmPrint->lbInternetConnection->text(); },
         "Note that you need an active internet connection. After you've clicked the Print button, a window "
         "will open in your internet browser with a PDF file for print.",
         "Notez que vous avez besoin d'une connexion internet. Une fois que vous aurez cliqué sur le bouton "
         "Imprimer, une fenêtre s'ouvrira dans votre navigateur internet avec un fichier PDF à imprimer."},
        {"lbAdobeReaderNeeded", [](TForm1& F) { return F.fmPrint->lbAdobeReaderNeeded->text(); },
         "Adobe Reader is required to open the puzzle. You can download it for free from Adobe's web site:",
         "Vous avez besoin d'Adobe Reader pour ouvrir la grille. Vous pouvez le télécharger gratuitement sur "
         "le site internet d'Adobe:"},
        {"btPrint (print)", [](TForm1& F) { return F.fmPrint->btPrint->text(); }, "P r i n t", "Imprimer"},
        {"lbPuzzleSize", [](TForm1& F) { return F.fmPrint->lbPuzzleSize->text(); },
         "Puzzle size :", "Taille de la grille :"},
        {"rbLittle", [](TForm1& F) { return F.fmPrint->rbLittle->text(); }, "Little", "Petite"},
        {"rbMedium", [](TForm1& F) { return F.fmPrint->rbMedium->text(); }, "Medium", "Moyenne"},
        {"rbLarge", [](TForm1& F) { return F.fmPrint->rbLarge->text(); }, "Large", "Grande"},
        {"ReaderPageURL", [](TForm1& F) { return F.fmPrint->ReaderPageURL; }, Defaults::ReaderPageURLEnglish,
         Defaults::ReaderPageURLFrench},
        // program-wide texts
        {"SaveErrorText", [](TForm1& F) { return F.SaveErrorText; },
         "An error happened while saving parameters",
         "Une erreur est survenue pendant l'enregistrement de paramètres"},
        {"NoPuzzleText", [](TForm1& F) { return F.NoPuzzleText; },
         "There is no puzzle available with this format and level",
         "Aucune grille disponible pour ce format et ce niveau"},
        {"SolvedText", [](TForm1& F) { return F.SolvedText; }, "Well done, you have solved the puzzle!",
         "Bravo, vous avez résolu la grille !"},
        {"DownloadTimeoutText", [](TForm1& F) { return F.DownloadTimeoutText.arg(30); },
         "The puzzle server did not answer within 30 seconds.",
         "Le serveur de grilles n'a pas répondu en 30 secondes."},
        // additions to the main window and the stop window
        {"mePlay", [](TForm1& F) { return F.mePlay->title(); }, "Play", "Jeu"},
        {"meShowCandidates", [](TForm1& F) { return F.meShowCandidates->text(); }, "Show candidates",
         "Afficher les candidats"},
        {"AttemptsFormat", [](TForm1& F) { return F.fmStop->AttemptsFormat.arg(7).arg("x"); },
         "Attempts: 7, last level: x", "Essais : 7, dernier niveau : x"},
    };
    return captions;
}

// Reads the Language key from the given INI file, or -1 when the key is absent.
int StoredLanguage(const QString& AFile) {
    return QSettings(AFile, QSettings::IniFormat).value("Language", -1).toInt();
}

} // namespace

// After each switch, every caption, the menu check marks, the link label, the level layout and the
// stored value are checked, and no box may appear at all.
TEST_F(TAppTest, EveryWindowSpeaksTheAppliedLanguage) {
    // French first, so that English must overwrite every French text.
    for (uint8_t language : {LanguageFrench, LanguageEnglish}) {
        const bool french = language == LanguageFrench;
        Form->ApplyLanguage(language);
        for (const TCaption& caption : Captions())
            EXPECT_EQ(caption.Text(*Form), QString::fromUtf8(french ? caption.French : caption.English))
                << caption.Name << " in language " << int(language);
        EXPECT_EQ(Form->meEnglish->isChecked(), !french);
        EXPECT_EQ(Form->meFrench->isChecked(), french);
        // The link label shows the reader page address without its scheme, so it changes with
        // ReaderPageURL.
        EXPECT_EQ(Form->fmPrint->lbAdobeURL->text(),
                  TfmPrint::AddressWithoutScheme(Form->fmPrint->ReaderPageURL));
        // The level name sits 10 pixels right of its caption, which fits its text.
        EXPECT_GE(Form->lbLevelCaption->width(), Form->lbLevelCaption->sizeHint().width());
        EXPECT_EQ(Form->lbLevel->x(), Form->lbLevelCaption->x() + Form->lbLevelCaption->width() + 10);
        // Applying a language also stores it in the settings file.
        EXPECT_EQ(StoredLanguage(SettingsFile()), language);
    }
    EXPECT_TRUE(Boxes.empty());
}

// The menu entries both apply and store the language: French as 1 and English as 0.
TEST_F(TAppTest, MenuSwitchesAndSavesTheLanguage) {
    Form->meFrench->trigger();
    EXPECT_EQ(Form->CurrentLanguage, LanguageFrench);
    EXPECT_EQ(Form->btNew->text(), "N o u v e a u");
    EXPECT_EQ(StoredLanguage(SettingsFile()), 1);
    Form->meEnglish->trigger();
    EXPECT_EQ(Form->btNew->text(), "N e w");
    EXPECT_EQ(StoredLanguage(SettingsFile()), 0);
}

// The stored value is taken as a byte: 257 applies 1, 256 applies 0 and -1 becomes 255. Values
// other than 0 and 1 leave the captions at their object names, such as "btNew". In every case the
// applied value is written back, so 257 is stored as 1 and an absent key as 0.
TEST_F(TAppTest, SavedLanguageIsReadAtActivationAndWrittenBack) {
    struct TCase {
        const char* Stored; // nullptr: no value
        int Applied;
        const char* NewCaption;
        const char* LevelName;
    };
    const TCase cases[] = {
        {nullptr, 0, "N e w", "Easy"},
        {"0", 0, "N e w", "Easy"},
        {"1", 1, "N o u v e a u", "Facile"},
        {"257", 1, "N o u v e a u", "Facile"},
        {"256", 0, "N e w", "Easy"},
        // Not a language: no caption changes, and the level reads as English.
        {"2", 2, "btNew", "Easy"},
        {"-1", 255, "btNew", "Easy"},
    };
    for (const TCase& c : cases) {
        // Removing the file makes each case start from only its own stored value.
        QFile::remove(SettingsFile());
        if (c.Stored != nullptr)
            QSettings(SettingsFile(), QSettings::IniFormat).setValue("Language", c.Stored);
        // New windows are built, and their first activation reads the stored language.
        MakeWindows();
        Form->FormActivate();
        EXPECT_EQ(Form->CurrentLanguage, c.Applied) << (c.Stored ? c.Stored : "absent");
        EXPECT_EQ(Form->btNew->text(), c.NewCaption) << (c.Stored ? c.Stored : "absent");
        EXPECT_EQ(Form->lbLevel->text(), c.LevelName) << (c.Stored ? c.Stored : "absent");
        EXPECT_EQ(StoredLanguage(SettingsFile()), c.Applied) << (c.Stored ? c.Stored : "absent");
    }
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TAppTest, UnusableStoreIsReportedOnceAndTheMenuStillSwitches) {
    // A settings file below a plain file can be neither created nor written,
    // whoever runs the test.
    QFile blocker(Dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Points the settings at a path below a plain file, so reading and writing the store both
    // fail.
    SetSettingsFile(Dir.filePath("blocker/settings.ini"));

    // Three activations, a menu switch and one more activation still give a single box, so the
    // fault is reported once.
    for (int i = 0; i < 3; ++i)
        Form->FormActivate();
    EXPECT_EQ(Form->btNew->text(), "btNew"); // nothing applied at loading
    // The menu still applies French although it cannot be stored, and the next activation keeps
    // it.
    Form->meFrenchClick();
    Form->FormActivate();
    EXPECT_EQ(Form->CurrentLanguage, LanguageFrench);
    EXPECT_EQ(Form->btNew->text(), "N o u v e a u");

    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
    EXPECT_EQ(Boxes[0].Text, "An error happened while saving parameters");
}

// A text where a number is expected is reported once over two activations, and the captions keep
// their object names.
TEST_F(TAppTest, LanguageOfAnotherTypeIsReportedOnceAndNotApplied) {
    QSettings(SettingsFile(), QSettings::IniFormat).setValue("Language", "French");
    Form->FormActivate();
    Form->FormActivate();
    EXPECT_EQ(Form->btNew->text(), "btNew");
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
}

// The base address points at a local port. The link opens the base plus the About page path of the
// language in force: "grilles/" after French and "puzzles/" after English, by a mouse click and by
// a direct call.
TEST_F(TAppTest, AboutLinkOpensThePublisherPageOfTheLanguage) {
    QSettings(SettingsFile(), QSettings::IniFormat)
        .setValue("PuzzleServerBaseURL", "http://127.0.0.1:9/base/");
    Form->ApplyLanguage(LanguageFrench);
    Form->fmAboutUs->show();
    QTest::mouseClick(Form->fmAboutUs->TntLabel3, Qt::LeftButton);
    Form->ApplyLanguage(LanguageEnglish);
    Form->fmAboutUs->TntLabel3Click();
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[0], QUrl("http://127.0.0.1:9/base/grilles/"));
    EXPECT_EQ(Opened[1], QUrl("http://127.0.0.1:9/base/puzzles/"));
    EXPECT_TRUE(Form->fmAboutUs->isVisible()); // the box stays open
    Form->fmAboutUs->hide();
}

// Qt's own texts follow the language too, such as the context menu of the
// read-only size fields, and go back to English with it.
TEST_F(TAppTest, QtOwnTextsFollowTheLanguage) {
    const struct {
        uint8_t Language;
        const char* SelectAll;
    } cases[] = {{LanguageFrench, "Tout sélectionner"},
                 {LanguageEnglish, "Select All"},
                 {LanguageFrench, "Tout sélectionner"}};
    // French, English, then French again, so the menu texts must change both ways, not only away
    // from English.
    for (const auto& c : cases) {
        Form->ApplyLanguage(c.Language);
        // A new context menu is built for each language, and the unique_ptr deletes it at the end
        // of the round.
        const std::unique_ptr<QMenu> menu(Form->fmNewPuzzle->Edit1->createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << action->text().section('\t', 0, 0); // without the shortcut
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.SelectAll)))
            << int(c.Language) << ": " << texts.join(", ").toStdString();
    }
}
