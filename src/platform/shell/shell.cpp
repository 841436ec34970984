/*
 * Hands files, addresses and programs to the system through two replaceable functions that live as
 * long as the process. Each launch tries its function first and falls back to Qt's own service
 * only while that function is empty. The variants that show a message build on the plain ones and
 * still return whether the launch worked.
 */
#include "shell.h"

#include "platform/ui/prompt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace Shell {

namespace {

// Built on first use and returned by reference, so setFileOpener can assign to it; files and
// addresses share it.
FileOpener &opener()
{
    static FileOpener theOpener;
    return theOpener;
}

ProgramStarter &starter()
{
    static ProgramStarter theStarter;
    return theStarter;
}

} // namespace

bool openFile(const QString &path)
{
    if (opener())
        return opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool openFileOrSay(const QString &path)
{
    // Checked before the opener, so a replaced opener isn't called for a missing path either.
    if (!QFileInfo::exists(path)) {
        prompt().message(u"文件【%1】不存在，无法打开！"_s.arg(path), u"提示"_s,
                         Prompt::Icon::Exclamation);
        return false;
    }
    if (openFile(path))
        return true;
    prompt().message(u"无法打开文件【%1】，请确认系统中有打开此类文件的程序。"_s.arg(path),
                     u"提示"_s, Prompt::Icon::Exclamation);
    return false;
}

bool openAddress(const QUrl &address)
{
    if (opener())
        return opener()(address.toString());
    return QDesktopServices::openUrl(address);
}

bool openAddressOrSay(const QUrl &address)
{
    if (openAddress(address))
        return true;
    prompt().message(u"无法打开【%1】，请确认系统中有打开它的程序。"_s.arg(address.toString()),
                     u"提示"_s, Prompt::Icon::Exclamation);
    return false;
}

void setFileOpener(FileOpener theOpener)
{
    opener() = std::move(theOpener);
}

QString findProgram(const QStringList &names)
{
    // The order of `names` is the preference: the first hit ends the search.
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    if (starter())
        return starter()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void setProgramStarter(ProgramStarter theStarter)
{
    starter() = std::move(theStarter);
}

} // namespace Shell
