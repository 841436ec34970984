/*
 * Gives the fields of a record window one text interface over different Qt widgets, so that the
 * window can read, fill, lock and watch a field without knowing its widget. createFieldEditor
 * chooses the class by the field's kind and names its widgets. What the user changes goes from the
 * box's signal through changed() to the callback given to setOnChanged; a click that asks for a
 * choice goes through pick() to the pick callback. The picture editor stands apart: its content
 * lives in a blob column of a record set, so its buttons do nothing until attach() has run.
 */
#include "fieldeditors.h"

#include "recordpicture.h"

#include "platform/db/recordset.h"
#include "platform/media/jpeg.h"
#include "platform/shell/shell.h"
#include "platform/text/apppaths.h"
#include "platform/ui/binders.h"
#include "platform/ui/datebox.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// A button of a box (浏览, 选择部门): Enter typed into a box of the window
// never presses it; it is pressed by a click or the space bar.
QPushButton *boxButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setAutoDefault(false);
    return button;
}

// A row of a box and its buttons, with no margins of its own.
QHBoxLayout *rowLayout(QWidget *row)
{
    // Built on `row`, the layout becomes that widget's own layout and is deleted with it.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The given objectName wins over the field's name. A file field `Doc` without an objectName gives
// a box `Doc` with the buttons `DocBrowse` and `DocOpen`.
QString boxName(const EditField &f)
{
    return f.objectName.isEmpty() ? f.field : f.objectName;
}

} // namespace

