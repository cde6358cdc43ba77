#include "PrintRequest.h"

#include <algorithm>

#include "model/Exceptions.h"
#include "model/MaskString.h"
#include "solver/Explain.h"

namespace {

const char* const KeyNames[] = {"pp", "level", "colcount", "insidetablewidth", "possiblebinmasks"};
constexpr int KeyCount = 5;

// Plain decimal digits only; four are plenty for every value asked here and
// keep the conversion clear of overflow.
std::optional<int> SmallNumber(const QString& AText) {
    if (AText.isEmpty() || AText.size() > 4) return std::nullopt;
    int value = 0;
    for (QChar c : AText) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool IsHexDigit(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

TPrintRequestCheck Refuse(const QString& AReason) {
    return {std::nullopt, AReason};
}

} // namespace

TPrintRequestCheck CheckPrintRequest(const QList<QPair<QString, QString>>& AItems) {
    QString values[KeyCount];
    bool seen[KeyCount] = {};
    for (const auto& [key, value] : AItems)
        for (int k = 0; k < KeyCount; ++k)
            if (key == QLatin1String(KeyNames[k])) {
                if (seen[k]) return Refuse(QString("repeated parameter %1").arg(KeyNames[k]));
                seen[k] = true;
                values[k] = value;
            }
    for (int k = 0; k < KeyCount; ++k)
        if (!seen[k]) return Refuse(QString("missing parameter %1").arg(KeyNames[k]));

    const std::optional<int> pp = SmallNumber(values[0]);
    if (!pp || (*pp != 1 && *pp != 2 && *pp != 4)) return Refuse("pp must be 1, 2 or 4");
    const std::optional<int> level = SmallNumber(values[1]);
    if (!level || *level > 3) return Refuse("level must be 0, 1, 2 or 3");
    const std::optional<int> colCount = SmallNumber(values[2]);
    if (!colCount || *colCount < 4 || *colCount > 16) return Refuse("colcount must be from 4 to 16");
    const std::optional<int> width = SmallNumber(values[3]);
    if (!width || *width < 2 || *colCount % *width != 0)
        return Refuse(QString("insidetablewidth must divide colcount %1 and be at least 2").arg(*colCount));

    const int n = *colCount;
    const QString& masks = values[4];
    const bool allHex = std::all_of(masks.begin(), masks.end(), IsHexDigit);
    if (masks.size() != 4 * n * n || !allHex)
        return Refuse(
            QString("possiblebinmasks must be %1 hexadecimal digits for colcount %2").arg(4 * n * n).arg(n));

    TPrintRequest request{*pp, static_cast<uint8_t>(*level), n, *width, masks.toUpper().toStdString()};
    const auto noValue = [](int AX, int AY) {
        return Refuse(QString("the cell at column %1, row %2 allows no value").arg(AX + 1).arg(AY + 1));
    };
    TPossibleBinMasks decoded;
    TMaskStringFault fault;
    try {
        decoded = DecodeMaskString(request.Masks, n, &fault);
    } catch (const EPossibleBinMaskError&) {
        return noValue(fault.X, fault.Y);
    }
    // Bits above the value count are never candidates, so a field like 0200
    // on 9 x 9 allows no value either.
    const uint16_t allValues = static_cast<uint16_t>((1u << n) - 1);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if ((decoded[x][y] & allValues) == 0) return noValue(x, y);

    const std::unique_ptr<TSU99Table> puzzle = PuzzleFromMasks(n, *width, request.Masks);
    // The request carries no language: reasons are English, like the others.
    if (const auto repeat = DescribeRepeatedValue(*puzzle, TLanguage::English))
        return Refuse("the givens repeat a value: " + QString::fromStdString(*repeat));
    return {std::move(request), QString()};
}

std::unique_ptr<TSU99Table> PuzzleFromMasks(int AColCount, int AInsideTableWidth, const std::string& AMasks) {
    auto table = std::make_unique<TSU99Table>();
    table->SetGeometry(AColCount, AInsideTableWidth);
    SetMaskString(*table, AMasks);
    return table;
}
