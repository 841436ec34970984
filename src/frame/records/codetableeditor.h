#pragma once

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/recordsetmodel.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class DataGrid;
class QMenu;
class QToolButton;
struct ShellContext;

// One button of a code table editor's toolbar.
struct CodeTableButton {
    enum class Action { Add, Save, Delete, Print, Export, Close };
    Action action;
    QString objectName;
    QString caption;
    QString hint;
};

// What a code table editor edits and how it looks: each member window (the
// positions, the wage and contract code tables ...) describes itself once.
struct CodeTableSpec {
    // The shapes of the editor; a description names one.
    enum class Kind {
        Grid, // the whole table, edited in place
    };
    Kind kind = Kind::Grid;

    QString name;    // objectName and registry name, "TfrmSetZhiwu"
    QString caption; // "岗位职务设置"
    QString table;   // "职务"
    // The column named like the table; a row whose value here is Null or ''
    // is an empty row.
    QString nameColumn;
    QList<GridColumn> columns;
    QString gridHint = QStringLiteral("按【回车】可继续添加");
    // Shown when a save of the pending row fails: "职务必须填写！".
    QString saveMessage;
    // "是否确定删除当前职务？", caption "删除确认".
    QString deleteQuestion;
    // The centred page header of the grid print: "岗位职务".
    QString printHeader;
    QList<CodeTableButton> toolbar;
    // Enter in the grid adds a row at once (else it moves to the next cell).
    bool enterAdds = true;
    // Closing deletes the empty rows.
    bool purgeEmptyOnClose = false;
    // Numeric columns every new row starts at 0.
    QStringList zeroOnAdd;
    QSize size{480, 420};
};

// The in-grid editor of a code table: a modal dialog showing the whole table,
// re-read at every show, with 添加, 保存, 删除, printing, export and closing as
// its description asks.
class CodeTableEditor : public QDialog {
    Q_OBJECT
public:
    CodeTableEditor(ShellContext &ctx, CodeTableSpec spec, QWidget *parent = nullptr);
    ~CodeTableEditor() override;

    const CodeTableSpec &spec() const { return m_spec; }
    RecordSet &recordSet() { return m_rs; }
    DataGrid *grid() const { return m_grid; }

public Q_SLOTS:
    // 添加 (and Enter in the grid): a pending row is saved first; then a new
    // row, its first column current.
    void addCode();
    // 保存: stores a pending row; a failure shows the save message and keeps it.
    void saveCode();
    // 删除: the current row after the question.
    void deleteCode();
    // 报表打印: the grid under its page header.
    void printCode();
    void exportCode(ExportFormat format);
    // 关闭窗口.
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolbar();
    // Saves a pending row; false (with the save message) when it failed.
    bool postPending();
    // Closing: a pending row is saved, or dropped silently when it cannot be.
    void postOnClose();
    void purgeEmpty();

    ShellContext &m_ctx;
    CodeTableSpec m_spec;
    RecordSet m_rs;
    DataGrid *m_grid;
    QMenu *m_exportMenu = nullptr;
};
