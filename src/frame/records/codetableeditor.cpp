/*
 * Builds and runs a modal editor over one code table, or over a tree of dictionary tables, in the
 * shape its CodeTableSpec describes. The grid, the item dialog and the toolbar handlers share a
 * single record set, and a row being typed lives there as its pending row until it is posted or
 * cancelled. Showing the window opens the rows; adding, saving, choosing another node and closing
 * then pass a pending row edited in the grid through postPending, which checks it, stores it and
 * reports failures. Handlers call updateRecord() before they test isEditing(), so that text still
 * in the open cell counts.
 */
#include "codetableeditor.h"

#include "platform/ui/actionicons.h"
#include "platform/ui/barbutton.h"

#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/schema.h"
#include "platform/report/previewcall.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A refusal by the engine itself (a constraint, a trigger), as against a
// failure on the way to it (a lost connection, a server out of reach, a busy
// file) or a check of the program.
bool refusedByEngine(const DbError &e)
{
    // The pointer form of the cast yields null for a DbError of another type, so such an error
    // counts as not refused instead of throwing.
    const auto *engine = dynamic_cast<const EngineError *>(&e);
    return engine && engine->cause() == EngineError::Cause::Refused;
}

QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

// Item data of the tree: the index of a list within its group; group nodes
// carry none.
constexpr int ListRole = Qt::UserRole + 1;

} // namespace

QString dictionaryListSql(const QString &table)
{
    QString key;
    // A table the shipped schema does not know leaves the key empty and takes the plain statement
    // below.
    if (const TableDef *def = shippedSchema().table(table)) {
        for (const ColumnDef &c : def->columns) {
            if (c.kind == QLatin1String("autokey")) {
                key = c.name;
                break;
            }
        }
    }
    const QString t = bracketed(table);
    // With no key to sort by, the rows come in whatever order the engine gives, and the statement
    // selects the name alone: "select [民族] from [民族]".
    if (key.isEmpty())
        return u"select %1 from %1"_s.arg(t);
    // %1 serves twice, as column and as table, because a dictionary's column has the table's name.
    // Passing both values in one arg() call fills them in one pass, so a percent sign in a name is
    // not taken for a placeholder.
    return u"select %1,%2 from %1 order by %2"_s.arg(t, bracketed(key));
}

// Makes a single group under the window's caption. The spec's own table, columns and name column
// stay empty, because openList sets the table and the column anew for the list chosen.
CodeTableSpec CodeTableSpec::settingsTree(const QString &name, const QString &caption, const QStringList &tables)
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::DictionaryTree;
    s.name = name;
    s.caption = caption;
    s.saveMessage = u"项目名称不能为空！"_s;
    s.deleteQuestion = u"是否确定删除当前记录？"_s;
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除"_s},
                 {.action = A::Save, .objectName = u"SpeedButton2"_s, .caption = u"保存"_s},
                 {.action = A::Close, .objectName = u"SpeedButton4"_s, .caption = u"退出"_s}};
    CodeTableGroup group{caption, {}};
    // The table's name doubles as the node's text; a retitle function set on the returned spec can
    // replace the titles later.
    for (const QString &table : tables)
        group.lists.append({table, table});
    s.groups = {group};
    s.keepLastList = true;
    return s;
}

// Needs no 保存 button, since rows are edited in the item dialog. The grid's columns and the
// dialog's own description are left at their defaults, so the caller sets them on the returned
// spec.
CodeTableSpec CodeTableSpec::dialogList(const QString &name, const QString &caption, const QString &table, const QString &itemWord)
{
    using A = CodeTableButton::Action;
    CodeTableSpec s;
    s.kind = CodeTableSpec::Kind::ListDialog;
    s.name = name;
    s.caption = caption;
    s.table = table;
    s.nameColumn = table;
    s.itemWord = itemWord;
    s.deleteQuestion = u"是否确定删除当前%1？"_s.arg(itemWord);
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加"_s},
                 {.action = A::Edit, .objectName = u"SpeedButton2"_s, .caption = u"修改"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除"_s},
                 {.action = A::Close, .objectName = u"SpeedButton4"_s, .caption = u"退出"_s}};
    return s;
}

