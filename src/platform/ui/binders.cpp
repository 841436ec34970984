/*
 * Ties form controls to fields of a record set's current row, in both directions. Signals of the
 * record set lead to FieldBinding::load, which reads the value and hands it to the subclass's
 * show; a user's edit goes through store into setValue. Two flags keep these paths apart:
 * m_loading stops a shown value from being written back, and m_storing stops a write from
 * reloading the control it came from. FieldBindings picks the subclass by widget type and passes
 * on the function that starts a row when an edit finds none.
 */
#include "binders.h"

#include "columnboxes.h"
#include "picturefit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

class LineEditBinding : public FieldBinding {
public:
    LineEditBinding(RecordSet *rs, const QString &field, QLineEdit *edit)
        : FieldBinding(rs, field, edit)
        , m_edit(edit)
    {
        // textEdited is sent for the user's edits but not for setText, so show does not set it
        // off.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) { store(text); });
    }

protected:
    void show(const QVariant &value) override { m_edit->setText(value.isNull() ? QString() : value.toString()); }

private:
    QLineEdit *m_edit;
};

class ComboBinding : public FieldBinding {
public:
    ComboBinding(RecordSet *rs, const QString &field, QComboBox *combo)
        : FieldBinding(rs, field, combo)
        , m_combo(combo)
    {
        // editTextChanged also fires when show sets the text, hence the loading test. activated
        // comes from a choice by the user, so the fixed list needs no such test.
        if (combo->isEditable())
            connect(combo, &QComboBox::editTextChanged, this, [this](const QString &text) {
                if (!loading())
                    store(text);
            });
        else
            connect(combo, &QComboBox::activated, this, [this](int) { store(m_combo->currentText()); });
    }

protected:
    void show(const QVariant &value) override
    {
        const QString text = value.isNull() ? QString() : value.toString();
        if (m_combo->isEditable()) {
            m_combo->setEditText(text);
        } else {
            // findText gives -1 for a value that is not in the list, and index -1 leaves the box
            // blank instead of showing some other entry.
            m_combo->setCurrentIndex(m_combo->findText(text));
        }
    }

private:
    QComboBox *m_combo;
};

class MemoBinding : public FieldBinding {
public:
    MemoBinding(RecordSet *rs, const QString &field, QPlainTextEdit *memo)
        : FieldBinding(rs, field, memo)
        , m_memo(memo)
    {
        // QPlainTextEdit has no signal for user edits alone: setPlainText in show fires
        // textChanged too, and the test keeps that from being stored.
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            if (!loading())
                store(m_memo->toPlainText());
        });
    }

protected:
    void show(const QVariant &value) override { m_memo->setPlainText(value.isNull() ? QString() : value.toString()); }

private:
    QPlainTextEdit *m_memo;
};

class CheckBinding : public FieldBinding {
public:
    CheckBinding(RecordSet *rs, const QString &field, QCheckBox *box)
        : FieldBinding(rs, field, box)
        , m_box(box)
    {
        // clicked is not sent by setChecked, unlike toggled. A Null field shows as unchecked and
        // stays Null until the user clicks.
        connect(box, &QCheckBox::clicked, this, [this](bool checked) { store(checked); });
    }

protected:
    void show(const QVariant &value) override { m_box->setChecked(value.toBool()); }

private:
    QCheckBox *m_box;
};

class PictureBinding : public FieldBinding {
public:
    PictureBinding(RecordSet *rs, const QString &field, QLabel *label)
        : FieldBinding(rs, field, label)
        , m_label(label)
    {
    }

    // Empty bytes become a Null of type QByteArray, so removing a picture clears the field instead
    // of storing an empty value.
    void setPicture(const QByteArray &jpeg) { store(jpeg.isEmpty() ? QVariant(QMetaType(QMetaType::QByteArray)) : QVariant(jpeg)); }

protected:
    // Ignores the value passed in and fetches the bytes through blob; without a current row it
    // passes empty bytes.
    void show(const QVariant &) override
    {
        // A label may name what belongs there (property "emptyText").
        showFittedPicture(m_label, recordSet()->recNo() > 0 ? recordSet()->blob(field()) : QByteArray(),
                          m_label->property("emptyText").toString());
    }

private:
    QLabel *m_label;
};

} // namespace

