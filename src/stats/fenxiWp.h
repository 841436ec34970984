#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"

#include <QDialog>

class DataGrid;
class QMenu;
class QToolButton;
struct ShellContext;

// 物品分类统计: per office-item type the stock on hand (数量合计) and the
// amount (金额合计) of the register, in a read-only grid with footer sums,
// printed under a blue header and exported in the four formats. Each
// opening runs the grouping query again.
class TfrmFenxiWp : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFenxiWp(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmFenxiWp() override;

    DataGrid *grid() const { return m_grid; }
    RecordSet &recordSet() { return m_rs; }

public Q_SLOTS:
    // Closes the list and runs the grouping query again.
    void FormShow();
    // 导出数据: the export menu under the button.
    void SpeedButton7Click();
    // 报表打印: the grid as shown under the header "物品分类统计".
    void SpeedButton10Click();
    // 关闭窗口.
    void SpeedButton8Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildBanner();
    void exportList(ExportFormat format);

    RecordSet m_rs;
    DataGrid *m_grid;
    QToolButton *m_exportButton = nullptr;
    QMenu *m_exportMenu = nullptr;
};