GridColumn codeColumn(const QString &field, int width, const QString &format, const QColor &text, bool bold)
{
    GridColumn c{.field = field, .title = field, .width = width, .format = format};
    c.textColor = text;
    c.bold = bold;
    return c;
}

// Only builds the widgets; no rows are read until showEvent. The spec is moved into m_spec, so the
// body must read m_spec and not the emptied parameter.
CodeTableEditor::CodeTableEditor(ShellContext &ctx, CodeTableSpec spec, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_spec(std::move(spec))
    , m_rs(ctx.dm.db())
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    setFixedSize(m_spec.size);
    m_rs.setObjectName(u"ADOQuery1"_s);
    // showTable relies on this to learn the key fields it sorts by; in the tree kind openList sets
    // the table again for each list.
    m_rs.setTable(m_spec.table);

    QVBoxLayout *column = nullptr;
    if (m_spec.kind == CodeTableSpec::Kind::DictionaryTree) {
        // The tree on the left, the toolbar above the grid on the right.
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        m_tree = new QTreeWidget(this);
        m_tree->setObjectName(u"TreeView1"_s);
        m_tree->setHeaderHidden(true);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->setCursor(Qt::PointingHandCursor);
        // Two fifths of the fixed width: with the default 480 the tree takes 192 and the toolbar
        // and grid share the remaining 288.
        m_tree->setFixedWidth(m_spec.size.width() * 2 / 5);
        // itemClicked comes from the mouse and not from setCurrentItem(), so marking a node in
        // code does not open its list a second time.
        connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { chooseNode(item); });
        row->addWidget(m_tree);
        // Created without a parent because addLayout() takes it over; in the other kinds the
        // column is itself the dialog's top layout.
        column = new QVBoxLayout;
        row->addLayout(column, 1);
    } else {
        column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
    }
    column->setSpacing(0);
    column->addWidget(buildToolbar());
    if (!m_spec.label.isEmpty()) {
        auto *label = new QLabel(m_spec.label, this);
        label->setObjectName(u"Label1"_s);
        label->setContentsMargins(6, 4, 6, 4);
        column->addWidget(label);
    }

    const bool listDialog = m_spec.kind == CodeTableSpec::Kind::ListDialog;
    m_grid = new DataGrid(this);
    m_grid->setObjectName(m_spec.kind == CodeTableSpec::Kind::DictionaryTree ? u"DBGrid1"_s
                                                                            : u"DBGridEh1"_s);
    m_grid->setRecordSet(&m_rs);
    m_grid->setRowNumbersVisible(m_spec.rowNumbers);
    m_grid->setColumns(m_spec.columns);
    m_grid->setReadOnly(listDialog);
    m_grid->setFindEnabled(true);
    if (!listDialog)
        m_grid->setToolTip(m_spec.gridHint);
    if (m_spec.stripes)
        m_grid->model()->setOddRowColor(winColor(ctx.dm.oddRowColor));
    m_grid->model()->setFirstColColor(winColor(ctx.dm.firstColColor));
    for (const RowColorRule &rule : std::as_const(m_spec.colorRules))
        m_grid->addColorRule(rule);
    // The filter sees Enter before the view does. It must be installed after m_grid is set,
    // because eventFilter compares against m_grid->view().
    m_grid->view()->installEventFilter(this);
    column->addWidget(m_grid, 1);
    if (listDialog) {
        // The dialog works on the editor's own record set, so the row that addCode appends or
        // editCode opens just before exec() is the one it edits.
        m_dialog = new CodeItemDialog(m_spec.dialog, m_rs, this);
        // 保存继续 starts its next row as 添加 does.
        m_dialog->setAppendRow([this] {
            // The order matters: applyNewRow writes into the pending row, which append() has to
            // create first.
            m_rs.append();
            applyNewRow();
        });
        connect(m_grid, &DataGrid::rowDoubleClicked, this, &CodeTableEditor::editCode);
    }
}

CodeTableEditor::~CodeTableEditor() = default;

ActionKind CodeTableEditor::actionKind(const CodeTableButton &spec)
{
    using A = CodeTableButton::Action;
    // There is no default branch, so a compiler that checks enum switches can point out an action
    // added later without a picture.
    switch (spec.action) {
    case A::Add:
        return ActionKind::Add;
    case A::Edit:
        return ActionKind::Edit;
    case A::Save:
        return ActionKind::Save;
    case A::Delete:
        return ActionKind::Delete;
    case A::Print:
        return ActionKind::Print;
    case A::Export:
        return ActionKind::Export;
    case A::Refresh:
        return ActionKind::Refresh;
    case A::Close:
        return ActionKind::Close;
    case A::Member:
        break;
    }
    // A member's own button shows what its caption names.
    return actionForCaption(spec.caption);
}

