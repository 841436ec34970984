#pragma once

#include "frame/records/editfield.h"
#include "platform/db/db.h"
#include "platform/db/dberror.h"
#include "platform/ui/prompt.h"

#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// How a module's edit window looks and saves: its boxes (EditField), tick
// boxes and buttons, its checks and questions, and the hooks of its save.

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
    // What a save adding rows does, as a refusal of the database names it:
    // "办理员工复职" reads "办理员工复职（编号：1001）失败，没有保存任何内容。".
    // Empty, and for a save of a modified row: "保存" and the list's record
    // name ("保存培训记录（员工编号：E4）失败，…").
    QString addFailedAction = {};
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
