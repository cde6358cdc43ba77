/*
 * Implements the candidate-mask model: a cell stores its own 16-bit mask, while a group works its
 * mask out from its cells on every call and caches the result. A group that owns its cells builds
 * them in one fixed block and links each one back to itself through AddEntity; a group that does
 * not own them is filled with SetCell. Each group's check turns a repeated value into its own
 * exception type, and TSUCell::Check gathers the messages of all its groups. Removing candidates
 * reports the changed cells as points for the solver.
 */
#include "Entities.h"

#include <algorithm>
#include <bit>

#include "Bits.h"
#include "Exceptions.h"

// ---- TSUAbstractEntity ----

void TSUAbstractEntity::SetBinValue(uint16_t AValue) {
    // Only a single bit or 0 gets past this test; 0x0006 has two bits and is refused.
    if (BitCount(AValue) > 1) throw Exception("Invalid binary value");
    // 0 clears the cell; a puzzle read alternates the two at random.
    SetPossible(static_cast<uint16_t>(AValue | MaskIf(AValue == 0)));
}

uint16_t TSUAbstractEntity::GetPossible() const {
    return FPossible;
}

EPossibleBinMaskError TSUAbstractEntity::NoPossibleValueError() {
    return EPossibleBinMaskError("An entity cannot have no possible value");
}

void TSUAbstractEntity::RaiseNoPossibleValue() {
    throw NoPossibleValueError();
}

uint16_t TSUAbstractEntity::GetExclusivePossible() const {
    return 0;
}

void TSUAbstractEntity::RemovePossible(uint16_t AMask, TPointArray& AChanged) {
    AChanged.clear();
    const uint16_t newMask = static_cast<uint16_t>(GetPossible() & ~AMask);
    // Compared with the stored word, not the masked one: the first removal on
    // a cell still holding bits above its value count always counts as a change.
    if (newMask != FPossible) {
        SetPossible(newMask);
        // One default point stands for the entity itself. AChanged was cleared first, so it is
        // empty exactly when nothing changed.
        AChanged.push_back(TPoint{});
    }
}

uint16_t TSUAbstractEntity::GetBinValue() const {
    const uint16_t mask = GetPossible();
    // A count of 1 means a solved cell. Anything else gives 0, an empty mask included.
    return BitCount(mask) == 1 ? mask : 0;
}

void TSUAbstractEntity::GetPossibleValues(std::vector<int>& AValues) const {
    BinToValues(GetPossible(), AValues);
}

std::vector<int> TSUAbstractEntity::GetPossibleValues() const {
    return BinToValues(GetPossible());
}

// ---- TSUCell ----

void TSUCell::RaiseTooManyValues() {
    throw Exception("Value count cannot exceed " + std::to_string(16));
}

void TSUCell::RaiseTooManyGroups() {
    throw Exception("A cell belongs to at most three groups");
}

uint16_t TSUCell::GetExclusivePossible() const {
    const uint16_t p = GetPossible();
    // A solved cell's only candidate is trivially exclusive.
    if (BitCount(p) == 1) return p;
    uint16_t result = 0;
    for (int e = 0; e < FEntityCount; ++e) {
        const TSUEntity* group = FEntities[e];
        uint16_t r = p;
        const int count = group->GetCellCount();
        for (int i = 0; i < count; ++i) {
            const TSUCell* other = group->GetCell(i);
            // Clears every candidate that another cell of the group still allows, leaving the
            // values only this cell can take in that group.
            if (other != this) r &= static_cast<uint16_t>(~other->GetPossible());
        }
        // Keeps each group's remainder. When no group leaves a single candidate, the answer is the
        // last group's remainder, which may be several bits or 0.
        result = r;
        if (BitCount(r) == 1) return r;
    }
    return result;
}

void TSUCell::Check() {
    std::string text;
    for (int e = 0; e < FEntityCount; ++e) {
        try {
            FEntities[e]->Check();
        } catch (const Exception& error) {
            // Collects the message instead of rethrowing, so one call reports every failing group,
            // one message per line.
            text += error.Message() + "\r\n";
        }
    }
    if (!text.empty()) throw TInvalidCellException(text);
}

