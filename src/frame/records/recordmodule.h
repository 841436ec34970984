#pragma once

#include "frame/shell/modules.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class DataGrid;
class Db;
class QTreeWidget;
class QTreeWidgetItem;
class RecordEditForm;
class RecordSet;
class RecordListForm;

// The column lists a module offers its query dialog.
struct QueryFields {
    QStringList text;
    QStringList number;
    QStringList date;
    // The sort fields; empty: every field.
    QStringList sort = {};
    // Text, then number, then date columns.
    QStringList all() const { return text + number + date; }
};

// A child of a category node that selects by a condition of its own ("试用到期":
// the probation ending by today), built at each click.
struct CategoryChild {
    QString text;
    // The condition after " and " of the scoped list, e.g. a due date
    // compared with today.
    std::function<QString()> condition;
};

// A top node of a list's category tree: it names a column, and its children
// are the values a click filters on.
struct CategoryNode {
    QString column;
    // The values: the rows of a dictionary table named like the column (in
    // table order), or fixed values when given.
    QStringList fixedValues = {};
    bool fromDictionary = true;
    // The dictionary the values come from when it is not named like the
    // column (应聘岗位's values are the rows of [职务]).
    QString dictionary = {};
    // Children with their own conditions, in place of the values; the node
    // then names no column.
    QList<CategoryChild> children = {};
    // Rows tied to no employee: the node's caption when it is not the
    // column's name ("我的好友"), with the tree picture `picture`.
    QString caption = {};
    int picture = 0;
    // A click on the node lists every row, as 全部记录 does.
    bool listsAll = false;
    // The values stand beside the node as top-level nodes of their own
    // (in table order), each listing the rows whose column holds it (bound).
    bool valuesBeside = false;
};

// What the edit window shows at a save: the fields whose tick box is
// ticked and the objectNames of the ticked EditTick boxes, and the text of
// every module box by field, unbound boxes included (shown or not).
struct EditState {
    QStringList ticked = {};
    QHash<QString, QString> texts = {};
    // Whether the window is adding (the list's row is not being edited).
    bool adding = false;
    bool isTicked(const QString &field) const { return ticked.contains(field); }
    QString text(const QString &field) const { return texts.value(field); }
};

// A module check's refusal: the message ("提示", exclamation icon) and the
// field whose box takes the focus (empty: none).
struct EditRefusal {
    QString message = {};
    QString focus = {};
};

// A row a save or a delete wrote or removed: its columns and values as they
// are (deleted rows: as they were).
struct WrittenRow {
    QStringList fields;
    QVariantList values;
    // What wrote the row: a store of a new row, of a modified one, or a delete.
    enum class Write { Insert, Modify, Delete };
    Write write = Write::Modify;
    // The fields whose tick box was ticked at the save (empty for deletes).
    QStringList ticked = {};
    bool isTicked(const QString &field) const { return ticked.contains(field); }
    QVariant value(const QString &field) const
    {
        const qsizetype i = fields.indexOf(field);
        return i < 0 ? QVariant() : values.at(i);
    }
};

// One box of an edit window, bound to a column of the list's current row.
struct EditField {
    enum class Kind {
        Text,       // a line edit
        Number,     // a line edit for a number
        Date,       // 'yyyy-mm-dd', typed or picked with the date dialog
        TypedDate,  // 'yyyy-mm-dd', typed only: a click opens no dialog
        PickedDate, // a date set only through the date dialog
        Combo,      // a combo box offering items, typed text allowed
        List,       // a combo box offering fixed items only
        Memo,       // several lines
        Department, // a department path chosen with the department picker
        File,       // a file's full path, with 浏览 and 打开
        // The JPEG picture of a blob column in a label (the picture binding),
        // with 选择图片 (any picture Qt reads, stored as JPEG; the dialog
        // starts in photo/ beside the program), 放大图片 (the picture viewer,
        // empty without a picture), 取消图片 (the row into edit; the column
        // Null when it holds a picture) and 打开图片 (RecordPicture::open).
        // A double-click on the batch panel's grid runs 选择图片 of the
        // first picture field.
        Picture,
        // A read-only grid over the window's own record set `rows` (the
        // columns `gridColumns`); it edits nothing and is no input.
        Grid,
    };

