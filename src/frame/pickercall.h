#pragma once

#include <QDialog>
#include <QKeyEvent>

// The dialog protocol the program's pickers and builders share: the caller
// prepares the dialog, shows it modally with exec(), tests isOk and reads the
// dialog's result fields. Accepting sets isOk; a dialog that clears it when it
// is shown says so by calling clearOnShow(true) (each dialog documents it).
class PickerCall : public QDialog {
    Q_OBJECT
public:
    explicit PickerCall(QWidget *parent = nullptr) : QDialog(parent) {}

    bool isOk = false;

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

    // Ends the dialog with a result: isOk true and accepted.
    void acceptWithResult()
    {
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
    bool m_clearOnShow = false;
    bool m_onlyButtons = false;
};
