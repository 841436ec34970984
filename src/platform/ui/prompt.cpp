/*
 * Sends messages, questions and choices through one current prompt object, which shows dialogs,
 * writes log lines, or is a replacement set with install(). File choices take a fixed path: the
 * public openFile() and saveFile() call a virtual chooser and then filter its result, so a
 * replaced chooser does not bypass the live-database check. The refusal goes out through the
 * virtual message(), so it reaches the screen or the log as the current class decides.
 */
#include "prompt.h"

#include "filedialog.h"

#include "platform/text/livedatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
Prompt *g_installed = nullptr;

QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

QMessageBox::Icon boxIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompt::Icon::Error:
        return QMessageBox::Critical;
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    case Prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
// The file the operator chose in the program's file dialog, or an empty text.
QString chosenFile(QFileDialog::AcceptMode mode, const QString &caption, const QString &folder, const QString &filter)
{
    const auto dialog = makeFileDialog(parentWindow(), caption, folder, filter, mode);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty text for an empty selection, where first() would need at least one
    // entry.
    return dialog->selectedFiles().value(0);
}
} // namespace

// The dialog-showing prompt is built on the first call, even when another is installed, and stays
// as the fallback.
Prompt &Prompt::current()
{
    static DialogPrompt dialogs;
    return g_installed ? *g_installed : dialogs;
}

// Keeps only the pointer, so the object must stay alive until another pointer or nullptr is
// installed; the previous one is not remembered.
void Prompt::install(Prompt *p)
{
    g_installed = p;
}

QString Prompt::openFile(const QString &caption, const QString &folder, const QString &filter)
{
    return unlessLive(chooseFileToOpen(caption, folder, filter));
}

QString Prompt::saveFile(const QString &caption, const QString &folder, const QString &filter)
{
    return unlessLive(chooseFileToSave(caption, folder, filter));
}

QString Prompt::unlessLive(const QString &chosen)
{
    return refusedAsLive(chosen) ? QString() : chosen;
}

bool Prompt::refusedAsLive(const QString &path)
{
    const QString refused = LiveDatabase::refusal(path);
    // An empty refusal text means the path may be used; any other text is shown as it stands.
    if (refused.isEmpty())
        return false;
    message(refused, u"提示"_s, Icon::Exclamation);
    return true;
}

void DialogPrompt::message(const QString &text, const QString &caption, Icon icon)
{
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parentWindow());
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    box.exec();
}

Prompt::Answer DialogPrompt::ask(const QString &text, const QString &caption, Buttons buttons, Icon icon)
{
    QMessageBox::StandardButtons set;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    QMessageBox box(boxIcon(icon), caption, text, set, parentWindow());
    const std::pair<QMessageBox::StandardButton, const char *> captions[] = {
        {QMessageBox::Ok, "确定"}, {QMessageBox::Cancel, "取消"}, {QMessageBox::Yes, "是"}, {QMessageBox::No, "否"}};
    // Each caption is tried against the box; button() returns null for one the chosen set lacks,
    // so a Yes/No box relabels just those two.
    for (const auto &[button, label] : captions) {
        if (auto *b = box.button(button))
            b->setText(QString::fromUtf8(label));
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and any result without a case above, counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

QString DialogPrompt::input(const QString &caption, const QString &label, const QString &value)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), caption, label, QLineEdit::Normal, value, &ok);
    // The flag, not the text, tells a cancel from a field confirmed while empty.
    return ok ? text : QString();
}

QString DialogPrompt::chooseFileToOpen(const QString &caption, const QString &folder, const QString &filter)
{
    return chosenFile(QFileDialog::AcceptOpen, caption, folder, filter);
}

QString DialogPrompt::chooseFileToSave(const QString &caption, const QString &folder, const QString &filter)
{
    return chosenFile(QFileDialog::AcceptSave, caption, folder, filter);
}

QColor DialogPrompt::chooseColor(const QColor &initial)
{
    return QColorDialog::getColor(initial, parentWindow());
}

namespace {
void logLine(const QString &caption, const QString &text)
{
    // The line is put together first, written in one call and then flushed, so it is out even if
    // the run ends abruptly.
    const QByteArray line = (QLatin1Char('[') + caption + u"] "_s + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}
} // namespace

void LogPrompt::message(const QString &text, const QString &caption, Icon)
{
    logLine(caption, text);
}

Prompt::Answer LogPrompt::ask(const QString &text, const QString &caption, Buttons buttons, Icon)
{
    logLine(caption, text);
    // Takes the declining answer of each set: Ok and OkCancel give Cancel, YesNo and YesNoCancel
    // give No. A caller must expect Cancel even from a question that offers just Ok.
    return buttons == Buttons::Ok || buttons == Buttons::OkCancel ? Answer::Cancel : Answer::No;
}

QString LogPrompt::input(const QString &caption, const QString &label, const QString &)
{
    logLine(caption, label);
    return {};
}

QString LogPrompt::chooseFileToOpen(const QString &caption, const QString &, const QString &)
{
    logLine(caption, QString());
    return {};
}

QString LogPrompt::chooseFileToSave(const QString &caption, const QString &, const QString &)
{
    logLine(caption, QString());
    return {};
}

QColor LogPrompt::chooseColor(const QColor &)
{
    return {};
}

// Only Yes counts as consent: LogPrompt answers this YesNo question with No, so the result is then
// false.
bool closeDroppingUnsaved()
{
    return prompt().ask(u"数据还没有保存，是否确定关闭窗口？"_s, u"确认"_s, Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        == Prompt::Answer::Yes;
}
