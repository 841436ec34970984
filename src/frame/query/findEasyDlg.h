#pragma once

// The simple find TfrmfindEasy (caption "简单查询"): 编号 or 姓名
// and a value; its callers build the condition (easyfind.h). Showing it
// again shows the last choice; isOk is not reset at the showing.

#include "easyfind.h"

#include "frame/pickercall.h"

class QComboBox;
class QLineEdit;

class TfrmfindEasy : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmfindEasy(QWidget *parent = nullptr);

    // The field ("编号" or "姓名") and the untrimmed value, valid when isOk.
    QString field() const;
    QString value() const;
    // The caller's where clause for the choice (easyWhere).
    QString whereStr(const QString &depRight, EasyColumns columns) const;

public Q_SLOTS:
    void focusValue();
    // 查询 (default button, Enter) and 取消 (Esc).
    void runFind();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    QComboBox *m_field;
    QLineEdit *m_value;
};
