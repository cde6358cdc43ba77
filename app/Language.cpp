// Language switch and the saved language. This file is the one place that
// sets language-dependent captions and texts, in every window.
#include "Language.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "Defaults.h"
#include "Main.h"
#include "MessageBoxes.h"
#include "PrintDelivery.h"
#include "PuzzleServerChoice.h"
#include "Settings.h"
#include "board/TSudoku9x9.h"
#include "solver/LevelNames.h"
#include "uAboutUs.h"
#include "uNewPuzzle.h"
#include "uPrint.h"
#include "uPuzzleServer.h"
#include "uStop.h"

namespace {

// Settings key under which the language is stored as an int, 0 for English and 1 for French.
const char* const LanguageKey = "Language";

} // namespace

// Bridges the byte used throughout the window to the solver's TLanguage. Only LanguageFrench maps
// to French; 0, 2 or 255 all give English names.
QString LevelName(uint8_t ALanguage, int ALevel) {
    return QString::fromUtf8(
        LevelName(ALevel, ALanguage == LanguageFrench ? TLanguage::French : TLanguage::English));
}

// Used while SaveErrorText is still empty, that is, when the store fails before ApplyLanguage has
// run once.
QString DefaultSaveErrorText() {
    return "An error happened while saving parameters";
}

// Both menu entries go through ApplyLanguage, which writes the choice to the store before changing
// any caption.
void TForm1::meEnglishClick() {
    ApplyLanguage(LanguageEnglish);
}

void TForm1::meFrenchClick() {
    ApplyLanguage(LanguageFrench);
}

// Runs on every activation of the main window (FormActivate), so captions are reapplied each time.
// When it returns early, the captions keep what they had: at start, the placeholder names such as
// "btNew" given in the constructor.
void TForm1::LoadLanguage() {
    const std::unique_ptr<QSettings> store = OpenSettings();
    // ApplyLanguage writes the value back, so a store that can be read but not written is reported
    // here rather than on each save.
    if (store->status() != QSettings::NoError || !store->isWritable()) {
        ShowSettingsError(SaveErrorText.isEmpty() ? DefaultSaveErrorText() : SaveErrorText);
        return;
    }
    // First run: English is applied, which also writes the key, so later runs take the branch
    // below.
    if (!store->contains(LanguageKey)) {
        ApplyLanguage(LanguageEnglish);
        return;
    }
    bool isNumber = false;
    // A stored text such as "fr" fails toInt and is reported, not read as 0.
    const int stored = store->value(LanguageKey).toInt(&isNumber);
    if (!isNumber) {
        ShowSettingsError(QString("Invalid data type for '%1'").arg(LanguageKey));
        return;
    }
    // Only the low byte counts: 257 becomes 1 (French), -1 becomes 255. A byte other than 0 or 1
    // is saved and becomes CurrentLanguage, but no caption changes.
    ApplyLanguage(static_cast<uint8_t>(stored & 0xFF));
}

// WriteSetting returning true means the value reached the store; any failure goes to the
// once-per-run error box.
void TForm1::SaveLanguage(uint8_t ALanguage) {
    if (WriteSetting(LanguageKey, static_cast<int>(ALanguage))) return;
    ShowSettingsError(SaveErrorText.isEmpty() ? DefaultSaveErrorText() : SaveErrorText);
}

void TForm1::ShowSettingsError(const QString& AText) {
    // Closing the box activates this window again, which reads the store
    // again: once per run is enough to tell the user.
    if (FSettingsErrorShown) return;
    // Set before the box opens, so an activation while it is shown or when it closes finds the
    // flag already set.
    FSettingsErrorShown = true;
    ShowMessageBox(TMessageKind::Error, this, AText);
}

