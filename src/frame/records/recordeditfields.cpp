// The boxes of the record edit window: each built by createFieldEditor and
// tied to its column and hooks, the pickers beside them, and what the date,
// department, file and picture buttons do to the row.
#include "recordeditform.h"

#include "codepicker.h"
#include "fieldeditors.h"
#include "recordservices.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/ui/binders.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dialogplacement.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/recordsetmodel.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QScreen>
#include <QToolButton>

using namespace Qt::StringLiterals;

// Null when the field has no editor or one of another kind, because pictureEditor casts; a caller
// has to test the result.
QLabel *RecordEditForm::pictureBox(const QString &field) const
{
    const PictureEditor *picture = pictureEditor(field);
    return picture ? picture->picture() : nullptr;
}

// Returns the widget to lay out, which need not be the input: file, picture and department kinds
// return the editor's own widget, and a field with a picker or suffix returns a row around its
// box. m_inputs keeps the input itself, so focus, lookups and picks still reach it. The file,
// picture and department cases return early and skip the shared colour, bold and required-field
// styling further down.
QWidget *RecordEditForm::buildField(const EditField &f, QWidget *parent)
{
    // A grid leaves before the maps are filled, so inputText gives an empty string for its field.
    if (f.kind == EditField::Kind::Grid)
        return buildGrid(f, parent);
    // A read-only date is a plain line: no dialog.
    const bool plainDate = f.readOnly && (f.kind == EditField::Kind::Date || f.kind == EditField::Kind::PickedDate);
    FieldEditor *editor = nullptr;
    if (plainDate) {
        // createFieldEditor chooses by kind, so a copy is changed to Text while f keeps its date
        // kind. The switch below therefore has to map plainDate to Text again, or the plain line
        // would be given a date pick.
        EditField line = f;
        line.kind = EditField::Kind::Text;
        editor = createFieldEditor(line, parent);
    } else {
        editor = createFieldEditor(f, parent);
    }
    m_editors.insert(f.field, editor);
    m_inputs.insert(f.field, editor->input());
    // The column name is captured by value since the callback outlives this call; fieldEdited
    // finds the spec again by that name.
    const auto edited = [this, field = f.field] { fieldEdited(field); };
    switch (plainDate ? EditField::Kind::Text : f.kind) {
    case EditField::Kind::File:
        editor->setOnPick([this, field = f.field] { browseFileFor(field); });
        bindingsOf(f)->bind(editor->input(), columnOf(f));
        followEdits(f, editor);
        return editor->widget();
    case EditField::Kind::Picture: {
        // The cast is unchecked: it relies on createFieldEditor making a PictureEditor for this
        // kind, so the two must change together.
        auto *picture = static_cast<PictureEditor *>(editor);
        // A picture may belong to a record set other than the edited row; when f.rows yields none,
        // the main row serves.
        RecordSet *own = ownRows(f.rows);
        picture->attach(m_rows, *m_bindings, own ? *own : m_rows, m_ctx.windows);
        picture->setReadOnly(f.readOnly);
        picture->setOnChanged(edited);
        for (const EditButton &b : m_spec.buttons) {
            if (b.pictureField == f.field)
                picture->addButton(moduleButton(b, picture->widget()));
        }
        bindingsOf(f)->bind(picture->picture(), columnOf(f));
        return picture->widget();
    }
    case EditField::Kind::Department:
        editor->setOnPick([this, field = f.field] { pickDepartmentFor(field); });
        editor->input()->setToolTip(f.hint);
        if (f.readOnly) {
            editor->setReadOnly(true);
            editor->input()->setStyleSheet(u"background: %1;"_s.arg(winColor(13106424).name()));
        }
        // An unbound box has no column behind it: its text lives in the box, and the pick methods
        // write it back through setInputText.
        if (!f.unbound)
            bindingsOf(f)->bind(editor->input(), columnOf(f));
        return editor->widget();
    case EditField::Kind::Date:
    case EditField::Kind::PickedDate:
        editor->setOnPick([this, field = f.field] { pickDateFor(field); });
        break;
    case EditField::Kind::TypedDate:
        // Typed only: no date dialog, the same typing as every date box.
        static_cast<DateEditor *>(editor)->box()->setPlaceholderText(u"yyyy-mm-dd"_s);
        break;
    default:
        break;
    }
    QWidget *w = editor->input();
    if (!f.hint.isEmpty())
        w->setToolTip(f.hint);
    // QComboBox::activated is sent for the operator's choice, not for a change made by code, so
    // loading a row into the box does not move the focus.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !f.focusOnChoice.isEmpty())
        connect(combo, &QComboBox::activated, this, [this, next = f.focusOnChoice] { focusField(next); });
    if (f.textColor.isValid()) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Text, f.textColor);
        w->setPalette(palette);
    }
    if (f.bold) {
        QFont font = w->font();
        font.setBold(true);
        w->setFont(font);
    }
    // Read-only is tested before the required message, so a field with both gets the read-only
    // background and not the required one.
    if (f.readOnly) {
        // Shown, never edited.
        editor->setReadOnly(true);
        w->setStyleSheet(u"background: %1;"_s.arg(winColor(13106424).name()));
    } else if (!f.requiredMessage.isEmpty()) {
        w->setStyleSheet(u"background: #FFF3D6;"_s);
    }
    if (!f.unbound)
        bindingsOf(f)->bind(w, columnOf(f));
    followEdits(f, editor);
    if (!f.picker.isEmpty() || !f.suffix.isEmpty())
        return withBeside(f, w, parent);
    return w;
}

