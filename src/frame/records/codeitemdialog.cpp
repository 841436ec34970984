/*
 * Builds an edit dialog from a spec and takes one record set row through showing, checking and
 * posting. The constructor makes and binds the boxes once; each showing, and each further row of
 * the continue variant, goes through loadRow, which ends with the snapshot that reject compares
 * against. Both ways of saving meet in store, whose checks run from the boxes' own texts to the
 * look-ups inside the transaction and stop at the first refusal, with the row still pending. A
 * close that is not an acceptance passes through done, which cancels a row still being edited.
 */
#include "codeitemdialog.h"

#include "fieldeditors.h"
#include "recordactions.h"

#include "frame/rowidentity.h"

#include "platform/db/recordset.h"
#include "platform/ui/barbutton.h"
#include "platform/ui/binders.h"
#include "platform/ui/korvanapplication.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Collects the numbers in one pass, then tries the largest plus one before looking for a gap. With
// 1, 2 and 5 held, a limit of 999 gives 6; a limit of 5 gives 3, since 5 is not below the limit;
// with 1 to 5 all held and a limit of 5 there is none. With no other row it gives 1, as `largest`
// starts at 0. An unknown column or a limit below 1 gives none.
std::optional<qint64> nextNumber(const RecordSet &rows, const QString &column, int upTo)
{
    const int field = rows.fieldIndex(column);
    if (field < 0 || upTo < 1)
        return std::nullopt;
    // The pending new row is the current one; it holds no number yet.
    const int pending = rows.state() == RecordSet::State::Insert ? rows.recNo() - 1 : -1;
    QSet<qint64> taken;
    qint64 largest = 0;
    for (int r = 0; r < rows.recordCount(); ++r) {
        bool ok = false;
        const qint64 n = rows.valueAt(r, field).toLongLong(&ok);
        // A value that converts to no number takes no part, so one odd text in the column does not
        // stop the proposal.
        if (r == pending || !ok)
            continue;
        taken.insert(n);
        largest = std::max(largest, n);
    }
    if (largest < upTo)
        return largest + 1;
    for (qint64 n = 1; n <= upTo; ++n) {
        if (!taken.contains(n))
            return n;
    }
    return std::nullopt;
}

