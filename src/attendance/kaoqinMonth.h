#pragma once

#include "frame/records/monthswindow.h"

class WindowRegistry;

// The attendance month window TfrmKaoqinMonth (caption "考勤月份"), opened
// by the attendance page's 考勤月份管理: the months of [考勤管理] with their
// lock. The months themselves live in attendancemonths.h.
//
// objectNames: ListView1; BitBtn1 新建考勤月份 (names the month with the
// picker TfrmNewMonth and creates it for the operator's scope, naming the
// employees it left out), BitBtn2
// 打开考勤信息 (also a double-click on a row: the sheet on that month),
// BitBtn3 删除考勤信息, BitBtn4 锁定考勤月份, BitBtn5 解锁考勤月份, BitBtn6
// 关闭当前操作.
class TfrmKaoqinMonth : public MonthsWindow {
    Q_OBJECT
public:
    explicit TfrmKaoqinMonth(ShellContext &ctx, QWidget *parent = nullptr);

protected:
    std::optional<MonthTable> months() const override;
    std::optional<int> createMonth(const QString &month) override;
    QString createdPassedBy() const override { return m_passedBy; }
    void showSheet(const QString &month) override;

private:
    QString m_passedBy;
};

// Registers TfrmKaoqinMonth.
void registerAttendanceMonths(WindowRegistry &windows);
