#include "calculator.h"

#include "platform/shell/shell.h"
#include "platform/ui/prompt.h"

namespace Calculator {

QStringList programs()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("xcalc")};
}

bool start()
{
    const QString program = Shell::findProgram(programs());
    if (program.isEmpty()) {
        prompt().message(QStringLiteral("没有找到计算器程序！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
        return false;
    }
    if (Shell::startDetached(program))
        return true;
    prompt().message(QStringLiteral("计算器程序【%1】无法启动！").arg(program), QStringLiteral("提示"),
                     Prompt::Icon::Exclamation);
    return false;
}

} // namespace Calculator