// A read-only grid over an own record set; no input.
QWidget *RecordEditForm::buildGrid(const EditField &f, QWidget *parent)
{
    // Unlike a picture, a grid has no fallback to the main row: it shows what ownRows gives for
    // f.rows.
    auto *grid = new DataGrid(parent);
    grid->setObjectName(f.objectName.isEmpty() ? f.field : f.objectName);
    grid->setRecordSet(ownRows(f.rows));
    grid->setColumns(f.gridColumns);
    grid->setReadOnly(true);
    grid->setToolTip(f.hint);
    // A few rows show however many boxes the window holds besides.
    const int rowHeight = grid->view()->verticalHeader()->defaultSectionSize();
    // Four rows are added to the grid's own minimum: with rows 30 pixels high, 120 pixels more
    // than the hint.
    grid->setMinimumHeight(grid->minimumSizeHint().height() + 4 * rowHeight);
    // The hook is copied into the connection and is given the form; the index of the clicked row
    // is dropped.
    if (f.onDoubleClick)
        connect(grid, &DataGrid::rowDoubleClicked, this, [this, run = f.onDoubleClick](int) { run(*this); });
    return grid;
}

// Puts the box, its pick button and its suffix in one row. The box moves under the new widget and
// has the sole stretch, so spare width goes to it.
QWidget *RecordEditForm::withBeside(const EditField &f, QWidget *box, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setParent(row);
    layout->addWidget(box, 1);
    if (!f.picker.isEmpty()) {
        auto *button = new QToolButton(row);
        button->setText(u"..."_s);
        // Without a name in the spec the button takes its box's name: a box "code" gets the button
        // "codePicker".
        button->setObjectName(f.pickerButton.isEmpty() ? box->objectName() + u"Picker"_s : f.pickerButton);
        button->setToolTip(f.pickerHint);
        connect(button, &QToolButton::clicked, this, [this, field = f.field] { pickCodeFor(field); });
        layout->addWidget(button);
    }
    if (!f.suffix.isEmpty())
        layout->addWidget(new QLabel(f.suffix, row));
    return row;
}

