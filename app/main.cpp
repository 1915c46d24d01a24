// SPDX-License-Identifier: MIT
#include "catalogue/catalogue.h"
#include "catalogue/matrix_option.h"
#include "console/reply_processor.h"
#include "link/switcher_link.h"
#include "settings/option_ini.h"
#include "settings/settings_profile.h"
#include "shell/application_identity.h"
#include "shell/command_line.h"
#include "shell/main_window.h"
#include "shell/preset_startup.h"
#include "shell/setup_startup.h"
#include "shell/startup_sequence.h"
#include "widgets/message_box_prompt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QTextStream>
#include <exception>
#include <memory>
#include <optional>

namespace {

void applyStyleSheet(QApplication &app)
{
    QFile sheet(":/console.qss");
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

// Help, the version, the model list and wrong arguments are text: they need
// no display, so where there is none they get Qt's offscreen platform, also
// in place of one named in QT_QPA_PLATFORM (xcb would end the program there).
void chooseTextPlatform(const QStringList &arguments)
{
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay && AsksOnlyForText(arguments))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A model or series the catalogue does not have is a wrong argument: told on
// standard error before anything needs a display. The catalogue wants an
// application object, and a window-system one would need a display, so the
// look-up runs under a plain one that ends before the real one starts.
// Arguments with Qt's own options in them cannot be read yet; run() checks
// those once the application has taken them out.
std::optional<int> refuseUnknownModel(int &argc, char **argv, const QStringList &arguments)
{
    const CommandLineChoice choice = ParseCommandLine(arguments);
    if (!choice.connection)
        return std::nullopt;
    QCoreApplication core(argc, argv);
    ModelCatalogue catalogue;
    if (!catalogue.open())
        return std::nullopt; // run() tells that
    const QString problem = NamedModelProblem(catalogue, choice);
    if (problem.isEmpty())
        return std::nullopt;
    QTextStream(stderr) << problem << "\n";
    return 2;
}

int listModels()
{
    ModelCatalogue catalogue;
    if (!catalogue.open()) {
        QTextStream(stderr) << catalogue.error() << "\n";
        return 1;
    }
    QTextStream(stdout) << ModelList(catalogue.allModels());
    return 0;
}

int run(QApplication &app, const CommandLineChoice &choice)
{
    ModelCatalogue catalogue;
    if (!catalogue.open()) {
        UserPrompt::instance().inform(catalogue.error());
        return 1;
    }

    MatrixOption option;
    std::optional<OptionIni::RememberedConnection> remembered;
    if (choice.connection) {
        // The command line names the connection: no dialogs.
        const QString problem = NamedModelProblem(catalogue, choice);
        if (!problem.isEmpty()) {
            QTextStream(stderr) << problem << "\n";
            return 2;
        }
        PresetStartupDialogs dialogs(catalogue, *choice.connection);
        const std::optional<CatalogueRow> row = dialogs.chosenRow();
        if (!RunStartupSequence(option, dialogs)) {
            // A catalogue row the console cannot use ends a command-line start.
            if (dialogs.refusal().isEmpty())
                return 0;
            UserPrompt::instance().inform(dialogs.refusal());
            return 1;
        }
        remembered = RememberedFor(*choice.connection, *row);
    } else {
        // A plain start: the device search, the model selection and the options dialog.
        SetupStartupDialogs dialogs(catalogue);
        if (!RunStartupSequence(option, dialogs))
            return 0;
    }

    // The window's settings from one reading of the file.
    auto startReading = std::make_unique<OptionIni::Reading>();
    MainWindow mainForm;
    SwitcherLink transport(&mainForm.replyProcessor());
    mainForm.attachTransport(&transport);
    mainForm.setAutomaticReconnect(choice.reconnect || OptionIni::autoReconnect());
    mainForm.startDailyLog(choice.logDir.isEmpty() ? OptionIni::logDir() : QDir(choice.logDir).absolutePath(),
                           OptionIni::logDays());
    mainForm.ConfigureFromOptions(&option);
    if (remembered)
        RememberOnceOpen(transport, option.connect.mode, *remembered);
    startReading.reset();
    mainForm.setWindowFlag(Qt::WindowStaysOnTopHint, false);
    mainForm.restoreWindowState();
    mainForm.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    chooseTextPlatform(rawArguments);
    if (const std::optional<int> refused = refuseUnknownModel(argc, argv, rawArguments))
        return *refused;

    // Qt takes out its own options (-platform, -style, ...); the rest are the console's.
    QApplication app(argc, argv);
    NameApplication();
    QApplication::setApplicationVersion(MATRIX_VERSION);
    QApplication::setWindowIcon(QIcon(":/matrix-console.svg")); // the menu entry's icon too
    const CommandLineChoice choice = ParseCommandLine(QApplication::arguments());
    if (choice.helpWithQtOptions)
        ShowHelpWithQtOptions();
    if (!choice.answer.isEmpty()) {
        QTextStream(stdout) << choice.answer << "\n";
        return 0;
    }
    if (!choice.error.isEmpty()) {
        QTextStream(stderr) << choice.error << "\n";
        return 2;
    }
    if (choice.listModels)
        return listModels();
    if (!choice.profile.isEmpty())
        SettingsProfile::use(choice.profile);
    // The console's controls are laid out for Arial 9 (a metric twin stands in where Arial is missing).
    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
    applyStyleSheet(app);
    MessageBoxPrompt prompt;
    UserPrompt::install(&prompt);

    try {
        return run(app, choice);
    } catch (const std::exception &error) {
        UserPrompt::instance().inform(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        UserPrompt::instance().inform(QString());
    }
    return 1;
}
