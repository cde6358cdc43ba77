#include "TablePool.h"

#include "Table.h"

// Friend of TSU99Table, to reset the tables it keeps.
class TTablePool {
public:
    TTablePool() { State = TState::Alive; }
    ~TTablePool() { State = TState::Gone; }
    TTablePool(const TTablePool&) = delete;
    TTablePool& operator=(const TTablePool&) = delete;

    // A table freed while its thread ends, after the pool, is not kept.
    static bool IsGone() { return State == TState::Gone; }

    std::unique_ptr<TSU99Table> Take(int AColCount, int AInsideTableWidth) {
        for (auto kept = FTables.rbegin(); kept != FTables.rend(); ++kept)
            if ((*kept)->ColCount() == AColCount && (*kept)->InsideTableWidth() == AInsideTableWidth) {
                std::unique_ptr<TSU99Table> table = std::move(*kept);
                FTables.erase(std::next(kept).base());
                return table;
            }
        return nullptr;
    }

    void Keep(std::vector<std::unique_ptr<TSU99Table>>& ATables) {
        for (std::unique_ptr<TSU99Table>& table : ATables) {
            if (!table->FChildren.empty()) Keep(table->FChildren);
            if (FTables.size() >= Capacity) continue; // freed with ATables
            table->ForgetSearch();
            FTables.push_back(std::move(table));
        }
        ATables.clear();
    }

private:
    enum class TState : unsigned char { Unborn, Alive, Gone };
    // Plain data, so that it can still be read while the thread ends.
    static thread_local TState State;

    // Enough for the children a usual search makes at once; a 16 x 16
    // table holds some 35 KB, so a thread keeps 2 MB at most.
    static constexpr size_t Capacity = 64;
    std::vector<std::unique_ptr<TSU99Table>> FTables;
};

thread_local TTablePool::TState TTablePool::State = TTablePool::TState::Unborn;

namespace {

// Per thread: each thread of a batch runs searches of its own, and a table
// is only ever in one search.
TTablePool& Pool() {
    thread_local TTablePool pool;
    return pool;
}

} // namespace

std::unique_ptr<TSU99Table> TakeKeptTable(int AColCount, int AInsideTableWidth) {
    if (TTablePool::IsGone()) return nullptr;
    return Pool().Take(AColCount, AInsideTableWidth);
}

void KeepTables(std::vector<std::unique_ptr<TSU99Table>>& ATables) {
    if (ATables.empty()) return;
    if (TTablePool::IsGone())
        ATables.clear();
    else
        Pool().Keep(ATables);
}
