#pragma once

#include "dialogrules.h"

#include "frame/pickercall.h"
#include "platform/ui/typedstate.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The department dialog: name (Edit2), number (Edit3),
// establishment headcount (Edit1, digits only) and function (Memo1) of one
// department, for the department editor's add and modify. Each box takes the
// length of its column of [部门设置]; 保存 refuses a text its column cannot
// store at its box, naming the field, and a name holding the path separator
// "\", keeping what was typed. Its caption is set
// by the caller ("添加修改部门" until then); it has no close icon and ends
// through 保存 or 取消 (Esc, which asks first when something was typed) only.
// It clears isOk when shown but keeps its fields: the caller pre-fills them
// and stores them through execWriting, so a refused or failed write leaves
// the dialog open with every value.
class TfrmAddBookType : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmAddBookType(QWidget *parent = nullptr);

    QLineEdit *Edit1() const { return m_headcount; }
    QLineEdit *Edit2() const { return m_name; }
    QLineEdit *Edit3() const { return m_number; }
    QPlainTextEdit *Memo1() const { return m_function; }
    // The box of a field.
    QWidget *box(DepartmentFields::Field field) const;

public Q_SLOTS:
    // 保存 (default button, Enter).
    void save();
    // 取消 (cancel button, Esc).
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QLineEdit *m_headcount;
    QLineEdit *m_name;
    QLineEdit *m_number;
    QPlainTextEdit *m_function;
    QPushButton *m_save;
    QPushButton *m_cancel;
    // The boxes as the caller filled them when the dialog showed.
    TypedState m_shown;
};
