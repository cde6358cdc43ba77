#pragma once
// The step log of a table, stored so that a search tree stays small.
//
// A branch child starts as a copy of its parent's log, and a tree holds
// thousands of children: copying the log into each made memory grow with
// tree size times log length. Here entries live in chunks that copies share:
// a log appends to its last chunk only while no other log can see it, and
// otherwise opens a new chunk behind it. A copy therefore costs nothing, and
// each table pays only for the entries it wrote itself.
//
// An entry keeps the cells its step changed (mask before and after) rather
// than every mask; every SnapshotInterval-th entry also keeps them all, so
// that any entry's full masks are rebuilt from the nearest snapshot by
// replaying at most that many change lists.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "StepCodes.h"
#include "Types.h"

// One cell whose mask a step changed; Cell is column * n + row.
struct TMaskChange {
    uint8_t Cell;
    uint16_t Was;
    uint16_t Now;
};

// Column and row of a cell index (column * n + row) of an n x n grid, read
// once per change: a multiply by the rounded-up reciprocal stands in for
// the division. It is exact here: for an index k below 256 and n up to 16
// it adds less than k / 65536 < 1 / 256 to k / n, whose fraction is at most
// 15 / 16.
class TCellIndexSplit {
public:
    explicit TCellIndexSplit(int AColCount)
        : FColCount(AColCount), FReciprocal((65536 + AColCount - 1) / AColCount) {}
    int Col(int AIndex) const { return (AIndex * FReciprocal) >> 16; }
    int Row(int AIndex) const { return AIndex - Col(AIndex) * FColCount; }

private:
    int FColCount;
    int FReciprocal;
};

class TSolveLog {
public:
    static constexpr int SnapshotInterval = 32;

    int Count() const { return FCount; }
    // True when the next entry of an n x n grid keeps all its masks: the
    // first one, the first after the size changed, and every
    // SnapshotInterval-th. The others keep only their changes.
    bool WantsAllMasks(int AColCount) const {
        return FCount == 0 || FLastColCount != AColCount || FCount % SnapshotInterval == 0;
    }
    // Appends an entry. AChanges are the cells whose masks differ from the
    // last entry's, in cell order; AMasks holds all n * n masks column by
    // column and is read only when WantsAllMasks (it may be null otherwise).
    void Append(TStepCode ACode, int AColCount, std::span<const TMaskChange> AChanges, const uint16_t* AMasks,
                const TPointArray& APoints, const std::string& AText);
    // The full record of entry AIndex (0 = oldest); AIndex below Count().
    TSUSolveStateTable Get(int AIndex) const;
    TStepCode Code(int AIndex) const { return Locate(AIndex).Entry->Code; }
    // The cells entry AIndex changed against entry AIndex - 1, in cell order;
    // none for the first entry or after the grid size changed.
    template <typename TVisit> void ForEachChange(int AIndex, TVisit AVisit) const {
        const TPlace place = Locate(AIndex);
        const TMaskChange* change = place.Chunk->Changes.data() + place.Entry->ChangeBegin;
        for (uint32_t i = 0; i < place.Entry->ChangeCount; ++i)
            AVisit(change[i]);
    }
    void Clear();
    // True when the first ACount entries of this log and of AOther are the
    // same ones: one log copied the other, or both a third, and neither
    // dropped them since.
    bool SharesEntries(const TSolveLog& AOther, int ACount) const;
    // Room for AEntries more entries with AChanges changed cells and APoints
    // points in all, so that appending them allocates nothing.
    void Reserve(int AEntries, int AChanges, int APoints, int AColCount);
    // This log becomes a copy of ASource's: the same codes, masks and points,
    // empty texts. The two share what ASource holds so far.
    void CopyFrom(const TSolveLog& ASource);
    // Releases the room set aside for appending where it is more than a
    // little; the entries stay.
    void Compact();
    // Bytes of storage this log holds alone (shared chunks are counted by
    // the log that wrote them), the figure a memory budget adds up.
    size_t OwnBytes() const;
    // The most OwnBytes can come to for a log of an n x n grid (AColCount)
    // that writes one chunk of its own with at most AEntries entries,
    // AChanges changed cells and APoints points in all, without texts.
    static size_t OwnChunkBytesBound(int AEntries, int AChanges, int APoints, int AColCount);
    // The most OwnBytes could come to for the entries, changes and points
    // this log wrote itself, wherever its full masks fell: those depend on
    // how many entries it was copied with.
    size_t OwnBytesBound() const;

private:
    // The room a new chunk starts with.
    static constexpr size_t ChunkEntryRoom = 16;
    static constexpr int ChunkRoomPerColumn = 4;

    struct TEntry {
        TStepCode Code;
        uint8_t ColCount;
        uint32_t ChangeBegin;
        uint32_t ChangeCount;
        uint32_t PointBegin;
        uint32_t PointCount;
        int32_t Full; // offset in TChunk::Full of all masks, or -1
    };
    struct TChunk {
        std::shared_ptr<TChunk> Prev;
        int Start = 0; // index of the chunk's first entry in the log
        std::vector<TEntry> Entries;
        std::vector<TMaskChange> Changes;
        std::vector<uint16_t> Full;
        std::vector<TPoint> Points;
        std::vector<std::pair<int, std::string>> Texts;
        size_t Bytes() const;
    };
    struct TPlace {
        const TChunk* Chunk;
        const TEntry* Entry;
    };
    TPlace Locate(int AIndex) const;
    // The last chunk, opened anew when another log or chunk can see it.
    TChunk& WritableTail(int AColCount);

    std::shared_ptr<TChunk> FTail;
    int FCount = 0;
    // Entries below this index came from a copy and read with empty texts.
    int FCopied = 0;
    int FLastColCount = 0;
};
