#include "SolveLog.h"

#include <algorithm>

void TSolveLog::Append(TStepCode ACode, int AColCount, std::span<const TMaskChange> AChanges,
                       const uint16_t* AMasks, const TPointArray& APoints, const std::string& AText) {
    const int cells = AColCount * AColCount;
    const bool sameSize = FCount > 0 && FLastColCount == AColCount;
    const bool full = WantsAllMasks(AColCount);
    TChunk& chunk = WritableTail(AColCount);
    TEntry entry{ACode,
                 static_cast<uint8_t>(AColCount),
                 static_cast<uint32_t>(chunk.Changes.size()),
                 0,
                 static_cast<uint32_t>(chunk.Points.size()),
                 static_cast<uint32_t>(APoints.size()),
                 -1};
    // Changes against an entry of another size mean nothing.
    if (sameSize) chunk.Changes.insert(chunk.Changes.end(), AChanges.begin(), AChanges.end());
    entry.ChangeCount = static_cast<uint32_t>(chunk.Changes.size()) - entry.ChangeBegin;
    if (full) {
        entry.Full = static_cast<int32_t>(chunk.Full.size());
        chunk.Full.insert(chunk.Full.end(), AMasks, AMasks + cells);
    }
    chunk.Points.insert(chunk.Points.end(), APoints.begin(), APoints.end());
    if (!AText.empty()) chunk.Texts.emplace_back(FCount, AText);
    chunk.Entries.push_back(entry);
    ++FCount;
    FLastColCount = AColCount;
}

TSolveLog::TChunk& TSolveLog::WritableTail(int AColCount) {
    // A chunk that another log (or a later chunk) can see is frozen.
    if (!FTail || FTail.use_count() > 1) {
        auto chunk = std::make_shared<TChunk>();
        // Room for what half the chunks of a search come to (a branch
        // child's own steps), so that most never grow.
        chunk->Entries.reserve(ChunkEntryRoom);
        chunk->Changes.reserve(static_cast<size_t>(ChunkRoomPerColumn * AColCount));
        chunk->Points.reserve(static_cast<size_t>(ChunkRoomPerColumn * AColCount));
        chunk->Start = FCount;
        chunk->Prev = std::move(FTail);
        FTail = std::move(chunk);
    }
    return *FTail;
}

size_t TSolveLog::OwnChunkBytesBound(int AEntries, int AChanges, int APoints, int AColCount) {
    // A list holds at most its first room or twice what it holds: it grows
    // by doubling, from a reserve or from empty, and Compact only shrinks.
    const auto room = [](size_t AFirst, int ACount) {
        return std::max(AFirst, 2 * static_cast<size_t>(ACount));
    };
    const auto column = static_cast<size_t>(ChunkRoomPerColumn * AColCount);
    const int snapshots = AEntries / SnapshotInterval + 1;
    return sizeof(TChunk) + room(ChunkEntryRoom, AEntries) * sizeof(TEntry) +
           room(column, AChanges) * sizeof(TMaskChange) + room(column, APoints) * sizeof(TPoint) +
           room(0, snapshots * AColCount * AColCount) * sizeof(uint16_t);
}

void TSolveLog::Reserve(int AEntries, int AChanges, int APoints, int AColCount) {
    TChunk& chunk = WritableTail(AColCount);
    const size_t snapshots = static_cast<size_t>(AEntries / SnapshotInterval + 1);
    chunk.Entries.reserve(chunk.Entries.size() + static_cast<size_t>(AEntries));
    chunk.Changes.reserve(chunk.Changes.size() + static_cast<size_t>(AChanges));
    chunk.Points.reserve(chunk.Points.size() + static_cast<size_t>(APoints));
    chunk.Full.reserve(chunk.Full.size() + snapshots * static_cast<size_t>(AColCount * AColCount));
}

TSolveLog::TPlace TSolveLog::Locate(int AIndex) const {
    const TChunk* chunk = FTail.get();
    while (chunk->Start > AIndex)
        chunk = chunk->Prev.get();
    return {chunk, &chunk->Entries[static_cast<size_t>(AIndex - chunk->Start)]};
}

