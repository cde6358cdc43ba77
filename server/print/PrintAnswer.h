#pragma once
// The whole answer to a checked print request, short of HTTP.
#include <QByteArray>
#include <string>
#include <vector>

#include "PrintPdf.h"
#include "PrintRequest.h"

// Solving a user's own grid may branch a long time; past this the solution
// place shows "?" rather than keep a worker busy.
constexpr uint32_t PrintSolveTimeLimit = 3000;

// A fixed name: nothing from the request reaches it.
constexpr const char* PrintFileName = "zendrik-sudoku.pdf";

// The request's puzzle in place 1, then AOthers (mask strings of the same
// geometry, from the bank) in the places left; extra ones are not drawn.
QByteArray RenderPrintRequest(const TPrintRequest& ARequest, const std::vector<std::string>& AOthers,
                              TPaper APaper);
