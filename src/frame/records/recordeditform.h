#pragma once

#include "recordmodule.h"

#include "platform/db/recordset.h"
#include "platform/ui/navigationstrip.h"

#include <QDialog>
#include <QHash>

#include <functional>

class DataGrid;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class FieldBindings;
class FieldEditor;
class PictureEditor;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class EmployeesGone;
class RecordListForm;
struct ShellContext;

// The window a record module adds and modifies rows in. It has no row of
// its own: its boxes edit the list window's current row. Its top area shows
// one of three views: the picked employees (adding for them), the batch
// panel (copying changes onto the list's rows) or the current row's identity
// (modifying one row).
class RecordEditForm : public QDialog {
    Q_OBJECT
public:
    enum class View { Picked, Batch, Identity };

    // The window of the list's rows, or with `detail` the window of the
    // detail rows `detailRows` under the list (its own EditSpec).
    // With `ownSpec` the window of the list's rows described by it (the
    // module's modifyEdit).
    RecordEditForm(ShellContext &ctx, RecordListForm &list, QWidget *parent = nullptr, const DetailSpec *detail = nullptr,
                   RecordSet *detailRows = nullptr, const EditSpec *ownSpec = nullptr);
    ~RecordEditForm() override;

    // Sets the view and caption before the list shows the window.
    void prepare(View view, const QString &caption);
    // After prepare: the pending row's employee came from the pick list, so
    // the save takes his identity from the archive as it is then.
    void identityFromPick() { m_identityFromPick = true; }
    View view() const { return m_view; }
    RecordSet &picked() { return m_picked; }
    QWidget *fieldWidget(const QString &field) const { return m_widgets.value(field); }
    // A field's tick box (null when it has none) and whether it is ticked.
    QCheckBox *tickBox(const QString &field) const { return m_ticks.value(field); }
    bool isTicked(const QString &field) const;
    // The ticked fields and tick boxes and the boxes' texts, as a save sees them.
    EditState editState() const;
    // Adding: the list's row is not being edited (a new row, or none).
    bool isAdding() const;
    // A tick box of EditSpec::ticks by objectName (null when there is none).
    QCheckBox *plainTick(const QString &objectName) const { return m_plainTicks.value(objectName); }
    // The rows the boxes edit, the list window, the navigation strip (null
    // without one) and the picture box of a picture field.
    RecordSet &rows() const { return m_rows; }
    RecordListForm &list() const { return m_list; }
    NavigationStrip *navigation() const { return m_navigation; }
    QLabel *pictureBox(const QString &field) const;
    // An own record set of the window by name (EditField::rows); null for
    // none. The module opens it; its boxes and grids follow its current row.
    RecordSet *ownRows(const QString &name) const;
    // The module buttons that disable and the navigation strip enabled
    // again by their predicates.
    void refreshEnabled();

public Q_SLOTS:
    // "保存": the required checks, then by view: one row per picked employee,
    // the changes onto the list's rows, or the one row.
    void saveBatch();
    // "取消": the pending row is cancelled and the window closes. Esc and
    // the close box (reject) do the same after closing an open list first
    // and asking "数据还没有保存，是否确定关闭窗口？" when anything was typed.
    void cancelEdit();
    // The variant's buttons.
    void saveContinue();
    void saveExit();
    // "保存(&S)": the pending row stored, successMessage said, the window
    // left open on it; nothing pending: nothing happens.
    void saveStay();
    // The batch panel: narrow the list with its query, or show all its rows.
    void findRows();
    void allRows();
    // A click on a date box: the date dialog fills the box's column.
    void pickDateFor(const QString &field);
    void pickDepartmentFor(const QString &field);
    // The buttons of a picture field: 选择图片, 放大图片, 取消图片, 打开图片.
    void choosePictureFor(const QString &field);
    void zoomPictureFor(const QString &field);
    void clearPictureFor(const QString &field);
    void openPictureFor(const QString &field);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    // The groups, pages and columns the boxes stand in; the window's own
    // form for the boxes of no group.
    QHash<QString, QFormLayout *> layOutForms(QVBoxLayout *column);
    // Boxes flowing into `columns` forms side by side in `row`.
    static void flowIntoForms(const QList<const EditField *> &boxes, int columns, QHBoxLayout *row,
                              QHash<QString, QFormLayout *> &forms);
    QPushButton *moduleButton(const EditButton &button, QWidget *parent);
    // Whether the window may show a row that is not being edited.
    bool keepsOpen() const;
    // The navigation strip's check before a move.
    bool readyToMove(RecordNavigation::Move how);
    bool checkRequired();
    // What the boxes show as the row comes up, and whether the operator has
    // changed any box or tick since.
    void rememberShown();
    bool typedSinceShown() const;
    // The required checks, then the module's check, then the values the
    // save would store, then the periods: all before anything is asked.
    bool checkAll();
    // Every value of the pending row its column cannot hold, the amounts
    // the save derives from the typed ones included (EditSpec::derive, tried
    // and put back), refused naming the box as it is labelled.
    bool checkValues();
    // The periods (EditSpec::periods) of the pending row, before anything
    // is asked or written; a refusal is said at the period's end.
    bool checkPeriods();
    // The name a field's box is shown by, for messages.
    QString shownName(const QString &field) const;
    bool savePending();
    bool writePicked(const EditState &state);
    bool runModuleSave();
    // Runs `work` as one all-or-nothing write over the window's rows; a
    // check's refusal is said at its field, a database failure shown, and
    // either gives false.
    bool writeAllOrNothing(const std::function<void()> &work);
    // A save the database refused, in the operator's words: the action, the
    // row's employee and that nothing was saved.
    QString saveFailure() const;
    // A save refused for picked employees who left the archive: says so and
    // offers to take them out of the pick, so the others can be saved.
    void offerToUnpick(const EmployeesGone &refusal);
    void focusField(const QString &field);
    void resetTicks();
    // Shows the boxes of the current mode, hides the others.
    void applyShownWhen();
    bool isShown(const EditField &f) const;
    // Inside the save's transaction: every department box in use that was
    // typed into holds a department of [部门设置] (held until the commit);
    // else SaveRefused naming the field, which takes the focus.
    void holdTypedDepartments(Db &db, const EditState &state) const;
    void setInputText(const QString &field, const QString &text);
    QString inputText(const QString &field) const;
    const EditField *fieldSpec(const QString &field) const;
    // The key of a kept tick box's state, unique per edit window.
    QString keptKey(const QString &boxName) const;
    QWidget *buildField(const EditField &f, QWidget *parent);
    // The box's hooks: onEdited after the operator's changes, the look-up
    // of a chosen combo item.
    void followEdits(const EditField &f, FieldEditor *editor);
    void fieldEdited(const QString &field);
    void lookUp(const QString &field);
    // The picker button of a box: the picked row's columns into the row.
    void pickCodeFor(const QString &field);
    // The box in a row with its picker button and its suffix after it.
    QWidget *withBeside(const EditField &f, QWidget *box, QWidget *parent);
    // A box taking and losing the focus: its onEnter and onLeave hooks.
    void enterField(const QString &field);
    void leaveField(const QString &field);
    void browseFileFor(const QString &field);
    QWidget *buildGrid(const EditField &f, QWidget *parent);
    PictureEditor *pictureEditor(const QString &field) const;
    // The first picture field's column; empty when the module has none.
    QString pictureField() const;
    void fillFromStatement(QComboBox *combo, const QString &sql);
    // The bindings a box belongs to (its own record set's, else the row's)
    // and the column it shows.
    FieldBindings *bindingsOf(const EditField &f) const;
    static QString columnOf(const EditField &f);
    // The operator's department scope, which every employee written must lie in.
    QString scope() const;

