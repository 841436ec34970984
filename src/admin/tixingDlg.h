#pragma once

#include "reminders.h"

#include "frame/shell/modules.h"
#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDate>
#include <QDialog>

class DataGrid;
class QComboBox;
class QMenu;
class QTabWidget;
class QToolButton;
class WindowRegistry;
struct ShellContext;

// The reminder centre (caption "提醒"): for a reference date, one summary row
// per reminder item with its count (DBGridEh1 over this operator's rows of
// [提醒]) and beside it the records of the current row (DBGridEh2). The tab
// decides what is counted: the 24 items of 基本信息提醒, the daily attendance
// items or the reward and penalty items. Every showing reads the lead days
// again and counts for today; 刷新统计 counts for the date in the three
// boxes. Closing asks whether the window opens again at the next start.
class TfrmTixing : public QDialog, public LoadedWindow {
    Q_OBJECT
public:
    explicit TfrmTixing(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmTixing() override;

    // ADOQuery1 (the summary) and ADOQuery2 (the records of its current row).
    RecordSet &summary() { return m_summary; }
    RecordSet &details() { return m_details; }
    DataGrid *summaryGrid() const { return m_summaryGrid; }
    DataGrid *detailGrid() const { return m_detailGrid; }
    // The date of the last computation.
    QDate referenceDate() const { return m_reference; }
    // The tab chosen.
    Reminders::Page activePage() const;

    // FormShow: today in the boxes, the lead days read, today counted.
    // Throws DbError.
    void loadWindowData() override;
    // Counts the active tab's items for `date` and puts them into the
    // summary; the last row becomes current and its records are listed.
    // Throws DbError and then leaves the summary as it was.
    void getTdata(const QDate &date);

public Q_SLOTS:
    // 刷新统计: the date of the boxes checked, then counted.
    void refreshCounts();
    // A tab change counts again with the date in the boxes.
    void PageControl1Change();
    // Lists the records of the summary's current row.
    void DataSource1DataChange();
    // 报表打印: PopupMenu1 under the button.
    void showPrintMenu();
    // 打印数据报表: the detail grid in the print preview.
    void printDetails();
    // 打印提醒项目: the summary grid in the print preview.
    void printItems();
    // 导出数据: PopupMenu5 under the button.
    void showExportMenu();
    // 关闭窗口.
    void closeWindow();

    // FormClose runs on every way of closing.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopStrip();
    void formClose();
    void exportDetails(ExportFormat format);
    QString currentItem() const;

    ShellContext &m_ctx;
    RecordSet m_summary;
    RecordSet m_details;
    Reminders::LeadDays m_lead;
    QDate m_reference;
    // The tab the summary rows were counted for.
    Reminders::Page m_rowsPage = Reminders::Page::Basic;
    // Set while the summary is refilled: the records follow the last row only.
    bool m_filling = false;

    QComboBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
    QComboBox *m_day = nullptr;
    QTabWidget *m_tabs = nullptr;
    DataGrid *m_summaryGrid = nullptr;
    DataGrid *m_detailGrid = nullptr;
    QToolButton *m_printButton = nullptr;
    QToolButton *m_exportButton = nullptr;
    QMenu *m_printMenu = nullptr;
    QMenu *m_exportMenu = nullptr;
};

// Registers "TfrmTixing".
void registerReminderCentre(WindowRegistry &windows);
