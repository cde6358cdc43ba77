// No text of any window is cut off or drawn over another, in either
// language, measured with each control's own font.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <functional>
#include <optional>

#include "AppFixture.h"
#include "app/Language.h"
#include "app/uAboutUs.h"
#include "app/uNewPuzzle.h"
#include "app/uPrint.h"
#include "app/uStop.h"

namespace {

// Where a control's content goes: the room it has, the room its text or
// picture needs, and what it paints (which must not meet another control's),
// all in the coordinates of its window.
struct TContent {
    // Room is the rectangle the control lets its content use: a label's contents rect, or the
    // style's contents sub-element for a button.
    QRect Room;
    QRect Needed;
    // Painted for a label is Needed clipped to Room. A push button counts its whole rectangle. A
    // check box or radio button counts its mark plus its clipped caption.
    QRect Painted;
};

// Moves a rectangle from the control's own coordinates into its top-level window's by adding the
// control's origin in that window, so rectangles of different controls can be compared. A control
// at (10, 20) turns (0, 0, 50, 12) into (10, 20, 50, 12).
QRect InWindow(const QWidget* AControl, const QRect& ARect) {
    return ARect.translated(AControl->mapTo(AControl->window(), QPoint()));
}

// A picture takes precedence over text. A label with neither yields nullopt and is left out of
// every check.
std::optional<TContent> LabelContent(const QLabel* ALabel) {
    const QRect room = ALabel->contentsRect();
    QRect needed;
    if (!ALabel->pixmap().isNull()) {
        needed = QStyle::alignedRect(ALabel->layoutDirection(), ALabel->alignment(),
                                     ALabel->pixmap().deviceIndependentSize().toSize(), room);
    } else if (!ALabel->text().isEmpty()) {
        const int flags = int(ALabel->alignment()) | (ALabel->wordWrap() ? int(Qt::TextWordWrap) : 0);
        // The text is laid out inside Room. With word wrap the lines break at Room's width, so
        // mostly the height can overflow. Without it, both sides can.
        needed = ALabel->fontMetrics().boundingRect(room, flags, ALabel->text());
    } else {
        return std::nullopt;
    }
    // Clipping Painted to Room leaves an overflowing text to the containment check instead of also
    // counting its overflow as overlap with neighbours.
    return TContent{InWindow(ALabel, room), InWindow(ALabel, needed), InWindow(ALabel, needed & room)};
}

// A button without a caption yields nullopt. Its Room comes from the contents sub-element that
// fits its kind, asked of its own style with an option built from the button.
std::optional<TContent> ButtonContent(const QAbstractButton* AButton) {
    if (AButton->text().isEmpty()) return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(AButton);
    option.text = AButton->text();
    const bool check = qobject_cast<const QCheckBox*>(AButton) != nullptr;
    const bool radio = qobject_cast<const QRadioButton*>(AButton) != nullptr;
    const QStyle::SubElement contents = check   ? QStyle::SE_CheckBoxContents
                                        : radio ? QStyle::SE_RadioButtonContents
                                                : QStyle::SE_PushButtonContents;
    const QRect room = AButton->style()->subElementRect(contents, &option, AButton);
    // Needed is one line: the caption's advance width by the font height.
    const QSize text(AButton->fontMetrics().horizontalAdvance(AButton->text()),
                     AButton->fontMetrics().height());
    // A push button centres its caption; a check box or radio button puts it after the mark.
    const Qt::Alignment alignment = check || radio ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    const QRect needed = QStyle::alignedRect(AButton->layoutDirection(), alignment, text, room);
    // A check box or radio button wider than its caption does not claim its empty remainder, so it
    // may sit close to other controls.
    QRect painted = AButton->rect();
    if (check || radio) {
        const QRect mark = AButton->style()->subElementRect(
            check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, AButton);
        painted = mark.united(needed & room);
    }
    return TContent{InWindow(AButton, room), InWindow(AButton, needed), InWindow(AButton, painted)};
}

struct TShown {
    QString Name;
    TContent Content;
};

// Every label and captioned button that the window shows now.
std::vector<TShown> ShownContents(QWidget& AWindow) {
    std::vector<TShown> shown;
    for (QWidget* control : AWindow.findChildren<QWidget*>()) {
        // Skips controls hidden relative to this window, directly or through a hidden parent. Also
        // skips controls inside another top-level window that is a child of this one.
        if (!control->isVisibleTo(&AWindow) || control->window() != &AWindow) continue;
        std::optional<TContent> content;
        if (const auto* label = qobject_cast<QLabel*>(control))
            content = LabelContent(label);
        else if (const auto* button = qobject_cast<QAbstractButton*>(control))
            content = ButtonContent(button);
        if (!content) continue;
        // Only a label showing a pixmap reaches here with empty text, hence the name "a picture".
        const QString text = qobject_cast<QLabel*>(control) ? qobject_cast<QLabel*>(control)->text()
                                                            : qobject_cast<QAbstractButton*>(control)->text();
        shown.push_back({text.isEmpty() ? "a picture" : '"' + text + '"', *content});
    }
    return shown;
}

struct TWindowState {
    // Used to name the state in failure messages.
    const char* Name;
    // Brings the window into the state to check and returns it.
    std::function<QWidget&(TForm1&)> Prepare;
};

// Built once on the first call and shared by both language passes. Each Prepare acts on the form
// passed in.
const std::vector<TWindowState>& WindowStates() {
    static const std::vector<TWindowState> states = {
        {"main window with a puzzle",
         [](TForm1& F) -> QWidget& {
             // Shows the controls that appear with a puzzle, so they take part in the fit and
             // overlap checks.
             for (QWidget* control :
                  std::initializer_list<QWidget*>{F.lbLevelCaption, F.lbLevel, F.btSolution, F.btPrint})
                 control->show();
             return F;
         }},
        {"new puzzle dialog, download",
         [](TForm1& F) -> QWidget& {
             F.fmNewPuzzle->cbDownloadUpload->setChecked(true);
             // setChecked does not emit clicked, so the click handler is called directly to lay
             // the dialog out for the chosen mode.
             F.fmNewPuzzle->cbDownloadUploadClick();
             return *F.fmNewPuzzle;
         }},
        {"new puzzle dialog, generate",
         [](TForm1& F) -> QWidget& {
             F.fmNewPuzzle->cbDownloadUpload->setChecked(false);
             F.fmNewPuzzle->cbDownloadUploadClick();
             return *F.fmNewPuzzle;
         }},
        {"stop window after many attempts",
         [](TForm1& F) -> QWidget& {
             // A four-digit count with the longest level name makes the widest text this window
             // shows.
             F.fmStop->ShowAttempt(9999, LevelName(F.CurrentLanguage, 2)); // the longest level name
             return *F.fmStop;
         }},
        {"print dialog", [](TForm1& F) -> QWidget& { return *F.fmPrint; }},
        {"About box", [](TForm1& F) -> QWidget& { return *F.fmAboutUs; }},
    };
    return states;
}

} // namespace

