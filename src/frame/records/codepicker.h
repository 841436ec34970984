#pragma once

#include "frame/pickercall.h"

#include "platform/db/recordset.h"
#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QSize>
#include <QString>

class DataGrid;
class QLineEdit;
struct ShellContext;

// What a code picker lists and how it filters: one table, its code and its
// name column, each with a filter box, and the grid's columns.
struct CodePickerSpec {
    QString name;       // objectName and registry name, "TfrmSeljjcp"
    QString caption;    // "选择计件产品"
    QString table;      // "计件产品"
    QString codeColumn; // filtered by Edit1 and the order at every showing
    QString nameColumn; // filtered by Edit2
    QString codeLabel;  // "按产品编号查询："
    QString nameLabel;  // "按产品名称查询："
    QList<GridColumn> columns;
    // The table's key: filtered rows come in the order they were entered.
    QString keyColumn = QStringLiteral("sid");
    QSize size{560, 420};
};

// The statements a code picker runs: the whole table in code order, and the
// rows whose `column` contains the trimmed text (bound) in the order they
// were entered.
namespace CodePicking {
QString allRowsSql(const CodePickerSpec &spec);
QString filterSql(const CodePickerSpec &spec, const QString &column);
QString filterPattern(const QString &text);
} // namespace CodePicking

// A picker over a code table (PickerCall): every showing lists the whole
// table in code order, the filter boxes keeping the text they had; a change
// of either box lists the rows its column matches (the box changed last
// decides). 选中 and a double-click on a non-empty list set isOk and close;
// 取消 clears it and closes. Only these buttons close the dialog. The caller
// reads the picked row as the current row of recordSet().
class CodePicker : public PickerCall {
    Q_OBJECT
public:
    CodePicker(ShellContext &ctx, CodePickerSpec spec, QWidget *parent = nullptr);
    ~CodePicker() override;

    const CodePickerSpec &spec() const { return m_spec; }
    RecordSet &recordSet() { return m_rs; }
    DataGrid *grid() const { return m_grid; }

public Q_SLOTS:
    // 选中 and the grid's double-click: nothing on an empty list.
    void choose();
    // 取消.
    void cancelPick();
    // A change of Edit1 or Edit2: the rows of that box's column.
    void filterByCode(const QString &text);
    void filterByName(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void listAll();
    void filterBy(const QString &column, const QString &text);

    ShellContext &m_ctx;
    CodePickerSpec m_spec;
    RecordSet m_rs;
    QLineEdit *m_code;
    QLineEdit *m_name;
    DataGrid *m_grid;
};
