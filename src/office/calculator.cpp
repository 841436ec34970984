/*
 * Looks up a calculator program and launches it, telling the operator with a message when none is
 * found or the launch fails.
 */
#include "calculator.h"

#include "platform/shell/shell.h"
#include "platform/ui/prompt.h"

using namespace Qt::StringLiterals;

namespace Calculator {

QStringList programs()
{
    return {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s,
            u"xcalc"_s};
}

bool start()
{
    const QString program = Shell::findProgram(programs());
    if (program.isEmpty()) {
        prompt().message(u"没有找到计算器程序！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return false;
    }
    // Only the one program found is tried; if it fails to start, the later names get no turn.
    if (Shell::startDetached(program))
        return true;
    prompt().message(u"计算器程序【%1】无法启动！"_s.arg(program), u"提示"_s,
                     Prompt::Icon::Exclamation);
    return false;
}

} // namespace Calculator
