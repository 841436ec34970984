#pragma once

#include "historylog.h"

#include <QDialog>

#include <optional>

class QComboBox;
class DateBox;
class QPushButton;
class QTimeEdit;
struct ShellContext;

// The query dialog of the history viewer (caption "操作查询"): an operator
// (ComboBox1) and a department (ComboBox2), each 全部 or one of the values in
// the log, and a range from a date and time (DateTimePicker1, 3) to a date
// and time (DateTimePicker2, 4). 查询 (BitBtn1, also Enter) reopens the
// viewer's list with the lines asked for and the dialog stays open; 关闭
// (BitBtn2, also Esc) closes it.
class TfrmHistoryFind : public QDialog {
    Q_OBJECT
public:
    explicit TfrmHistoryFind(ShellContext &ctx, QWidget *parent = nullptr);

    // What the boxes ask for now; nullopt, once said, when a date box holds
    // no date.
    std::optional<HistoryFilter> filter();

public Q_SLOTS:
    // 查询.
    void runQuery();
    // 关闭.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();

    ShellContext &m_ctx;
    QComboBox *m_operator;
    QComboBox *m_department;
    DateBox *m_fromDate;
    QTimeEdit *m_fromTime;
    DateBox *m_toDate;
    QTimeEdit *m_toTime;
    QPushButton *m_query;
    QPushButton *m_close;
};