// The spec is copied, but the record set is only referenced: `rows` must outlive the dialog, which
// still reads its state while closing.
CodeItemDialog::CodeItemDialog(const CodeItemDialogSpec &spec, RecordSet &rows, QWidget *parent)
    : QDialog(parent)
    , m_spec(spec)
    , m_rows(rows)
    , m_bindings(new FieldBindings(&rows, this))
{
    setObjectName(m_spec.name);
    setWithoutCloseButton(this);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    QHBoxLayout *line = nullptr;
    for (const CodeItemField &f : std::as_const(m_spec.fields)) {
        EditField box;
        box.field = f.column;
        box.label = f.label;
        box.objectName = f.objectName;
        box.items = f.items;
        // The first match decides, so a check box or memo ignores its items. A field without items
        // but with `fill` must still become a combo, because loadRow puts the items in later;
        // without `editable` it is a List, with it a Combo.
        box.kind = f.checkBox                      ? EditField::Kind::Check
            : f.memo                               ? EditField::Kind::Memo
            : f.items.isEmpty() && !f.fill         ? EditField::Kind::Text
            : f.editable                           ? EditField::Kind::Combo
                                                   : EditField::Kind::List;
        FieldEditor *editor = createFieldEditor(box, this);
        QWidget *input = editor->input();
        if (auto *combo = qobject_cast<QComboBox *>(input)) {
            if (!f.focusAfterChoice.isEmpty()) {
                const QString next = f.focusAfterChoice;
                // `activated` comes only from the operator's choice, so loading a row or refilling
                // the list does not move the focus. The target is looked up at that moment, since
                // its box may be made after this one.
                connect(combo, &QComboBox::activated, this, [this, next] {
                    if (QWidget *target = m_boxes.value(next))
                        target->setFocus();
                });
            }
            // Any change of the shown text, the row's own included.
            connect(combo, &QComboBox::currentTextChanged, this, [this] { runUpdate(); });
        } else {
            if (auto *memo = qobject_cast<QPlainTextEdit *>(input))
                memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (!f.checkBox)
                editor->setReadOnly(f.readOnly);
            if (auto *edit = qobject_cast<QLineEdit *>(input); edit && f.password)
                edit->setEchoMode(QLineEdit::Password);
            editor->setOnChanged([this] { runUpdate(); });
        }
        input->setObjectName(f.objectName);
        if (f.color.isValid()) {
            QPalette palette = input->palette();
            palette.setColor(QPalette::Base, f.color);
            input->setPalette(palette);
        }
        // The maps are keyed by column, so a spec may give each column one box only; a second
        // would replace the first here and in every later look-up.
        m_boxes.insert(f.column, input);
        m_editors.insert(f.column, editor);
        m_bindings->bind(input, f.column);
        const QString label = f.checkBox ? QString() : f.label;
        QLabel *labelWidget = nullptr;
        // The first field opens a form row even when it asks to stand beside the previous one, as
        // there is no line yet to join.
        if (!line || !f.besidePrevious) {
            line = new QHBoxLayout;
            form->addRow(label, line);
            // With an empty label, as for a check box, the form makes no label widget and this is
            // null; such a field gets no entry in m_labels.
            labelWidget = qobject_cast<QLabel *>(form->labelForField(line));
        } else if (!label.isEmpty()) {
            labelWidget = new QLabel(label, this);
            line->addWidget(labelWidget);
        }
        if (labelWidget)
            m_labels.insert(f.column, labelWidget);
        line->addWidget(input, 1);
        if (!f.suffix.isEmpty())
            line->addWidget(new QLabel(f.suffix, this));
        if (f.hidden) {
            input->hide();
            if (labelWidget)
                labelWidget->hide();
        }
    }
    if (!m_spec.buttons.isEmpty()) {
        auto *own = new QHBoxLayout;
        for (const CodeItemButton &b : std::as_const(m_spec.buttons)) {
            // The Latin-1 bytes are a temporary that lives to the end of this statement, long
            // enough for the call itself.
            QPushButton *button = dialogButton(this, b.objectName.toLatin1().constData(), b.caption);
            // Push buttons in a dialog are auto-default from the start, and a focused one would
            // take Enter. Switching that off here and on the exit and cancel buttons keeps Enter
            // with the save button.
            button->setAutoDefault(false);
            const auto run = b.run;
            connect(button, &QPushButton::clicked, this, [this, run] {
                if (run)
                    run(*this);
            });
            own->addWidget(button);
        }
        own->addStretch();
        column->addLayout(own);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const bool continuing = m_spec.continueVariant;
    QPushButton *saveButton = dialogButton(this, m_spec.saveName.toLatin1().constData(),
                                           continuing ? u"保存继续"_s : u"保存"_s);
    saveButton->setDefault(true);
    saveButton->setAutoDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &CodeItemDialog::save);
    buttons->addWidget(saveButton);
    if (continuing) {
        QPushButton *exitButton = dialogButton(this, m_spec.saveExitName.toLatin1().constData(), u"保存退出"_s);
        exitButton->setAutoDefault(false);
        connect(exitButton, &QPushButton::clicked, this, &CodeItemDialog::saveAndExit);
        buttons->addWidget(exitButton);
    }
    QPushButton *cancelButton = dialogButton(this, m_spec.cancelName.toLatin1().constData(),
                                             continuing ? u"取消退出"_s : u"取消"_s);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &CodeItemDialog::cancel);
    buttons->addWidget(cancelButton);
    column->addLayout(buttons);
    // As large as the boxes of its mode need and not resizable: the window
    // manager draws no resize handle under the buttons.
    column->setSizeConstraint(QLayout::SetFixedSize);
}

CodeItemDialog::~CodeItemDialog() = default;

void CodeItemDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    loadRow();
    // The texts are read from the boxes, so this must follow loadRow; before it they would be
    // those of the row shown earlier.
    m_oldTexts.clear();
    if (m_rows.state() != RecordSet::State::Insert) {
        for (const QString &column : std::as_const(m_spec.remembered))
            m_oldTexts.insert(column, text(column).trimmed());
    }
    focusFirstBox();
}

void CodeItemDialog::focusFirstBox()
{
    if (m_spec.fields.isEmpty())
        return;
    QWidget *box = m_boxes.value(m_spec.fields.first().column);
    box->setFocus();
    // A proposed number (序号) is selected: the first key typed replaces it.
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
}

