#pragma once

#include <QDialog>

// The dialog protocol the program's pickers and builders share: the caller
// prepares the dialog, shows it modally with exec(), tests isOk and reads the
// dialog's result fields. Accepting sets isOk; a dialog that clears it when it
// is shown says so by calling clearOnShow(true) (each dialog documents it).
class PickerCall : public QDialog {
    Q_OBJECT
public:
    explicit PickerCall(QWidget *parent = nullptr) : QDialog(parent) {}

    bool isOk = false;

protected:
    // Whether showing the dialog resets isOk to false first.
    void clearOnShow(bool clear) { m_clearOnShow = clear; }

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

private:
    bool m_clearOnShow = false;
};
