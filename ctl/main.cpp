// SPDX-License-Identifier: MIT
// matrix-ctl: the switcher from a shell, on the console's engine alone (no
// window, no display).

#include "catalogue/catalogue.h"
#include "ctl/ctl_arguments.h"
#include "ctl/ctl_run.h"
#include "settings/settings_profile.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The console's name, so that Option.ini and the profiles are the console's.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("matrix-console"));
    QCoreApplication::setApplicationVersion(MATRIX_VERSION);

    const CtlArguments arguments = ParseCtlArguments(QCoreApplication::arguments());
    if (!arguments.answer.isEmpty()) {
        QTextStream(stdout) << arguments.answer << "\n";
        return 0;
    }
    if (!arguments.error.isEmpty()) {
        QTextStream(stderr) << arguments.error << "\n";
        return 2;
    }
    if (!arguments.profile.isEmpty())
        SettingsProfile::use(arguments.profile);

    ModelCatalogue catalogue;
    if (!catalogue.open()) {
        QTextStream(stderr) << catalogue.error() << "\n";
        return 1;
    }
    if (const std::optional<int> over = StartCtlCommand(arguments, catalogue))
        return *over;
    return app.exec();
}
