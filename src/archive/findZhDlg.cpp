/*
 * Lets the operator build one select in two steps: columns to show on the first page, conditions
 * on the second. The chosen columns are reached through combined::DisplayColumns and read back
 * from the database into m_display after each change, while the conditions live only in
 * m_conditions and are redrawn from there. buildFromConditions() joins both into a text with bound
 * values, which runQuery() runs and saveCondition() stores under a name. openCondition() bypasses
 * both pages and runs a stored text directly. The second page can be used only once a display
 * column exists, which pageChanged() enforces.
 */
#include "findZhDlg.h"

#include "zhfindDlg.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dm.h"
#include "frame/query/findDlg.h"
#include "frame/query/savedconditions.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/text/storabletext.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

void showDbError(const DbError &e, const QString &sentence)
{
    KorvanApplication::showFailure(e, sentence);
}

} // namespace

TfrmFindZh::TfrmFindZh(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_display(ctx.dm.db())
    , m_result(ctx.dm.db())
{
    setObjectName(u"frmFindZh"_s);
    setWindowTitle(u"综合查询"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    m_display.setObjectName(u"ADOQuery2"_s);
    m_result.setObjectName(u"ADOQuery3"_s);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    m_pages->addTab(buildColumnsPage(), u"设置显示列名"_s);
    m_pages->addTab(buildConditionsPage(), u"设置查询条件"_s);
    // Connected after both tabs are in place, so inserting them does not call pageChanged() during
    // construction.
    connect(m_pages, &QTabWidget::currentChanged, this, &TfrmFindZh::pageChanged);

    QPushButton *save = dialogButton(this, "BitBtn4", u"保存条件"_s);
    QPushButton *open = dialogButton(this, "BitBtn5", u"打开条件"_s);
    QPushButton *run = dialogButton(this, "BitBtn1", u"确定查询"_s);
    run->setDefault(true);
    QPushButton *clear = dialogButton(this, "BitBtn2", u"清空条件"_s);
    QPushButton *close = dialogButton(this, "BitBtn3", u"关闭"_s);
    connect(save, &QPushButton::clicked, this, &TfrmFindZh::saveCondition);
    connect(open, &QPushButton::clicked, this, &TfrmFindZh::openCondition);
    connect(run, &QPushButton::clicked, this, &TfrmFindZh::runQuery);
    connect(clear, &QPushButton::clicked, this, &TfrmFindZh::clearAll);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(open);
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(clear);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    setFixedSize(640, 470);
}

TfrmFindZh::~TfrmFindZh() = default;

// A fresh object for each call, carrying the operator's name of that moment. Nothing may be kept
// in it between calls: addColumns() writes through one object and rereadGrid() reads the result
// through another.
combined::DisplayColumns TfrmFindZh::displayColumns()
{
    return combined::DisplayColumns(m_ctx.dm.db(), m_ctx.dm.op.oprName);
}

// The message comes first and the focus moves afterwards, so the operator returns from the message
// to the field that has to be corrected.
void TfrmFindZh::refuse(const QString &text, QWidget *focus)
{
    prompt().message(text, kCaption, Prompt::Icon::Exclamation);
    if (focus)
        focus->setFocus();
}

// The reset also clears the operator's display columns in the database, so a selection does not
// carry over from one showing to the next.
void TfrmFindZh::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    clearAll();
}

// Serves the column lists of both pages. Only the list of page 1 gets check boxes, because
// addColumns() collects checked rows there, while page 2 works with the one selected row. The list
// is emptied before the read, so after a failure it stays empty and does not show another table's
// columns.
void TfrmFindZh::fillColumns(QTreeWidget *list, const QString &table)
{
    list->clear();
    QStringList columns;
    try {
        columns = combined::columnList(m_ctx.dm.db(), table);
    } catch (const DbError &e) {
        showDbError(e, u"读取【%1】的列失败，列表是空的。"_s.arg(table));
        return;
    }
    for (const QString &c : columns) {
        auto *item = new QTreeWidgetItem(list, {c});
        if (list == m_columns1)
            item->setCheckState(0, Qt::Unchecked);
    }
}

void TfrmFindZh::rereadGrid()
{
    try {
        QVariantList binds;
        // listSql() fills `binds` while it makes the text, so it has to finish before open() is
        // called. Nesting the call in open()'s arguments would leave the order of the two open.
        const QString sql = displayColumns().listSql(binds);
        m_display.open(sql, binds);
    } catch (const DbError &e) {
        showDbError(e, u"读取显示的列失败，列表是空的。"_s);
    }
}

void TfrmFindZh::clearAll()
{
    {
        // The signal is blocked because it would come only when the index really changes; the
        // explicit fillColumns() below covers both cases and loads the list once. It loads
        // kArchive whatever the box shows, so the first entry of combined::tables() has to be that
        // table.
        const QSignalBlocker block(m_table1);
        m_table1->setCurrentIndex(0);
    }
    fillColumns(m_columns1, combined::kArchive);
    m_column->clear();
    // Emptying the box can report index -1, which the handler set in buildConditionsPage()
    // ignores.
    m_table2->clear();
    m_columns2->clear();
    m_conditions.clear();
    refreshConditionList();
    m_value->clear();
    // Typed text belongs to the edit line and not to the items, so it is emptied separately.
    m_value->setEditText(QString());
    m_operator->setCurrentIndex(0);
    m_logic->setCurrentIndex(0);
    // A failure here does not end the reset: the reread below then shows the columns that are
    // still stored.
    try {
        displayColumns().clear();
    } catch (const DbError &e) {
        showDbError(e, u"清除显示的列失败，没有删除任何内容。"_s);
    }
    rereadGrid();
    m_pages->setCurrentIndex(0);
}

void TfrmFindZh::ComboBox1Change()
{
    fillColumns(m_columns1, m_table1->currentText());
}

// Passes the checked names, in list order, together with the table they belong to.
// DisplayColumns::add() decides whether they are accepted; the two refusals and a database error
// return before the reread, so the grid keeps what it showed.
void TfrmFindZh::addColumns()
{
    QStringList checked;
    for (int i = 0; i < m_columns1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_columns1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            checked.append(item->text(0));
    }
    try {
        switch (displayColumns().add(m_table1->currentText(), checked)) {
        case combined::DisplayColumns::AddResult::ArchiveFirst:
            refuse(u"请先选择【人事档案】表中的列名！"_s);
            return;
        case combined::DisplayColumns::AddResult::NoneChecked:
            refuse(u"请选中列名！"_s);
            return;
        case combined::DisplayColumns::AddResult::Added:
            break;
        }
    } catch (const DbError &e) {
        showDbError(e, u"加入显示的列失败，没有保存任何内容。"_s);
        return;
    }
    rereadGrid();
}

void TfrmFindZh::removeColumn()
{
    if (!m_display.isOpen() || m_display.isEmpty())
        return;
    try {
        // Column and table together name the entry, since two tables can have a column of the same
        // name. Both are read from the grid's current row.
        displayColumns().remove(
            {m_display.value(u"列名"_s).toString(), m_display.value(u"表"_s).toString()});
    } catch (const DbError &e) {
        showDbError(e, u"去掉显示的列失败，没有删除任何内容。"_s);
        return;
    }
    rereadGrid();
}

void TfrmFindZh::removeAllColumns()
{
    try {
        displayColumns().clear();
    } catch (const DbError &e) {
        showDbError(e, u"清除显示的列失败，没有删除任何内容。"_s);
        return;
    }
    rereadGrid();
}

void TfrmFindZh::checkAllColumns()
{
    for (int i = 0; i < m_columns1->topLevelItemCount(); ++i)
        m_columns1->topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void TfrmFindZh::uncheckAllColumns()
{
    for (int i = 0; i < m_columns1->topLevelItemCount(); ++i)
        m_columns1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
}

void TfrmFindZh::invertColumnChecks()
{
    for (int i = 0; i < m_columns1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_columns1->topLevelItem(i);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

// Guards the way to page 2 and rebuilds its table list at each visit, since the display columns
// may have changed in between. Without display columns, or when they cannot be read, the operator
// is sent back to page 1.
void TfrmFindZh::pageChanged(int index)
{
    if (index != 1 || m_leavingPage)
        return;
    QStringList used;
    try {
        combined::DisplayColumns display = displayColumns();
        if (display.isEmpty()) {
            refuse(u"请先设置要显示的列名！"_s);
            // setCurrentIndex() calls this slot again before it returns; the flag makes that inner
            // call do nothing and is restored when the scope ends.
            const QScopedValueRollback leaving(m_leavingPage, true);
            m_pages->setCurrentIndex(0);
            return;
        }
        used = display.usedTables();
    } catch (const DbError &e) {
        showDbError(e, u"读取显示的列失败，列表是空的。"_s);
        const QScopedValueRollback leaving(m_leavingPage, true);
        m_pages->setCurrentIndex(0);
        return;
    }
    // Adding the first item to an empty box selects it, which would start ComboBox2Change() and
    // load columns nobody asked for.
    const QSignalBlocker block(m_table2);
    m_table2->clear();
    m_table2->addItem(combined::kArchive);
    for (const QString &t : std::as_const(used)) {
        // The archive was put first above, used or not, so it is skipped here: used tables archive
        // and 工作经历 give two entries, not three.
        if (t != combined::kArchive)
            m_table2->addItem(t);
    }
    // No table is preselected. chooseConditionColumn() and addCondition() test for this -1 and ask
    // for a table.
    m_table2->setCurrentIndex(-1);
    m_columns2->clear();
}

void TfrmFindZh::ComboBox2Change()
{
    // The chosen column belonged to the former table. With the label empty, addCondition() refuses
    // until a column of the new table is clicked.
    m_column->clear();
    fillColumns(m_columns2, m_table2->currentText());
}

// Takes the selected column into the label and offers values for it: either the department
// picker's answer or a list to choose from. The former value is dropped first, so a cancelled
// picker or a failed read leaves the value empty.
void TfrmFindZh::chooseConditionColumn()
{
    if (m_table2->currentIndex() < 0) {
        refuse(u"请先选择要查询的表！"_s, m_table2);
        return;
    }
    m_value->clear();
    m_value->setEditText(QString());
    const QTreeWidgetItem *item = m_columns2->currentItem();
    const QString column = item && item->isSelected() ? item->text(0) : QString();
    m_column->setText(column);
    if (column.isEmpty())
        return;
    ValueChoice choice;
    try {
        choice = combined::valueChoice(m_ctx.dm.db(), m_table2->currentText(), column);
    } catch (const DbError &e) {
        showDbError(e, u"读取可选的值失败，列表是空的。"_s);
        return;
    }
    if (choice.pickDepartment) {
        if (const auto dep = pickDepartment ? pickDepartment() : std::nullopt)
            m_value->setEditText(*dep);
        return;
    }
    m_value->addItems(choice.values);
    // Filling an empty box selects its first item and shows it as the value; this empties the edit
    // line again so the operator has to choose.
    m_value->setEditText(QString());
}

void TfrmFindZh::addCondition()
{
    if (m_table2->currentIndex() < 0) {
        refuse(u"请先选择要查询的表！"_s, m_table2);
        return;
    }
    if (m_column->text().isEmpty()) {
        refuse(u"请选中要查询的列名！"_s);
        return;
    }
    if (m_operator->currentText().isEmpty()) {
        refuse(u"比较符号不能为空！"_s, m_operator);
        return;
    }
    const QString value = m_value->currentText();
    // Trimming serves the test only; the condition keeps the value as typed, with its spaces.
    if (value.trimmed().isEmpty()) {
        refuse(u"查询数值不能为空！"_s, m_value);
        return;
    }
    const QString table = m_table2->currentText();
    if (const auto problem = combined::valueProblem(table, m_column->text(), m_operator->currentText(), value)) {
        refuse(*problem, m_value);
        return;
    }
    combined::Condition row;
    row.column = m_column->text();
    row.op = m_operator->currentText();
    row.value = value;
    row.join = m_logic->currentText();
    // A placeholder until buildFromConditions() runs, which rewrites the sql column of the rows.
    row.sql = row.op;
    row.table = table;
    m_conditions.append(row);
    refreshConditionList();
}

void TfrmFindZh::deleteCondition()
{
    const QTreeWidgetItem *item = m_rows->currentItem();
    // The position in the list is used as the index into m_conditions. That holds because
    // refreshConditionList() adds the rows in the same order, so the list must not be sorted on
    // its own.
    const int row = item ? m_rows->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
    if (row < 0 || row >= m_conditions.size())
        return;
    m_conditions.removeAt(row);
    refreshConditionList();
}

void TfrmFindZh::refreshConditionList()
{
    m_rows->clear();
    // The cells follow the order of RowColumn and of the header labels in buildConditionsPage(); a
    // change to one needs the other two.
    for (const combined::Condition &c : std::as_const(m_conditions))
        new QTreeWidgetItem(m_rows, {c.column, c.op, c.value, c.join, c.sql, c.tableColumn()});
}

bool TfrmFindZh::runAndShow(const QString &text, const QVariantList &values, bool readOnly)
{
    try {
        if (readOnly) {
            // A stored text runs as it was kept; whatever it is, it changes
            // nothing: the transaction is never committed.
            Transaction tx(m_ctx.dm.db());
            // The transaction ends with this block, before the result window opens, so it is not
            // held while the operator looks at the rows.
            combined::openQuery(m_result, text, values);
        } else {
            combined::openQuery(m_result, text, values);
        }
    } catch (const DbError &e) {
        showDbError(e, u"综合查询失败，列表是空的。"_s);
        return false;
    }
    auto *result = m_ctx.windows.as<TfrmZhfind>(u"TfrmZhfind"_s);
    // The query has already run, so true is returned even when there is no window to show it in.
    if (!result)
        return true;
    result->setDataSet(&m_result);
    result->setWindowState(result->windowState() | Qt::WindowMaximized);
    result->exec();
    return true;
}

// m_text changes only after a successful build, so a refusal or a database error leaves the text
// of the previous query in place.
std::optional<combined::BuiltQuery> TfrmFindZh::buildFromConditions()
{
    if (m_conditions.isEmpty()) {
        refuse(u"查询信息不全！"_s);
        return std::nullopt;
    }
    combined::BuiltQuery built;
    try {
        built = combined::buildQuery(m_ctx.dm.db(), displayColumns().rows(), m_conditions);
    } catch (const DbError &e) {
        showDbError(e, u"生成综合查询失败，没有查询任何内容。"_s);
        return std::nullopt;
    }
    refreshConditionList();
    m_text = built.text;
    return built;
}

void TfrmFindZh::runQuery()
{
    if (const auto built = buildFromConditions())
        runAndShow(built->text, built->values, false);
}

void TfrmFindZh::saveCondition()
{
    // Built before the name is asked for, so nobody types a name for a query that cannot be made.
    // An empty name then ends the command without a message.
    const auto built = buildFromConditions();
    if (!built)
        return;
    const QString name = prompt().input(u"输入"_s, u"输入要保存的条件名称："_s + QString(5, QChar(0x3000)));
    if (name.isEmpty())
        return;
    const QString field = u"条件名称"_s;
    if (const auto problem = storableTextProblem(field, name, textLength(u"综合查询条件"_s, field), false)) {
        refuse(*problem);
        return;
    }
    QStringList values;
    // The values are stored as text in the order in which they are bound. openCondition() hands
    // them back as strings, so a number or date also returns as text.
    for (const QVariant &v : std::as_const(built->values))
        values.append(v.toString());
    try {
        if (SavedConditions(m_ctx.dm.db()).saveCombined(name, built->text, values)
            == SavedConditions::SaveResult::NameExists) {
            refuse(u"此名称已经存在！请保存为其他名称！"_s);
            return;
        }
    } catch (const DbError &e) {
        showDbError(e, u"保存查询条件失败，没有保存任何内容。"_s);
        return;
    }
    prompt().message(u"查询条件保存成功！"_s, kCaption, Prompt::Icon::Information);
}

// The condition rows on page 2 are not touched: a stored query is run, not loaded for editing. Its
// text and values are read separately, the values by the chosen name, and both must arrive before
// anything runs.
void TfrmFindZh::openCondition()
{
    auto *picker = m_ctx.windows.as<TfrmZhtj>(u"TfrmZhtj"_s);
    if (!picker)
        return;
    picker->exec();
    if (!picker->isOk)
        return;
    const QString name = picker->conditionName();
    const QString text = picker->conditionText();
    QVariantList values;
    try {
        for (const QString &v : SavedConditions(m_ctx.dm.db()).combinedValues(name))
            values.append(v);
    } catch (const DbError &e) {
        showDbError(e, u"打开查询条件失败，条件没有改变。"_s);
        return;
    }
    runAndShow(text, values, true);
}

void registerCombinedQuery(WindowRegistry &windows)
{
    windows.add(u"TfrmZhfind"_s, [](ShellContext &ctx) { return new TfrmZhfind(ctx); });
    windows.add(u"TfrmFindZh"_s, [](ShellContext &ctx) {
        auto *builder = new TfrmFindZh(ctx);
        // Holds a reference to the registry, which therefore has to outlive the builder. The
        // picker is looked up at each use, and a missing one counts as a cancel.
        builder->pickDepartment = [&windows = ctx.windows]() -> std::optional<QString> {
            auto *picker = windows.as<TfrmDepart>(u"TfrmDepart"_s);
            return picker ? picker->choose() : std::nullopt;
        };
        return builder;
    });
}