QWidget *CodeTableEditor::buildToolbar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(u"Image1"_s);
    auto *row = new QHBoxLayout(bar);
    using A = CodeTableButton::Action;
    for (const CodeTableButton &spec : std::as_const(m_spec.toolbar)) {
        QToolButton *button = addBarButton(bar, spec.objectName, spec.caption);
        setActionIcon(button, actionKind(spec));
        button->setToolTip(spec.hint);
        switch (spec.action) {
        case A::Add:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::addCode);
            break;
        case A::Edit:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::editCode);
            break;
        case A::Save:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::saveCode);
            break;
        case A::Delete:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::deleteCode);
            break;
        case A::Print:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::printCode);
            break;
        case A::Export:
            // The menu is built once with the toolbar; the click handler only pops it up under its
            // button, and the format picked there goes to exportCode.
            m_exportMenu = exportMenu(this, u"PopupMenu5"_s, [this](ExportFormat f) { exportCode(f); });
            connect(button, &QToolButton::clicked, this,
                    [this, button] { popupUnder(button, m_exportMenu); });
            break;
        case A::Refresh:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::refreshCodes);
            break;
        case A::Close:
            connect(button, &QToolButton::clicked, this, &CodeTableEditor::closeWindow);
            break;
        case A::Member: {
            // The handler keeps its own copy of the function, so it does not depend on the loop's
            // reference to the toolbar entry.
            const auto run = spec.run;
            connect(button, &QToolButton::clicked, this, [this, run] {
                // Calling an empty std::function throws, so a member button described without a
                // handler simply does nothing.
                if (run)
                    run(*this);
            });
            break;
        }
        }
    }
    row->addStretch();
    return bar;
}

// Loading here and not in the constructor means that a dialog object shown again reads its rows
// afresh.
void CodeTableEditor::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_spec.kind == CodeTableSpec::Kind::DictionaryTree)
        showTree();
    else
        showTable();
}

// Sorts by the spec's order if it has one, else by the first key field, else not at all. For table
// 职务 with order "[序号]" the statement is "select * from [职务] order by [序号]".
void CodeTableEditor::showTable()
{
    try {
        // The member's order, else the order the rows were entered (the table's key).
        const QString order = !m_spec.order.isEmpty()      ? u" order by "_s + m_spec.order
                              : m_rs.keyFields().isEmpty() ? QString()
                                                           : u" order by [%1]"_s.arg(m_rs.keyFields().first());
        m_rs.open(u"select * from [%1]"_s.arg(m_spec.table) + order);
    } catch (const DbError &e) {
        // The flag follows whether the set is still open after the failure, just as showTree
        // passes true when the old titles stay and false once it has closed the list.
        KorvanApplication::showFailure(e, failedRead(m_spec.caption, m_rs.isOpen()));
    }
}

void CodeTableEditor::showTree()
{
    // A new showing starts with no list chosen, or with the last one re-read.
    m_rs.close();
    if (m_spec.retitle) {
        try {
            // Works directly on m_spec.groups. It may change titles but must keep the number and
            // order of groups and lists, because m_lastList remembers a list by its position.
            m_spec.retitle(m_ctx.dm.db(), m_spec.groups);
        } catch (const DbError &e) {
            // The titles read before stay.
            KorvanApplication::showFailure(e, failedRead(m_spec.caption, true));
        }
    }
    // Must follow the retitling, since the node texts are taken from the groups; it also runs
    // after a failed retitling, with the titles held so far.
    rebuildTree();
    const auto [group, list] = m_lastList;
    // Testing the group is enough: both halves of m_lastList are set together, so the list index
    // is valid whenever the group is not negative.
    if (!m_spec.keepLastList || group < 0)
        return;
    try {
        openList(m_spec.groups.at(group).lists.at(list));
        // The tree marks the list the grid shows again.
        if (QTreeWidgetItem *groupItem = m_tree->topLevelItem(group))
            m_tree->setCurrentItem(groupItem->child(list));
    } catch (const DbError &e) {
        m_rs.close();
        KorvanApplication::showFailure(e, failedRead(m_spec.groups.at(group).lists.at(list).title, false));
    }
}