// Runs the modal picker and copies the chosen row into the edited one, in three steps: the mapped
// columns, then lookupDone, then the focus. A cancelled pick returns before edit(), so it does not
// put the row into editing.
void RecordEditForm::pickCodeFor(const QString &field)
{
    const EditField *f = fieldSpec(field);
    QWidget *box = m_inputs.value(field);
    auto *picker = f ? m_ctx.windows.as<CodePicker>(f->picker) : nullptr;
    if (!picker || !box)
        return;
    // Under its box, as a drop-down opens; above the box where the screen
    // has no room below it, and wholly on the screen either way.
    const QPoint under = box->mapToGlobal(QPoint(0, box->height()));
    QPoint at = under;
    if (const QScreen *screen = box->screen()) {
        const int frameHeight = DialogPlacement::frameSize(picker).height();
        // QRect::bottom() is the last pixel inside, hence the + 1. With 1040 pixels available from
        // 0, a box from 876 to 900 and a frame 200 high, 900 + 200 passes 1040, so the picker
        // opens at 876 - 200 = 676.
        if (under.y() + frameHeight > screen->availableGeometry().bottom() + 1)
            at.setY(box->mapToGlobal(QPoint(0, 0)).y() - frameHeight);
    }
    picker->move(DialogPlacement::keptOnScreen(picker, at));
    picker->exec();
    if (!picker->isOk)
        return;
    RecordSet &rs = m_rows;
    RecordSet &from = picker->recordSet();
    try {
        if (!rs.isEditing())
            rs.edit();
        // Copied before lookupDone runs, so the hook finds the target columns already filled and
        // may build on them or override them.
        for (const auto &[source, target] : f->lookupCopied)
            rs.setValue(target, from.value(source));
        if (f->lookupDone) {
            // Values are appended in the order of the field names, as the two lists are matched by
            // position.
            WrittenRow chosen{from.fieldNames(), {}};
            for (const QString &c : chosen.fields)
                chosen.values.append(from.value(c));
            f->lookupDone(*this, rs, chosen);
        }
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"选择【%1】失败，没有填入任何内容。"_s.arg(field));
        return;
    }
    // The box the pick leads to is there to be typed into: what it holds is
    // selected, so the first key replaces it.
    if (QWidget *next = m_inputs.value(f->pickFocus)) {
        next->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(next))
            line->selectAll();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(next))
            spin->selectAll();
    }
}

// Joins up to three things to an input: the change hook, the table lookup of a combo, and the
// enter and leave hooks through the form's event filter.
void RecordEditForm::followEdits(const EditField &f, FieldEditor *editor)
{
    QWidget *w = editor->input();
    // Joined after the binding, so the row holds what was typed; a memo's
    // changes run no hook.
    if (f.onEdited && f.kind != EditField::Kind::Memo)
        editor->setOnChanged([this, field = f.field] { fieldEdited(field); });
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !f.lookupTable.isEmpty())
        connect(combo, &QComboBox::activated, this, [this, field = f.field] { lookUp(field); });
    if (f.onEnter || f.onLeave) {
        QWidget *focusable = w;
        // In an editable combo the inner line edit takes the keyboard focus, so the filter has to
        // sit there. The column name is stored on that same widget, which is not the one kept in
        // m_inputs.
        if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
            focusable = combo->lineEdit();
        focusable->setProperty("korvanField", f.field);
        focusable->installEventFilter(this);
    }
}

// Runs the field's hook while the row is being edited; a change reported in any other state is
// ignored. Picks that write the row directly call this themselves after setting the value.
void RecordEditForm::fieldEdited(const QString &field)
{
    RecordSet &rs = m_rows;
    const EditField *f = fieldSpec(field);
    if (!f || !f->onEdited || !rs.isEditing())
        return;
    f->onEdited(rs);
}

// Fills the mapped columns from the lookup table's row that matches the chosen text. An empty
// choice changes nothing.
void RecordEditForm::lookUp(const QString &field)
{
    const EditField *f = fieldSpec(field);
    auto *combo = qobject_cast<QComboBox *>(m_inputs.value(field));
    RecordSet &rs = m_rows;
    if (!f || !combo || combo->currentText().isEmpty())
        return;
    try {
        if (!rs.isEditing())
            rs.edit();
        // Set before the query, so the choice stays in the row even when the table has no match;
        // the mapped columns then keep their earlier values.
        rs.setValue(field, combo->currentText());
        // Table and column names cannot be bound as parameters, so they go into the text in
        // brackets, while the chosen value is bound.
        const Rows found = m_ctx.dm.db().query(u"select * from [%1] where [%2]=?"_s.arg(f->lookupTable, f->lookupColumn),
                                               {combo->currentText()});
        if (found.isEmpty())
            return;
        // When several rows match, the first one returned is used.
        const WrittenRow chosen{found.columns, found.data.first()};
        for (const auto &[source, target] : f->lookupCopied)
            rs.setValue(target, chosen.value(source));
        if (f->lookupDone)
            f->lookupDone(*this, rs, chosen);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"查找【%1】失败，没有填入任何内容。"_s.arg(field));
    }
}

