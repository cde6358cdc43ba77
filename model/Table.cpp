#include "Table.h"

#include <array>
#include <cmath>

#include "Bits.h"
#include "Exceptions.h"
#include "TablePool.h"

int DefaultInsideTableWidth(int AColCount) {
    // A negative count has no square root; it is refused by the geometry
    // check all the same, reported with width 1.
    int b = static_cast<int>(std::lround(std::sqrt(std::max(AColCount, 0))));
    while (b > 1) {
        if (AColCount % b == 0) return b;
        --b;
    }
    return 1;
}

TSU99Table::TSU99Table() : TSU99Table(9, 3) {}

TSU99Table::TSU99Table(int AColCount, int AInsideTableWidth) {
    SetGeometry(AColCount, AInsideTableWidth);
}

TSU99Table::~TSU99Table() {
    FreeEntities();
    KeepTables(FChildren);
}

TSU99Table& TSU99Table::CreateChild(TSU99Table& AParent) {
    // A kept table of the parent's geometry, or one built in it at once
    // rather than as a 9 x 9 grid that the copy rebuilds.
    std::unique_ptr<TSU99Table> child = TakeKeptTable(AParent.ColCount(), AParent.InsideTableWidth());
    if (!child) child.reset(new TSU99Table(AParent.ColCount(), AParent.InsideTableWidth()));
    TSU99Table& result = *child;
    AParent.AddChild(std::move(child));
    result.Assign(&AParent);
    return result;
}

// ---- geometry ----

void TSU99Table::SetGeometry(int AColCount, int AInsideTableWidth) {
    const int n = AColCount;
    const int w = AInsideTableWidth == 0 ? DefaultInsideTableWidth(n) : AInsideTableWidth;
    if (n < 1 || w < 2 || n % w != 0 || n > 16)
        throw Exception("Invalid puzzle geometry (" + std::to_string(n) + ", " + std::to_string(w) + ")");
    const int h = n / w;
    FInsideTableWidth = w;
    ClearChildren();
    FreeEntities();
    // One block: the cells, then the squares, the rows and the columns.
    const auto units = static_cast<size_t>(n);
    const size_t squares = TRoom::After<TSUCell>(0, units * units);
    const size_t rows = TRoom::After<TSU33Table>(squares, units);
    const size_t cols = TRoom::After<TSU9Row>(rows, units);
    FRoom.Reserve(TRoom::After<TSU9Col>(cols, units));
    TSUCell* cells = FRoom.At<TSUCell>(0);
    FSquares.reserve(units, FRoom.At<TSU33Table>(squares));
    FRows.reserve(units, FRoom.At<TSU9Row>(rows));
    FCols.reserve(units, FRoom.At<TSU9Col>(cols));
    for (int i = 0; i < n; ++i)
        FSquares.emplace_back(w, h, true, cells + i * n);
    for (int i = 0; i < n; ++i) {
        FRows.emplace_back(n, n, false);
        FCols.emplace_back(n, n, false);
    }
    // Square by square: cell (c, r) of square q is cell (x, y) of the grid.
    for (int q = 0; q < n; ++q) {
        const TSU33Table& square = *FSquares[q];
        const int left = (q % SquareColCount()) * w, top = (q / SquareColCount()) * h;
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const int x = left + c, y = top + r;
                TSUCell* cell = square.GetCellAt(c, r);
                FRows[y]->FCells[x] = cell;
                FCols[x]->FCells[y] = cell;
                cell->AddEntity(FRows[y]);
                cell->AddEntity(FCols[x]);
                cell->FCol = x;
                cell->FRow = y;
                cell->FChanges = &FCellChanges;
                cell->FChangeIndex = x * n + y;
            }
    }
    // The new cells stand for every cell the last log entry of this size
    // holds.
    NoteEveryCell();
    NotifyTreeChange();
}

void TSU99Table::NoteEveryCell() {
    FCellChanges.Clear();
    const int count = SolveStateCount();
    if (count == 0) return;
    const TSUSolveStateTable last = GetSolveState(count - 1);
    const int n = ColCount();
    if (last.Masks.size() == n)
        for (int k = 0; k < n * n; ++k)
            FCellChanges.Note(k, last.Masks[0][k]);
}