// Nodes are created in the order of m_spec.groups, so a node's position in the tree is also its
// index there; chooseNode and showTree depend on that. Clearing deletes the old items, so no item
// pointer may be kept across this call.
void CodeTableEditor::rebuildTree()
{
    m_tree->clear();
    for (const CodeTableGroup &group : std::as_const(m_spec.groups)) {
        auto *groupItem = new QTreeWidgetItem(m_tree, QStringList{group.caption});
        for (qsizetype i = 0; i < group.lists.size(); ++i) {
            auto *item = new QTreeWidgetItem(groupItem, QStringList{group.lists.at(i).title});
            item->setData(0, ListRole, static_cast<int>(i));
        }
    }
    m_tree->expandAll();
}

// Settles the pending row before it touches the record set, because openList closes the set and
// the row would be lost.
void CodeTableEditor::chooseNode(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A nameless row is refused like any other: dropped without a word. A
    // row the database did not store stays, with its list.
    m_rs.updateRecord();
    if (m_rs.isEditing() && hasEmptyName())
        m_rs.cancel();
    // The second isEditing() is needed because postPending cancels a row whose outcome is unknown.
    // A refused row is still pending and blocks the move; a cancelled one has nothing left to
    // protect, so the new node opens.
    if (m_rs.isEditing() && !postPending(false) && m_rs.isEditing()) {
        markLastList();
        return;
    }
    QTreeWidgetItem *groupItem = item->parent();
    if (!groupItem) {
        m_rs.close();
        // A group node also clears the memory, so the next showing starts without a list even when
        // keepLastList is on.
        m_lastList = {-1, -1};
        return;
    }
    const int group = m_tree->indexOfTopLevelItem(groupItem);
    const int list = item->data(0, ListRole).toInt();
    // Set before the opening is tried, so with keepLastList a list that failed to open is tried
    // again at the next showing.
    m_lastList = {group, list};
    try {
        openList(m_spec.groups.at(group).lists.at(list));
    } catch (const DbError &e) {
        // openList has already switched table and column by now, so the set is closed to leave no
        // half-changed list behind the message.
        m_rs.close();
        KorvanApplication::showFailure(e, failedRead(m_spec.groups.at(group).lists.at(list).title, false));
    }
}

// The click has already moved the tree's mark to the new node. m_lastList still names the old list
// at this point, because chooseNode changes it only after the pending row is settled.
void CodeTableEditor::markLastList()
{
    const auto [group, list] = m_lastList;
    QTreeWidgetItem *groupItem = group < 0 ? nullptr : m_tree->topLevelItem(group);
    if (!groupItem)
        return;
    const QSignalBlocker quiet(m_tree);
    m_tree->setCurrentItem(groupItem->child(list));
}

// Closes the old rows before changing the table, and sets the table before opening, since
// currentNameColumn reads the name column from it. A DbError from the opening goes to the caller,
// which closes the set and reports it.
void CodeTableEditor::openList(const CodeTableList &list)
{
    m_rs.close();
    m_rs.setTable(list.table);
    GridColumn column;
    column.field = list.table;
    column.title = list.title;
    column.width = 200;
    // Only the name gets a column; the key that dictionaryListSql also selects stays out of sight.
    m_grid->setColumns({column});
    m_rs.open(dictionaryListSql(list.table));
}

QString CodeTableEditor::currentNameColumn() const
{
    return m_spec.kind == CodeTableSpec::Kind::DictionaryTree ? m_rs.table() : m_spec.nameColumn;
}

bool CodeTableEditor::hasEmptyName() const
{
    const QString column = currentNameColumn();
    // A table without a name column, or a set that lacks it, has no name to miss, so its rows are
    // never called nameless.
    if (column.isEmpty() || !m_rs.hasField(column))
        return false;
    const QVariant name = m_rs.value(column);
    // The text is not trimmed: a name of blanks counts as a name here, while lacksRequired treats
    // blanks as missing.
    return name.isNull() || name.toString().isEmpty();
}

