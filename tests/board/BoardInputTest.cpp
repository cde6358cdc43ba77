/*
 * Drives a TSudoku9x9 board with simulated keys and mouse clicks and checks what happens to the
 * cells. Each key case presses one key on a fresh board's selected cell, then compares that cell's
 * candidate mask and the change or error events, and requires every other cell to keep its full
 * mask. Further tests check that OnKeyDown and OnKeyUp see the board's key codes and may rewrite
 * them, that throwing handlers end as errors, and that a handler may rebuild the grid. The mouse
 * tests check selection, focus and CellAt bounds. A last test floods boards in several states with
 * every key and modifier set.
 */
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/VirtualKeys.h"
#include "model/Exceptions.h"

namespace {

// Cell events as they arrive, "change x,y" or "error x,y".
struct TEventLog {
    std::vector<std::string> Events;
    // Replaces the board's OnCellChange and OnCellError. A test that sets its own OnCellChange
    // afterwards keeps only the error logging. The lambdas capture this, so the log must outlive
    // its use by the board.
    void Attach(TSudoku9x9& ABoard) {
        ABoard.OnCellChange = [this](TSudoku9x9&, int X, int Y) {
            Events.push_back("change " + std::to_string(X) + "," + std::to_string(Y));
        };
        ABoard.OnCellError = [this](TSudoku9x9&, int X, int Y) {
            Events.push_back("error " + std::to_string(X) + "," + std::to_string(Y));
        };
    }
};

struct TKeyCase {
    int ColCount;
    // Bit v-1 stands for value v: 0x010 is a 5, and 0x1FF holds all nine candidates.
    uint16_t Before; // the selected cell's mask
    int Key;
    Qt::KeyboardModifiers Modifiers;
    uint16_t After;
    // An empty string means no event is expected.
    const char* Event; // "change", "error" or ""
};

const auto None = Qt::NoModifier;
const auto Ctrl = Qt::ControlModifier;
const auto Pad = Qt::KeypadModifier;

// Letters count from A as 1, so C on 9 columns gives 0x004 (value 3), and J on 16 gives 0x0200
// (value 10). On the keypad, *, +, comma, - and / give 10, 11, 12, 13 and 15. F1 is 16. Ctrl
// toggles one candidate: 0x1FF with Ctrl+3 becomes 0x1FB, and again 0x1FF.
const TKeyCase KeyCases[] = {
    // values
    {9, 0x1FF, Qt::Key_5, None, 0x010, "change"},
    {9, 0x010, Qt::Key_5, None, 0x010, ""},
    {9, 0x1FF, Qt::Key_C, None, 0x004, "change"},
    {9, 0x1FF, Qt::Key_C, Qt::ShiftModifier, 0x004, "change"},
    {9, 0x1FF, Qt::Key_I, Qt::AltModifier, 0x100, "change"},
    {9, 0x1FF, Qt::Key_J, None, 0x1FF, "error"},
    {16, 0xFFFF, Qt::Key_J, None, 0x0200, "change"},
    {16, 0xFFFF, Qt::Key_P, None, 0x8000, "change"},
    {16, 0xFFFF, Qt::Key_Q, None, 0xFFFF, "error"},
    {16, 0xFFFF, Qt::Key_9, None, 0x0100, "change"},
    {9, 0x1FF, Qt::Key_3, Pad, 0x004, "change"},
    {16, 0xFFFF, Qt::Key_Asterisk, Pad, 0x0200, "change"},
    {16, 0xFFFF, Qt::Key_Plus, Pad, 0x0400, "change"},
    {16, 0xFFFF, Qt::Key_Comma, Pad, 0x0800, "change"},
    {16, 0xFFFF, Qt::Key_Minus, Pad, 0x1000, "change"},
    {16, 0xFFFF, Qt::Key_Slash, Pad, 0x4000, "change"},
    {16, 0xFFFF, Qt::Key_F1, None, 0x8000, "change"},
    {9, 0x1FF, Qt::Key_F1, None, 0x1FF, "error"},
    {16, 0x0001, Qt::Key_F2, None, 0x0001, "error"}, // 17 is no value of any grid
    // clearing
    {9, 0x010, Qt::Key_0, None, 0x1FF, "change"},
    {9, 0x010, Qt::Key_Delete, None, 0x1FF, "change"},
    {9, 0x010, Qt::Key_Delete, Ctrl, 0x1FF, "change"},
    {9, 0x010, Qt::Key_0, Pad, 0x1FF, "change"},
    {9, 0x010, Qt::Key_0, Pad | Ctrl, 0x1FF, "change"},
    {9, 0x010, Qt::Key_Period, Pad, 0x1FF, "change"},
    {9, 0x1FF, Qt::Key_Delete, None, 0x1FF, ""},
    // candidates
    {9, 0x1FF, Qt::Key_3, Ctrl, 0x1FB, "change"},
    {9, 0x1FB, Qt::Key_3, Ctrl, 0x1FF, "change"},
    {9, 0x1FF, Qt::Key_3, Ctrl | Pad, 0x1FB, "change"},
    {9, 0x1FF, Qt::Key_A, Ctrl, 0x1FE, "change"},
    {9, 0x004, Qt::Key_3, Ctrl, 0x000, "error"}, // the empty mask is stored all the same
    {9, 0x1FF, Qt::Key_0, Ctrl, 0x1FF, ""},
    {9, 0x1FF, Qt::Key_Q, Ctrl, 0x1FF, ""},
    {9, 0x1FF, Qt::Key_J, Ctrl, 0x1FF, ""}, // bit 10 is no candidate of a 9-value cell
    {16, 0xFFFF, Qt::Key_P, Ctrl, 0x7FFF, "change"},
    {16, 0xFFFF, Qt::Key_F1, Ctrl, 0x7FFF, "change"},
    {16, 0xFFFF, Qt::Key_Slash, Ctrl | Pad, 0xBFFF, "change"},
    {16, 0xFFFF, Qt::Key_F2, Ctrl, 0xFFFF, ""},
    // keys the board leaves alone
    {9, 0x1FF, Qt::Key_Space, None, 0x1FF, ""},
    {9, 0x1FF, Qt::Key_Left, None, 0x1FF, ""},
    {9, 0x1FF, Qt::Key_Exclam, Qt::ShiftModifier, 0x1FF, ""},
};

TEST(BoardKeys, KeysChangeTheSelectedCell) {
    for (const TKeyCase& c : KeyCases) {
        // std::hex stays set in the message, so the key and modifiers after the mask print in hex
        // too.
        SCOPED_TRACE(testing::Message() << c.ColCount << " columns, mask 0x" << std::hex << c.Before
                                        << ", Qt key 0x" << c.Key << ", modifiers 0x" << c.Modifiers.toInt());
        auto board = MakeBoard(c.ColCount, 0, {371, 371});
        TSUCell* cell = board->GetCell(2, 7);
        // An Exception from SetPossible is ignored so the case still runs; only the mask and
        // events after the key are judged.
        try {
            cell->SetPossible(c.Before);
        } catch (const Exception&) {
        }
        board->SetSelectedCell(cell);
        // Attached after the setup, so only events caused by the key are logged.
        TEventLog log;
        log.Attach(*board);
        QTest::keyClick(board.get(), static_cast<Qt::Key>(c.Key), c.Modifiers);
        EXPECT_EQ(cell->GetPossible(), c.After);
        const std::vector<std::string> expected =
            *c.Event ? std::vector<std::string>{std::string(c.Event) + " 2,7"} : std::vector<std::string>{};
        EXPECT_EQ(log.Events, expected);
        // Nothing but the selected cell changes.
        const uint16_t all = static_cast<uint16_t>((1u << c.ColCount) - 1);
        for (int x = 0; x < c.ColCount; ++x)
            for (int y = 0; y < c.ColCount; ++y)
                if (x != 2 || y != 7) {
                    // ASSERT leaves the whole test, skipping the remaining cases, at the first
                    // stray cell.
                    ASSERT_EQ(board->GetCell(x, y)->GetPossible(), all) << x << "," << y;
                }
    }
}

TEST(BoardKeys, WithoutSelectionKeysDoNothing) {
    auto board = MakeBoard(9, 3, {371, 371});
    TEventLog log;
    log.Attach(*board);
    int seen = 0;
    // With no selected cell, OnKeyDown is still called once per key.
    board->OnKeyDown = [&](TSudoku9x9&, uint16_t&, bool) { ++seen; };
    for (Qt::Key key : {Qt::Key_5, Qt::Key_Delete, Qt::Key_J})
        QTest::keyClick(board.get(), key);
    EXPECT_EQ(seen, 3) << "the key event fires all the same";
    EXPECT_TRUE(log.Events.empty());
    // All 81 cells of the 9 by 9 grid are still empty.
    EXPECT_EQ(board->Table()->EmptyCellCount(), 81);
}

// OnKeyDown sees every key first, by reference, with Ctrl; what it leaves in
// the key is what the board acts on.
TEST(BoardKeys, KeyDownHandlerSeesAndMayChangeTheKey) {
    auto board = MakeBoard(9, 3, {371, 371});
    board->SetSelectedCell(board->GetCell(0, 0));
    std::vector<std::pair<uint16_t, bool>> seen;
    // The key is a reference, so a value the handler writes is what the board then handles.
    board->OnKeyDown = [&](TSudoku9x9&, uint16_t& Key, bool ACtrl) {
        seen.push_back({Key, ACtrl});
        // 0x58 is the code of X, 0x37 that of 7.
        if (Key == 0x58) Key = 0x37; // X types 7
    };
    QTest::keyClick(board.get(), Qt::Key_X);
    EXPECT_EQ(board->GetCell(0, 0)->GetValue(), 7);
    QTest::keyClick(board.get(), Qt::Key_2, Ctrl);
    QTest::keyClick(board.get(), Qt::Key_Up);
    // Ctrl itself is a key too, pressed before the 2.
    const std::vector<std::pair<uint16_t, bool>> expected = {
        {0x58, false}, {0x11, true}, {0x32, true}, {0x26, false}};
    EXPECT_EQ(seen, expected);

    std::vector<uint16_t> released;
    board->OnKeyUp = [&](TSudoku9x9&, uint16_t& Key, bool) { released.push_back(Key); };
    // Keypad 3 reaches OnKeyUp as 0x63, not the main-row 0x33.
    QTest::keyRelease(board.get(), Qt::Key_3, Pad);
    EXPECT_EQ(released, std::vector<uint16_t>{0x63});
}

// A handler that throws is one more refused key: swallowed and reported.
TEST(BoardKeys, ErrorsOfHandlersAreReported) {
    auto board = MakeBoard(9, 3, {371, 371});
    board->SetSelectedCell(board->GetCell(4, 5));
    TEventLog log;
    log.Attach(*board);
    // Replaces the log's change handler, so only the error is logged. The value 4 stays set
    // despite the throw.
    board->OnCellChange = [](TSudoku9x9&, int, int) { throw Exception("handler failed"); };
    QTest::keyClick(board.get(), Qt::Key_4);
    EXPECT_EQ(log.Events, std::vector<std::string>{"error 4,5"});
    EXPECT_EQ(board->GetCell(4, 5)->GetValue(), 4);
}

// A handler may rebuild the grid under the key being handled.
TEST(BoardKeys, HandlerRebuildingTheGridIsSurvived) {
    auto board = MakeBoard(9, 3, {371, 371});
    board->SetSelectedCell(board->GetCell(8, 8));
    std::vector<std::string> errors;
    board->OnCellChange = [](TSudoku9x9& Sender, int, int) {
        // The throw comes after the cells are gone, so the board must report the error without
        // using the old cell.
        Sender.RootTable().SetGeometry(4, 2); // frees Table and its cells
        throw Exception("after the rebuild");
    };
    board->OnCellError = [&](TSudoku9x9&, int X, int Y) {
        errors.push_back(std::to_string(X) + "," + std::to_string(Y));
    };
    QTest::keyClick(board.get(), Qt::Key_1);
    EXPECT_EQ(errors, std::vector<std::string>{"8,8"});
    // The board is back on the root table with no selection, so it keeps no pointer into the freed
    // grid. Rendering then draws the new grid.
    EXPECT_EQ(board->Table(), &board->RootTable());
    EXPECT_EQ(board->SelectedCell(), nullptr);
    Render(*board);
}

TEST(BoardMouse, PressSelectsTakesFocusAndFiresFirst) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* board = new TSudoku9x9;
    layout->addWidget(edit);
    layout->addWidget(board);
    // The grid follows the smaller side: 371 pixels make 41-pixel cells, so (41*3+5, 41*7+5) lies
    // inside cell (3, 7).
    board->setFixedSize(500, 371);
    window.show();
    window.activateWindow();
    // The window must be active for the click to move the focus from the edit to the board.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    EXPECT_EQ(board->focusPolicy(), Qt::ClickFocus) << "not in the tab order";

