#pragma once

#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QDialog>
#include <QKeyEvent>

#include <functional>

// The dialog protocol the program's pickers and builders share: the caller
// prepares the dialog, shows it modally with exec(), tests isOk and reads the
// dialog's result fields. Accepting sets isOk; a dialog that clears it when it
// is shown says so by calling clearOnShow(true) (each dialog documents it).
class PickerCall : public QDialog {
    Q_OBJECT
public:
    explicit PickerCall(QWidget *parent = nullptr) : QDialog(parent) {}

    bool isOk = false;

    // What an accept writes, run while the dialog is still open: Done closes
    // it with its result, Refused keeps it open with everything typed (the
    // refusal or failure already said), Declined closes it without a result
    // (the operator answered No to a question).
    enum class Write { Done, Refused, Declined };

    // exec() with `write` run on every accept, so a dialog never closes
    // before what it asked for is stored. Forgotten when exec returns.
    int execWriting(std::function<Write()> write)
    {
        m_write = std::move(write);
        const int result = exec();
        m_write = {};
        return result;
    }

    void reject() override
    {
        if (m_onlyButtons)
            isOk = false;
        QDialog::reject();
    }

protected:
    // Whether showing the dialog resets isOk to false first.
    void clearOnShow(bool clear) { m_clearOnShow = clear; }
    // Only the dialog's own buttons close it: Escape does nothing, and
    // closing without accepting (关闭窗口) clears isOk.
    void closeOnlyByButtons() { m_onlyButtons = true; }

    // Ends the dialog with a result: isOk true and accepted, once the write
    // of execWriting (if any) is done.
    void acceptWithResult()
    {
        if (m_write) {
            switch (m_write()) {
            case Write::Done:
                break;
            case Write::Refused:
                return;
            case Write::Declined:
                isOk = false;
                done(QDialog::Rejected);
                return;
            }
        }
        isOk = true;
        accept();
    }

    void showEvent(QShowEvent *event) override
    {
        if (m_clearOnShow)
            isOk = false;
        QDialog::showEvent(event);
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (m_onlyButtons && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    std::function<Write()> m_write;
    bool m_clearOnShow = false;
    bool m_onlyButtons = false;
};

// The write of a batch modify's dialog: the question ("修改确认"), then
// `work`; a failure is told as `sentence` says and keeps the dialog open.
inline PickerCall::Write writeAfterQuestion(const QString &question, const std::function<void()> &work,
                                            const QString &sentence)
{
    if (prompt().ask(question, QStringLiteral("修改确认"), Prompt::Buttons::YesNo, Prompt::Icon::Exclamation)
        != Prompt::Answer::Yes)
        return PickerCall::Write::Declined;
    return KorvanApplication::runShowingFailure(work, sentence) ? PickerCall::Write::Done : PickerCall::Write::Refused;
}
