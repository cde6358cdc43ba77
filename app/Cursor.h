#pragma once
// Shows a busy cursor for the life of the object, so that every way out of
// a long handler, exceptions included, gives the default cursor back.
#include <QApplication>

class TOverrideCursor {
public:
    explicit TOverrideCursor(Qt::CursorShape AShape) { QApplication::setOverrideCursor(QCursor(AShape)); }
    ~TOverrideCursor() { QApplication::restoreOverrideCursor(); }
    TOverrideCursor(const TOverrideCursor&) = delete;
    TOverrideCursor& operator=(const TOverrideCursor&) = delete;
};
