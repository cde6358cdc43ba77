#include "generator/LogicCheck.h"

#include <bit>

#include "model/Tick.h"
#include "solver/BitTricks.h"
#include "solver/MaskTechniques.h"

TLogicCheck::TLogicCheck(const TSU99Table& ASolution)
    : FN(ASolution.ColCount()), FWidth(ASolution.InsideTableWidth()), FHeight(ASolution.InsideTableHeight()),
      FAll(static_cast<uint16_t>((1u << FN) - 1)), FUnits(static_cast<size_t>(3 * FN)),
      FUnitsOfCell(static_cast<size_t>(FN * FN)), FSolution(static_cast<size_t>(FN * FN)) {
    const int squaresAcross = FN / FWidth;
    for (int y = 0; y < FN; ++y)
        for (int x = 0; x < FN; ++x) {
            const int cell = y * FN + x;
            const int square = (y / FHeight) * squaresAcross + x / FWidth;
            FUnits[square][(x % FWidth) + (y % FHeight) * FWidth] = static_cast<uint8_t>(cell);
            FUnits[FN + y][x] = static_cast<uint8_t>(cell);
            FUnits[2 * FN + x][y] = static_cast<uint8_t>(cell);
            FUnitsOfCell[cell] = {static_cast<uint8_t>(FN + y), static_cast<uint8_t>(2 * FN + x),
                                  static_cast<uint8_t>(square)};
            FSolution[cell] = ASolution.GetCell(x, y)->GetPossible();
        }
}

bool TLogicCheck::Solves(const TSU99Table& APuzzle, uint32_t AStartTick, uint32_t ATimeLimit) {
    Load(APuzzle);
    for (;;) {
        Propagate();
        if (FFailed) return false;
        if (FOpen == 0) break;
        if (static_cast<uint32_t>(TickCountMs() - AStartTick) > ATimeLimit) return false;
        if (!NakedSubsetStep() && !HiddenSubsetStep() && !XWingStep(true) && !XWingStep(false)) return false;
    }
    for (int cell = 0; cell < FN * FN; ++cell)
        if (FMasks[cell] != FSolution[cell]) return false;
    return true;
}

void TLogicCheck::Load(const TSU99Table& APuzzle) {
    FQueued = 0;
    FOpen = 0;
    FFailed = false;
    for (int y = 0; y < FN; ++y)
        for (int x = 0; x < FN; ++x) {
            const uint16_t given = SolvedBit(APuzzle.GetCell(x, y)->GetPossible());
            // An open cell starts with every candidate, as a new solve gives it.
            FMasks[y * FN + x] = given != 0 ? given : FAll;
            if (given == 0) ++FOpen;
        }
    // The givens' values leave their units unit by unit, which is cheaper
    // than given by given; cells solved by it are queued as usual.
    for (const TUnit& unit : FUnits) {
        uint16_t given = 0;
        for (int i = 0; i < FN; ++i)
            given |= SolvedBit(FMasks[unit[i]]);
        for (int i = 0; i < FN; ++i)
            if (!IsSingleBit(FMasks[unit[i]])) Remove(unit[i], given);
    }
}

void TLogicCheck::Remove(int ACell, uint16_t ABits) {
    const uint16_t was = FMasks[ACell];
    const uint16_t now = static_cast<uint16_t>(was & ~ABits);
    if (now == was) return;
    FMasks[ACell] = now;
    if (now == 0) {
        FFailed = true;
    } else if (IsSingleBit(now)) {
        FQueue[FQueued++] = static_cast<uint8_t>(ACell);
        --FOpen;
    }
}

void TLogicCheck::Propagate() {
    // Pointing and claiming, the dearest, run only once the others rest.
    do {
        do
            EliminateQueued();
        while (!FFailed && PlaceHiddenSingles());
    } while (!FFailed && PointAndClaim());
}

void TLogicCheck::EliminateQueued() {
    // A cell is queued once, when it comes down to one value.
    while (FQueued > 0 && !FFailed) {
        const int cell = FQueue[--FQueued];
        const uint16_t value = FMasks[cell];
        for (const int unit : FUnitsOfCell[cell])
            for (int i = 0; i < FN; ++i) {
                const int other = FUnits[unit][i];
                if (other != cell && (FMasks[other] & value)) Remove(other, value);
            }
    }
}

