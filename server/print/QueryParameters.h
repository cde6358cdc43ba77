#pragma once
// Reading the parameters of a request's query, alike for every route: each
// named once, numbers as plain decimal digits in a range, and a one-line
// reason for the client when they are not.
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

using TQueryItems = QList<QPair<QString, QString>>;

// The one value of AName in AItems; nothing, with AReason set, when it is
// missing or given more than once.
std::optional<QString> SingleParameter(const TQueryItems& AItems, const QString& AName, QString& AReason);

// The one value of AName as a number in AMin..AMax; nothing, with AReason
// set, otherwise. Signs, spaces and leading '+' are refused, as is anything
// longer than nine digits.
std::optional<int> SingleNumberParameter(const TQueryItems& AItems, const QString& AName, int AMin, int AMax,
                                         QString& AReason);