    QString field;
    QString label;
    Kind kind = Kind::Text;
    // Combo: the items are a dictionary's (initZd, cached) ...
    QString dictionary;
    // ... or fixed ones (List and Combo) ...
    QStringList items;
    // Shown when the trimmed text is empty on save; empty: not required.
    QString requiredMessage;
    QString objectName;
    // Combo: the first column of this statement, read again at every show.
    QString itemsSql;
    // Shown, never edited, tinted like the identity boxes (winColor(13106424)).
    bool readOnly = false;
    // A tick box in place of the label ("新部门", objectName "CheckBox3"):
    // the box is unticked and its control disabled at every showing, also
    // when an existing row is edited; ticking enables the control. A save
    // tells which boxes were ticked (EditState, WrittenRow::ticked).
    QString tickCaption = {};
    QString tickName = {};
    // Department: the objectName and hint of the 选择部门 button (empty:
    // "<field>Button", no hint). With a tick box the button acts only
    // while the box is ticked.
    QString buttonName = {};
    QString buttonHint = {};
    // Picture: the objectNames of 选择图片, 放大图片, 取消图片 and 打开图片 in
    // this order; empty: the label's objectName followed by "Choose",
    // "Zoom", "Clear" and "Open".
    QStringList pictureButtons = {};
    // Picture: the text the box shows without a picture ("此处为证照图片").
    QString pictureEmptyText = {};
    // Picture: the captions of 选择图片, 放大图片, 取消图片 and 打开图片 in this
    // order (an empty caption leaves its button out); empty: those four.
    QStringList pictureCaptions = {};
    // Picture: the choice takes JPEG files only, stored as the file's own
    // bytes; a file that does not decode as JPEG is refused ("照片格式不对！").
    // Off: any picture Qt reads, stored as JPEG.
    bool pictureJpegOnly = false;
    // Picture: the open-file filter of the choice; empty: every picture Qt reads.
    QString pictureFilter = {};

    // When the box and its label show: always, only while adding (the
    // list's row is not being edited: a new row is pending, or none is), or
    // only while the list's current row is edited. A hidden box is not
    // checked for its requiredMessage.
    enum class ShownWhen { Always, Adding, Editing };
    ShownWhen shownWhen = ShownWhen::Always;
    // An unbound box edits no column: `field` only names it in
    // EditState::texts (so it must differ from the bound fields' names).
    // Its text is set at every showing: initialText when given, else
    // today's date for the date kinds and empty text for the others (a
    // combo keeps its items). A required unbound box is checked on its text.
    bool unbound = false;
    std::function<QString()> initialText = {};
    // The tick-box variant that keeps its state: the box is ticked
    // (tickedAtStart) or not when the program starts and then stays as the
    // operator leaves it, from one showing to the next, while the program
    // runs; its control follows the box.
    bool keepTick = false;
    bool tickedAtStart = false;

    // Run after the operator changed the box (typed, picked with the date
    // dialog) while the list's row is added or edited; it may set other
    // columns of the row (an end date from its start and term).
    std::function<void(RecordSet &row)> onEdited = {};
    // Combo: choosing an item looks its row up in `lookupTable` by
    // [lookupColumn] and copies the columns of `lookupCopied` (the chosen
    // row's column, the list row's column) into the list's row, then runs
    // `lookupDone` with the chosen row; a typed text or an item without a
    // row changes nothing.
    QString lookupTable = {};
    QString lookupColumn = {};
    QList<std::pair<QString, QString>> lookupCopied = {};
    std::function<void(RecordSet &row, const WrittenRow &chosen)> lookupDone = {};
    // Text and Number: the look-up's second trigger, a button beside the box
    // (objectName `pickerButton`, else "<box>Picker"; hint `pickerHint`)
    // that opens the CodePicker registered as `picker` with its top-left
    // corner at the box's lower-left one. When it is accepted the row goes
    // into edit, the columns of `lookupCopied` are copied from the picked
    // row and `lookupDone` runs; nothing else is recomputed.
    QString picker = {};
    QString pickerButton = {};
    QString pickerHint = {};
    // The field whose box takes the focus after the picker was accepted
    // (empty: the focus stays where it is).
    QString pickFocus = {};
    // Text and Number: a text shown after the box ("元", "%").
    QString suffix = {};
    // Run when the box takes the focus while the edit window shows: a
    // refusal moves the focus to its box and is said ("提示", exclamation).
    std::function<std::optional<EditRefusal>(const EditState &state)> onEnter = {};
    // Run when the box loses the focus while the list's row is added or edited.
    std::function<void(Db &db, RecordSet &row, const EditState &state)> onLeave = {};

    // The box's text colour (invalid: the window's) and weight.
    QColor textColor = {};
    bool bold = false;
    // The box's hint ("单击更换日期输入方法").
    QString hint = {};
    // Department: the box takes no typing, the 选择部门 button still picks.
    bool pickOnly = false;
    // Department: a text typed or changed must be a department of [部门设置]
    // (rows are filed under it); off for a department named for information
    // only, such as a training's organiser.
    bool knownDepartment = true;
    // Combo: choosing an item moves the focus to this field's box.
    QString focusOnChoice = {};
    // The titled group the box stands in ("招聘计划信息"); consecutive boxes
    // of one title share a group; empty: the window's own form.
    QString group = {};
    // The page of its group the box stands on ("基本资料"): consecutive boxes
    // of one group and page share a page of the group's page control; empty:
    // the group itself.
    QString page = {};
    // The window's own record set the box shows instead of the list's row
    // (RecordEditForm::ownRows, opened by the module): its current row, or
    // a grid of it (Kind::Grid). Such a box is never stored.
    QString rows = {};
    // The column the box shows; empty: `field` (two boxes of one column,
    // one over the list's row, one over an own record set).
    QString column = {};
    // Grid: its columns and what a double-click on a row runs.
    QList<GridColumn> gridColumns = {};
    std::function<void(RecordEditForm &form)> onDoubleClick = {};