// Null, '' and blanks all come out empty after toString() and trimming, while a number 0 becomes
// "0" and passes. Columns the set does not have are skipped.
bool CodeTableEditor::lacksRequired() const
{
    for (const QString &column : m_spec.requiredColumns)
        if (m_rs.hasField(column) && m_rs.value(column).toString().trimmed().isEmpty())
            return true;
    return false;
}

// Returns true when nothing is pending or the row was stored. After false the operator has been
// told, and the row is normally still pending; it is gone only when the outcome was unknown, so
// callers that go on must ask isEditing() again.
bool CodeTableEditor::postPending(bool checkName)
{
    if (!m_rs.isEditing())
        return true;
    try {
        // A value its column cannot hold (no number, too long) is named.
        m_rs.checkPendingRow();
    } catch (const DbError &e) {
        // The check names a column by its field. For a band column with field A and title B, 【A】
        // in the message becomes 【B】, the name the operator sees above the grid.
        QString message = e.message();
        // The band kind names the column by its title ("范围起始").
        if (m_spec.kind == CodeTableSpec::Kind::Band)
            for (const GridColumn &c : std::as_const(m_spec.columns))
                message.replace(u"【%1】"_s.arg(c.field), u"【%1】"_s.arg(c.title));
        prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
        return false;
    }
    // Required columns are checked on every call, the name only on request. With checkName false a
    // nameless row goes on to the engine, and its refusal brings up the same save message below.
    if (lacksRequired() || (checkName && hasEmptyName())) {
        prompt().message(m_spec.saveMessage, u"提示"_s, Prompt::Icon::Exclamation);
        return false;
    }
    try {
        m_rs.post();
    } catch (const DbError &e) {
        // A nameless row the engine refused lacks its name; any other
        // failure is told as what it is, naming the save and the row.
        if (refusedByEngine(e) && (hasEmptyName() || lacksRequired()))
            prompt().message(m_spec.saveMessage, u"提示"_s, Prompt::Icon::Exclamation);
        else
            KorvanApplication::showFailure(e, saveFailure());
        // A row the server may have stored is not stored again by a later
        // move or the close; any other stays as it was typed.
        if (outcomeUnknown(e))
            m_rs.cancel();
        return false;
    }
    return true;
}

// Takes the first that applies: the chosen list's title in the tree kind, the title of the name
// column, the column's own name, and last the window's caption.
QString CodeTableEditor::rowTitle() const
{
    const QString column = currentNameColumn();
    if (m_spec.kind == CodeTableSpec::Kind::DictionaryTree) {
        const auto [group, list] = m_lastList;
        if (group >= 0)
            return m_spec.groups.at(group).lists.at(list).title;
    }
    for (const GridColumn &c : std::as_const(m_spec.columns))
        if (c.field == column && !c.title.isEmpty())
            return c.title;
    return column.isEmpty() ? m_spec.caption : column;
}

QString CodeTableEditor::rowName() const
{
    const QString column = currentNameColumn();
    const QString name = column.isEmpty() || !m_rs.hasField(column) ? QString() : m_rs.value(column).toString().trimmed();
    return name.isEmpty() ? QString() : u"【"_s + name + u"】"_s;
}

// Reads the name from the pending row, so it has to be called before that row is cancelled, as
// postPending does.
QString CodeTableEditor::saveFailure() const
{
    return failedAction(u"保存"_s + rowTitle() + rowName());
}

// Compares the row with the snapshot taken by applyNewRow, field by field. A preset 0 left alone,
// or a cell emptied again, still counts as nothing typed; changing that 0 to 5 counts as typed. A
// row that is not a new one, or a snapshot with another number of fields, gives false, so in doubt
// the row is kept.
bool CodeTableEditor::holdsNothingTyped() const
{
    if (m_rs.state() != RecordSet::State::Insert || m_freshRow.size() != m_rs.fieldNames().size())
        return false;
    for (qsizetype i = 0; i < m_freshRow.size(); ++i) {
        const QVariant value = m_rs.value(m_rs.fieldNames().at(i));
        // A cell typed into and emptied again holds nothing either.
        const bool blank = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
        if (value != m_freshRow.at(i) && !blank)
            return false;
    }
    return true;
}

