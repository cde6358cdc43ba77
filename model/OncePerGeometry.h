#pragma once
// Tables that depend on a grid's geometry alone, made once for the whole
// program: searches make grids by the thousand, each needing the same ones.
#include <map>
#include <memory>
#include <mutex>
#include <utility>

// The T of AColCount x AColCount grids with squares AInsideTableWidth wide,
// made by T(AColCount, AInsideTableWidth) on first use. Never freed (a
// handful of geometries); safe to ask from any thread.
template <typename T> const T& OncePerGeometry(int AColCount, int AInsideTableWidth) {
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::unique_ptr<const T>> made;
    const std::lock_guard lock(mutex);
    auto& item = made[{AColCount, AInsideTableWidth}];
    if (!item) item = std::make_unique<const T>(AColCount, AInsideTableWidth);
    return *item;
}