TSUSolveStateTable TSolveLog::Get(int AIndex) const {
    const TPlace place = Locate(AIndex);
    TSUSolveStateTable state;
    state.Code = place.Entry->Code;
    const TPoint* points = place.Chunk->Points.data() + place.Entry->PointBegin;
    state.Points.assign(points, points + place.Entry->PointCount);
    if (AIndex >= FCopied)
        for (const auto& [index, text] : place.Chunk->Texts)
            if (index == AIndex) state.Text = text;

    // Back to the nearest entry that holds every mask, then forward again
    // through the changes of the entries after it.
    const int n = place.Entry->ColCount;
    state.Masks = TPossibleBinMasks(n);
    uint16_t* masks = state.Masks[0];
    std::vector<TPlace> path;
    TPlace at = place;
    for (int index = AIndex; at.Entry->Full < 0;) {
        path.push_back(at);
        at = Locate(--index);
    }
    std::copy_n(at.Chunk->Full.data() + at.Entry->Full, n * n, masks);
    for (auto step = path.rbegin(); step != path.rend(); ++step) {
        const TMaskChange* change = step->Chunk->Changes.data() + step->Entry->ChangeBegin;
        for (uint32_t i = 0; i < step->Entry->ChangeCount; ++i)
            masks[change[i].Cell] = change[i].Now;
    }
    return state;
}

void TSolveLog::Clear() {
    FTail.reset();
    FCount = 0;
    FCopied = 0;
    FLastColCount = 0;
}

bool TSolveLog::SharesEntries(const TSolveLog& AOther, int ACount) const {
    if (ACount > FCount || ACount > AOther.FCount) return false;
    // Entries are never rewritten and a chunk reaches its earlier ones
    // through Prev, so one chunk holding entry ACount - 1 in both logs means
    // every entry up to it is shared.
    return ACount == 0 || Locate(ACount - 1).Chunk == AOther.Locate(ACount - 1).Chunk;
}

void TSolveLog::CopyFrom(const TSolveLog& ASource) {
    if (&ASource == this) return;
    FTail = ASource.FTail;
    FCount = ASource.FCount;
    FCopied = ASource.FCount;
    FLastColCount = ASource.FLastColCount;
}

namespace {

// Gives back the room of AList when more than a quarter of it is unused:
// less is not worth moving the list for.
template <typename T> void ShrinkWhenWasteful(std::vector<T>& AList) {
    if (AList.capacity() - AList.size() > AList.capacity() / 4) AList.shrink_to_fit();
}

} // namespace

void TSolveLog::Compact() {
    if (!FTail || FTail.use_count() > 1) return;
    ShrinkWhenWasteful(FTail->Entries);
    ShrinkWhenWasteful(FTail->Changes);
    ShrinkWhenWasteful(FTail->Full);
    ShrinkWhenWasteful(FTail->Points);
}

size_t TSolveLog::TChunk::Bytes() const {
    size_t bytes = sizeof(TChunk) + Entries.capacity() * sizeof(TEntry) +
                   Changes.capacity() * sizeof(TMaskChange) + Full.capacity() * sizeof(uint16_t) +
                   Points.capacity() * sizeof(TPoint) + Texts.capacity() * sizeof(Texts[0]);
    for (const auto& text : Texts)
        bytes += text.second.capacity();
    return bytes;
}

size_t TSolveLog::OwnBytesBound() const {
    size_t bytes = 0;
    for (const TChunk* chunk = FTail.get(); chunk != nullptr && chunk->Start >= FCopied;
         chunk = chunk->Prev.get()) {
        bytes += OwnChunkBytesBound(static_cast<int>(chunk->Entries.size()),
                                    static_cast<int>(chunk->Changes.size()),
                                    static_cast<int>(chunk->Points.size()), FLastColCount) +
                 chunk->Texts.capacity() * sizeof(chunk->Texts[0]);
        for (const auto& text : chunk->Texts)
            bytes += text.second.capacity();
    }
    return bytes;
}

size_t TSolveLog::OwnBytes() const {
    size_t bytes = 0;
    // The chunks opened after the copy this log started from are its own.
    for (const TChunk* chunk = FTail.get(); chunk != nullptr && chunk->Start >= FCopied;
         chunk = chunk->Prev.get())
        bytes += chunk->Bytes();
    return bytes;
}