void TSU99Table::CellToSquare(int ACol, int ARow, int& ASquareCol, int& ASquareRow, int& AColInSquare,
                              int& ARowInSquare) const {
    const int w = InsideTableWidth();
    const int h = InsideTableHeight();
    ASquareCol = ACol / w;
    ASquareRow = ARow / h;
    AColInSquare = ACol % w;
    ARowInSquare = ARow % h;
}

void TSU99Table::FindCell(const TSUCell* ACell, TPoint& APos) const {
    for (int x = 0; x < ColCount(); ++x)
        for (int y = 0; y < RowCount(); ++y)
            if (GetCell(x, y) == ACell) APos = TPoint{x, y};
}

void TSU99Table::GetSymmetricPoint(int ACol, int ARow, uint8_t ASymmetry, TPoint& APoint) const {
    const int n = ColCount();
    switch (ASymmetry) {
    case 1:
        APoint = {n - 1 - ACol, ARow};
        break;
    case 2:
        APoint = {ACol, n - 1 - ARow};
        break;
    case 3:
        APoint = {ARow, ACol};
        break;
    case 4:
        APoint = {n - 1 - ARow, n - 1 - ACol};
        break;
    case 5:
        APoint = {n - 1 - ACol, n - 1 - ARow};
        break;
    default:
        break;
    }
}

void TSU99Table::FreeEntities() {
    // Rows and columns refer to cells that the squares own: drop them first,
    // and the room of them all last.
    FRows.clear();
    FCols.clear();
    FSquares.clear();
    FRoom.Free();
}

// ---- validity ----

bool TSU99Table::IsValid() const {
    // Check raises exactly when a group holds a repeated value; asking that
    // directly spares building and catching the messages. One pass over the
    // cells notes each solved value in its column, row and square.
    const int n = ColCount();
    std::array<int, 16> bandSquare{}; // the first square of row y's band
    for (int y = 0; y < n; ++y)
        bandSquare[static_cast<size_t>(y)] = y / InsideTableHeight() * SquareColCount();
    std::array<uint16_t, 16> rows{}, squares{};
    uint16_t repeated = 0;
    for (int x = 0; x < n; ++x) {
        const auto& cells = FCols[x]->FCells;
        const int stack = x / InsideTableWidth();
        uint16_t col = 0;
        for (int y = 0; y < n; ++y) {
            const uint16_t value = cells[y]->GetBinValue();
            uint16_t& square = squares[static_cast<size_t>(stack + bandSquare[static_cast<size_t>(y)])];
            repeated |= static_cast<uint16_t>((col | rows[static_cast<size_t>(y)] | square) & value);
            col |= value;
            rows[static_cast<size_t>(y)] |= value;
            square |= value;
        }
    }
    return repeated == 0;
}

int TSU99Table::EmptyCellCount() const {
    int count = 0;
    for (const auto& col : FCols)
        for (const TSUCell* cell : col->FCells)
            count += cell->GetBinValue() == 0;
    return count;
}

void TSU99Table::ResetCandidates() {
    // A column's unsolved cells are gathered first: a branch per cell on
    // whether it is solved would be a coin toss.
    for (const auto& col : FCols) {
        const auto& cells = col->FCells;
        uint32_t unsolved = 0;
        for (size_t y = 0; y < cells.size(); ++y)
            unsolved |= uint32_t{cells[y]->GetBinValue() == 0} << y;
        for (; unsolved != 0; unsolved &= unsolved - 1)
            cells[static_cast<size_t>(std::countr_zero(unsolved))]->SetPossible(0xFFFF);
    }
}

// ---- step log ----

void TSU99Table::AddSolveState(TStepCode ACode, const std::string& AText) {
    AppendSolveState(ACode, TPointArray(), AText);
}

