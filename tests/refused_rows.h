// SPDX-License-Identifier: MIT
#pragma once

// Catalogue rows the console refuses, one for each way a stored value can be
// wrong, for the tests of every way a model is chosen.

#include "catalogue_fixtures.h"

#include <QString>
#include <QTest>

// The model every refused row is stored as.
inline const QString RefusedModel = QStringLiteral("Edge");
inline const QString RefusedSeries = QStringLiteral("Test Bench");

// Test rows: "values", the eleven integer columns as stored, and "message",
// the refusal the operator must read: the model, its series, the column and
// the value as stored.
inline void refusedRowsTable()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message");

    auto refusal = [](const char *column, const char *held, const char *rule) {
        return QString("Model \"%1\" (series \"%2\") of the model catalogue cannot be used: its column \"%3\" "
                       "holds %4, but %5.")
            .arg(RefusedModel, RefusedSeries, column, held, rule);
    };
    const QString rest = ", 5, 5, 5, 1, 1, 1, ";
    QTest::newRow("257 outputs") << "16, 257, 2" + rest + "8, 0"
                                 << refusal("output", "257", "a switcher has 1 to 256 outputs");
    QTest::newRow("4294967312 inputs (16 when cut to 32 bits)")
        << "4294967312, 16, 2" + rest + "8, 0" << refusal("input", "4294967312", "a switcher has 1 to 256 inputs");
    QTest::newRow("text for the outputs")
        << "16, 'many', 2" + rest + "8, 0" << refusal("output", "\"many\"", "a switcher has 1 to 256 outputs");
    QTest::newRow("a fraction of a preset")
        << "16, 16, 2" + rest + "8.5, 0" << refusal("preset", "8.5", "a switcher has 0 to 32 presets");
    QTest::newRow("no value for the inputs")
        << "NULL, 16, 2" + rest + "8, 0" << refusal("input", "nothing", "a switcher has 1 to 256 inputs");
    QTest::newRow("signal kind 3") << "16, 16, 3" + rest + "8, 0"
                                   << refusal("AV", "3",
                                              "the signal kind is 0 (audio), 1 (video) or 2 (audio and video)");
    QTest::newRow("33 presets") << "16, 16, 2" + rest + "33, 0"
                                << refusal("preset", "33", "a switcher has 0 to 32 presets");
}

// A catalogue at `path` holding the refused model with these values.
inline bool writeRefusedCatalogue(const QString &path, const QString &values)
{
    return writeCatalogue(path, QString("('%1', '%2', 'EDGE', %3)").arg(RefusedModel, RefusedSeries, values));
}
