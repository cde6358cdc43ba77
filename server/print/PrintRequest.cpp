/*
 * Checks a print request's query before anything is drawn. The five parameters are read in a fixed
 * order, then the mask string's length and digits are checked, it is decoded, valueless cells are
 * sought, and the givens are tested for repeats. The first failure returns its reason and skips
 * the rest. PuzzleFromMasks builds the grid used for that last test and for printing.
 */
#include "PrintRequest.h"

#include <algorithm>

#include "model/Exceptions.h"
#include "model/MaskString.h"
#include "solver/Explain.h"

namespace {

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Pairs an empty request with the reason, the form of every refusal.
TPrintRequestCheck Refuse(const QString& AReason) {
    return {std::nullopt, AReason};
}

} // namespace

TPrintRequestCheck CheckPrintRequest(const TQueryItems& AItems) {
    QString reason;
    const std::optional<int> pp = SingleNumberParameter(AItems, "pp", 1, 4, reason);
    if (!pp) return Refuse(reason);
    // The range 1 to 4 admits 3, which has no layout, so it is refused here.
    if (*pp == 3) return Refuse("pp must be 1, 2 or 4");
    const std::optional<int> level = SingleNumberParameter(AItems, "level", 0, 3, reason);
    if (!level) return Refuse(reason);
    const std::optional<int> colCount = SingleNumberParameter(AItems, "colcount", 4, 16, reason);
    if (!colCount) return Refuse(reason);
    const std::optional<int> width = SingleNumberParameter(AItems, "insidetablewidth", 2, 16, reason);
    if (!width) return Refuse(reason);
    // Colcount 9 with width 3 passes; width 4 is refused, as is a width greater than colcount.
    if (*colCount % *width != 0)
        return Refuse(QString("insidetablewidth must divide colcount %1").arg(*colCount));
    const std::optional<QString> maskText = SingleParameter(AItems, "possiblebinmasks", reason);
    if (!maskText) return Refuse(reason);

    const int n = *colCount;
    const QString& masks = *maskText;
    const bool allHex = std::all_of(masks.begin(), masks.end(), IsHexDigit);
    // Four hexadecimal digits per cell: colcount 9 needs 324, and colcount 16 needs 1024.
    if (masks.size() != 4 * n * n || !allHex)
        return Refuse(
            QString("possiblebinmasks must be %1 hexadecimal digits for colcount %2").arg(4 * n * n).arg(n));

    // The masks are stored in upper case, so decoding and later steps see one spelling of every
    // digit.
    TPrintRequest request{*pp, static_cast<uint8_t>(*level), n, *width, masks.toUpper().toStdString()};
    const auto noValue = [](int AX, int AY) {
        return Refuse(QString("the cell at column %1, row %2 allows no value").arg(AX + 1).arg(AY + 1));
    };
    TPossibleBinMasks decoded;
    TMaskStringFault fault;
    try {
        decoded = DecodeMaskString(request.Masks, n, &fault);
    } catch (const EPossibleBinMaskError&) {
        // The cell named in the refusal comes from fault, which the decoder was handed before it
        // threw.
        return noValue(fault.X, fault.Y);
    }
    if (const auto valueless = FindValuelessField(decoded, n)) return noValue(valueless->X, valueless->Y);

    const std::unique_ptr<TSU99Table> puzzle = PuzzleFromMasks(n, *width, request.Masks);
    // The request carries no language: reasons are English, like the others.
    if (const auto repeat = DescribeRepeatedValue(*puzzle, TLanguage::English))
        return Refuse("the givens repeat a value: " + QString::fromStdString(*repeat));
    // An empty reason goes with every accepted request.
    return {std::move(request), QString()};
}

std::unique_ptr<TSU99Table> PuzzleFromMasks(int AColCount, int AInsideTableWidth, const std::string& AMasks) {
    auto table = std::make_unique<TSU99Table>();
    table->SetGeometry(AColCount, AInsideTableWidth);
    SetMaskString(*table, AMasks);
    return table;
}