    ShellContext &m_ctx;
    RecordListForm &m_list;
    // The rows the boxes edit and how: the list's, or the detail's.
    RecordSet &m_rows;
    const EditSpec &m_spec;
    const DetailSpec *m_detail;
    // The module's after-write hook; none for the detail rows.
    AfterWrite m_after;
    View m_view = View::Identity;
    EditState m_shown;
    bool m_identityFromPick = false;
    RecordSet m_picked;
    QStackedWidget *m_top;
    DataGrid *m_pickedGrid;
    // The size the window opens at; it is never taller.
    QSize m_opening;
    DataGrid *m_batchGrid;
    FieldBindings *m_bindings;
    QHash<QString, QWidget *> m_widgets;
    // The box of each field (none for a grid).
    QHash<QString, FieldEditor *> m_editors;
    // The input of each field (a department's box, not its row) and the tick boxes.
    QHash<QString, QWidget *> m_inputs;
    QHash<QString, QCheckBox *> m_ticks;
    QHash<QString, QCheckBox *> m_plainTicks;
    QFormLayout *m_form = nullptr;
    NavigationStrip *m_navigation = nullptr;
    // The form each box stands in (the window's or its group's).
    QHash<QString, QFormLayout *> m_fieldForms;
    // The own record sets and their bindings, by name.
    QHash<QString, RecordSet *> m_ownRows;
    QHash<QString, FieldBindings *> m_ownBindings;
    QList<std::pair<QPushButton *, std::function<bool(const RecordEditForm &)>>> m_disabling;
};