// The widget is also the QObject parent, so the binding is destroyed with its control and its
// connections end then.
FieldBinding::FieldBinding(RecordSet *rs, QString field, QWidget *widget)
    : QObject(widget)
    , m_rs(rs)
    , m_field(std::move(field))
    , m_widget(widget)
{
    connect(rs, &RecordSet::currentChanged, this, &FieldBinding::load);
    connect(rs, &RecordSet::reset, this, &FieldBinding::load);
    // recNo counts from 1 and the signal's row from 0: with recNo 3, a change of row 2 reloads the
    // control.
    connect(rs, &RecordSet::rowChanged, this, [this](int row) {
        if (!m_storing && row == m_rs->recNo() - 1)
            load();
    });
}

void FieldBinding::load()
{
    // A row started by typing into this control keeps what was typed.
    if (!m_widget || m_storing)
        return;
    // Once the record set knows its table, a box takes no more characters
    // than its column holds, unless the window gave it a limit of its own.
    auto *combo = qobject_cast<QComboBox *>(m_widget.data());
    // A combo box that is not editable has no line edit, so it skips the limit, as do memos, check
    // boxes and labels.
    QLineEdit *line = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(m_widget.data());
    if (line && lengthLimit(line) == 0 && !m_rs->table().isEmpty())
        limitToColumn(line, m_rs->table(), m_field);
    // Set before show, because the setters called there can send the same change signals as
    // typing.
    const QScopedValueRollback loading(m_loading, true);
    show(m_rs->recNo() > 0 ? m_rs->value(m_field) : QVariant());
}

void FieldBinding::store(const QVariant &value)
{
    if (m_loading)
        return;
    // Covers m_startRow as well as setValue, since both can make the record set signal back here.
    // The flag belongs to this binding, so other controls on the same row still reload.
    const QScopedValueRollback storing(m_storing, true);
    if (m_rs->recNo() == 0) {
        if (!m_startRow || !m_rs->isOpen() || m_rs->isEditing())
            return;
        m_startRow();
        // The starter may return without having made a row; the edit is then dropped.
        if (m_rs->recNo() == 0)
            return;
    }
    m_rs->setValue(m_field, value);
}

FieldBindings::FieldBindings(RecordSet *rs, QObject *parent)
    : QObject(parent)
    , m_rs(rs)
{
}

void FieldBindings::setRowStarter(std::function<void()> start)
{
    // Reaches the bindings made so far, while bind hands the stored function to later ones, so it
    // can be called before or after binding.
    m_startRow = std::move(start);
    for (FieldBinding *b : std::as_const(m_bindings))
        b->setRowStarter(m_startRow);
}

FieldBinding *FieldBindings::bind(QWidget *widget, const QString &field)
{
    FieldBinding *b = nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        b = new LineEditBinding(m_rs, field, edit);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        b = new ComboBinding(m_rs, field, combo);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(widget))
        b = new MemoBinding(m_rs, field, memo);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        b = new CheckBinding(m_rs, field, box);
    else if (auto *label = qobject_cast<QLabel *>(widget))
        b = new PictureBinding(m_rs, field, label);
    // A widget of an unsupported type is not bound, and the caller gets null.
    if (!b)
        return nullptr;
    b->setRowStarter(m_startRow);
    m_bindings.append(b);
    // Shows the current row at once, without waiting for the record set's next signal.
    b->load();
    return b;
}

void FieldBindings::loadAll()
{
    for (FieldBinding *b : std::as_const(m_bindings))
        b->load();
}

void FieldBindings::setPicture(const QString &field, const QByteArray &jpeg)
{
    for (FieldBinding *b : std::as_const(m_bindings)) {
        if (b->field().compare(field, Qt::CaseInsensitive) == 0) {
            if (auto *picture = dynamic_cast<PictureBinding *>(b)) {
                picture->setPicture(jpeg);
                // store holds back the reload set off by its own change, so the label needs this
                // explicit load to show the new picture.
                picture->load();
            }
        }
    }
}