void TSU99Table::AppendSolveState(TStepCode ACode, const TPointArray& APoints, const std::string& AText) {
    const int n = ColCount();
    // A noted cell may have come back to the mask it had.
    std::array<TMaskChange, 256> changes;
    int count = 0;
    const TCellIndexSplit split(n);
    FCellChanges.ForEach([&](int AIndex, uint16_t AWas) {
        const uint16_t now = GetCell(split.Col(AIndex), split.Row(AIndex))->GetPossible();
        if (now != AWas) changes[static_cast<size_t>(count++)] = {static_cast<uint8_t>(AIndex), AWas, now};
    });
    FCellChanges.Clear();
    std::array<uint16_t, 256> masks;
    if (FSolveStates.WantsAllMasks(n))
        for (int x = 0; x < n; ++x) {
            const auto& cells = FCols[x]->FCells;
            for (int y = 0; y < n; ++y)
                masks[x * n + y] = cells[y]->GetPossible();
        }
    FSolveStates.Append(ACode, n, std::span(changes.data(), static_cast<size_t>(count)), masks.data(),
                        APoints, AText);
}

void TSU99Table::BeginStep(TStepCode ACode) {
    FCurrentState.Code = ACode;
    FCurrentState.Points.clear();
    FCurrentState.Text.clear();
}

bool TSU99Table::AddStepPoints(const TPointArray& APoints) {
    if (APoints.empty()) return false;
    FCurrentState.Points.insert(FCurrentState.Points.end(), APoints.begin(), APoints.end());
    return true;
}

void TSU99Table::EndStep(const TSUSolveStateTable& AState) {
    AppendSolveState(AState.Code, AState.Points, std::string());
}

// ---- copies ----

void TSU99Table::Assign(const TSU99Table* ASource) {
    if (ASource == this) return;
    if (ASource == nullptr) {
        Clear();
        return;
    }
    if (ASource->ColCount() != ColCount() || ASource->InsideTableWidth() != InsideTableWidth())
        SetGeometry(ASource->ColCount(), ASource->InsideTableWidth());
    // The masks go in without each change noted: the log, and what changed
    // since its last entry, come from the source below. A source cell
    // without candidates raises here as SetPossible does, the cells copied
    // so far then noted as changed since this grid's own last entry.
    const int n = ColCount();
    for (int x = 0; x < n; ++x) {
        const auto& own = FCols[x]->FCells;
        const auto& source = ASource->FCols[x]->FCells;
        for (int y = 0; y < n; ++y) {
            const uint16_t mask = source[y]->GetPossible();
            if (mask == 0) {
                NoteEveryCell();
                own[y]->SetPossible(mask);
            }
            own[y]->FPossible = mask;
        }
    }
    FStartTick = ASource->FStartTick;
    FTimeLimit = ASource->FTimeLimit;
    FMemoryLimit = ASource->FMemoryLimit;
    FSolveStates.CopyFrom(ASource->FSolveStates);
    // The cells and the log are the source's now, and so is what its cells
    // changed since its last entry.
    FCellChanges = ASource->FCellChanges;
}

void TSU99Table::Clear() {
    for (const auto& col : FCols)
        for (TSUCell* cell : col->FCells)
            cell->Clear();
    ClearChildren();
    ClearSolveStates();
}

// ---- memory ----

size_t TSU99Table::Bytes() const {
    const auto vector = [](size_t ACapacity, size_t AItem) { return HeapBlockBytes(ACapacity * AItem); };
    size_t bytes = HeapBlockBytes(sizeof(TSU99Table)) + FSolveStates.OwnBytes() +
                   vector(FCurrentState.Points.capacity(), sizeof(TPoint)) +
                   vector(FChildren.capacity(), sizeof(void*)) + HeapBlockBytes(FRoom.Bytes());
    for (const TSU33Table* square : FSquares)
        bytes += square->HeapBytes();
    for (const TSU9Row* row : FRows)
        bytes += row->HeapBytes();
    for (const TSU9Col* col : FCols)
        bytes += col->HeapBytes();
    if (FScratch) bytes += FScratch->Bytes();
    return bytes;
}

void TSU99Table::ReleaseSolveScratch() {
    FScratch.reset();
    ReleaseStepRoom();
}

