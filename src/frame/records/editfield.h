#pragma once

#include "platform/ui/recordsetmodel.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class Db;
class RecordEditForm;
class RecordSet;

// The boxes of a module's edit window and what its hooks are given: the
// state of the boxes at a save, a check's refusal, a written row.

// What the edit window shows at a save: the fields whose tick box is
// ticked and the objectNames of the ticked EditTick boxes, and the text of
// every module box by field, unbound boxes included (shown or not).
struct EditState {
    QStringList ticked = {};
    QHash<QString, QString> texts = {};
    // Whether the window is adding (the list's row is not being edited).
    bool adding = false;
    // The edit window the state was read from; its list() reaches the list
    // window and its rows. Null only for a state made up outside a window.
    const RecordEditForm *form = nullptr;
    // The operator's department scope: every employee a save writes about
    // must lie in it as the archive holds him at the save.
    QString scope = {};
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
        Check,      // a tick box over a yes/no column, captioned by `label`: "1" ticked, "0" not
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
    std::function<void(RecordEditForm &form, RecordSet &row, const WrittenRow &chosen)> lookupDone = {};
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
