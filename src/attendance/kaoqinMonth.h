#pragma once

#include <QDialog>

class QTreeWidget;
class WindowRegistry;
struct ShellContext;

// The attendance month window TfrmKaoqinMonth (caption "考勤月份"), opened
// by the attendance page's 考勤月份管理: the months of [考勤管理] with their
// lock (ListView1: 考勤月份, 状态 "锁定" or "正常"; a month whose rows differ
// in their lock is listed once per value), rebuilt at every showing and after
// every change made here. The months themselves live in attendancemonths.h.
//
// objectNames: ListView1; BitBtn1 新建考勤月份 (names the month with the
// picker TfrmNewMonth and creates it for the operator's scope), BitBtn2
// 打开考勤信息 (also a double-click on a row: the sheet on that month),
// BitBtn3 删除考勤信息, BitBtn4 锁定考勤月份, BitBtn5 解锁考勤月份, BitBtn6
// 关闭当前操作. The actions on a month need a selected row and say so
// otherwise; a database error is shown and the window goes on.
class TfrmKaoqinMonth : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKaoqinMonth(ShellContext &ctx, QWidget *parent = nullptr);

    // Lists the months again.
    void showMonth();

    QTreeWidget *ListView1() const { return m_list; }

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The month of the selected row, or empty after saying `refusal`.
    QString chosenMonth(const QString &refusal) const;
    // Asks whether to lock (or unlock) the chosen month and does it.
    void setLock(bool locked);

    ShellContext &m_ctx;
    QTreeWidget *m_list;
};

// Registers TfrmKaoqinMonth.
void registerAttendanceMonths(WindowRegistry &windows);