void CodeTableEditor::applyNewRow()
{
    for (const auto &[column, value] : std::as_const(m_spec.newRow))
        m_rs.setValue(column, value);
    // The snapshot is read back from the record set and not copied from the presets, so it covers
    // all fields and holds the values as the set returns them, which is what holdsNothingTyped
    // compares with.
    m_freshRow.clear();
    for (const QString &f : m_rs.fieldNames())
        m_freshRow << m_rs.value(f);
}

void CodeTableEditor::addCode()
{
    // Cleared before the early returns, so a row asked for with 添加 is not mistaken for one added
    // by Enter; enterNext sets the flag again after this call.
    m_appendedByEnter = false;
    if (!m_rs.isOpen())
        return;
    const bool dictionary = m_spec.kind == CodeTableSpec::Kind::DictionaryTree;
    // The row being typed is stored first, with what its open cell holds;
    // one that holds nothing typed gives way to the next.
    m_rs.updateRecord();
    // Without this, pressing 添加 twice would try to store the untouched row, or complain about its
    // missing name.
    if (m_rs.isEditing() && holdsNothingTyped())
        m_rs.cancel();
    // Only the dictionary tree refuses a nameless row outright here; in the other kinds the engine
    // decides. On failure no new row is added, so the typed one stays current.
    if (!postPending(dictionary))
        return;
    try {
        m_rs.append();
        applyNewRow();
    } catch (const DbError &e) {
        // append() may have worked and a preset failed, so the half-filled row is taken back.
        if (m_rs.isEditing())
            m_rs.cancel();
        KorvanApplication::showFailure(e, failedAction(u"添加"_s + rowTitle()));
        return;
    }
    if (m_spec.kind == CodeTableSpec::Kind::ListDialog) {
        m_dialog->setWindowTitle(u"添加"_s + m_spec.itemWord);
        m_dialog->exec();
        return;
    }
    // recNo() counts from 1 and model rows from 0, so record 5 is row 4. Column 1 is the cell
    // where typing starts.
    const QModelIndex first = m_grid->model()->index(m_rs.recNo() - 1, 1);
    m_grid->view()->setCurrentIndex(first);
    m_grid->view()->setFocus();
}

void CodeTableEditor::editCode()
{
    // The dialog exists in the list-and-dialog kind alone, so this test also guards the use of
    // m_dialog below.
    if (m_spec.kind != CodeTableSpec::Kind::ListDialog || !m_rs.isOpen())
        return;
    if (m_rs.isEmpty())
        m_rs.append();
    else
        m_rs.edit();
    m_dialog->setWindowTitle(m_spec.editCaption.isEmpty() ? u"修改"_s + m_spec.itemWord : m_spec.editCaption);
    m_dialog->exec();
}

void CodeTableEditor::saveCode()
{
    m_rs.updateRecord();
    // The row Enter appended after storing the row typed, still holding
    // nothing typed, is no row to save: it gives way, as it does to 添加.
    if (m_appendedByEnter && m_rs.isEditing() && holdsNothingTyped()) {
        // Otherwise 保存 right after Enter would complain about a missing name although the row the
        // operator typed is already stored.
        m_rs.cancel();
        return;
    }
    // The result is not needed: postPending has told of a failure, and nothing else follows here.
    postPending(true);
}

void CodeTableEditor::deleteCode()
{
    // Record number 0 means there is no current row, as in an empty table.
    if (!m_rs.isOpen() || m_rs.recNo() == 0)
        return;
    // The member's own handler takes over completely: neither the question nor the delete below
    // runs, whatever it returns. The rows are read again only when it reports a deletion.
    if (m_spec.remove) {
        if (m_spec.remove(*this))
            showTable();
        return;
    }
    // With askBeforeDelete off the question is skipped. When it is asked, only Yes goes on; any
    // other answer keeps the row.
    if (m_spec.askBeforeDelete
        && prompt().ask(m_spec.deleteQuestion, u"删除确认"_s, Prompt::Buttons::YesNo, m_spec.deleteIcon)
               != Prompt::Answer::Yes)
        return;
    // Put together before the delete, while the row's name can still be read.
    const QString action = u"删除"_s + rowTitle() + rowName();
    try {
        m_rs.deleteCurrent();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedDelete(action));
    }
}

