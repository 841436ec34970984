#pragma once

// The result window of the combined query TfrmZhfind (caption "高级综合查询",
// maximised): the builder's result in DBGridEh1, one column per result
// field, each fitted to its content and widened by 20 pixels when the window
// shows; a hidden plain grid DBGrid1 of the same widths as the source of
// 报表打印; 导出数据 and 关闭窗口. No right is tested.

#include "platform/ui/gridexport.h"

#include <QDialog>

class DataGrid;
class QMenu;
class QToolButton;
class RecordSet;
struct ShellContext;

class TfrmZhfind : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZhfind(ShellContext &ctx, QWidget *parent = nullptr);

    // The dataset shown (the builder's result); set before showing.
    void setDataSet(RecordSet *rows);
    DataGrid *grid() const { return m_grid; }
    DataGrid *printGrid() const { return m_printGrid; }

public Q_SLOTS:
    // FormShow: the columns fitted and widened.
    void getGrid();
    // 报表打印, 导出数据, 关闭窗口.
    void printReport();
    void showExportMenu();
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void exportRows(ExportFormat format);

    ShellContext &m_ctx;
    DataGrid *m_grid;
    DataGrid *m_printGrid;
    QToolButton *m_exportButton = nullptr;
    QMenu *m_exportMenu = nullptr;
};