    bool hasTick() const { return !tickCaption.isEmpty(); }
};

// A tick box of an edit window tied to no field ("同时解除合同信息"), shown
// under the fields in order. A save sees it ticked through
// EditState::ticked, by its objectName.
struct EditTick {
    QString caption;
    QString objectName;
    bool tickedAtStart = false;
    // Kept: the box keeps its state from one showing to the next while the
    // program runs (tickedAtStart when it starts); else it is set to
    // tickedAtStart at every showing.
    bool kept = true;
};

class RecordEditForm;

// A button of an edit window beside its save buttons ("打印人才(&D)"), or
// among the buttons of a picture field ("视频照相").
struct EditButton {
    QString caption;
    QString objectName;
    std::function<void(RecordEditForm &form)> run;
    // Whether a click runs it (empty: always); a click that may not does nothing.
    std::function<bool(const RecordEditForm &form)> enabled = {};
    // The picture field whose buttons it joins; empty: the bottom row.
    QString pictureField = {};
    // The button is disabled (not only idle) while `enabled` says no: at
    // every showing and after every save.
    bool disables = false;
};

// Thrown by a module's own save (EditSpec::save) that refuses as a check
// does ("此人已经被录用了！"): what it wrote is rolled back and the list put
// back as after a DbError, but the message is said ("提示", exclamation
// icon) with the focus on `focus`'s box, not shown as a database error.
class SaveRefused : public DbError {
public:
    explicit SaveRefused(const QString &message, QString focus = {})
        : DbError(QStringLiteral("refuse a save"), message)
        , m_focus(std::move(focus))
    {
    }
    const QString &focus() const { return m_focus; }

private:
    QString m_focus;
};

// What a module's own save (EditSpec::save) is given.
struct EditSave {
    // The boxes and ticks as they are at the save.
    const EditState &state;
    // The list's rows: its current row and its state (Insert for an
    // appended row, Edit for a modified one, Browse when the window adds
    // without a row).
    RecordSet &list;
    // The picked employees (the operator's rows of [选择员工] in [sid]
    // order) while the window shows the picked view, else null.
    const RecordSet *picked = nullptr;
    bool adding = false;

    // A column of every picked employee in order ("员工编号"); empty
    // outside the picked view.
    QStringList pickedValues(const QString &field) const;
};