// Saving comes first and happens for any value, so a click's choice persists even when no caption
// below changes. CurrentLanguage is read later by LevelName in UpdateLevelLabel and by the hint to
// pick its sentence language.
void TForm1::ApplyLanguage(uint8_t ALanguage) {
    SaveLanguage(ALanguage);
    CurrentLanguage = ALanguage;

    // Values other than the two languages skip all text setting: every caption and message keeps
    // its previous language, while the level label is still repositioned below.
    if (ALanguage == LanguageEnglish || ALanguage == LanguageFrench) {
        const bool french = ALanguage == LanguageFrench;
        FQtTranslation.Apply(ALanguage);
        // Every text below is chosen by this one flag, so each pair must list English first and
        // French second.
        auto T = [french](const char* AEnglish, const char* AFrench) {
            return QString::fromUtf8(french ? AFrench : AEnglish);
        };

        // Set first among the texts, because the puzzle server dialog copies it further down.
        SaveErrorText = T("An error happened while saving parameters",
                          "Une erreur est survenue pendant l'enregistrement de paramètres");
        NoPuzzleText = T("There is no puzzle available with this format and level",
                         "Aucune grille disponible pour ce format et ce niveau");

        SolvedText = T("Well done, you have solved the puzzle!", "Bravo, vous avez résolu la grille !");
        // The %1 placeholders in these texts are filled by their users with a number of seconds, a
        // reason or a file name.
        DownloadTimeoutText = T("The puzzle server did not answer within %1 seconds.",
                                "Le serveur de grilles n'a pas répondu en %1 secondes.");
        // The texts are handed over in the order the receiving type lists them, so swapping two
        // lines would swap their meanings.
        SetPuzzleServerTexts(
            {T("The puzzle server of this computer could not be started: %1",
               "Le serveur de grilles de cet ordinateur n'a pas pu démarrer : %1"),
             T("The puzzle server of this computer did not answer within %1 seconds.",
               "Le serveur de grilles de cet ordinateur n'a pas répondu en %1 secondes."),
             T("Another server can be chosen in Play > Puzzle server...",
               "Un autre serveur peut être choisi dans Jeu > Serveur de grilles...")});
        SetPrintTexts({T("The puzzle could not be fetched for printing: %1",
                         "La grille n'a pas pu être obtenue pour l'impression : %1"),
                       T("the puzzle server did not answer with a PDF",
                         "le serveur de grilles n'a pas répondu par un PDF"),
                       T("the puzzle server did not answer within %1 seconds",
                         "le serveur de grilles n'a pas répondu en %1 secondes"),
                       T("Save the puzzle", "Enregistrer la grille"),
                       T("No browser or PDF viewer could open the puzzle. It was saved as %1.",
                         "Aucun navigateur ni lecteur PDF n'a pu ouvrir la grille. Elle a été enregistrée "
                         "sous %1."),
                       T("The puzzle could not be saved: %1", "La grille n'a pas pu être enregistrée : %1")});

        // Button captions spell their letters out with spaces in both languages, matching the
        // layout the buttons were sized for.
        btSolution->setText(T("S o l u t i o n", "S o l u t i o n"));
        btNew->setText(T("N e w", "N o u v e a u"));
        meLanguage->setTitle(T("Language", "Langue"));
        // The two actions are checkable on their own, not grouped, so both marks are set here to
        // keep exactly one checked.
        meEnglish->setChecked(!french);
        meFrench->setChecked(french);
        meAboutUs->setText(T("About Us", "A propos"));
        mePlay->setTitle(T("Play", "Jeu"));
        meShowCandidates->setText(T("Show candidates", "Afficher les candidats"));
        meHint->setText(T("Hint", "Indice"));
        meEdit->setTitle(T("Edit", "Édition"));
        meUndo->setText(T("Undo", "Annuler"));
        meRedo->setText(T("Redo", "Rétablir"));
        meCopyPuzzle->setText(T("Copy puzzle", "Copier la grille"));
        mePastePuzzle->setText(T("Paste puzzle", "Coller une grille"));
        meFillCandidates->setText(T("Fill in candidates", "Remplir les candidats"));
        meAutoClean->setText(T("Remove candidates as values are placed",
                               "Retirer les candidats à chaque valeur placée"));
        meHighlights->setText(T("Highlight row, column, square and value",
                                "Surligner ligne, colonne, carré et valeur"));
        meCheckEntries->setText(T("Check entries", "Vérifier les saisies"));
        meRestart->setText(T("Restart", "Recommencer"));
        Board->SetPickerClearCaption(T("Clear", "Effacer"));
        PasteErrorText = T("The clipboard holds no puzzle: %1", "Le presse-papiers ne contient pas de grille : %1");
        PasteNoSolutionText = T("The pasted puzzle has no solution.", "La grille collée n'a pas de solution.");
        CheckAllRightText = T("Every value entered agrees with the solution.",
                              "Toutes les valeurs saisies s'accordent avec la solution.");
        GameDamagedText = T("The saved game could not be read. It was set aside as %1.",
                            "La partie enregistrée est illisible. Elle a été mise de côté sous %1.");
        GameLaterVersionText =
            T("The saved game comes from a later version of the program. It was set aside as %1.",
              "La partie enregistrée vient d'une version plus récente du programme. Elle a été mise de côté "
              "sous %1.");
        GameSaveErrorText = T("The game could not be saved to %1.", "La partie n'a pas pu être enregistrée dans %1.");
        mePuzzleServer->setText(T("Puzzle server...", "Serveur de grilles..."));
        HintWrongCellText = T("The selected cell does not agree with the solution.",
                              "La case sélectionnée ne s'accorde pas avec la solution.");
        HintNoStepText =
            T("No step of logic leads on from here.", "Aucune déduction logique ne permet d'avancer d'ici.");
        lbLevelCaption->setText(T("Level:", "Niveau:"));
        btPrint->setText(T("P r i n t", "I m p r i m e r"));

        // Each dialog pointer is null until CreateDialogs has run, and its block is then skipped.
        // The next activation calls LoadLanguage again and fills it in.
        if (TfmNewPuzzle* d = fmNewPuzzle.get()) {
            d->setWindowTitle(T("New Sudoku Puzzle", "Nouveau sudoku"));
            d->lbSize->setText(T("Size", "Taille"));
            d->lbInternalSize->setText(T("Internal Width", "Largeur intérieure"));
            // The labels grow or shrink to fit the new text; "Largeur intérieure" is longer than
            // "Internal Width".
            d->lbSize->adjustSize();
            d->lbInternalSize->adjustSize();
            d->btNewEasy->setText(T("E a s y", "F a c i l e"));
            d->btNewMedium->setText(T("M e d i u m", "M o y e n"));
            d->btNewDifficult->setText(T("D i f f i c u l t", "D i f f i c i l e"));
            d->btNewEvil->setText(T("E v i l", "R e t o r d"));
            d->btCloseNewPuzzle->setText(T("C l o s e", "F e r m e r"));
            d->lbInternetConnection->setText(
                T("You need an active internet connection", "Une connexion à internet est requise"));
            d->lbTimeWarning->setText(T(
                "If you are connected to internet, check this box to get new puzzles faster",
                "Si vous avez une connexion à internet, cliquez ici pour créer les grilles plus rapidement"));
        }

        if (TfmStop* d = fmStop.get()) {
            d->btStop->setText(T("S t o p", "S t o p"));
            // %1 is the number of attempts and %2 the last level reached.
            d->AttemptsFormat = T("Attempts: %1, last level: %2", "Essais : %1, dernier niveau : %2");
            d->lbStopWarning->setText(
                T("A lot of tries can be needed until the generator finds a puzzle with the right level.",
                  "Il se peut que le générateur doive faire beaucoup d'essais pour obtenir le niveau "
                  "souhaité."));
        }

        if (TfmAboutUs* d = fmAboutUs.get()) {
            d->setWindowTitle(T("Tavlora - About Us", "Tavlora - A propos"));
            d->lbSendToFriends->setText(T("Don't hesitate to send a copy of this program to your friends!",
                                          "N'hésitez pas à envoyer une copie de ce programme à vos amis!"));
            // A relative path that differs per language.
            d->AboutPagePath = T("puzzles/", "grilles/");
        }

        if (TfmPuzzleServer* d = fmPuzzleServer.get()) {
            d->setWindowTitle(T("Puzzle server", "Serveur de grilles"));
            // "(default)" only where the build leaves the choice to this computer.
            d->rbThisComputer->setText(*Defaults::BuildPuzzleServer == '\0'
                                           ? T("This computer (default)", "Cet ordinateur (par défaut)")
                                           : T("This computer", "Cet ordinateur"));
            d->rbAddress->setText(T("A server at this address:", "Un serveur à cette adresse :"));
            d->btCancel->setText(T("Cancel", "Annuler"));
            d->EmptyText = T("Enter the server's address, such as https://puzzles.example.org/.",
                             "Entrez l'adresse du serveur, par exemple https://puzzles.example.org/.");
            d->NotUrlText = T("This is not a web address.", "Ce n'est pas une adresse web.");
            d->NotHttpText = T("The address must begin with http:// or https://.",
                               "L'adresse doit commencer par http:// ou https://.");
            d->UnreachableText = T("The server cannot be reached: %1", "Le serveur est injoignable : %1");
            d->NotPuzzleServerText = T("This is not a puzzle server: %1", "Ce n'est pas un serveur de grilles : %1");
            // The dialog keeps its own copy, so it is refreshed on every apply to follow the
            // language.
            d->SaveErrorText = SaveErrorText;
        }

        if (TfmPrint* d = fmPrint.get()) {
            d->setWindowTitle(T("Tavlora - Print Puzzle", "Tavlora - Imprimer une grille"));
            d->lbInternetConnection->setText(T(
                "Note that you need an active internet connection. After you've clicked the Print button, "
                "a window will open in your internet browser with a PDF file for print.",
                "Notez que vous avez besoin d'une connexion internet. Une fois que vous aurez cliqué sur le "
                "bouton Imprimer, une fenêtre s'ouvrira dans votre navigateur internet avec un fichier PDF "
                "à imprimer."));
            d->lbAdobeReaderNeeded->setText(
                T("Adobe Reader is required to open the puzzle. You can download it for free from Adobe's "
                  "web site:",
                  "Vous avez besoin d'Adobe Reader pour ouvrir la grille. Vous pouvez le télécharger "
                  "gratuitement sur le site internet d'Adobe:"));
            // The label shows the address without its scheme, while the full URL is kept in
            // ReaderPageURL.
            d->ReaderPageURL = T(Defaults::ReaderPageURLEnglish, Defaults::ReaderPageURLFrench);
            d->lbAdobeURL->setText(TfmPrint::AddressWithoutScheme(d->ReaderPageURL));
            d->btPrint->setText(T("P r i n t", "Imprimer"));
            d->lbPuzzleSize->setText(T("Puzzle size :", "Taille de la grille :"));
            d->lbPuzzleSize->adjustSize();
            d->rbLittle->setText(T("Little", "Petite"));
            d->rbMedium->setText(T("Medium", "Moyenne"));
            d->rbLarge->setText(T("Large", "Grande"));
        }
    }

    // The caption label fits its text; the level name follows it.
    lbLevelCaption->adjustSize();
    // The level name sits 10 pixels after the caption's right edge. For example, a caption at x 20
    // that is 31 wide puts the name at x 61, so the longer "Niveau:" pushes it right.
    lbLevel->move(lbLevelCaption->x() + lbLevelCaption->width() + 10, lbLevel->y());
    // Redraws the level name in the language just stored in CurrentLanguage; nothing happens
    // before SolutionTable exists.
    UpdateLevelLabel();
}