int TSUCell::GetValue() const {
    const uint16_t bin = GetBinValue();
    // Turns the bit back into a value: a bin of 0x0010 has 4 trailing zeros, which gives value 5.
    return bin == 0 ? 0 : std::countr_zero(bin) + 1;
}

void TSUCell::SetValue(int AValue) {
    // A value of 0 is accepted and clears the cell through SetBinValue. Anything above FValueCount
    // is refused, so a 9-value cell rejects 10.
    if (AValue < 0 || AValue > FValueCount)
        throw Exception("Cell value out of range (" + std::to_string(AValue) + ")");
    SetBinValue(ValueToBin(AValue));
}

std::string TSUCell::GetText() const {
    return std::string(1, GetChar());
}

char TSUCell::GetChar() const {
    const int value = GetValue();
    return value == 0 ? '.' : ValueChar(value, FValueCount);
}

void TSUCell::SetText(const std::string& AText) {
    // Exactly one character is required; an empty or longer text is refused, not trimmed.
    if (AText.size() != 1) throw Exception("Invalid cell value (\"" + AText + "\")");
    SetChar(AText[0]);
}

namespace {

// The value a cell character stands for: 0 for an empty cell ('.' or '0'),
// 1 to 9 for digits, 1 to 26 for letters in either case, -1 for any other.
// Looked up rather than tested, since empty and given cells alternate at
// random in a puzzle line.
constexpr std::array<int8_t, 256> CellCharValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    values['.'] = 0;
    // The digit loop maps '0' to 0, the second empty mark.
    for (int c = '0'; c <= '9'; ++c)
        values[static_cast<size_t>(c)] = static_cast<int8_t>(c - '0');
    // Letters share values with digits ('C' and '3' both give 3). The value count is only checked
    // later, by SetValue, so 'K' (11) fails on a 9-value cell.
    for (int c = 'A'; c <= 'Z'; ++c) {
        values[static_cast<size_t>(c)] = static_cast<int8_t>(c - 'A' + 1);
        values[static_cast<size_t>(c - 'A' + 'a')] = static_cast<int8_t>(c - 'A' + 1);
    }
    return values;
}();

} // namespace

void TSUCell::SetChar(char AChar) {
    // Goes through unsigned char so that characters above 127 index entries 128 to 255 rather than
    // a negative slot.
    const int value = CellCharValues[static_cast<unsigned char>(AChar)];
    if (value < 0) throw Exception("Invalid cell value (\"" + std::string(1, AChar) + "\")");
    SetValue(value);
}

// ---- TSUEntity ----

uint16_t TSUEntity::GetPossible() const {
    uint16_t result = 0;
    const int count = GetCellCount();
    for (int i = 0; i < count; ++i)
        result |= GetCell(i)->GetPossible();
    // Caches the union in the mutable word. An empty group gives 0 without error, because
    // SetPossible is never called here.
    FPossible = result;
    return result;
}

void TSUEntity::RemovePossible(uint16_t AMask, TPointArray& AChanged) {
    AChanged.clear();
    const int count = GetCellCount();
    for (int i = 0; i < count; ++i) {
        TSUCell* cell = GetCell(i);
        // Same rule as TSUAbstractEntity::RemovePossible, without its scratch list.
        const uint16_t newMask = static_cast<uint16_t>(cell->GetPossible() & ~AMask);
        // A cell whose mask becomes empty raises from SetPossible after storing that mask, which
        // ends the loop; AChanged then lists only the cells changed before it.
        if (newMask != cell->FPossible) {
            cell->SetPossible(newMask);
            AddCellPoint(AChanged, cell);
        }
    }
}

void TSUEntity::Assign(const TSUEntity* ASource) {
    if (ASource == this) return;
    if (ASource == nullptr) {
        Clear();
        return;
    }
    // Copies cell by cell over the shorter of the two groups; any extra own cells are left as they
    // were.
    const int count = std::min(GetCellCount(), ASource->GetCellCount());
    for (int i = 0; i < count; ++i) {
        TSUCell* own = GetCell(i);
        const TSUCell* source = ASource->GetCell(i);
        // Copies the value count before the mask, so later reads of this cell mask the copied word
        // with the source's count.
        own->FValueCount = source->FValueCount;
        own->SetPossible(source->GetPossible());
    }
}