void RecordEditForm::browseFileFor(const QString &field)
{
    const QString path = prompt().openFile(u"打开"_s, QString(), QString());
    if (path.isEmpty())
        return;
    RecordSet &rs = m_rows;
    rs.setValue(field, path);
    // Called after the value is set, so the hook reads the new path.
    fieldEdited(field);
}

// The first picture field in spec order, or an empty string when the window has none.
QString RecordEditForm::pictureField() const
{
    for (const EditField &f : m_spec.fields) {
        if (f.kind == EditField::Kind::Picture)
            return f.field;
    }
    return {};
}

// Null for an unknown field as well as for an editor of another kind, so the picture commands
// below do nothing there.
PictureEditor *RecordEditForm::pictureEditor(const QString &field) const
{
    return qobject_cast<PictureEditor *>(m_editors.value(field));
}

void RecordEditForm::choosePictureFor(const QString &field)
{
    if (PictureEditor *picture = pictureEditor(field))
        picture->choose();
}

void RecordEditForm::zoomPictureFor(const QString &field)
{
    if (PictureEditor *picture = pictureEditor(field))
        picture->zoom();
}

void RecordEditForm::clearPictureFor(const QString &field)
{
    if (PictureEditor *picture = pictureEditor(field))
        picture->clear();
}

void RecordEditForm::openPictureFor(const QString &field)
{
    if (PictureEditor *picture = pictureEditor(field))
        picture->open();
}

// An empty result can mean an empty box or a field without an editor.
QString RecordEditForm::inputText(const QString &field) const
{
    const FieldEditor *editor = m_editors.value(field);
    return editor ? editor->text() : QString();
}

void RecordEditForm::setInputText(const QString &field, const QString &text)
{
    if (FieldEditor *editor = m_editors.value(field))
        editor->setText(text);
}

// A combo's items, the first column of every row of `sql`; what the row
// holds stays in the box.
void RecordEditForm::fillFromStatement(QComboBox *combo, const QString &sql)
{
    // The query comes before clear(), so if it throws the combo keeps its old items.
    const Rows rows = m_ctx.dm.db().query(sql);
    // Clearing and adding items can change the current index; with signals blocked until the
    // return, that is not reported as an edit.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const QVariantList &row : rows.data)
        combo->addItem(row.value(0).toString());
}

// A bound field starts the dialog from the row's value and stores the pick there, then runs the
// edit hook. An unbound one uses the box's text for both and runs no hook here. No date returned
// leaves either as it was.
void RecordEditForm::pickDateFor(const QString &field)
{
    const auto &pick = RecordServices::current().pickDate;
    if (!pick)
        return;
    const EditField *f = fieldSpec(field);
    if (f && f->unbound) {
        if (const auto date = pick(inputText(field)))
            setInputText(field, *date);
        return;
    }
    RecordSet &rs = m_rows;
    if (const auto date = pick(rs.value(field))) {
        rs.setValue(field, *date);
        fieldEdited(field);
    }
}

void RecordEditForm::pickDepartmentFor(const QString &field)
{
    // A field without an entry in m_ticks passes this test; one with an entry must be ticked.
    const auto &pick = RecordServices::current().pickDepartment;
    // A department bound to a tick box is picked only while it is ticked.
    if (!pick || (m_ticks.contains(field) && !isTicked(field)))
        return;
    const auto path = pick();
    if (!path)
        return;
    if (const EditField *f = fieldSpec(field); f && f->unbound)
        setInputText(field, *path);
    else
        m_rows.setValue(field, *path);
}
