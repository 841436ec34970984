#pragma once

#include "columnprint.h"

#include <QDialog>
#include <QPointer>

class DataGrid;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class RecordSet;
struct ShellContext;

// The column print (maximised): a check list of columns with their titles
// and widths, and on the right the caller's rows in a grid showing the ticked
// columns, which is also what 打印(&P) prints. What it lists, the grid's
// columns, its caption and the printed title come from its Setup, so the
// archive and each monthly sheet configure the one window. Every showing
// reads the list again with every row ticked; nothing chosen here is stored.
class TfrmSelPrint : public QDialog {
    Q_OBJECT
public:
    TfrmSelPrint(ShellContext &ctx, SelPrint::Setup setup, QWidget *parent = nullptr);

    // Another configuration: the caption, name and grid columns change now,
    // the list at the next showing.
    void setSetup(SelPrint::Setup setup);
    const SelPrint::Setup &setup() const { return m_setup; }

    // The rows shown and printed (DataSource1): the caller's record set, not
    // owned; it stays bound until the next call. nullptr shows no rows.
    void setDataSet(RecordSet *rows);
    RecordSet *dataSet() const { return m_rows; }

    ShellContext &context() const { return m_ctx; }
    DataGrid *grid() const { return m_grid; }
    QTreeWidget *list() const { return m_list; }
    // The ticked rows of the list in its order, with their widths as listed now.
    QList<SelPrint::ListRow> tickedRows() const;

public Q_SLOTS:
    // Hides the Setup's hiddenFirst columns, then shows every ticked row's
    // column with the row's title and width and hides every unticked row's.
    void showSelGird();
    // 全选 and 全不选.
    void checkAll();
    void uncheckAll();
    // 调整(&T).
    void adjustGrid();
    // 打印(&P): the grid as shown, over all rows of the data set.
    virtual void preview();
    // A click in the list applies at once.
    void refreshGrid();
    // A double-click asks for a new width of the selected row.
    void editWidth();

public:
    // Everything this window does is a print: without the print/export right
    // it refuses before it shows, so no column list is chosen in vain.
    int exec() override;

protected:
    void showEvent(QShowEvent *event) override;
    // The column under the list and its buttons, for a configuration's own controls.
    QVBoxLayout *sideColumn() const { return m_side; }

private:
    void formShow();
    void setAllChecked(bool checked);

    ShellContext &m_ctx;
    SelPrint::Setup m_setup;
    QTreeWidget *m_list;
    DataGrid *m_grid;
    QVBoxLayout *m_side;
    QPushButton *m_adjust;
    QPushButton *m_print;
    QPointer<RecordSet> m_rows;
    // Set while the list is filled or ticked in bulk: one apply afterwards.
    bool m_filling = false;
};