// How a module's edit window looks and saves.
struct EditSpec {
    QString windowCaption;  // before the list sets one, e.g. "添加培训"
    QString recordWord;     // "培训": "查找要修改的培训", "全部培训"
    // The batch panel's find button ("查找记录"); empty: "查找要修改的" + recordWord.
    QString findCaption = {};
    QList<EditField> fields;
    QString successMessage = QStringLiteral("保存成功！");
    // Columns the module derives from others before a save ([所属月份] ...);
    // a batch modify derives every further row it writes as well, after the
    // changed columns are copied into it.
    std::function<void(RecordSet &)> derive;
    // The variant with "保存继续", "保存退出" and the cancel button; 保存继续
    // starts the next row with the carried columns of the saved one.
    bool continueVariant = false;
    QString cancelCaption = QStringLiteral("取消退出");
    QString continueHint; // "保存并继续录入下一个社会关系"
    QStringList carriedColumns = {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门")};
    // The box that takes the focus after 保存继续 started the next row;
    // empty: the first box.
    QString continueFocus = {};
    // The buttons' captions and hints. The variant: 保存继续, 保存退出 and
    // cancelCaption; otherwise the save button and plainCancelCaption.
    QString continueCaption = QStringLiteral("保存继续");
    QString exitCaption = QStringLiteral("保存退出");
    QString exitHint = QStringLiteral("保存并关闭窗口");
    QString cancelHint = QStringLiteral("不保存直接关闭窗口");
    QString saveCaption = QStringLiteral("保存");
    QString saveHint = {};
    QString plainCancelCaption = QStringLiteral("取消");
    QString plainCancelHint = {};
    // Said ("提示", information icon) after 保存退出 stored the row; empty: nothing.
    QString exitMessage = {};
    // The continue variant without 保存退出 (the window then closes only
    // through its cancel button).
    bool exitButton = true;
    // A save that keeps the window open on the saved row ("保存(&S)"), in
    // the continue variant before the cancel button: successMessage is said.
    // Such a window (and one with the navigation strip) may show a row that
    // is not being edited: its saves then store nothing and 保存继续 only
    // starts the next row.
    QString stayCaption = {};
    // The navigation strip over the rows ("第一个(&F)" ...): never while a
    // row is being inserted; a pending edit passes the window's checks and
    // is stored as a save stores it before the move (a refusal: no move).
    bool navigation = false;
    // The strip moves over the window's own record set of that name
    // instead (a list the window shows beside the row); nothing is stored
    // before a move.
    QString navigationRows = {};
    // Further own record sets no box shows (a talent a detail window reads).
    QStringList ownRowSets = {};
    // Whether the strip is enabled, asked at every showing and after every
    // save; empty: always.
    std::function<bool(const RecordEditForm &form)> navigationEnabled = {};
    // Run at the end of every showing (the own record sets opened, items
    // read); throws DbError, shown.
    std::function<void(RecordEditForm &form)> onShow = {};
    // Run after 保存继续 started the next row (the own record sets reopened).
    std::function<void(RecordEditForm &form)> afterContinue = {};
    // Run whenever an own record set's current row changes, its opening
    // included, with the record set's name (a candidate's job into the row).
    std::function<void(RecordEditForm &form, const QString &rows)> onOwnRowChanged = {};
    // Buttons of the module's own.
    QList<EditButton> buttons = {};
    // Run whenever the window closes, however it closes (a camera it opened).
    std::function<void()> onClose = {};
    // The boxes of one page flow into this many columns side by side.
    int pageColumns = 1;
    // The boxes of a group (one without pages) flow into this many columns
    // side by side; a group not named here has one.
    QHash<QString, int> groupColumns = {};
    // The window's size when it is first shown; empty: 447 x 523 (a layout
    // that needs more room grows it).
    QSize windowSize = {};
    // The edit window shows no employee area (identity boxes, picked
    // employees, batch panel): the rows are tied to no employee.
    bool employeeArea = true;
    // The edit window's objectName ("TfrmAddShgx") and the objectNames of
    // its identity boxes in order (DBEdit1 ...); empty: named by column.
    QString formName;
    QStringList identityNames;
    // Whether the rows carry the job columns besides number, name and department.
    bool jobColumns = true;
    // Whether modifying one row shows the identity boxes above the fields;
    // off when the module's read-only fields show the employee.
    bool identityBoxes = true;

    // Run after the required checks, before any question: a refusal is
    // shown, the window stays open as it is and nothing is written.
    std::function<std::optional<EditRefusal>(const EditState &)> check;
    // The periods the rows store, as (start, end) fields: every row a save
    // stores (each row of a batch, as it is after the batch's changes) is
    // refused when its end lies before its start, the message naming both
    // and nothing written.
    QList<std::pair<QString, QString>> periods = {};
    // Asked once (Yes/No, question icon) before any write, in place of
    // "是否确定进行批量添加？" / "是否确定进行批量修改？", on every kind of
    // save; No writes nothing and leaves the window open. Empty: the batch
    // questions.
    QString question;
    QString questionCaption = QStringLiteral("提示");
    // The icon of that question (a module save's unless questionInformationIcon).
    Prompt::Icon questionIcon = Prompt::Icon::Question;
    // Run on every row a save stores, just before it is stored: after the
    // batch add set the employee's columns, after the batch modify copied
    // the changed columns (on the edited row before its changes are taken).
    std::function<void(RecordSet &, const EditState &)> rowDerive;
    // The picked-employee grid's columns (fields of [选择员工]); empty: 编号,
    // 姓名, 所属部门, 职务, 职称, 工种, 等级, 身份证号.
    QList<GridColumn> pickedColumns;
    // The batch panel's grid columns (fields of the list's rows); empty: the
    // list's own columns.
    QList<GridColumn> batchColumns;
    // Columns of the picked employee -> columns of the row ("所属部门" ->
    // "原部门"), set per employee on a batch add besides the identity
    // columns and never copied from the first row.
    QList<std::pair<QString, QString>> pickedToRow;
    // How a batch add holds the picked employees' archive rows until its
    // commit: Update when its after-write hook changes them (a transfer), so
    // that two such saves of one employee wait for each other.
    Db::RowLock pickedHold = Db::RowLock::Share;
    // A batch modify stores every listed row, so that the after-write hook
    // runs for each, even when no column changed.
    bool batchEveryRow = false;
    // A batch add's own write for the picked employees, in place of a row
    // stored per employee (their columns, rowDerive and the after-write hook
    // are all its own): given the pending row as the operator typed it, the
    // numbers picked in their order and the boxes at the save; it runs
    // inside the save's transaction after the typed departments are checked.
    // When the engine refuses it, all it wrote is undone and the batch is
    // stored a row at a time instead, so that a refusal names the employee
    // as every batch add does.
    std::function<void(RecordSet &row, const QStringList &numbers, const EditState &state)> pickedWrite = {};
    // Tick boxes tied to no field, under the fields.
    QList<EditTick> ticks = {};
    // The module's own save, in place of the window's writes (the row
    // store, the batch add and modify, derive, rowDerive and the
    // after-write hook are all skipped): run after the required checks, the
    // module check and the module question (no batch question is asked),
    // inside one transaction, before the success message. A DbError rolls
    // back everything it wrote, puts the list back as it was, is shown and
    // leaves the window open as it was.
    std::function<void(Db &db, const EditSave &save)> save = {};
    // With a module save: run after its question and before the
    // transaction, to ask the operator what the save still needs (a new
    // number). It may add texts to the state the save is given; false stops
    // the save without a word, nothing written and the window as it was. A
    // DbError is shown and stops the save the same way.
    std::function<bool(Db &db, RecordSet &list, EditState &state)> beforeSave = {};
    // With a module save: when its question is asked (on every save, only
    // while adding or only while editing), and with the information icon in
    // place of the question icon.
    EditField::ShownWhen questionWhen = EditField::ShownWhen::Always;
    bool questionInformationIcon = false;
};

// A module's own action on its list window (a toolbar button or a grid
// menu item).
using ListHandler = std::function<void(RecordListForm &)>;

// One button of a list window's toolbar, or one item of its grid menu.
struct ToolButton {
    enum class Action {
        Add,          // addRecord at once
        AddMenu,      // pops a menu whose item is addRecord (an item: addRecord)
        Edit,
        BatchEdit,
        DeleteOne,
        DeleteMarked,
        Query,        // pops 简单查询 / 高级查询 when the module has the simple find, else 高级查询 at once
        AdvancedQuery, // 高级查询 at once
        ShowAll,
        PrintMenu,    // pops every print item, then every design item (PopupMenu2)
        Print,        // prints the print item `item` at once
        Design,       // designs the print item `item` at once
        DesignMenu,   // pops the design items (PopupMenu4)
        Export,       // pops the four export items
        Import,
        ToggleTree,   // 隐藏部门 / 显示部门
        Close,
        Module,       // runs `handler`
        DetailAdd,    // the detail under the grid: a new row in its edit window
        DetailEdit,   // its current row in its edit window
        DetailDelete, // its current row deleted after the question
    };
    Action action;
    QString objectName;
    QString caption;
    QString hint;
    // Module: what the button runs.
    ListHandler handler = {};
    // Print and Design: which of the module's print items (printItems()).
    int item = 0;
    // Tests the print right first (checkPrintRight: "没有操作权限！").
    bool guarded = false;
    // Shown only in lmManage (the one-toolbar variant's 删除记录).
    bool manageOnly = false;
};

// One report a list prints over its rows: at once from its own button
// (Print) or from the print menu; designed from the print menu or the
// design menu.
struct PrintItem {
    QString caption = {};          // "打印调动单"
    QString templateName = {};     // "diaodongDan"
    QString objectName = {};       // of its print menu entry
    QString designCaption = {};    // "设计调动单"
    QString designObjectName = {};
};

// Run for every row a save or delete writes or removes, inside its
// transaction: what derives from the row changes with it, or nothing does.
// WrittenRow::write tells whether the row was inserted, modified or deleted.
using AfterWrite = std::function<void(Db &db, const WrittenRow &row)>;

// The after-write of the rows one batch add inserts, run once with all of
// them in their order after they are stored, inside its transaction: for a
// module whose afterWrite on inserted rows can be done for many rows at
// once, with the effect afterWrite would have on each of them in turn. A
// batch add then stores its rows many to a statement.
using AfterInserts = std::function<void(Db &db, const QList<WrittenRow> &rows)>;

// The rows that belong to the list's current row, in a grid under the list
// grid ("the jobs of a plan"): a strip with `label` and the current row's
// `labelColumn`, the detail buttons (shown only in lmManage), and the grid
// over a second record set opened by `sql` with the current row's
// `keyColumn` bound. It follows the current row while that row is neither
// inserted nor edited (then it keeps its rows), and is closed with the label
// cleared on an empty list. Its rows are added, modified and deleted in its
// own edit window (`edit`), after the list's guard.
struct DetailSpec {
    QString table;
    QString label;           // "计划名称："
    QString labelColumn;     // "招聘计划"
    QString sql;             // "select * from [招聘计划详细] where zpid=? order by [sid]"
    QString keyColumn;       // "id"
    QString recordName;      // "招聘信息": "是否确定删除当前招聘信息？"
    QList<GridColumn> columns;
    QList<ToolButton> buttons;
    // Values of a new detail row, given the list's current row.
    std::function<void(RecordSet &detail, const RecordSet &list)> newRowDefaults;
    QString addEditCaption;  // "添加招聘信息"
    QString editCaption;     // "修改招聘信息"
    EditSpec edit;
};

// One page of read-only rows under the grid (see RecordModule::detailPages),
// its grid showing the columns alone, without row numbers.
struct DetailPage {
    QString title;     // "初选历史"
    QString sql;       // "select 初选结果,... from [招聘初选] where rcid=?"
    QString keyColumn; // "id"
    QList<GridColumn> columns;
};

// The monthly-sheet variant of a list (the attendance sheet): one row per
// employee and month, a numbered column per item, and a month's lock.
//   - Item columns: the grid lists <itemPrefix>1 .. <itemPrefix><itemCount>
//     among its columns; every showing hides them all, then shows, titles and
//     sizes those whose item (a row of itemTable: [序号], the name column,
//     [初始值] the width, [是否显示]) is shown. A 序号 outside the range shows
//     nothing.
//   - The month combo ("Panel2", "ComboBox1", monthLabel) above the grid,
//     filled at every showing newest first and empty after every opening: a
//     choice lists that month's rows of the scope, and the trees then filter
//     within that month; 全部记录, the trees' root nodes and the query empty it.
//   - The lock: the current row's lock column, read whenever the current
//     row changes (not while it is edited); in lmManage a locked row makes
//     the grid read-only; locked rows are yellow.
//   - The grid shows no row numbers, is edited in place in lmManage (a row is
//     stored when it is left, and when the window closes), and Enter moves
//     to the next column, stopping at the last.
struct MonthlySheet {
    QString itemTable;        // "考勤项目"
    QString itemNameColumn;   // "考勤项目"
    QString itemPrefix;       // "考勤"
    int itemCount = 60;
    // The item's column width; its decimals (the item column's display
    // format "0", "0.0" … "0.000000"; empty: the column's own format).
    QString itemWidthColumn = QStringLiteral("初始值");
    QString itemDecimalsColumn;
    // A sheet of several groups (the salary sets: "工资帐套"): the rows,
    // months, items and locks of the group the opener chose
    // (RecordListForm::setSheetGroup) alone; empty: one sheet for all.
    QString groupColumn;
    QString monthColumn = QStringLiteral("所属月份");
    QString lockColumn = QStringLiteral("锁定");
    QString monthLabel;       // "考勤月份："
    QString lockedMessage;    // "当前考勤月份已经锁定！"
    // The order within one month's rows.
    QString monthOrder = QStringLiteral(" order by [员工编号]");
};

// A month-wide run of a monthly sheet (RecordListForm::runMonthWide): its
// texts, with %1 standing for the month, and its work.
struct MonthRun {
    QString noMonthMessage;  // "请选择要汇总的考勤月份！"
    QString question;        // "是否确定汇总【%1】考勤信息？"; empty: asked before the run
    Prompt::Icon questionIcon = Prompt::Icon::Exclamation;
    QString doneMessage;     // "%1考勤信息汇总完毕！"
    Prompt::Icon doneIcon = Prompt::Icon::Information;
    // Runs inside the run's transaction; throws DbError.
    std::function<void(Db &db, const QString &month)> work;
};

// A column of a list's row whose value decides whether the row and its
// detail rows may still change (a plan's status): the values that allow it,
// and the message that refuses it.
struct EditGuard {
    QString column;
    QStringList allowed;
    QString refusal;