// The editor is a QObject child of its own widget, so it is deleted with that widget and its
// connections end there. Nobody else should delete it separately while the widget lives.
FieldEditor::FieldEditor(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
{
}

void FieldEditor::pick() const
{
    if (m_onPick)
        m_onPick();
}

void FieldEditor::setOnChanged(std::function<void()> changed)
{
    // Taken before the assignment: replacing one callback by another must not connect the box's
    // signal a second time, or one keystroke would be reported twice. The existing connection
    // calls changed(), which reads the callback afresh.
    const bool first = !m_onChanged;
    m_onChanged = std::move(changed);
    if (first && m_onChanged)
        followChanges();
}

void FieldEditor::changed() const
{
    if (m_onChanged)
        m_onChanged();
}

FieldEditor *createFieldEditor(const EditField &f, QWidget *parent)
{
    FieldEditor *editor = nullptr;
    // Kinds with a single box leave the switch with `editor` set and are named at the end.
    // Department, File and Picture have several widgets to name, so they return on their own. Grid
    // gives null, which the caller must check for.
    switch (f.kind) {
    case EditField::Kind::Text:
    case EditField::Kind::Number:
        editor = new LineEditor(parent);
        break;
    case EditField::Kind::Date:
    case EditField::Kind::TypedDate:
        editor = new DateEditor(parent);
        break;
    case EditField::Kind::PickedDate: {
        // Set only through the date dialog.
        auto *date = new DateEditor(parent);
        date->box()->setReadOnly(true);
        editor = date;
        break;
    }
    case EditField::Kind::Combo:
    case EditField::Kind::List: {
        auto *combo = new ComboEditor(f.kind == EditField::Kind::Combo, parent);
        // Qt selects the first item when items go into an empty combo, so a List box shows the
        // first of `f.items` until setText runs.
        combo->box()->addItems(f.items);
        editor = combo;
        break;
    }
    case EditField::Kind::Memo:
        editor = new MemoEditor(parent);
        break;
    case EditField::Kind::Check:
        editor = new CheckEditor(f.label, parent);
        break;
    case EditField::Kind::Department: {
        auto *department = new DepartmentEditor(parent);
        department->box()->setObjectName(boxName(f));
        // Without a buttonName the name comes from the field, not from the box's objectName: field
        // `Dept` with objectName `Edit5` gives the box `Edit5` and the button `DeptButton`.
        department->button()->setObjectName(f.buttonName.isEmpty() ? f.field + u"Button"_s : f.buttonName);
        department->button()->setToolTip(f.buttonHint);
        // Picked only, never typed.
        if (f.pickOnly)
            department->box()->setReadOnly(true);
        return department;
    }
    case EditField::Kind::File: {
        auto *file = new FileEditor(parent);
        file->box()->setObjectName(boxName(f));
        file->browseButton()->setObjectName(boxName(f) + u"Browse"_s);
        file->openButton()->setObjectName(boxName(f) + u"Open"_s);
        return file;
    }
    case EditField::Kind::Picture:
        return new PictureEditor(f, parent);
    case EditField::Kind::Grid:
        return nullptr;
    }
    editor->input()->setObjectName(boxName(f));
    return editor;
}

LineEditor::LineEditor(QWidget *parent)
    : LineEditor(new QLineEdit(parent))
{
}

// Lets a derived class bring its own kind of line edit. DateEditor passes a DateBox, and its
// setOnPick relies on that when it casts box() back.
LineEditor::LineEditor(QLineEdit *box)
    : FieldEditor(box)
    , m_box(box)
{
}

void LineEditor::followChanges()
{
    // textEdited comes from the user's typing only, so filling the box through setText is not
    // reported as a change.
    connect(m_box, &QLineEdit::textEdited, this, [this] { changed(); });
}

QString LineEditor::text() const
{
    return m_box->text();
}

void LineEditor::setText(const QString &text)
{
    m_box->setText(text);
}

void LineEditor::setReadOnly(bool readOnly)
{
    m_box->setReadOnly(readOnly);
}

DateEditor::DateEditor(QWidget *parent)
    : LineEditor(new DateBox({}, parent))
{
}

void DateEditor::setOnPick(std::function<void()> pick)
{
    // Read before the move below, after which `pick` can no longer be asked whether it holds a
    // function.
    const bool picks = static_cast<bool>(pick);
    FieldEditor::setOnPick(std::move(pick));
    // The date box says a click picks only when it does.
    static_cast<DateBox *>(box())->setOnClick(picks ? std::function<void(QLineEdit *)>([this](QLineEdit *) { this->pick(); })
                                                    : std::function<void(QLineEdit *)>());
}

// The base class is initialised first, so the combo already exists when widget() fetches it back
// for m_box. The cast holds because this constructor made the widget. MemoEditor and CheckEditor
// do the same.
ComboEditor::ComboEditor(bool editable, QWidget *parent)
    : FieldEditor(new QComboBox(parent))
    , m_box(static_cast<QComboBox *>(widget()))
{
    // Making the combo editable creates the line edit that followChanges connects to; a fixed
    // combo has none.
    m_box->setEditable(editable);
}

void ComboEditor::followChanges()
{
    // Typing only; a fixed list takes no typing.
    if (m_box->isEditable())
        connect(m_box->lineEdit(), &QLineEdit::textEdited, this, [this] { changed(); });
}

QString ComboEditor::text() const
{
    return m_box->currentText();
}

void ComboEditor::setText(const QString &text)
{
    if (m_box->isEditable()) {
        // Clearing the index also empties the edit text, so it must come before setEditText, or
        // the new text could be lost.
        m_box->setCurrentIndex(-1);
        m_box->setEditText(text);
    } else {
        // findText gives -1 for a text that is not among the items, which selects nothing: with
        // the items A and B, setText of C leaves text() empty.
        m_box->setCurrentIndex(m_box->findText(text));
    }
}

void ComboEditor::setReadOnly(bool readOnly)
{
    // A combo has no read-only mode, so it is disabled instead. The same goes for the tick box.
    m_box->setEnabled(!readOnly);
}

MemoEditor::MemoEditor(QWidget *parent)
    : FieldEditor(new QPlainTextEdit(parent))
    , m_box(static_cast<QPlainTextEdit *>(widget()))
{
}

void MemoEditor::followChanges()
{
    // QPlainTextEdit has no signal for typing alone. textChanged also follows setPlainText, so
    // setText reports a change here once a callback is set, unlike in a line box.
    connect(m_box, &QPlainTextEdit::textChanged, this, [this] { changed(); });
}

QString MemoEditor::text() const
{
    return m_box->toPlainText();
}

void MemoEditor::setText(const QString &text)
{
    m_box->setPlainText(text);
}

void MemoEditor::setReadOnly(bool readOnly)
{
    m_box->setReadOnly(readOnly);
}

CheckEditor::CheckEditor(const QString &caption, QWidget *parent)
    : FieldEditor(new QCheckBox(caption, parent))
    , m_box(static_cast<QCheckBox *>(widget()))
{
}

void CheckEditor::followChanges()
{
    // toggled fires on a click and on setText alike, but only when the tick really changes.
    connect(m_box, &QCheckBox::toggled, this, [this] { changed(); });
}

QString CheckEditor::text() const
{
    return m_box->isChecked() ? u"1"_s : u"0"_s;
}

void CheckEditor::setText(const QString &text)
{
    // Ticked for `1` and for `true` in any case; everything else, an empty text included, is
    // unticked. `TRUE` therefore reads back from text() as `1`.
    m_box->setChecked(text == u"1"_s || text.compare(u"true"_s, Qt::CaseInsensitive) == 0);
}

void CheckEditor::setReadOnly(bool readOnly)
{
    m_box->setEnabled(!readOnly);
}

DepartmentEditor::DepartmentEditor(QWidget *parent)
    : FieldEditor(new QWidget(parent))
{
    QHBoxLayout *layout = rowLayout(widget());
    m_box = new QLineEdit(widget());
    m_choose = boxButton(u"选择部门"_s, widget());
    // pick() looks for the callback at the moment of the click, so the window may set it after the
    // editor is built. Without one the click does nothing.
    connect(m_choose, &QPushButton::clicked, this, [this] { pick(); });
    layout->addWidget(m_box, 1);
    layout->addWidget(m_choose);
}

void DepartmentEditor::followChanges()
{
    connect(m_box, &QLineEdit::textEdited, this, [this] { changed(); });
}

// widget() is the whole row with its button; this is the line edit in it, the part that takes the
// text.
QWidget *DepartmentEditor::input() const
{
    return m_box;
}

QString DepartmentEditor::text() const
{
    return m_box->text();
}

void DepartmentEditor::setText(const QString &text)
{
    m_box->setText(text);
}

void DepartmentEditor::setReadOnly(bool readOnly)
{
    m_box->setReadOnly(readOnly);
    m_choose->setEnabled(!readOnly);
}

FileEditor::FileEditor(QWidget *parent)
    : FieldEditor(new QWidget(parent))
{
    QHBoxLayout *layout = rowLayout(widget());
    m_box = new QLineEdit(widget());
    m_browse = boxButton(u"浏览"_s, widget());
    m_open = boxButton(u"打开"_s, widget());
    connect(m_browse, &QPushButton::clicked, this, [this] { pick(); });
    connect(m_open, &QPushButton::clicked, this, [this] {
        // The path is taken as it stands in the box, typed or picked, without the spaces around
        // it. An empty one opens nothing.
        const QString path = m_box->text().trimmed();
        if (!path.isEmpty())
            Shell::openFileOrSay(path);
    });
    layout->addWidget(m_box, 1);
    layout->addWidget(m_browse);
    layout->addWidget(m_open);
}

void FileEditor::followChanges()
{
    connect(m_box, &QLineEdit::textEdited, this, [this] { changed(); });
}

QWidget *FileEditor::input() const
{
    return m_box;
}

QString FileEditor::text() const
{
    return m_box->text();
}

void FileEditor::setText(const QString &text)
{
    m_box->setText(text);
}

void FileEditor::setReadOnly(bool readOnly)
{
    m_box->setReadOnly(readOnly);
    // 打开 stays enabled, since looking at the file does not change the field.
    m_browse->setEnabled(!readOnly);
}

// `m_field` names the blob in the rows being edited, `m_column` the one zoom() reads from the
// shown rows. Without a column of its own the field's name serves for both.
PictureEditor::PictureEditor(const EditField &f, QWidget *parent)
    : FieldEditor(new QWidget(parent))
    , m_field(f.field)
    , m_column(f.column.isEmpty() ? f.field : f.column)
    , m_filter(f.pictureFilter)
    , m_jpegOnly(f.pictureJpegOnly)
{
    // The picture, bound to its blob column by the window, and the buttons beside it.
    QHBoxLayout *layout = rowLayout(widget());
    m_picture = new QLabel(widget());
    const QString name = boxName(f);
    m_picture->setObjectName(name);
    m_picture->setFixedSize(160, 120);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    // The picture binding shows this text whenever the row has no picture.
    m_picture->setProperty("emptyText", f.pictureEmptyText);
    m_picture->setText(f.pictureEmptyText);
    layout->addWidget(m_picture);
    // Made without a parent; addLayout below hands it to the row. The buttons already belong to
    // widget(), so they can be added before that.
    m_buttons = new QVBoxLayout;
    // `changes` marks the buttons that alter the picture; only those go into m_changing and are
    // disabled by setReadOnly.
    const struct {
        QString caption;
        QString suffix;
        void (PictureEditor::*action)();
        bool changes;
    } kinds[] = {
        {u"选择图片"_s, u"Choose"_s, &PictureEditor::choose, true},
        {u"放大图片"_s, u"Zoom"_s, &PictureEditor::zoom, false},
        {u"取消图片"_s, u"Clear"_s, &PictureEditor::clear, true},
        {u"打开图片"_s, u"Open"_s, &PictureEditor::open, false},
    };
    for (qsizetype i = 0; i < std::ssize(kinds); ++i) {
        // Given captions replace the whole default set, place by place, and an empty or absent one
        // drops its button. Three captions with the second empty give only Choose and Clear. Names
        // go by the same index, so pictureButtons needs an entry for a dropped button too if a
        // later one is to be named.
        const QString caption = f.pictureCaptions.isEmpty() ? kinds[i].caption : f.pictureCaptions.value(i);
        if (caption.isEmpty())
            continue;
        auto *button = boxButton(caption, widget());
        button->setObjectName(i < f.pictureButtons.size() ? f.pictureButtons.at(i) : name + kinds[i].suffix);
        connect(button, &QPushButton::clicked, this, kinds[i].action);
        if (kinds[i].changes)
            m_changing.append(button);
        m_buttons->addWidget(button);
    }
    m_buttons->addStretch();
    layout->addLayout(m_buttons);
    layout->addStretch();
}

void PictureEditor::setReadOnly(bool readOnly)
{
    for (QPushButton *button : std::as_const(m_changing))
        button->setEnabled(!readOnly);
}

// Only addresses are kept, so all four objects must live as long as the buttons can be clicked.
// Until this has run, m_rows and m_shownRows are null and each action returns at once.
void PictureEditor::attach(RecordSet &rows, FieldBindings &bindings, RecordSet &shownRows, WindowRegistry &windows)
{
    m_rows = &rows;
    m_bindings = &bindings;
    m_shownRows = &shownRows;
    m_windows = &windows;
}

void PictureEditor::addButton(QWidget *button)
{
    // Above the stretch that closes the column.
    button->setParent(widget());
    // count() - 1 is the place of the stretch: with four buttons count() is 5 and the new button
    // goes in at 4, the next one at 5, so added buttons keep the order of the calls.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
}

void PictureEditor::choose()
{
    if (!m_rows || !m_rows->isOpen() || m_rows->recNo() == 0)
        return;
    const QString filter = m_filter.isEmpty() ? RecordPicture::fileFilter() : m_filter;
    const QString path = prompt().openFile(u"选择图片"_s, AppPaths::file(u"photo"_s), filter);
    if (path.isEmpty())
        return;
    // The file is read and checked before the row is put into edit, so a cancelled dialog or an
    // unusable file leaves the row as it was.
    const Jpeg::Taken picture = m_jpegOnly ? Jpeg::readFile(path) : RecordPicture::jpegFromFile(path);
    if (!picture.ok()) {
        prompt().message(picture.message(), u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    if (!m_rows->isEditing())
        m_rows->edit();
    m_bindings->setPicture(m_field, picture.bytes);
    // followChanges connects nothing in this class, so the change has to be reported by hand.
    changed();
}

void PictureEditor::zoom()
{
    if (!m_shownRows)
        return;
    try {
        // The viewer reads `m_column` of the shown rows, whereas open() reads `m_field` of the
        // edited rows. The two record sets given to attach() may differ.
        RecordPicture::zoom(*m_windows, RecordPicture::ofCurrentRow(*m_shownRows, m_column), true);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取照片失败，没有显示照片。"_s);
    }
}

void PictureEditor::clear()
{
    if (!m_rows || !m_rows->isOpen() || m_rows->recNo() == 0)
        return;
    try {
        if (!m_rows->isEditing())
            m_rows->edit();
        if (m_rows->blob(m_field).isEmpty())
            return;
        m_bindings->setPicture(m_field, QByteArray());
        changed();
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"清除照片失败，照片没有改变。"_s);
    }
}

void PictureEditor::open()
{
    if (!m_rows)
        return;
    try {
        RecordPicture::open(RecordPicture::ofCurrentRow(*m_rows, m_field));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取照片失败，没有打开照片。"_s);
    }
}
