#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>

class DataGrid;
class DateBox;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class WindowRegistry;
struct ShellContext;

// The work-log monitor (caption "员工日志监控"): the company node and the
// department tree on the left, the day in DateTimePicker1 and the employees
// with their 日志 marks in DBGridEh1. 开始统计 (SpeedButton4) marks the
// employees who wrote a work log on the picked day and lists everyone; a
// click on a department lists it and the departments below it with the marks
// of the last run. Every department and employee is shown, whatever the
// operator's scope.
class TfrmJkrizhi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmJkrizhi(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmJkrizhi() override;

    DataGrid *grid() const { return m_grid; }
    RecordSet &recordSet() { return m_rs; }

public Q_SLOTS:
    // The tree afresh, today in the picker and an empty list.
    void FormShow();
    // 开始统计.
    void startCount();
    // Lists the employees of the clicked node.
    void listDepartment(QTreeWidgetItem *node);
    // 导出数据: the export menu under the button.
    void showExportMenu();
    // 报表打印: the grid in the print preview.
    void printReport();
    // 关闭窗口.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildButtons();
    // Opens `sql` in the list; a failure is shown and the list stays as it was.
    void openList(const QString &sql);
    void exportList(ExportFormat format);

    ShellContext &m_ctx;
    RecordSet m_rs;
    QTreeWidget *m_tree;
    DateBox *m_day;
    DataGrid *m_grid;
    QToolButton *m_exportButton = nullptr;
    QMenu *m_exportMenu = nullptr;
};

// Registers "TfrmJkrizhi" and "TfrmSetYgPass".
void registerWorkLogWindows(WindowRegistry &windows);
