#include "TablePool.h"

#include <atomic>
#include <mutex>

#include "Table.h"

// Friend of TSU99Table, to reset the tables it keeps.
//
// One pool for the process, behind a lock, rather than one per thread: a
// thread-local object with a destructor is not safe on every toolchain we
// build with (MinGW frees a thread's storage before such destructors run),
// and the lock costs little beside the build of a table it saves.
class TTablePool {
public:
    TTablePool() { State = TState::Alive; }
    ~TTablePool() { State = TState::Gone; }
    TTablePool(const TTablePool&) = delete;
    TTablePool& operator=(const TTablePool&) = delete;

    // A table freed while the program ends, after the pool, is not kept.
    static bool IsGone() { return State == TState::Gone; }

    std::unique_ptr<TSU99Table> Take(int AColCount, int AInsideTableWidth) {
        const std::lock_guard lock(FMutex);
        for (auto kept = FTables.rbegin(); kept != FTables.rend(); ++kept)
            if ((*kept)->ColCount() == AColCount && (*kept)->InsideTableWidth() == AInsideTableWidth) {
                std::unique_ptr<TSU99Table> table = std::move(*kept);
                FTables.erase(std::next(kept).base());
                return table;
            }
        return nullptr;
    }

    void Keep(std::vector<std::unique_ptr<TSU99Table>>& ATables) {
        {
            const std::lock_guard lock(FMutex);
            KeepLocked(ATables);
        }
        ATables.clear(); // frees what found no room, outside the lock
    }

private:
    // Moves ATables and their descendants in while there is room. What finds
    // none stays in ATables, with the children that found none, to be freed
    // once the lock is let go: freeing a table keeps its children.
    void KeepLocked(std::vector<std::unique_ptr<TSU99Table>>& ATables) {
        for (std::unique_ptr<TSU99Table>& table : ATables) {
            if (!table->FChildren.empty()) KeepLocked(table->FChildren);
            if (FTables.size() >= Capacity) continue;
            table->ForgetSearch();
            FTables.push_back(std::move(table));
        }
        std::erase(ATables, nullptr);
    }

    enum class TState : unsigned char { Unborn, Alive, Gone };
    // Trivially destroyed, so that it can still be read while the program
    // ends; atomic, as another thread may ask while the pool is being made.
    static std::atomic<TState> State;

    // Enough for the children a usual search makes at once; a 16 x 16
    // table holds some 35 KB, so the pool holds 2 MB at most.
    static constexpr size_t Capacity = 64;
    std::mutex FMutex;
    std::vector<std::unique_ptr<TSU99Table>> FTables;
};

std::atomic<TTablePool::TState> TTablePool::State{TTablePool::TState::Unborn};

namespace {

TTablePool& Pool() {
    static TTablePool pool;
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

void KeepTable(std::unique_ptr<TSU99Table>& ATable) {
    if (!ATable) return;
    std::vector<std::unique_ptr<TSU99Table>> tables;
    tables.push_back(std::move(ATable));
    KeepTables(tables);
}