// ---- TSUCells ----

TSUCells::TSUCells(int ACount, int AValueCount, bool AOwnsCells, TSUCell* ARoom)
    : FOwnsCells(AOwnsCells), FCells(static_cast<size_t>(ACount)) {
    // FCells already has ACount null entries. A group that does not own its cells must have each
    // one placed with SetCell before any mask or check call, since those read through every entry.
    if (AOwnsCells) MakeCells(ACount, AValueCount, ARoom);
}

void TSUCells::MakeCells(int ACount, int AValueCount, TSUCell* ARoom) {
    if (ARoom == nullptr) {
        // Reserves room for exactly ACount cells; the cells are then built in place inside it.
        FOwnRoom.Reserve(static_cast<size_t>(ACount) * sizeof(TSUCell));
        ARoom = FOwnRoom.At<TSUCell>(0);
    }
    FOwned = ARoom;
    for (int i = 0; i < ACount; ++i) {
        FCells[i] = std::construct_at(FOwned + i, AValueCount);
        // Counted after each construction, so FreeCells destroys only cells that were fully built.
        ++FOwnedCount;
        // Links the new cell back to this group. A fresh cell belongs to no group, so this cannot
        // hit the three-group limit.
        FCells[i]->AddEntity(this);
    }
}

TSUCells::~TSUCells() {
    FreeCells();
}

void TSUCells::SetCell(int AIndex, TSUCell* ACell) {
    // Placed cells and owned cells are never mixed within one group.
    if (FOwnsCells) throw Exception("Cells have been create, cannot set a cell instance");
    if (AIndex < 0 || AIndex >= GetCellCount())
        throw Exception("Invalid cell index (" + std::to_string(AIndex) + ")");
    FCells[AIndex] = ACell;
}

void TSUCells::FreeCells() {
    while (FOwnedCount > 0)
        std::destroy_at(FOwned + --FOwnedCount);
    FOwned = nullptr;
    FOwnRoom.Free();
    // Leaves the group with no cells, so GetCellCount answers 0 until cells are made again.
    FCells.clear();
}

void TSUCells::Assign(const TSUEntity* ASource) {
    FreeCells();
    if (ASource != nullptr) {
        // The new cells are always this group's own, whatever FOwnsCells says,
        // so that nothing is left without an owner.
        const int count = ASource->GetCellCount();
        FCells.resize(static_cast<size_t>(count));
        // Builds the cells with 16 values, the most a cell accepts; TSUEntity::Assign then copies
        // each source cell's own count.
        MakeCells(count, 16, nullptr);
    }
    TSUEntity::Assign(ASource);
}

size_t TSUCells::HeapBytes() const {
    return HeapBlockBytes(FCells.HeapBytes()) + HeapBlockBytes(FOwnRoom.Bytes());
}

bool TSUCells::HasRepeatedValue() const {
    uint16_t seen = 0;
    for (const TSUCell* cell : FCells) {
        const uint16_t bin = cell->GetBinValue();
        // Unsolved cells give 0 and add nothing. Two cells both holding 0x0004 (value 3) meet
        // here.
        if (bin & seen) return true;
        seen |= bin;
    }
    return false;
}

void TSUCells::CheckCells() {
    uint16_t seen = 0;
    for (const TSUCell* cell : FCells) {
        const uint16_t bin = cell->GetBinValue();
        if ((bin & seen) == 0) {
            seen |= bin;
            continue;
        }
        // Builds the message at the first cell whose value an earlier cell already holds; nothing
        // after that cell is checked.
        const uint16_t allowed = GetPossible();
        throw Exception(BinToText(bin) + " in " + BinToText(static_cast<uint16_t>(bin | ~allowed)));
    }
}

void TSUCells::Check() {
    CheckCells();
}

void TSU9Row::Check() {
    try {
        CheckCells();
    } catch (const Exception& error) {
        // Rewraps the plain error into the row's own type, so that callers and TSUCell::Check can
        // tell which kind of group failed.
        throw TInvalidRowException("Invalid row (" + error.Message() + ")");
    }
}