    // A sentinel no real cell has, so reading nullptr proves OnMouseDown ran before the press
    // selected a cell.
    TSUCell* selectedBefore = reinterpret_cast<TSUCell*>(1);
    board->OnMouseDown = [&](TSudoku9x9& Sender) { selectedBefore = Sender.SelectedCell(); };
    // Paints first, since before the first paint CellAt finds no cell.
    board->repaint();
    QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(41 * 3 + 5, 41 * 7 + 5));
    EXPECT_EQ(selectedBefore, nullptr);
    EXPECT_EQ(board->SelectedCell(), board->GetCell(3, 7));
    EXPECT_TRUE(board->hasFocus());

    // The arrow keys reach the board (and its handler) and keep the focus.
    std::vector<uint16_t> keys;
    board->OnKeyDown = [&](TSudoku9x9&, uint16_t& Key, bool) { keys.push_back(Key); };
    // Sent to whichever widget has the focus.
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        QTest::keyClick(static_cast<QWidget*>(nullptr), key);
    // Left, Up, Right and Down are 0x25 to 0x28.
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x25, 0x26, 0x27, 0x28}));
    EXPECT_TRUE(board->hasFocus());

    // Right of the square, and on its right and bottom edges: no cell.
    QTest::mouseClick(board, Qt::RightButton, {}, QPoint(450, 100));
    EXPECT_EQ(board->SelectedCell(), nullptr);
    // Nine 41-pixel cells cover x and y 0 to 368, so 369 and -1 fall outside while 368 is cell (8,
    // 8).
    EXPECT_EQ(board->CellAt(369, 10), nullptr);
    EXPECT_EQ(board->CellAt(10, 369), nullptr);
    EXPECT_EQ(board->CellAt(368, 368), board->GetCell(8, 8));
    EXPECT_EQ(board->CellAt(-1, 5), nullptr);
}