    bool allows(const QVariant &value) const { return allowed.contains(value.toString()); }
    // "[column] in ('…','…')": the same test in SQL, true for the allowed values only.
    QString condition() const;
};

// Everything a record list window needs to know of its module; each module
// describes itself once and the two windows do the rest.
//
// Beyond the standard windows a module may describe: its columns' text
// colour and weight (GridColumn::textColor, bold); both toolbars, with its
// own buttons (ToolButton::Action::Module and a handler) and buttons that
// test the print right first (guarded); several reports (prints), printed
// at once (Print, item) or from the print menu and designed from the print
// or design menu, and whether printing keeps a pending edit; a grid menu
// for the manage mode; in its edit window read-only boxes, tick-box fields,
// its own check and question, a hook per stored row (rowDerive), the picked
// grid's and the batch panel's columns and the picked columns it maps onto
// the row, and checks of numbers and dates in the record set's words
// (numberRefusal, dateRefusal). The after-write hook sees which boxes were
// ticked (WrittenRow::ticked); the whole save, hooks included, is one
// transaction. Edit boxes may show only while adding
// or only while editing, be unbound (read by the save from EditState), and
// tick boxes may keep their state while the program runs or stand tied to no
// field (EditSpec::ticks); a module save (EditSpec::save) may replace the
// window's writes, after asking the operator what it still needs
// (beforeSave); adding may open the edit window over the picked employees
// without a row (RecordListForm::addForPicked); the simple find searches the
// module's own number and name columns; the query dialog may offer fewer
// sort fields than query fields. A module with a picture shows it under the
// trees (pictureColumn) and edits it in a picture field (EditField::Kind::
// Picture); a batch add gives every picked employee the picture; the batch
// panel's find button may carry the module's caption (EditSpec::findCaption).
// A module may select its own columns (selectList) and be unscoped: its
// trees and lists cover the whole company, only 高级查询 keeps to the scope.
// A statement a list opens, its values bound.
struct ListStatement {
    QString sql;
    QVariantList binds = {};
};

// A tree the module builds in place of its category tree (a plan tree of
// plans and their jobs), with the filter combo above it ("Panel2",
// "ComboBox1"; the sheet's month panel): at every showing the combo is set
// to `filterAll` and the tree rebuilt, the rows left as they are. A click on
// a node lists what `click` gives for the node and the combo's text (nullopt:
// nothing changes); a choice in the combo lists `filterRows` of its text,
// `filterAll` what 全部记录 lists. Without filter items the tree stands
// alone, without the combo, and `click` is given an empty filter.
struct ModuleTree {
    std::function<void(Db &db, QTreeWidget &tree)> build;
    std::function<std::optional<ListStatement>(const QTreeWidgetItem &node, const QString &filter)> click;
    QString filterLabel;       // "初选结果："
    QStringList filterItems;   // 通过, 未通过, 全部
    QString filterAll;         // 全部
    std::function<ListStatement(const QString &filter)> filterRows;
};

struct RecordModule {
    QString table;
    // The employee's number and name columns of the module's rows, which
    // the simple find searches (the leavers carry the archive's own).
    QString numberColumn = QStringLiteral("员工编号");
    QString nameColumn = QStringLiteral("员工姓名");
    // Order of the department filter ("[员工编号]"), and of the full list and
    // category filter (empty for none).
    QString keyOrder = QStringLiteral(" order by [员工编号]");
    QString listOrder;
    // The columns every list of the module selects ("编号,姓名,所属部门,银行账号");
    // empty: every column.
    QString selectList = {};
    // An unscoped module: its trees cover the whole company and are read
    // from the database at every showing, never from the cache (the
    // department tree: the company's name, then every root department with
    // its whole subtree, expanded; the attribute tree: the company's name,
    // then the attributes); its lists (全部记录, the tree filters, the simple
    // find) carry no scope, only 高级查询 does through its condition. Every
    // showing lists all rows. A department node lists its path and the
    // paths below it, the company's node every row; an attribute value its
    // rows, an attribute node nothing.
    bool unscoped = false;
    QString recordName; // "培训记录": "是否确定删除当前培训记录？"
    QList<GridColumn> columns;
    int frozenColumns = 4;

