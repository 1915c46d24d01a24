#include "app/application_identity.h"
#include "app/command_line.h"
#include "app/preset_startup.h"
#include "app/setup_startup.h"
#include "app/startup_sequence.h"
#include "core/data_process.h"
#include "core/main_form.h"
#include "core/matrix_option.h"
#include "core/message_box_prompt.h"
#include "core/option_ini.h"
#include "core/socket_com.h"
#include "setup/catalogue.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QTextStream>
#include <exception>

namespace {

void applyStyleSheet(QApplication &app)
{
    QFile sheet(":/console.qss");
    if (sheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

// Help, the model list and wrong arguments are text: they need no display,
// so where there is none they get Qt's offscreen platform unless one was chosen.
void chooseTextPlatform(const QStringList &arguments)
{
    const bool noDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (noDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && AsksOnlyForText(arguments))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
        PresetStartupDialogs dialogs(catalogue, *choice.connection);
        const std::optional<CatalogueRow> row = dialogs.chosenRow();
        if (!row) {
            UserPrompt::instance().inform(QString("The catalogue has no model \"%1\" in series \"%2\".")
                                              .arg(choice.connection->model, choice.connection->series));
            return 2;
        }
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

    TMainForm mainForm;
    TSocket_Com transport(&mainForm.replyProcessor());
    mainForm.attachTransport(&transport);
    mainForm.setAutomaticReconnect(choice.reconnect || OptionIni::autoReconnect());
    mainForm.ConfigureFromOptions(&option);
    if (remembered)
        RememberOnceOpen(transport, option.connect.mode, *remembered);
    mainForm.setWindowFlag(Qt::WindowStaysOnTopHint, false);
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

    // Qt takes out its own options (-platform, -style, ...); the rest are the console's.
    QApplication app(argc, argv);
    NameApplication();
    QApplication::setWindowIcon(QIcon(":/matrix-console.svg")); // the menu entry's icon too
    const CommandLineChoice choice = ParseCommandLine(QApplication::arguments());
    if (choice.helpWithQtOptions)
        ShowHelpWithQtOptions();
    if (!choice.error.isEmpty()) {
        QTextStream(choice.helpShown ? stdout : stderr) << choice.error << "\n";
        return choice.helpShown ? 0 : 2;
    }
    if (choice.listModels)
        return listModels();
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
