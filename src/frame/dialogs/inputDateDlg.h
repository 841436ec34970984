#pragma once

#include "frame/pickercall.h"

#include <QDate>
#include <QVariant>

#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class RecordSet;

// The date entry dialog (caption "输入日期"): year, month and
// day boxes (ComboBox1..3) that take a choice from their lists or typed
// digits. It does not clear isOk when shown: 确定 with a valid date sets it
// and selDate, 取消 (Esc) clears it. No close icon.
class TfrmInputDate : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmInputDate(QWidget *parent = nullptr);

    // The date accepted last (time midnight); valid when isOk is true.
    QDate selDate;

    // Prepares the boxes from a date value: a date, a date-time or a
    // 'yyyy-mm-dd' text gives "yyyy", "mm" and "dd"; Null, an empty text or
    // anything that is no date gives an empty year and month and the day "1".
    void setInputDate(const QVariant &value);

    QComboBox *ComboBox1() const { return m_year; }
    QComboBox *ComboBox2() const { return m_month; }
    QComboBox *ComboBox3() const { return m_day; }

public Q_SLOTS:
    // 确定 (default button, Enter).
    void confirm();
    // 取消 (cancel button, Esc).
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QComboBox *m_year;
    QComboBox *m_month;
    QComboBox *m_day;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// pickDate, the callers' side of the dialog: prepare it with the control's
// current value, show it modally, and when it is accepted write selDate back.
// Each returns whether a date was written.

// The accepted date for a current value (Null for an empty field), or nullopt.
std::optional<QDate> pickDate(TfrmInputDate &dialog, const QVariant &current);
// A date edit holding 'yyyy-mm-dd' text (empty when no date). The date is
// put in as if typed, so a FieldBindings binding stores it in its field.
bool pickDate(TfrmInputDate &dialog, QLineEdit *edit);
// A date field of the current row of a record set (its bound controls follow).
bool pickDate(TfrmInputDate &dialog, RecordSet &rs, const QString &field);

// Gives a date edit its button (a trailing action, hint "单击更换日期输入方法")
// that runs pickDate on it. `dialog` must outlive the edit.
QAction *addPickDateButton(TfrmInputDate &dialog, QLineEdit *edit);