    QString categoryTab = QStringLiteral("属性列表");
    QString departmentTab = QStringLiteral("部门列表");
    // The department tab comes first and is shown first.
    bool departmentTabFirst = false;
    // The order of the category filter, apart from listOrder (全部记录);
    // nullopt: listOrder.
    std::optional<QString> categoryOrder = std::nullopt;
    QList<CategoryNode> categories;
    // The attribute tree (职务, 职称, 工种, 等级 ...) as category tree; a value
    // under an attribute the table has no column for (性别 in a table without
    // one) filters nothing.
    bool attributeCategories = false;

    QueryFields queryFields;
    // The query fields read at every 高级查询 in place of queryFields
    // (the archive's from [人事档案界面]); throws DbError.
    std::function<QueryFields(Db &db)> queryFieldsAt = {};
    QString queryTitle; // "培训管理_高级查询"
    bool easyQuery = false;
    QList<RowColorRule> colorRules;

    // Toolbar captions of the full toolbar.
    QString addCaption;        // "添加培训"
    QString queryCaption;      // "培训查询"
    QString addEditCaption;    // edit window caption when adding: "添加单个人员培训"
    QString editCaption;       // "修改单个培训记录"
    QString batchEditCaption;  // "批量修改培训记录"
    QString importCaption;     // "导入数据_培训管理"
    QString reportTemplate;    // "peixun"
    QString printCaption;      // "打印培训报表"
    QString designCaption;     // "设计培训报表"

