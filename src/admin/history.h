#pragma once

#include "historylog.h"

#include "frame/shell/modules.h"
#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>
#include <QHash>

class DataGrid;
class QMenu;
class QToolButton;
class WindowRegistry;
struct ShellContext;

// The history log viewer (caption "历史操作记录"): the lines of [历史记录]
// newest first, narrowed through the query dialog TfrmHistoryFind, single and
// marked lines deleted (with the right 历史记录), printed and exported. Every
// showing reloads the whole log; every department is shown whatever the
// operator's scope.
class TfrmHistory : public QDialog, public LoadedWindow {
    Q_OBJECT
public:
    explicit TfrmHistory(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmHistory() override;

    RecordSet &recordSet() { return m_rs; }
    DataGrid *grid() const { return m_grid; }

    // Closes the list, runs `statement` and sizes the columns (getGrid).
    // Throws DbError and then leaves the list closed.
    void openList(const HistoryStatement &statement);
    // Fits every column to its content and widens it by 50 pixels, under the
    // wait window; the print takes these widths.
    void getGrid();

    void loadWindowData() override;

public Q_SLOTS:
    // 单个删除.
    void deleteCurrent();
    // 批量删除.
    void deleteMarked();
    // 记录查询.
    void openFind();
    // 全部记录.
    void showAll();
    // 报表打印.
    void printReport();
    // 导出数据.
    void showExportMenu();
    // 关闭窗口.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *addButton(QWidget *bar, const char *name, const QString &caption, void (TfrmHistory::*slot)());
    // Whether the operator may delete; says "您没有操作此功能的权限！" when not.
    bool mayDelete() const;
    GridSnapshot printSnapshot() const;
    void exportList(ExportFormat format);

    ShellContext &m_ctx;
    RecordSet m_rs;
    DataGrid *m_grid;
    QMenu *m_exportMenu;
    QToolButton *m_exportButton = nullptr;
    // Column widths of the last sizing, by field: the print keeps them
    // whatever the operator drags afterwards.
    QHash<QString, int> m_printWidths;
};

// Registers "TfrmHistory" and its query dialog "TfrmHistoryFind".
void registerHistoryViewer(WindowRegistry &windows);