TEST(BoardMouse, NoCellBeforeTheFirstPaint) {
    TSudoku9x9 board;
    board.resize(371, 371);
    // Before any paint there is no cell size, so nothing is found and a click selects nothing.
    EXPECT_EQ(board.CellAt(100, 100), nullptr);
    QTest::mouseClick(&board, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(board.SelectedCell(), nullptr);
}

// Any key, with any modifiers, on any cell, in any state: the board neither
// crashes nor touches another cell than the selected one.
TEST(BoardKeys, AnyKeyInAnyStateIsSafe) {
    std::vector<int> keys;
    // Every key code from Space through ydiaeresis and from Escape through Direction_R, plus
    // Key_unknown.
    for (int key = Qt::Key_Space; key <= Qt::Key_ydiaeresis; ++key)
        keys.push_back(key);
    for (int key = Qt::Key_Escape; key <= Qt::Key_Direction_R; ++key)
        keys.push_back(key);
    keys.push_back(Qt::Key_unknown);
    const Qt::KeyboardModifiers modifierSets[] = {
        None,
        Qt::ShiftModifier,
        Ctrl,
        Qt::AltModifier,
        Qt::MetaModifier,
        Pad,
        Ctrl | Qt::ShiftModifier,
        Ctrl | Pad,
        Ctrl | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier | Pad,
    };
    struct TState {
        const char* Name;
        int ColCount;
        std::function<void(TSudoku9x9&)> Set;
    };
    // Covers a board with no selection, an empty cell, a given cell, a cell with an empty mask,
    // and the log view of a 6 by 6 grid showing candidates.
    const TState states[] = {
        {"no selection", 9, [](TSudoku9x9&) {}},
        {"empty cell", 9, [](TSudoku9x9& b) { b.SetSelectedCell(b.GetCell(0, 0)); }},
        {"given", 9,
         [](TSudoku9x9& b) {
             // Setting the value in the root table as well makes the cell a given.
             b.RootTable().GetCell(8, 8)->SetValue(3);
             b.GetCell(8, 8)->SetValue(3);
             b.SetSelectedCell(b.GetCell(8, 8));
         }},
        {"no candidates left", 16,
         [](TSudoku9x9& b) {
             try {
                 b.GetCell(15, 0)->SetPossible(0);
             } catch (const Exception&) {
             }
             b.SetSelectedCell(b.GetCell(15, 0));
         }},
        {"log view, candidates", 6,
         [](TSudoku9x9& b) {
             b.Table()->AddSolveState(TStepCode::SolveStart);
             b.Table()->AddSolveState(TStepCode::EliminateInCol);
             b.SetVisibleOperation(1);
             b.SetDrawDetails(TBoardDrawDetails::ddPossible);
             b.SetSelectedCell(b.GetCell(5, 5));
         }},
    };
    for (const TState& state : states) {
        SCOPED_TRACE(state.Name);
        auto board = MakeBoard(state.ColCount, 0, {200, 200});
        state.Set(*board);
        // No key may change the selection.
        const TSUCell* selected = board->SelectedCell();
        std::vector<uint16_t> masks;
        // Stored with index x * ColCount + y, the same order the final check reads.
        for (int x = 0; x < state.ColCount; ++x)
            for (int y = 0; y < state.ColCount; ++y)
                masks.push_back(board->GetCell(x, y)->GetPossible());
        for (Qt::KeyboardModifiers modifiers : modifierSets) {
            for (int key : keys) {
                // Not keyClick: it wants a character for every key.
                QTest::sendKeyEvent(QTest::Click, board.get(), static_cast<Qt::Key>(key), QString(),
                                    modifiers);
                ASSERT_EQ(board->SelectedCell(), selected);
            }
            // Painting after each modifier set covers whatever state the keys left.
            Render(*board);
        }
        // Calls KeyDown directly with raw codes, each with and without Ctrl: every code below
        // 0x200, then steps of 0x3F (0x200, 0x23F, 0x27E and so on) up to 0xFFFF. The code is
        // copied first because KeyDown may rewrite it.
        for (int code = 0; code <= 0xFFFF; code += code < 0x200 ? 1 : 0x3F)
            for (bool ctrl : {false, true}) {
                uint16_t key = static_cast<uint16_t>(code);
                board->KeyDown(key, ctrl);
            }
        for (int x = 0; x < state.ColCount; ++x)
            for (int y = 0; y < state.ColCount; ++y)
                if (board->GetCell(x, y) != selected) {
                    ASSERT_EQ(board->GetCell(x, y)->GetPossible(), masks[x * state.ColCount + y])
                        << x << "," << y;
                }
        Render(*board);
    }
}

} // namespace
