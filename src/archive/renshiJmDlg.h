#pragma once

#include "renshiJm.h"

#include "platform/db/recordset.h"

#include <QDialog>

class DataGrid;
struct ShellContext;

// The archive interface editor: the rows of [人事档案界面] edited in place in
// a grid (titles, order, widths, shown, offered in queries), with bulk
// buttons to show, hide or invert every column and to restore the titles.
// A row is stored when the operator leaves it; new rows are refused and no
// row is deleted. Closing settles a pending row and refuses while fewer
// than three columns are shown.
class TfrmRenshiJm : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRenshiJm(ShellContext &ctx, QWidget *parent = nullptr);
    ~TfrmRenshiJm() override;

    // The edit set the grid shows.
    RecordSet &ADOQuery1() { return m_rs; }
    DataGrid *grid() const { return m_grid; }

    // Every way out (Esc, the close box) asks here first; a refusal keeps
    // the window open with its data.
    void done(int result) override;

public Q_SLOTS:
    // 全显示, 全不显示, 反选, 恢复默认.
    void showAll();
    void hideAll();
    void invert();
    void restoreTitles();
    // 刷新数据: the rows as stored.
    void reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildToolbar();
    void applyBulk(RenshiJm::Bulk action);
    // A row entered in Insert (moving past the last row) goes at once.
    void refuseNewRow();
    // The closing checks: the pending row, then the shown-row count.
    bool canClose();

    ShellContext &m_ctx;
    RecordSet m_rs;    // ADOQuery1, the edit set
    RecordSet m_check; // ADOQuery2, read when closing
    DataGrid *m_grid = nullptr;
    bool m_refusing = false;
};
