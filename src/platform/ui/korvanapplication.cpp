#include "korvanapplication.h"

#include "dialogplacement.h"

#include "prompt.h"

#include "platform/db/dberror.h"

#include <QAbstractButton>
#include <QAction>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTranslator>

using namespace Qt::StringLiterals;

KorvanApplication::KorvanApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The program's name goes to the window class (what a task bar groups
    // and labels by) only: a display name would be appended to every title.
    setApplicationName(u"Korvane"_s);
    installEventFilter(new DialogPlacement(this));
}

namespace {

// The action an event sets off, as its control names it ("增加下级(&N)" is
// "增加下级"): a click or key on a button, a chosen menu entry, an
// action's shortcut. Empty for any other event.
QString actionSetOff(QObject *receiver, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        break;
    default:
        return {};
    }
    QString text;
    if (const auto *button = qobject_cast<QAbstractButton *>(receiver))
        text = button->text();
    else if (const auto *menu = qobject_cast<QMenu *>(receiver))
        text = menu->activeAction() ? menu->activeAction()->text() : QString();
    else if (const auto *action = qobject_cast<QAction *>(receiver))
        text = action->text();
    static const QRegularExpression mnemonic(u"\\(&.\\)$"_s);
    text.remove(mnemonic);
    text.remove(u'&');
    return text.trimmed();
}

} // namespace

QString KorvanApplication::actionFailed(const QString &action)
{
    return action.isEmpty() ? kUnnamedActionFailed : u"【"_s + action + u"】没有完成，没有保存任何内容。"_s;
}

bool KorvanApplication::notify(QObject *receiver, QEvent *event)
{
    const QString action = actionSetOff(receiver, event);
    try {
        return QApplication::notify(receiver, event);
    } catch (const DbError &e) {
        // A handler that did not tell its own failure: told as the failure
        // of the control's action.
        showFailure(e, actionFailed(action));
    } catch (const std::exception &e) {
        showError(u"操作没有完成：程序内部出错。\n错误信息："_s + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void KorvanApplication::showError(const QString &message)
{
    prompt().message(message, u"错误"_s, Prompt::Icon::Error);
}

void KorvanApplication::showFailure(const DbError &failure, const QString &sentence)
{
    if (dynamic_cast<const RowRefused *>(&failure) || dynamic_cast<const ValueRefused *>(&failure))
        prompt().message(failure.message(), u"提示"_s, Prompt::Icon::Exclamation);
    else
        showError(toldMessage(failure, sentence));
}

bool KorvanApplication::runShowingFailure(const std::function<void()> &work, const QString &sentence)
{
    try {
        work();
        return true;
    } catch (const DbError &e) {
        showFailure(e, sentence);
        return false;
    }
}

bool KorvanApplication::installChineseTranslations()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" gathers every module's catalogue; "qtbase" alone still covers the
    // dialogs when only it is installed.
    for (const char *catalogue : {"qt", "qtbase"}) {
        auto *translator = new QTranslator(qApp);
        if (translator->load(chinese, QString::fromLatin1(catalogue), u"_"_s, folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}
