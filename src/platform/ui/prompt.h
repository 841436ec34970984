#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

// Every message box, question, input box and file dialog of the program goes
// through the current Prompt: the program shows real dialogs, tests install a
// ScriptedPrompt that records what was shown and answers from a queue.
class Prompt {
public:
    enum class Icon { None, Information, Exclamation, Error, Question };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompt() = default;

    // A message with an OK button.
    virtual void message(const QString &text, const QString &caption = QStringLiteral("提示"),
                         Icon icon = Icon::Information) = 0;
    virtual Answer ask(const QString &text, const QString &caption, Buttons buttons = Buttons::YesNo,
                       Icon icon = Icon::Question) = 0;
    // The typed text, or a null QString when cancelled.
    virtual QString input(const QString &caption, const QString &label, const QString &value = {}) = 0;
    // A chosen file name, or an empty text when cancelled. `filter` as in
    // "Excel 文件 (*.xlsx);;文本文件 (*.txt)". A live database file (or its
    // -wal, -shm) is never handed out: it is refused with a message and
    // counts as cancelled, so nothing goes on to open or write it.
    QString openFile(const QString &caption, const QString &folder, const QString &filter);
    QString saveFile(const QString &caption, const QString &folder, const QString &filter);
    // Refuses `path` with its message when it is a live database file (or
    // one of its companions): true then. Asked before any question about
    // the file, so the refusal is the first thing the operator hears.
    bool refusedAsLive(const QString &path);
    // A colour picked starting from `initial`, or an invalid colour when cancelled.
    virtual QColor chooseColor(const QColor &initial) = 0;

    // The prompt in use; a dialog-showing one unless another was installed.
    static Prompt &current();
    // Installs `prompt` (not owned); nullptr restores the dialog-showing one.
    static void install(Prompt *prompt);

protected:
    // The file the operator chose, before the program's checks.
    virtual QString chooseFileToOpen(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString chooseFileToSave(const QString &caption, const QString &folder, const QString &filter) = 0;

private:
    QString unlessLive(const QString &chosen);
};

// Shorthand for the calls most windows make.
inline Prompt &prompt() { return Prompt::current(); }

// The question before what the operator typed is dropped with the window:
// "数据还没有保存，是否确定关闭窗口？" (caption "确认", Yes/No, exclamation
// icon). True when the answer lets the window close.
bool closeDroppingUnsaved();

// Real dialogs, parented to the active window.
class DialogPrompt : public Prompt {
public:
    void message(const QString &text, const QString &caption, Icon icon) override;
    Answer ask(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString input(const QString &caption, const QString &label, const QString &value) override;
    QColor chooseColor(const QColor &initial) override;

protected:
    QString chooseFileToOpen(const QString &caption, const QString &folder, const QString &filter) override;
    QString chooseFileToSave(const QString &caption, const QString &folder, const QString &filter) override;
};

// For runs without a person at the screen (KORVAN_NONINTERACTIVE=1, or Qt on
// the offscreen or minimal platform): every message goes to standard error as
// "[caption] text"; questions answer No or Cancel, inputs, file dialogs and
// colours nothing.
class LogPrompt : public Prompt {
public:
    void message(const QString &text, const QString &caption, Icon icon) override;
    Answer ask(const QString &text, const QString &caption, Buttons buttons, Icon icon) override;
    QString input(const QString &caption, const QString &label, const QString &value) override;
    QColor chooseColor(const QColor &initial) override;

protected:
    QString chooseFileToOpen(const QString &caption, const QString &folder, const QString &filter) override;
    QString chooseFileToSave(const QString &caption, const QString &folder, const QString &filter) override;
};
