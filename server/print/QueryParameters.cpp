/*
 * Looks query parameters up by exact key. Each function returns nothing and fills AReason with a
 * one-line message when the value is missing, repeated or not a number in range.
 */
#include "QueryParameters.h"

std::optional<QString> SingleParameter(const TQueryItems& AItems, const QString& AName, QString& AReason) {
    std::optional<QString> value;
    for (const auto& [key, text] : AItems) {
        if (key != AName) continue;
        // A second occurrence is refused at once, even when it repeats the same value.
        if (value) {
            AReason = "parameter " + AName + " given more than once";
            return std::nullopt;
        }
        value = text;
    }
    if (!value) AReason = "missing parameter " + AName;
    return value;
}

std::optional<int> SingleNumberParameter(const TQueryItems& AItems, const QString& AName, int AMin, int AMax,
                                         QString& AReason) {
    const std::optional<QString> text = SingleParameter(AItems, AName, AReason);
    if (!text) return std::nullopt;
    // Plain decimal digits only, few enough to stay clear of overflow.
    bool number = !text->isEmpty() && text->size() <= 9;
    int value = 0;
    for (const QChar c : *text) {
        number = number && c >= u'0' && c <= u'9';
        if (number) value = value * 10 + (c.unicode() - u'0');
    }
    if (!number || value < AMin || value > AMax) {
        AReason = QString("parameter %1 must be a number from %2 to %3").arg(AName).arg(AMin).arg(AMax);
        return std::nullopt;
    }
    return value;
}
