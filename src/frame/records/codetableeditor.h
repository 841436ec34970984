#pragma once

#include "codeitemdialog.h"

#include "platform/db/recordset.h"
#include "platform/ui/gridexport.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

enum class ActionKind;
class DataGrid;
class QMenu;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class CodeTableEditor;
struct ShellContext;

// One button of a code table editor's toolbar.
struct CodeTableButton {
    // Refresh re-reads the rows; Member runs the member's own handler.
    enum class Action { Add, Edit, Save, Delete, Print, Export, Refresh, Close, Member };
    Action action;
    QString objectName;
    QString caption;
    QString hint = {};
    std::function<void(CodeTableEditor &editor)> run = {};
};

// One list of a dictionary tree: a table whose only column is named like it.
struct CodeTableList {
    QString table; // "民族", "文本项目3"
    // The node's text and the title of the grid's column: "民族", or the
    // caption the operator gave a custom field.
    QString title;
};

// A group node of a dictionary tree and the lists under it.
struct CodeTableGroup {
    QString caption; // "可以设置的数据字典"
    QList<CodeTableList> lists;
};

// What a code table editor edits and how it looks: each member window (the
// positions, the wage and contract code tables ...) describes itself once.
struct CodeTableSpec {
    // The shapes of the editor; a description names one.
    enum class Kind {
        // The whole table, edited in place; Enter moves to the next cell,
        // and on the last one adds a row.
        Grid,
        // The whole table, edited in place, a pick list offering the type
        // values; Enter adds a row at once.
        Type,
        // A tree of groups and lists beside the grid; the grid shows the
        // list whose node was clicked; Enter adds a row at once.
        DictionaryTree,
        // The whole table, read-only; rows are added and changed in the
        // member's dialog (CodeItemDialog); Enter does nothing.
        ListDialog,
        // Bands of whole numbers edited in place like the grid kind, with
        // pick lists offering values; the bounds are required columns and
        // the close statements relabel the rows.
        Band,
    };
    Kind kind = Kind::Grid;

    QString name;    // objectName and registry name, "TfrmSetZhiwu"
    QString caption; // "岗位职务设置"
    // The text above the grid ("设置合同类型："); empty: none.
    QString label;
    QString table;   // "职务"
    // The order of the rows ("[序号]"); empty: the order they were entered.
    QString order;
    // The grid's row-number column; off where the rows carry their own number.
    bool rowNumbers = true;
    // The column named like the table; a row whose value here is Null or ''
    // is an empty row.
    QString nameColumn;
    QList<GridColumn> columns;
    QString gridHint = QStringLiteral("按【回车】可继续添加");
    // Shown when 保存 of the pending row fails, a Null or '' name included:
    // "职务必须填写！". In the dictionary tree every post refuses such a name.
    QString saveMessage;
    // "是否确定删除当前职务？", caption "删除确认".
    QString deleteQuestion;
    Prompt::Icon deleteIcon = Prompt::Icon::Exclamation;
    // Off: 删除 deletes the current row at once.
    bool askBeforeDelete = true;
    // Columns a stored row must hold: a pending row with a Null in one is
    // refused with the save message (and dropped silently on closing).
    QStringList requiredColumns;
    // The centred page header of the grid print: "岗位职务".
    QString printHeader;
    QList<CodeTableButton> toolbar;
    // Closing deletes the empty rows.
    bool purgeEmptyOnClose = false;
    // Statements run on closing after the purge (if any), e.g. the type
    // column put back to one of its values, or the bands relabelled.
    QStringList closeStatements;
    // The values every new row starts with (a type preset, zero amounts).
    QList<std::pair<QString, QVariant>> newRow;
    // Row colours by value; without stripes the odd rows keep the grid's colour.
    QList<RowColorRule> colorRules;
    bool stripes = true;
    QSize size{480, 420};

    // A list edited in a dialog, with the buttons 添加, 修改, 删除 and 退出.
    // A settings tree: the root `caption` over one node per dictionary
    // table, with 添加, 删除, 保存 and 退出; the list chosen last is shown
    // again at the next showing.
    static CodeTableSpec settingsTree(const QString &name, const QString &caption, const QStringList &tables);

    static CodeTableSpec dialogList(const QString &name, const QString &caption, const QString &table,
                                    const QString &itemWord);

    // List and dialog: the dialog's captions are "添加<itemWord>" and
    // "修改<itemWord>"; the dialog itself.
    QString itemWord;
    // The caption of 修改's dialog; empty: "修改<itemWord>".
    QString editCaption;
    CodeItemDialogSpec dialog;
    // The member's own 删除 of the current row (its questions, linked rows),
    // run in place of the question and the row's delete; when it deleted
    // (true) the editor reads the rows again.
    std::function<bool(CodeTableEditor &editor)> remove;

    // Dictionary tree: the groups in the order of the tree.
    QList<CodeTableGroup> groups;
    // Dictionary tree: the list shown when the window closed is shown again
    // (re-read) at the next showing; else a showing starts with none.
    bool keepLastList = false;
    // Dictionary tree: run at every showing before the tree is rebuilt, to
    // re-read titles kept elsewhere (the custom fields' captions); it updates
    // the editor's own groups, which keep what it read last. Throws DbError.
    std::function<void(Db &db, QList<CodeTableGroup> &groups)> retitle;
};

