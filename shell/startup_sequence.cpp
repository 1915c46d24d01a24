// SPDX-License-Identifier: MIT
#include "shell/startup_sequence.h"

#include "base/string_table.h"
#include "base/user_prompt.h"
#include "catalogue/matrix_option.h"
#include "settings/option_ini.h"

namespace {

// A text the operator typed or the file held; not a number counts as 0.
int toNumber(const QString &text)
{
    return text.trimmed().toInt();
}

enum class Choice { Taken, No, Closed, Refused };

// Shows the selection. 7 means No and leads on to the options step, 6 means Yes, and anything else
// means Closed. On Yes the chosen row is checked, and only then is option filled with a COM
// connection at the port and rate where the search found the switcher.
Choice chooseModel(MatrixOption &option, SearchStep &search, const QList<CatalogueRow> &rows,
                   ModelSelectionStep &selection, QString &problem)
{
    const int answer = selection.exec();
    if (answer == 7)
        return Choice::No;
    if (answer != 6)
        return Choice::Closed;
    int index = selection.selectedIndex();
    // An index past the last row would read beyond the result: it counts as 0.
    if (index < 0 || index >= rows.size())
        index = 0;
    const CatalogueRow &row = rows.at(index);
    problem = CatalogueRowProblem(row);
    // A refused row leaves option and Option.ini as they were.
    if (!problem.isEmpty())
        return Choice::Refused;
    // The model name is the switcher's own connect string, not the row's name.
    option.matrixName = search.connectString();
    ApplyCatalogueRow(option, row);
    option.connect.mode = ConnectOption::COM;
    option.connect.comPort = search.foundPort();
    option.connect.baudRate = search.foundBaud();
    // "name" keeps the switcher's own reply; "type" the chosen row's series,
    // so that the options dialog can start from this model next time.
    OptionIni::setModelSeries(row.series);
    OptionIni::setModelName(search.connectString());
    return Choice::Taken;
}

// Empty when taken; otherwise why the chosen model's row cannot be used,
// and nothing is taken.
QString takeOptions(MatrixOption &option, const OptionsStep &dialog)
{
    const CatalogueRow row = dialog.modelRow();
    const QString problem = CatalogueRowProblem(row);
    // The row is checked before anything is written, so a refusal leaves option unchanged.
    if (!problem.isEmpty())
        return problem;
    // COM wins if both are reported; with neither, Emulate.
    option.connect.mode = dialog.comSelected()   ? ConnectOption::COM
                          : dialog.netSelected() ? ConnectOption::NET
                                                 : ConnectOption::Emulate;
    option.connect.comPort = toNumber(dialog.comPortText());
    option.connect.baudRate = toNumber(dialog.baudText());
    option.connect.ip = dialog.ipText();
    option.connect.netPort = toNumber(dialog.netPortText());
    option.matrixName = dialog.modelName();
    ApplyCatalogueRow(option, row);
    return {};
}

} // namespace

bool RunStartupSequence(MatrixOption &option, StartupDialogs &dialogs)
{
    std::unique_ptr<SearchStep> search = dialogs.createSearch();
    // The port is switched off right after the search, before the Quit check, so it is released on
    // every path.
    search->exec();
    search->switchPortOff();

    QList<CatalogueRow> rows;
    QStringList items;
    // Rows are looked up only for a non-empty connect string, each with one display item in the
    // same order, so a selected index picks the matching row.
    if (!search->connectString().isEmpty()) {
        rows = search->catalogue().byConnectString(search->connectString());
        for (const CatalogueRow &row : rows)
            items << LoadStr(10001) + row.series + " " + LoadStr(10002) + row.name;
    }

    switch (search->searchResult()) {
    case SearchStep::Quit:
        return false;
    case SearchStep::Found:
        // Asks only when rows were found; Found with no rows goes straight to options. Each retry
        // after a refusal builds a new selection dialog with the first item selected.
        for (bool choosing = !rows.isEmpty(); choosing;) {
            std::unique_ptr<ModelSelectionStep> selection = dialogs.createModelSelection();
            selection->setItems(items, 0);
            QString problem;
            switch (chooseModel(option, *search, rows, *selection, problem)) {
            case Choice::Taken:
                return true;
            case Choice::Closed:
                return false;
            case Choice::No:
                choosing = false;
                break;
            case Choice::Refused:
                // True from rowRefused asks again; false ends the start-up.
                if (!dialogs.rowRefused(problem))
                    return false;
                break;
            }
        }
        break;
    default:
        break;
    }

    // The options step starts from the first row, port and rate only when the search found rows;
    // after No or a retried refusal it still does.
    const bool found = search->searchResult() == SearchStep::Found && !rows.isEmpty();
    // Repeats until options are taken, the operator quits, or a refusal is not retried.
    for (;;) {
        std::unique_ptr<OptionsStep> options = dialogs.createOptions();
        if (found)
            options->preselectFound(rows.first(), search->foundPort(), search->foundBaud());
        options->exec();
        if (options->quitRequested())
            return false;
        const QString problem = takeOptions(option, *options);
        if (problem.isEmpty())
            return true;
        if (!dialogs.rowRefused(problem))
            return false;
    }
}

bool StartupDialogs::rowRefused(const QString &message)
{
    // By default the operator is told why and may choose again.
    UserPrompt::instance().inform(message);
    return true;
}