void TSU9Col::Check() {
    try {
        CheckCells();
    } catch (const Exception& error) {
        throw TInvalidColException("Invalid column (" + error.Message() + ")");
    }
}

// ---- TSU33Table and its lines ----

TSU33Table::TSU33Table(int AWidth, int AHeight, bool AOwnsCells, TSUCell* ARoom)
    : TSUCells(AWidth * AHeight, AWidth * AHeight, AOwnsCells, ARoom) {
    // A square's cell count is also its value count: a 3 x 3 square holds 9 cells of 9 values.
    // Each line stores only the table and its own index.
    FTableRows.reserve(static_cast<size_t>(AHeight));
    for (int i = 0; i < AHeight; ++i)
        FTableRows.emplace_back(this, i);
    FTableCols.reserve(static_cast<size_t>(AWidth));
    for (int i = 0; i < AWidth; ++i)
        FTableCols.emplace_back(this, i);
}

size_t TSU33Table::HeapBytes() const {
    return TSUCells::HeapBytes() + HeapBlockBytes(FTableRows.HeapBytes()) +
           HeapBlockBytes(FTableCols.HeapBytes());
}

void TSU33Table::Check() {
    try {
        CheckCells();
    } catch (const Exception& error) {
        throw TInvalid33TableException("Invalid square (" + error.Message() + ")");
    }
}

TSU33TableCol& TSU33Table::GetTableCol(int AIndex) {
    // Width is the number of line columns built by the constructor.
    if (AIndex < 0 || AIndex >= Width())
        throw Exception("Invalid column index (" + std::to_string(AIndex) + ")");
    return *FTableCols[AIndex];
}

TSU33TableRow& TSU33Table::GetTableRow(int AIndex) {
    if (AIndex < 0 || AIndex >= Height())
        throw Exception("Invalid row index (" + std::to_string(AIndex) + ")");
    return *FTableRows[AIndex];
}

uint16_t TSU33TableLine::GetPossible() const {
    // Only unsolved cells contribute: a solved cell adds nothing.
    uint16_t result = 0;
    const int count = GetCellCount();
    for (int i = 0; i < count; ++i) {
        const TSUCell* cell = GetCell(i);
        // Only unsolved cells count: a solved cell at 0x0004 next to a cell at 0x0003 gives
        // 0x0003.
        result |= static_cast<uint16_t>(cell->GetPossible() & ~cell->GetBinValue());
    }
    FPossible = result;
    return result;
}

void TSU33TableLine::SetCell(int, TSUCell*) {
    // A line reads the table's cells and has none of its own to set.
    throw Exception("Cells cannot be set in TSU33TableLine");
}

int TSU33TableRow::GetCellCount() const {
    return FSquare->Width();
}
TSUCell* TSU33TableRow::GetCell(int AIndex) const {
    // Within a row, AIndex runs across the columns.
    return FSquare->GetCellAt(AIndex, FIndex);
}

uint16_t TSU33TableRow::GetExclusivePossible() const {
    uint16_t result = GetPossible();
    for (int i = 0; i < FSquare->Height(); ++i)
        if (i != FIndex) result &= static_cast<uint16_t>(~FSquare->FTableRows[i]->GetPossible());
    return result;
}

int TSU33TableCol::GetCellCount() const {
    return FSquare->Height();
}
TSUCell* TSU33TableCol::GetCell(int AIndex) const {
    // Within a column, AIndex runs down the rows.
    return FSquare->GetCellAt(FIndex, AIndex);
}

uint16_t TSU33TableCol::GetExclusivePossible() const {
    uint16_t result = GetPossible();
    for (int i = 0; i < FSquare->Width(); ++i)
        if (i != FIndex) result &= static_cast<uint16_t>(~FSquare->FTableCols[i]->GetPossible());
    return result;
}

// ---- points ----

void AddPoint(TPointArray& APoints, TPoint APoint) {
    APoints.push_back(APoint);
}

void AddCellPoint(TPointArray& APoints, const TSUCell* ACell) {
    // The point is (column, row).
    APoints.push_back(TPoint{ACell->FCol, ACell->FRow});
}