    // The full toolbar (lmManage), left to right; empty: the full toolbar
    // of the captions above.
    QList<ToolButton> toolbar;
    // The reduced toolbar (lmQuery, lmReport), left to right; empty: the
    // standard one (standardReducedToolbar). Its objectNames differ from
    // the full toolbar's.
    QList<ToolButton> reducedToolbar;
    // The grid's context menu (PopupMenu6), attached only in lmManage;
    // empty: none. Each item runs its action as the toolbar button of that
    // action does, without the button's menu.
    QList<ToolButton> gridMenu;
    // Items of the add button's menu (AddMenu) after 添加 itself (objectName
    // "N1"), each running its module handler ("添加培训计划中的人员").
    QList<ToolButton> addMenuItems;
    // The reports; empty: the one of reportTemplate, printCaption and designCaption.
    QList<PrintItem> prints;
    // Printing leaves a pending edit of the list as it is (the standard
    // print cancels it first).
    bool printKeepsEdit = false;
    // Printing and designing store a pending edit of the list first; a
    // refused store is shown and nothing prints.
    bool printPostsEdit = false;
    // The print menu puts the designs under its submenu 报表设计.
    bool designSubmenu = false;
    // The print menu holds the designs after the reports; off: the reports
    // alone (the designs stay in the design menu).
    bool designsInPrintMenu = true;
    // 添加 takes only the first picked employee and opens the edit window on
    // that one row (no batch add).
    bool singleEmployeeAdd = false;
    // The grid's find dialog (Ctrl+F).
    bool gridFind = false;
    // One toolbar in every mode (no reduced strip): its manageOnly buttons
    // show in lmManage only, where the grid is edited in place (a row is
    // stored when it is left, and when the window closes); elsewhere the
    // grid is read-only.
    bool oneToolbar = false;
    // The grid takes one row at a time (no marking of several rows).
    bool singleSelect = false;
    // The reduced toolbar's objectName.
    QString reducedBarName = QStringLiteral("Panel1");
    // What a double-click on the grid runs; empty: 单个修改 (editRecord).
    ListHandler doubleClick = {};
    // The monthly-sheet variant (see MonthlySheet).
    std::optional<MonthlySheet> sheet = std::nullopt;