// The statement that opens a dictionary list: its column and the table's key
// (so rows can be changed and deleted), in the order they were entered:
// "select [民族],[sid] from [民族] order by [sid]".
QString dictionaryListSql(const QString &table);

// A grid column of a code table, titled with its field.
GridColumn codeColumn(const QString &field, int width, const QString &format = {}, const QColor &text = {},
                      bool bold = false);

// The editor of a code table: a modal dialog showing the whole table,
// re-read at every show in the order it was entered, with 添加, 保存, 删除,
// printing, export and closing as its description asks. In the
// dictionary-tree kind the grid shows the list chosen in the tree
// `TreeView1` beside it; in the list-and-dialog kind the rows are edited in
// the member's dialog.
class CodeTableEditor : public QDialog {
    Q_OBJECT
public:
    CodeTableEditor(ShellContext &ctx, CodeTableSpec spec, QWidget *parent = nullptr);
    ~CodeTableEditor() override;

    // Asked on closing when the pending row could not be saved.
    static inline const QString kDropOnClose = QStringLiteral("当前记录没有保存，是否放弃这条记录并关闭窗口？");

    const CodeTableSpec &spec() const { return m_spec; }
    RecordSet &recordSet() { return m_rs; }
    DataGrid *grid() const { return m_grid; }
    // The dictionary tree; null in the other kinds.
    QTreeWidget *tree() const { return m_tree; }
    // The list-and-dialog kind's dialog; null in the other kinds.
    CodeItemDialog *itemDialog() const { return m_dialog; }
    // The groups as last shown (titles as last read).
    const QList<CodeTableGroup> &groups() const { return m_spec.groups; }

public Q_SLOTS:
    // 添加 (and Enter in the grid): a pending row is saved first (one into
    // which nothing was typed is dropped); then a new row with the member's
    // values, its first column current. In the list-and-dialog kind the
    // dialog then edits the new row.
    void addCode();
    // 修改 (and a double-click) of the list-and-dialog kind: the dialog over
    // the current row (a new row, without the member's values, when the
    // table is empty).
    void editCode();
    // 保存: stores a pending row; a missing name shows the save message, a
    // failure of the database names the save, the row and the cause; the
    // row stays as typed.
    void saveCode();
    // 删除: the current row after the question.
    void deleteCode();
    // 报表打印: the grid under its page header.
    void printCode();
    void exportCode(ExportFormat format);
    // 刷新数据: the rows read again.
    void refreshCodes();
    // 关闭窗口.
    void closeWindow();
    // A click on a node of the dictionary tree: a pending row is stored,
    // then a group node closes the list and a list node opens its table. Any
    // failure closes the list and shows the database's message.
    void chooseNode(QTreeWidgetItem *item);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildToolbar();
    // The picture a toolbar button of `spec` shows.
    static ActionKind actionKind(const CodeTableButton &spec);
    void showTable();
    void showTree();
    void rebuildTree();
    void openList(const CodeTableList &list);
    // Saves a pending row; false (with the save message) when it failed;
    // a failure of the connection is told as what it is (an unknown outcome
    // says so). `checkName`: a Null or '' name is refused as well.
    bool postPending(bool checkName);
    bool hasEmptyName() const;
    // Whether a required column of the pending row is Null.
    bool lacksRequired() const;
    // The column named like the table on show: the member's, or the list's.
    QString currentNameColumn() const;
    // Whether the pending new row holds nothing typed: each value is what
    // addCode put into it, Null or ''.
    bool holdsNothingTyped() const;
    void applyNewRow();
    // Closing: a pending row is saved; a nameless one is dropped without a
    // word. A row the database did not store is told, and dropped only when
    // the operator answers kDropOnClose with Yes; false: the window stays
    // open with the row.
    bool postOnClose();
    // The name of the rows on show ("合同类型", the list's title in the
    // dictionary tree) and the pending row's name ("【劳动合同】", empty
    // when it has none), for the messages.
    QString rowTitle() const;
    QString rowName() const;
    // "保存合同类型【劳动合同】失败，没有保存任何内容。"
    QString saveFailure() const;
    // The tree marks the list the grid shows.
    void markLastList();
    // Closing: the empty rows deleted (when asked), then the close statements.
    void purgeEmpty();
    // Enter in the grid: the next cell, or a new row.
    void enterNext();

    ShellContext &m_ctx;
    CodeTableSpec m_spec;
    RecordSet m_rs;
    DataGrid *m_grid;
    QTreeWidget *m_tree = nullptr;
    QMenu *m_exportMenu = nullptr;
    CodeItemDialog *m_dialog = nullptr;
    // The list the dictionary tree showed last (group, list), -1 for none.
    std::pair<int, int> m_lastList{-1, -1};
    // The values of the row addCode appended, until something is typed.
    QVariantList m_freshRow;
    // The pending row was appended by Enter after the row before was stored,
    // not asked for with 添加.
    bool m_appendedByEnter = false;
};
