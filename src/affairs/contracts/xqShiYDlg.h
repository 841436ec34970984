#pragma once

// The renewal dialog TfrmxqShiY over the current row of a contract list:
// read-only boxes DBEdit1..DBEdit14 show the contract (员工编号, 员工姓名,
// 所属部门, 职称, 职务, 工种, 等级, 身份证号, 合同编号, 合同类型, 合同名称,
// 是否转正, 上次签约时间, 上次到期时间); the operator enters 续签时间
// (DateTimePicker1), 续签期限 in months (Edit1), 续签生效时间
// (DateTimePicker2), 续签到期时间 (DateTimePicker3) and a remark (Memo1),
// and 续签 (BitBtn1) writes the renewal; 取消 (BitBtn2) and Esc write nothing.

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class RecordSet;

class TfrmxqShiY : public QDialog {
    Q_OBJECT
public:
    explicit TfrmxqShiY(QWidget *parent = nullptr);

    // Renews the current row of `contracts` ([合同管理], with its [编号]):
    // refuses a terminated contract, fills the dialog (today, a term of 12
    // months, no remark) and shows it modally. On a renewal the list's rows
    // are read again with the same row current. True when it renewed.
    bool renew(RecordSet &contracts, const QString &scope);

public Q_SLOTS:
    // 续签.
    void saveRenewal();
    // 续签到期时间 := termEnd(续签生效时间, 续签期限) after a change of either.
    void proposeEnd();

private:
    QLineEdit *shown(const char *name);
    QLineEdit *dateBox(const char *name);
    void fill(RecordSet &contracts);
    void refuse(const QString &text, QWidget *focus);

    QList<QLineEdit *> m_shown;
    QLineEdit *m_renewed;
    QLineEdit *m_term;
    QLineEdit *m_start;
    QLineEdit *m_end;
    QPlainTextEdit *m_remark;

    RecordSet *m_contracts = nullptr;
    // The operator's scope the contract's employee must lie in.
    QString m_scope;
    qint64 m_key = 0;
    bool m_done = false;
};

// Opens the renewal dialog over the current row of `contracts`; true when the
// contract was renewed.
bool renewCurrent(RecordSet &contracts, const QString &scope, QWidget *parent = nullptr);