// The order matters: the lists are filled before the values are loaded into their combos, and the
// proposed numbers are set in the row before loadAll carries them to the boxes. A list that cannot
// be read is reported and the rest of the row is still shown.
void CodeItemDialog::loadRow()
{
    for (const CodeItemField &f : std::as_const(m_spec.fields)) {
        auto *combo = qobject_cast<QComboBox *>(m_boxes.value(f.column));
        if (!combo || !f.fill)
            continue;
        try {
            const QStringList items = f.fill(*this);
            // Refilling is no typing: the row keeps its value.
            const QSignalBlocker quiet(combo);
            combo->clear();
            combo->addItems(items);
        } catch (const DbError &e) {
            // The items read before stay.
            KorvanApplication::showFailure(e, failedRead(f.column, true));
        }
    }
    proposeNumbers();
    m_bindings->loadAll();
    showMode();
    runUpdate();
    // Taken last, so that refilled lists, proposed numbers and what the update hook changed count
    // as shown and not as typed; otherwise Esc would ask about a row nobody touched.
    m_shown = TypedState::of(this);
}

void CodeItemDialog::proposeNumbers()
{
    if (m_rows.state() != RecordSet::State::Insert)
        return;
    for (const CodeItemField &f : std::as_const(m_spec.fields)) {
        // A number the new row already has, for instance from the list's new-row values, is kept.
        if (f.proposeUpTo < 1 || !m_rows.value(f.column).isNull())
            continue;
        try {
            if (const auto next = nextNumber(m_rows, f.column, f.proposeUpTo))
                m_rows.setValue(f.column, *next);
        } catch (const DbError &e) {
            KorvanApplication::showFailure(e, failedRead(f.column, false));
        }
    }
}

void CodeItemDialog::showMode()
{
    const bool adding = m_rows.state() == RecordSet::State::Insert;
    for (const CodeItemField &f : std::as_const(m_spec.fields)) {
        const bool shown = !f.hidden && (!f.addOnly || adding);
        m_boxes.value(f.column)->setVisible(shown);
        if (QLabel *label = m_labels.value(f.column))
            label->setVisible(shown);
    }
}

// A column that was not remembered counts as changed, so its check runs rather than being skipped.
// Both sides are trimmed: blanks added around the old text are no change.
bool CodeItemDialog::changed(const QString &column) const
{
    if (m_rows.state() == RecordSet::State::Insert || !m_oldTexts.contains(column))
        return true;
    return text(column).trimmed() != m_oldTexts.value(column);
}

QPushButton *CodeItemDialog::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

// A check box gives an empty text whether ticked or not, so a field of that kind must carry no
// required message: store would refuse it each time.
QString CodeItemDialog::text(const QString &column) const
{
    const FieldEditor *editor = m_editors.value(column);
    if (!editor || qobject_cast<const CheckEditor *>(editor))
        return {};
    return editor->text();
}

void CodeItemDialog::runUpdate()
{
    if (m_spec.update)
        m_spec.update(*this);
}

// Returns false in every case, so that store can say the refusal and leave in one statement. An
// empty or unknown column leaves the focus where it is.
bool CodeItemDialog::refuse(const QString &message, const QString &column)
{
    prompt().message(message, u"提示"_s, Prompt::Icon::Exclamation);
    if (QWidget *box = m_boxes.value(column))
        box->setFocus();
    return false;
}