void CodeTableEditor::printCode()
{
    // Brings the open cell's text into the record so that the snapshot can include it; nothing is
    // posted by printing.
    m_rs.updateRecord();
    PreviewCall::headedGridReport(m_grid->snapshot(m_spec.printHeader), m_spec.printHeader, this);
}

void CodeTableEditor::exportCode(ExportFormat format)
{
    m_rs.updateRecord();
    ::exportGrid(m_grid->snapshot(m_spec.caption), format, this);
}

void CodeTableEditor::refreshCodes()
{
    // The tree kind has no single table to read again; there a click on the list's node re-reads
    // it.
    if (m_spec.kind != CodeTableSpec::Kind::DictionaryTree)
        showTable();
}

// close() makes QDialog call reject() and through it done(). When done() returns early the dialog
// stays visible and the close is refused.
void CodeTableEditor::closeWindow()
{
    close();
}

// Returns true when the window may close, which includes the cases where the row was dropped.
bool CodeTableEditor::postOnClose()
{
    m_rs.updateRecord();
    if (!m_rs.isEditing())
        return true;
    // A row without its name is no row: it is dropped, never stored.
    if (holdsNothingTyped() || hasEmptyName() || lacksRequired()) {
        // For an existing row whose name was emptied this drops the change only; the stored row
        // keeps its old name.
        m_rs.cancel();
        return true;
    }
    if (postPending(false))
        return true;
    // Told already; a row the server may have stored is gone from the grid.
    if (!m_rs.isEditing())
        return true;
    // Any answer but Yes keeps the window open with the row as typed, so it can be corrected.
    if (prompt().ask(kDropOnClose, u"提示"_s, Prompt::Buttons::YesNo, Prompt::Icon::Question) != Prompt::Answer::Yes)
        return false;
    m_rs.cancel();
    return true;
}

// All statements share one try block: the first failure is reported and skips the rest, and done()
// still closes the window. For table and name column 职务 the purge is "delete from [职务] where [职务]
// is null or [职务]=''".
void CodeTableEditor::purgeEmpty()
{
    try {
        if (m_spec.purgeEmptyOnClose && !m_spec.nameColumn.isEmpty())
            m_ctx.dm.db().exec(
                u"delete from [%1] where [%2] is null or [%2]=''"_s.arg(m_spec.table, m_spec.nameColumn));
        // Run in the order listed and after the purge, so they work on the rows that remain.
        for (const QString &statement : std::as_const(m_spec.closeStatements))
            m_ctx.dm.db().exec(statement);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(u"关闭【"_s + m_spec.caption + u"】时整理记录"_s));
    }
}

void CodeTableEditor::done(int result)
{
    // Every way out (the button, Esc, the close box) keeps what was typed
    // when it can be stored; the list-and-dialog kind's dialog has stored or
    // given up its row already.
    if (m_rs.isOpen() && m_spec.kind != CodeTableSpec::Kind::ListDialog && !postOnClose())
        return;
    // Comes after the pending row is settled, so the purge and the close statements also cover a
    // row stored at the last moment.
    if ((m_spec.purgeEmptyOnClose && !m_spec.nameColumn.isEmpty()) || !m_spec.closeStatements.isEmpty())
        purgeEmpty();
    QDialog::done(result);
}

bool CodeTableEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress
        && m_spec.kind != CodeTableSpec::Kind::ListDialog) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterNext();
            // Reporting the key as handled keeps it from the view and from the dialog's default
            // handling of Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CodeTableEditor::enterNext()
{
    // The grid kind walks the row cell by cell and adds a row after its last
    // cell; the other kinds add at once.
    const bool walks = m_spec.kind == CodeTableSpec::Kind::Grid || m_spec.kind == CodeTableSpec::Kind::Band;
    // Returns true while there was a further cell to move to; on the last cell it falls through
    // and a row is added.
    if (walks && m_grid->moveToNextColumn())
        return;
    m_rs.updateRecord();
    // Has to be worked out before addCode, which stores or cancels the row it looks at.
    const bool storing = m_rs.isEditing() && !holdsNothingTyped();
    addCode();
    // Example: type a name and press Enter, and the row is stored, a blank one follows and the
    // flag is true, so 保存 quietly drops the blank. After 添加 the flag is false, and 保存 on a blank
    // row asks for the name.
    m_appendedByEnter = storing && m_rs.state() == RecordSet::State::Insert;
}
