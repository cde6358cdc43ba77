#pragma once
// The print request as the desktop program's print dialog sends it, checked
// before anything is drawn.
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "QueryParameters.h"
#include "model/Table.h"

struct TPrintRequest {
    int PuzzlesPerPage = 1; // 1 large, 2 medium or 4 little
    uint8_t Level = 0;      // 0 Easy .. 3 Evil
    int ColCount = 9;
    int InsideTableWidth = 3;
    std::string Masks; // the mask string, upper case
};

// Either a request or the one-line reason it was refused.
struct TPrintRequestCheck {
    std::optional<TPrintRequest> Request;
    QString Reason;
};

// Checks the decoded query items: each of pp, level, colcount,
// insidetablewidth and possiblebinmasks exactly once, in that order, a drawable geometry,
// a mask string of that size where every cell allows a value, and givens
// that repeat no value in a row, column or square. Other keys are ignored.
TPrintRequestCheck CheckPrintRequest(const TQueryItems& AItems);

// A root grid of that geometry holding the mask string's candidates. The
// geometry and the text must already have passed the checks above; the
// model's exceptions reach the caller otherwise.
std::unique_ptr<TSU99Table> PuzzleFromMasks(int AColCount, int AInsideTableWidth, const std::string& AMasks);