bool CodeItemDialog::store(bool exiting)
{
    QStringList order = m_spec.checkOrder;
    if (order.isEmpty()) {
        for (const CodeItemField &f : std::as_const(m_spec.fields))
            order << f.column;
    }
    // A checkOrder that is given replaces the fields' order completely: a field it leaves out is
    // not checked for emptiness, even with a required message.
    for (const QString &column : std::as_const(order)) {
        for (const CodeItemField &f : std::as_const(m_spec.fields)) {
            if (f.column == column && !f.requiredMessage.isEmpty() && text(column).trimmed().isEmpty())
                return refuse(exiting && !f.requiredExitMessage.isEmpty() ? f.requiredExitMessage : f.requiredMessage,
                              column);
        }
    }
    try {
        // A value its column cannot hold ("5a" for a number) is named before
        // any check reads it as a number.
        m_rows.checkPendingRow();
    } catch (const DbError &e) {
        QString named;
        for (const CodeItemField &f : std::as_const(m_spec.fields)) {
            // The box is found through the column name in the error's text: a message containing
            // 【金额】 leads to the box of column 金额. If no field matches, the message is said without
            // moving the focus.
            if (e.message().contains(u"【%1】"_s.arg(f.column)))
                named = f.column;
        }
        return refuse(e.message(), named);
    }
    for (const CodeItemCheck &check : std::as_const(m_spec.checks)) {
        const QString message = check.refusal ? check.refusal(*this) : QString();
        if (!message.isEmpty())
            return refuse(message, check.column);
    }
    // Whether a failure is the post's, which the member may word; a look-up's
    // is the database's own.
    bool posting = false;
    // A refusal found inside the transaction: its message and its box.
    std::optional<std::pair<QString, QString>> refused;
    try {
        if (m_rows.isEditing()) {
            // The look-ups and the write in one transaction: a text found
            // free is still free when the row is written.
            RecordActions::allOrNothing(m_rows, [&] {
                for (const DistinctText &d : std::as_const(m_spec.distinct)) {
                    if (distinctTextTaken(m_rows, d)) {
                        // Leaving the lambda here skips the post. The refusal is only noted and is
                        // said after allOrNothing has returned, so the transaction does not wait
                        // for the operator to close a message box.
                        refused = {d.message, d.column};
                        return;
                    }
                }
                for (const CodeItemCheck &check : std::as_const(m_spec.heldChecks)) {
                    const QString message = check.refusal(*this);
                    if (!message.isEmpty()) {
                        refused = {message, check.column};
                        return;
                    }
                }
                // Set only once the look-ups have passed: a DuplicateKey thrown earlier is then
                // not given the member's words for a refused post.
                posting = true;
                m_rows.post();
            });
        }
    } catch (const DbError &e) {
        // The row stays pending for the operator to correct.
        // The member's words are for a value the engine found taken; any
        // other failure names the dialog's action and says its cause.
        if (!posting || m_spec.refusedMessage.isEmpty() || !dynamic_cast<const DuplicateKey *>(&e)) {
            KorvanApplication::showFailure(e, failedAction(windowTitle()));
            return false;
        }
        // refuse moves the focus first and the selection follows, so the next key typed replaces
        // the refused text.
        refuse(m_spec.refusedMessage, m_spec.refusedFocus);
        if (auto *line = qobject_cast<QLineEdit *>(m_boxes.value(m_spec.refusedFocus)); line && m_spec.refusedSelects)
            line->selectAll();
        return false;
    }
    if (refused)
        return refuse(refused->first, refused->second);
    if (!m_spec.successMessage.isEmpty())
        prompt().message(m_spec.successMessage, u"提示"_s, Prompt::Icon::Information);
    return true;
}

// Without an append function even the continue variant closes after storing. Otherwise the new row
// must be started before loadRow, which reads the record set's state to decide on proposed numbers
// and add-only boxes.
void CodeItemDialog::save()
{
    if (!store(false))
        return;
    if (!m_spec.continueVariant || !m_appendRow) {
        accept();
        return;
    }
    m_appendRow();
    loadRow();
    focusFirstBox();
}

void CodeItemDialog::saveAndExit()
{
    if (store(true))
        accept();
}

// Goes to done directly, not through reject, so the cancel button drops the row without the
// question that Esc asks.
void CodeItemDialog::cancel()
{
    done(QDialog::Rejected);
}

void CodeItemDialog::reject()
{
    // Escape and the title bar's close: an open list closes first, and only
    // that; what was typed is dropped only when the operator says so.
    if (QWidget *popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    // The question comes only when the boxes differ from the snapshot; a refusal to drop the text
    // leaves dialog and row as they are.
    if (TypedState::of(this) != m_shown && !closeDroppingUnsaved())
        return;
    cancel();
}

// The row is cancelled before the base class closes the dialog, so a caller resuming from it no
// longer finds the row in edit. After a successful post there is nothing left to cancel.
void CodeItemDialog::done(int result)
{
    // However the dialog closes without saving (取消, Esc), the row is given up.
    if (result != QDialog::Accepted && m_rows.isEditing())
        m_rows.cancel();
    QDialog::done(result);
}
