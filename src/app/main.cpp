// korvan: the program. The composition root: creates the data module and the
// window registry, lets every subsystem register its windows, then runs the
// start-up (splash, connection, windows, login) and the event loop.
#include "admin/zexit.h"
#include "frame/dm.h"
#include "frame/loginDlg.h"
#include "frame/shell/mainDlg.h"
#include "frame/shell/shellcontext.h"
#include "frame/shell/startup.h"
#include "platform/media/idcard.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "programwindows.h"

using namespace Qt::StringLiterals;

namespace {

// Without a screen nobody can answer a dialog.
bool nonInteractive()
{
    const QString platform = QGuiApplication::platformName();
    return qEnvironmentVariableIntValue("KORVAN_NONINTERACTIVE") == 1 || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal");
}

} // namespace

int main(int argc, char *argv[])
{
    KorvanApplication app(argc, argv);
    KorvanApplication::installChineseTranslations();

    // Messages go to standard error when nobody can answer them.
    LogPrompt logPrompt;
    const bool unattended = nonInteractive();
    if (unattended)
        Prompt::install(&logPrompt);

    // The ID-card reader's library, when the vendor's is installed; without
    // it the card button says that no reader was found.
    if (auto reader = loadIdCardLibrary())
        setIdCardReader(std::move(reader));

    TDataModule1 dataModule;
    WindowRegistry windows(dataModule);
    registerProgramWindows(windows);

    StartUp startUp(dataModule, windows);
    // An unattended run checks the connection and the windows, then ends as
    // a cancelled login does.
    const bool loggedIn = unattended ? startUp.run([](TfrmLogin &) { return false; }) : startUp.run();
    if (!dataModule.connected())
        return 1;
    if (!loggedIn)
        return 0;

    auto *mainWindow = windows.as<TfrmMain>(u"TfrmMain"_s);
    QObject::connect(mainWindow, &TfrmMain::exitConfirmed, &app, &QApplication::quit);
    // A lock screen whose operator was deleted meanwhile ends the program.
    if (auto *lock = windows.as<TfrmZexit>(u"TfrmZexit"_s))
        QObject::connect(lock, &TfrmZexit::operatorGone, &app, &QApplication::quit, Qt::QueuedConnection);
    mainWindow->showMaximized();
    const int code = QApplication::exec();
    windows.destroyAll();
    return code;
}
