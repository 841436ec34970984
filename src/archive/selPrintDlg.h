#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class DataGrid;
class Db;
class QTreeWidget;
class RecordSet;
class WindowRegistry;
struct ShellContext;

// What the column list print decides, apart from its window.
namespace SelPrint {

// One row of the column list: a row of [人事档案界面].
struct ListRow {
    QString title;  // 标题名
    QString width;  // 宽度 as text, empty when Null
    QString column; // 列名
};

// Every row of [人事档案界面] in [编号] order. Throws DbError.
QList<ListRow> readListRows(Db &db);

// The [人事档案] fields of the print grid, in the printed order.
const QStringList &gridFields();

// The widest column the list accepts, in pixels.
constexpr int kMaxWidth = 10000;

// A column width given as text (trimmed): a whole number from 1 to
// kMaxWidth, else nullopt.
std::optional<int> parseWidth(const QString &text);

} // namespace SelPrint

// The column list print (caption "选择员工项目打印报表", maximised): the
// archive columns as a check list with their titles and widths, and on the
// right the caller's employee rows in a grid showing the ticked columns, which
// is also what 打印(&P) prints. Every showing starts again from
// [人事档案界面] with every row ticked; nothing chosen here is stored.
class TfrmSelPrint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelPrint(ShellContext &ctx, QWidget *parent = nullptr);

    // The rows shown and printed (DataSource1): the caller's record set, not
    // owned; it stays bound until the next call. nullptr shows no rows.
    void setDataSet(RecordSet *rows);
    RecordSet *dataSet() const { return m_rows; }

    DataGrid *grid() const { return m_grid; }
    QTreeWidget *list() const { return m_list; }

public Q_SLOTS:
    // Shows the ticked columns with the list's titles and widths, hides the
    // unticked ones.
    void showSelGird();
    // 全选 and 全不选.
    void SpeedButton1Click();
    void SpeedButton3Click();
    // 调整(&T).
    void BitBtn2Click();
    // 打印(&P): the grid as shown, over all rows of the data set.
    void BitBtn1Click();
    // A click in the list applies at once.
    void ListView1Click();
    // A double-click asks for a new width of the selected row.
    void ListView1DblClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    void setAllChecked(bool checked);

    ShellContext &m_ctx;
    QTreeWidget *m_list;
    DataGrid *m_grid;
    QPointer<RecordSet> m_rows;
    // Set while the list is filled or ticked in bulk: one apply afterwards.
    bool m_filling = false;
};

// Registers "TfrmSelPrint".
void registerSelPrint(WindowRegistry &windows);