bool TLogicCheck::PlaceHiddenSingles() {
    bool placed = false;
    for (const TUnit& unit : FUnits) {
        uint16_t any = 0, shared = 0;
        for (int i = 0; i < FN; ++i) {
            shared |= any & FMasks[unit[i]];
            any |= FMasks[unit[i]];
        }
        const uint16_t single = static_cast<uint16_t>(any & ~shared);
        if (single == 0) continue;
        for (int i = 0; i < FN; ++i) {
            const int cell = unit[i];
            const uint16_t own = static_cast<uint16_t>(FMasks[cell] & single);
            if (own == 0 || IsSingleBit(FMasks[cell])) continue;
            // Two values only this cell can take: no solution, which a grid
            // holding its known solution never reaches.
            if (!IsSingleBit(own)) {
                FFailed = true;
                return false;
            }
            Remove(cell, static_cast<uint16_t>(FMasks[cell] & ~own));
            placed = true;
        }
    }
    return placed;
}

bool TLogicCheck::PointAndClaim() {
    bool changed = false;
    for (int square = 0; square < FN; ++square) {
        for (int line = 0; line < FHeight; ++line)
            changed |= PointAndClaimLine(square, true, line);
        for (int line = 0; line < FWidth; ++line)
            changed |= PointAndClaimLine(square, false, line);
    }
    return changed && !FFailed;
}

bool TLogicCheck::PointAndClaimLine(int ASquare, bool ARows, int ALine) {
    // Grid line L of the square's kind, position i along it.
    const auto at = [this, ARows](int L, int i) { return ARows ? L * FN + i : i * FN + L; };
    const int squaresAcross = FN / FWidth;
    const int first = ARows ? (ASquare / squaresAcross) * FHeight : (ASquare % squaresAcross) * FWidth;
    const int lines = ARows ? FHeight : FWidth;
    const int begin = ARows ? (ASquare % squaresAcross) * FWidth : (ASquare / squaresAcross) * FHeight;
    const int end = begin + (ARows ? FWidth : FHeight);
    const int gridLine = first + ALine;
    uint16_t inside = 0, otherLines = 0, outside = 0;
    for (int i = begin; i < end; ++i)
        inside |= FMasks[at(gridLine, i)];
    for (int l = first; l < first + lines; ++l)
        if (l != gridLine)
            for (int i = begin; i < end; ++i)
                otherLines |= FMasks[at(l, i)];
    for (int i = 0; i < FN; ++i)
        if (i < begin || i >= end) outside |= FMasks[at(gridLine, i)];
    bool changed = false;
    // Pointing: values the square holds on this line only leave the rest of the line.
    if (const uint16_t pointing = static_cast<uint16_t>(inside & ~otherLines))
        for (int i = 0; i < FN; ++i)
            if ((i < begin || i >= end) && (FMasks[at(gridLine, i)] & pointing)) {
                Remove(at(gridLine, i), pointing);
                changed = true;
            }
    // Claiming: values the line holds inside the square only leave the rest of the square.
    if (const uint16_t claiming = static_cast<uint16_t>(FAll & ~outside))
        for (int l = first; l < first + lines; ++l)
            for (int i = begin; l != gridLine && i < end; ++i)
                if (FMasks[at(l, i)] & claiming) {
                    Remove(at(l, i), claiming);
                    changed = true;
                }
    return changed;
}

bool TLogicCheck::NakedSubsetStep() {
    for (const TUnit& unit : FUnits) {
        uint16_t masks[16];
        for (int i = 0; i < FN; ++i)
            masks[i] = FMasks[unit[i]];
        const int first = FindNakedSubset(masks, FN);
        if (first < 0) continue;
        const uint16_t subset = masks[first];
        for (int i = 0; i < FN; ++i)
            if (masks[i] != subset) Remove(unit[i], subset);
        return true;
    }
    return false;
}

bool TLogicCheck::HiddenSubsetStep() {
    for (const TUnit& unit : FUnits) {
        uint16_t masks[16];
        for (int i = 0; i < FN; ++i)
            masks[i] = FMasks[unit[i]];
        if (ApplyHiddenSubsetMasks(masks, FN) == 0) continue;
        for (int i = 0; i < FN; ++i)
            Remove(unit[i], static_cast<uint16_t>(FMasks[unit[i]] & ~masks[i]));
        return true;
    }
    return false;
}

bool TLogicCheck::XWingStep(bool ARows) {
    // Base line a, index i: cell (i, a) for rows, (a, i) for columns.
    const auto at = [this, ARows](int a, int i) { return ARows ? a * FN + i : i * FN + a; };
    uint16_t masks[256];
    for (int a = 0; a < FN; ++a)
        for (int i = 0; i < FN; ++i)
            masks[a * FN + i] = FMasks[at(a, i)];
    TXWing hit;
    if (!FindXWing(masks, FN, hit)) return false;
    const uint16_t bit = static_cast<uint16_t>(1u << hit.Value);
    for (uint16_t rest = hit.Positions; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
        const int p = std::countr_zero(rest);
        for (int line = 0; line < FN; ++line)
            if (line != hit.LineA && line != hit.LineB) Remove(at(line, p), bit);
    }
    return true;
}