    // Rows tied to no employee (recruitment plans): no department tree (the
    // category tree stands alone, no page control); a showing reads only the
    // category tree; a category value lists its rows by a bound value, a top
    // node changes nothing; the query is the one over the module's own
    // fields (RecordServices::fieldQuery); 添加 appends a row with the
    // module's defaults without the employee picker; the edit window shows
    // no employee area (EditSpec::employeeArea off).
    bool noEmployee = false;
    // Checked before 修改 (editRecord) and every detail action on the current
    // row: a message refuses ("提示", exclamation icon) and nothing changes.
    // Checked again in the database as the row or a detail row is written.
    std::optional<EditGuard> editGuard = {};
    // Rows tied to no employee: every showing lists all rows after it read
    // the category tree (the window loads its own data).
    bool showListsAll = false;
    // Rows tied to no employee: a tree of the module's own in place of the
    // category tree (see ModuleTree).
    std::optional<ModuleTree> tree = std::nullopt;
    // A double-click on the grid (and on the detail's grid) does nothing.
    bool noDoubleClick = false;
    // The print items do nothing on an empty list.
    bool printNeedsRows = false;
    // The grid's row-number column, and its first column in the data
    // module's first-column colour (off: the odd rows' colour alone).
    bool rowNumbers = true;
    bool firstColumnColour = true;
    // The rows of the current row, under the grid.
    std::optional<DetailSpec> detail = std::nullopt;
    // Read-only rows of the current row as pages under the grid (a talent's
    // selection history), each opened by its statement with the current
    // row's key bound; closed while the list is empty or its row inserted.
    QList<DetailPage> detailPages = {};

    // The blob column whose JPEG picture the list shows under its trees
    // (certificates: "image"); empty: no picture panel. The panel
    // ("picturePanel") holds the picture "Image3", scaled to fit, or the
    // text "没有图片" when the list is empty, its row is being added, or the
    // column holds no picture that decodes; it follows the current row. Its
    // buttons: 放大图片 ("SpeedButton19", the picture viewer; nothing without
    // a picture) and 打开图片 ("SpeedButton20", RecordPicture::open). 隐藏部门
    // hides it with the trees.
    QString pictureColumn = {};
    // The picture panel beside the detail pages, without buttons, showing
    // pictureEmptyText behind the picture; above it a strip with
    // "【" + pictureNameColumn + "】" of the current row (empty for Null).
    bool pictureBesideDetails = false;
    QString pictureEmptyText = QStringLiteral("没有图片");
    QString pictureNameColumn = {};

    // Values of a new row (training: cost and hours 0, both dates today).
    std::function<void(RecordSet &)> newRowDefaults;
    // Run at every showing of the list window before its trees load, e.g.
    // applyArchiveTitles over the grid of archive columns; throws DbError.
    std::function<void(Db &db, DataGrid &grid)> onShow;
    AfterWrite afterWrite;
    // afterWrite of a batch add's rows at once; empty: afterWrite on each.
    AfterInserts afterInserts;
    EditSpec edit;
    // The window 修改 opens when it is not the add window (its own boxes,
    // buttons and save); empty: `edit` does both.
    std::optional<EditSpec> modifyEdit = std::nullopt;
};

// The toolbar a module shows when it describes none.
QList<ToolButton> standardToolbar(const RecordModule &module);
// The reduced toolbar a module shows when it describes none: 查询 (高级查询
// at once), 全部记录, 报表打印 and 导出数据 (both guarded), 隐藏部门, 关闭窗口.
QList<ToolButton> standardReducedToolbar(const RecordModule &module);
// The module's reports in order.
QList<PrintItem> printItems(const RecordModule &module);

// Shorthands of module descriptions.
// A column titled with its field's name.
GridColumn moduleColumn(const QString &field, int width);
// A column in its own text colour, bold or not.
GridColumn styledColumn(GridColumn column, const QColor &text, bool bold);
// A column whose footer reads "合计", the label of a row count beside it.
GridColumn totalLabelColumn(const QString &field, int width);
// A column whose footer counts the rows.
GridColumn rowCountColumn(const QString &field, int width);
// The employee's number and name columns, 70 wide each, with "合计" under
// the number and the row count under the name.
QList<GridColumn> employeeColumns(const QString &number = QStringLiteral("员工编号"),
                                  const QString &name = QStringLiteral("员工姓名"));
// A box; without an objectName it is named by its field.
EditField editField(const QString &field, const QString &label, EditField::Kind kind, const QString &objectName = {});
// A box shown but never edited.
EditField readOnlyField(EditField field);
// A box whose trimmed text may not be empty at a save: `message` says so.
EditField requiredField(EditField field, const QString &message);
// A box enabled by its tick box `tickName` captioned `caption`.
EditField tickedField(EditField field, const QString &caption, const QString &tickName);
// The refusal of a box whose text is not empty and is no number: the record
// set's own words "【<field>】必须输入数字！", the focus on the box.
std::optional<EditRefusal> numberRefusal(const EditState &state, const QString &field);
// The same for text that is no calendar date ('yyyy-mm-dd', 2024-02-30 is
// none): "【<field>】不是正确的日期！".
std::optional<EditRefusal> dateRefusal(const EditState &state, const QString &field);
// A toolbar button or grid menu item; `item` is the print item of Print and
// Design, `guarded` tests the print right first.
ToolButton toolButton(ToolButton::Action action, const QString &objectName, const QString &caption, int item = 0,
                      bool guarded = false);
// A toolbar button or grid menu item that runs the module's own `handler`.
ToolButton moduleButton(const QString &objectName, const QString &caption, ListHandler handler);
