/*
 * Asks for one search field and one value and offers them to the caller singly or as a finished
 * where clause. The query button runs three checks in turn, and only input that passes them all
 * reaches acceptWithResult; cancelling goes through reject, which clears isOk. The accessors read
 * the controls directly and keep no copy, so the caller gets whatever the controls hold at the
 * moment of the call.
 */
#include "findEasyDlg.h"

#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TfrmfindEasy::TfrmfindEasy(QWidget *parent)
    : PickerCall(parent)
    , m_field(new QComboBox(this))
    , m_value(new QLineEdit(this))
{
    setWindowTitle(u"简单查询"_s);
    setWithoutCloseButton(this);
    m_field->setObjectName(u"ComboBox1"_s);
    m_field->setEditable(false);
    m_field->addItems({u"编号"_s, u"姓名"_s});
    // No field is preselected, so field() stays empty until the user picks one, and runFind
    // refuses that.
    m_field->setCurrentIndex(-1);
    // An apostrophe may be typed: the callers quote the value.
    m_value->setObjectName(u"Edit1"_s);

    auto *find = new QPushButton(u"查询"_s, this);
    find->setObjectName(u"BitBtn1"_s);
    find->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(u"查询字段："_s, m_field);
    form->addRow(u"查询内容："_s, m_value);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(find);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    resize(300, 130);

    // activated fires only on a pick by the user, so resetting the list in code does not move the
    // focus.
    connect(m_field, &QComboBox::activated, this, &TfrmfindEasy::focusValue);
    connect(find, &QPushButton::clicked, this, &TfrmfindEasy::runFind);
    connect(cancel, &QPushButton::clicked, this, &TfrmfindEasy::cancel);
}

QString TfrmfindEasy::field() const
{
    return m_field->currentText().trimmed();
}

QString TfrmfindEasy::value() const
{
    return m_value->text();
}

QString TfrmfindEasy::whereStr(const QString &depRight, EasyColumns columns) const
{
    return easyWhere(depRight, field(), value(), columns);
}

void TfrmfindEasy::showEvent(QShowEvent *event)
{
    PickerCall::showEvent(event);
    m_field->setFocus();
}

void TfrmfindEasy::focusValue()
{
    m_value->setFocus();
}

void TfrmfindEasy::runFind()
{
    if (field().isEmpty()) {
        prompt().message(u"请选择查询字段！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        m_field->setFocus();
        return;
    }
    // The trimmed copy serves this test only: blanks alone are refused, but value() still returns
    // surrounding spaces as typed.
    if (m_value->text().trimmed().isEmpty()) {
        prompt().message(u"请输入查询内容！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        m_value->setFocus();
        return;
    }
    // Runs last, so it gets a chosen field and a text that is not blank.
    if (const auto problem = easyFindProblem(field(), m_value->text())) {
        prompt().message(*problem, u"提示"_s, Prompt::Icon::Exclamation);
        m_value->setFocus();
        return;
    }
    acceptWithResult();
}

void TfrmfindEasy::cancel()
{
    reject();
}

void TfrmfindEasy::reject()
{
    // showEvent leaves isOk alone, so without this a cancel after an earlier successful find would
    // still report that result.
    isOk = false;
    PickerCall::reject();
}