void TSU99Table::ReleaseStepRoom() {
    TPointArray().swap(FCurrentState.Points);
    FSolveStates.Compact();
}

// ---- tree ----

void TSU99Table::ForgetSearch() {
    FParent = nullptr;
    std::vector<std::unique_ptr<TSU99Table>>().swap(FChildren);
    OnTreeChange = nullptr;
    FSolveStates.Clear();
    FCurrentState = TSUSolveStateTable();
    FScratch.reset();
    FCellChanges.Clear();
    FStartTick = 0;
    FTimeLimit = DefaultTimeLimit;
    FMemoryLimit = DefaultMemoryLimit;
}

void TSU99Table::SetParent(TSU99Table* AParent) {
    FParent = AParent;
}

void TSU99Table::ClearChildren() {
    // The solver clears the children of every grid it starts on; most have none.
    if (FChildren.empty()) return;
    KeepTables(FChildren);
    NotifyTreeChange();
}

void TSU99Table::NotifyTreeChange() const {
    const TSU99Table* root = Root();
    if (root->OnTreeChange) root->OnTreeChange();
}

int TSU99Table::AddChild(std::unique_ptr<TSU99Table> AChild) {
    AChild->SetParent(this);
    FChildren.push_back(std::move(AChild));
    return ChildCount() - 1;
}

TSU99Table* TSU99Table::Root() {
    TSU99Table* table = this;
    while (table->FParent != nullptr)
        table = table->FParent;
    return table;
}

const TSU99Table* TSU99Table::Root() const {
    const TSU99Table* table = this;
    while (table->FParent != nullptr)
        table = table->FParent;
    return table;
}

TSU99Table* TSU99Table::GetChild(int AIndex) const {
    if (AIndex < 0 || AIndex >= ChildCount())
        throw Exception("List index out of bounds (" + std::to_string(AIndex) + ")");
    return FChildren[AIndex].get();
}

// ---- queries ----

bool TSU99Table::IsSolved(bool ASearchChildren) const {
    // The same answer with the cheap test first: the solve driver counts the
    // solutions of its whole tree before every branching, and most tables of
    // a tree stop at their first open cell.
    bool complete = true;
    for (const auto& col : FCols) {
        for (const TSUCell* cell : col->FCells)
            if (cell->GetBinValue() == 0) {
                complete = false;
                break;
            }
        if (!complete) break;
    }
    if (complete) return EveryUnitHoldsEveryValue();
    if (!ASearchChildren || !IsValid()) return false;
    for (const auto& child : FChildren)
        if (child->IsSolved(true)) return true;
    return false;
}

bool TSU99Table::EveryUnitHoldsEveryValue() const {
    // On a complete grid, the same answer as the validity test: n single
    // values in a unit are n different ones.
    const int n = ColCount();
    std::array<uint16_t, 16> rowValues{}, colValues{}, squareValues{};
    for (int x = 0; x < n; ++x) {
        const int stack = x / InsideTableWidth();
        const auto& cells = FCols[x]->FCells;
        for (int y = 0; y < n; ++y) {
            const uint16_t value = cells[y]->GetPossible();
            colValues[x] |= value;
            rowValues[y] |= value;
            squareValues[stack + (y / InsideTableHeight()) * SquareColCount()] |= value;
        }
    }
    for (int i = 0; i < n; ++i)
        if (BitCount(rowValues[i]) != n || BitCount(colValues[i]) != n || BitCount(squareValues[i]) != n)
            return false;
    return true;
}

int TSU99Table::CountSolutions() const {
    int count = IsSolved(false) ? 1 : 0;
    for (const auto& child : FChildren)
        count += child->CountSolutions();
    return count;
}

bool TSU99Table::IsCompatible(const TSU99Table& AOther) const {
    if (ColCount() != AOther.ColCount() || InsideTableWidth() != AOther.InsideTableWidth()) return false;
    const int n = ColCount();
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if ((GetCell(x, y)->GetPossible() & AOther.GetCell(x, y)->GetPossible()) == 0) return false;
    return true;
}
