// SPDX-License-Identifier: MIT
#include "catalogue/named_model.h"

#include <algorithm>

namespace {

// Both model names and series names are compared through this, ignoring case, so "abc" and "ABC"
// name the same series.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "A", "A and B", "A, B and C"
QString spokenList(QStringList names)
{
    // With no names it says "none". With one name it gives that name alone, and with more it joins
    // them, e.g. ["A","B","C"] gives "A, B and C".
    if (names.isEmpty())
        return "none";
    const QString last = names.takeLast();
    return names.isEmpty() ? last : names.join(", ") + " and " + last;
}

} // namespace

// It asks every series for the model by name. It notes each series that has the model, and keeps
// the first row whose series fits the one asked for. When no name matches, it tries the name as a
// connect-string reply. When nothing is found, it picks the most specific reason.
NamedModel FindNamedModel(ModelCatalogue &catalogue, const QString &series, const QString &model)
{
    const QStringList allSeries = catalogue.series();
    QStringList holders; // every series with a model of that name
    std::optional<CatalogueRow> inSeries;
    for (const QString &s : allSeries) {
        const std::optional<CatalogueRow> row = catalogue.model(model, s);
        if (!row)
            continue;
        holders << s;
        // Only the first fitting series is kept. With no series named, that is the first holder in
        // the order series() lists them.
        if (!inSeries && (series.isEmpty() || sameName(s, series)))
            inSeries = row;
    }
    // This is checked before a found row is returned, so a name held by two series is never picked
    // silently when no series was named. For holders "A" and "B" the message says "in the series A
    // and B".
    if (series.isEmpty() && holders.size() > 1)
        return {std::nullopt,
                QString("Model \"%1\" is in the series %2: choose one with --series.").arg(model, spokenList(holders))};
    if (inSeries)
        return {inSeries, {}};

    // The name is read as a switcher's reply. The first row whose series fits wins.
    for (const CatalogueRow &row : catalogue.byConnectString(model))
        if (series.isEmpty() || sameName(row.series, series))
            return {row, {}};

    const QString hint = " (--list-models shows them)";
    if (series.isEmpty())
        return {std::nullopt, QString("The catalogue has no model \"%1\"%2.").arg(model, hint)};
    // This is reached only when the named series is not among the catalogue's series at all.
    if (std::none_of(allSeries.begin(), allSeries.end(), [&](const QString &s) { return sameName(s, series); }))
        return {std::nullopt,
                QString("The catalogue has no series \"%1\"; it has %2.").arg(series, spokenList(allSeries))};
    if (!holders.isEmpty())
        return {std::nullopt, QString("The catalogue has no model \"%1\" in series \"%2\"; it is in %3.")
                                  .arg(model, series, spokenList(holders))};
    return {std::nullopt, QString("The catalogue has no model \"%1\" in series \"%2\"%3.").arg(model, series, hint)};
}
