/*
 * Runs the dialog in which one department's name, number, headcount and function are typed, and
 * ends it with a result only when the texts can be stored. The caller fills the boxes before
 * showing, and showEvent() then records them in m_shown. save() puts the texts through
 * DepartmentFields::check() and then the column check, and reaches acceptWithResult() only after
 * both. Esc lands in reject(), which compares the boxes with m_shown before going on to cancel().
 * box() ties each field to its widget for the length limits and the column check alike.
 */
#include "addBookTypeDlg.h"

#include "dialogrules.h"
#include "keyfilters.h"

#include "platform/ui/columnboxes.h"
#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// The first box's background, as an edit the operator must fill.
const QColor kHighlight(255, 255, 204);
} // namespace

TfrmAddBookType::TfrmAddBookType(QWidget *parent)
    : PickerCall(parent)
    , m_headcount(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_number(new QLineEdit(this))
    , m_function(new QPlainTextEdit(this))
    , m_save(new QPushButton(u"保存"_s, this))
    , m_cancel(new QPushButton(u"取消"_s, this))
{
    clearOnShow(true);
    setObjectName(u"frmAddBookType"_s);
    setWindowTitle(u"添加修改部门"_s);
    setWithoutCloseButton(this);

    m_name->setObjectName(u"Edit2"_s);
    QPalette pal = m_name->palette();
    pal.setColor(QPalette::Base, kHighlight);
    m_name->setPalette(pal);
    m_number->setObjectName(u"Edit3"_s);
    m_headcount->setObjectName(u"Edit1"_s);
    acceptDigitsOnly(m_headcount);
    // The cast yields null for Memo1, a QPlainTextEdit, so only the three line edits get a length
    // limit; the memo's text meets its column's rules in save().
    for (const DepartmentFields::Field f : DepartmentFields::kFields) {
        if (auto *line = qobject_cast<QLineEdit *>(box(f)))
            limitToColumn(line, DepartmentFields::table(), DepartmentFields::column(f));
    }
    m_function->setObjectName(u"Memo1"_s);
    m_function->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_function->setTabChangesFocus(true);

    m_save->setObjectName(u"BitBtn1"_s);
    m_save->setDefault(true);
    m_cancel->setObjectName(u"BitBtn2"_s);
    // Otherwise focus on 取消 would make it the default button, and Enter would cancel instead of
    // save.
    m_cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"部门名称："_s, m_name);
    form->addRow(u"部门编号："_s, m_number);
    form->addRow(u"编制人数："_s, m_headcount);
    form->addRow(u"部门职能："_s, m_function);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setTabOrder(m_name, m_number);
    setTabOrder(m_number, m_headcount);
    setTabOrder(m_headcount, m_function);
    setTabOrder(m_function, m_save);
    setTabOrder(m_save, m_cancel);
    resize(360, 300);
    fixDialogSize(this);

    connect(m_save, &QPushButton::clicked, this, &TfrmAddBookType::save);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmAddBookType::cancel);
}

// A new field needs its case here as well as in fieldName() and column(): an unmatched value
// returns null, which save() would put into a ColumnBox.
QWidget *TfrmAddBookType::box(DepartmentFields::Field field) const
{
    switch (field) {
    case DepartmentFields::Field::Name:
        return m_name;
    case DepartmentFields::Field::Number:
        return m_number;
    case DepartmentFields::Field::Headcount:
        return m_headcount;
    case DepartmentFields::Field::Function:
        return m_function;
    }
    return nullptr;
}

void TfrmAddBookType::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    // Boxes must be filled before this point: a text set later differs from m_shown, and Esc would
    // ask about it as if the operator had typed it.
    m_shown = TypedState::of(this);
    m_name->setFocus();
}

void TfrmAddBookType::save()
{
    const DepartmentFields::Verdict verdict = DepartmentFields::check(m_name->text(), m_headcount->text());
    if (verdict != DepartmentFields::Verdict::Ok) {
        prompt().message(DepartmentFields::message(verdict), u"提示"_s, Prompt::Icon::Exclamation);
        // The box stays as typed, so the operator corrects what was refused.
        (verdict == DepartmentFields::Verdict::NoHeadcount ? m_headcount : m_name)->setFocus();
        return;
    }
    QList<ColumnBox> boxes;
    for (const DepartmentFields::Field f : DepartmentFields::kFields)
        boxes.append({box(f), DepartmentFields::fieldName(f), DepartmentFields::table(), DepartmentFields::column(f)});
    if (columnBoxesStorable(boxes))
        acceptWithResult();
}

void TfrmAddBookType::cancel()
{
    isOk = false;
    // Calls done() directly, because the overridden reject() ends in this method and calling it
    // here would recurse.
    done(QDialog::Rejected);
}

void TfrmAddBookType::reject()
{
    // Escape: what was typed is dropped only when the operator says so.
    if (TypedState::of(this) != m_shown && !closeDroppingUnsaved())
        return;
    cancel();
}