TEST_F(TAppTest, NoTextIsCutOffOrDrawnOverAnotherInEitherLanguage) {
    // The language is applied before every state, so each window is measured with both
    // translations.
    for (uint8_t language : {LanguageEnglish, LanguageFrench}) {
        Form->ApplyLanguage(language);
        for (const TWindowState& state : WindowStates()) {
            QWidget& window = state.Prepare(*Form);
            window.show();
            // Measuring needs final geometries. If the window is never exposed, the test stops
            // here.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
            const std::vector<TShown> shown = ShownContents(window);
            // Guards against a state that finds next to nothing and would pass the checks
            // vacuously.
            EXPECT_GE(shown.size(), 2u) << state.Name;
            for (size_t i = 0; i < shown.size(); ++i) {
                const TShown& a = shown[i];
                EXPECT_TRUE(a.Content.Room.contains(a.Content.Needed))
                    << state.Name << ", language " << int(language) << ": " << a.Name.toStdString()
                    << " needs " << a.Content.Needed.width() << " by " << a.Content.Needed.height()
                    << " and has " << a.Content.Room.width() << " by " << a.Content.Room.height();
                // Each pair is compared once, since j starts after i.
                for (size_t j = i + 1; j < shown.size(); ++j)
                    EXPECT_FALSE(a.Content.Painted.intersects(shown[j].Content.Painted))
                        << state.Name << ", language " << int(language) << ": " << a.Name.toStdString()
                        << " meets " << shown[j].Name.toStdString();
            }
            // Dialogs are hidden before the next state; the main form stays shown.
            if (&window != Form.get()) window.hide();
        }
    }
}
