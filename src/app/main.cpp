// korvan: the program. Creates the data module first; without a database the
// program ends at once with a non-zero exit code.
#include "frame/dm.h"
#include "platform/ui/prompt.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));

    // Without a screen nobody can answer a dialog: messages go to standard error.
    LogPrompt logPrompt;
    const QString platform = QGuiApplication::platformName();
    if (qEnvironmentVariableIntValue("KORVAN_NONINTERACTIVE") == 1 || platform == QLatin1String("offscreen")
        || platform == QLatin1String("minimal"))
        Prompt::install(&logPrompt);

    TDataModule1 dataModule;
    if (!dataModule.DataModuleCreate())
        return 1;
    return 0;
}
