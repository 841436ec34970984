#include "findEasyDlg.h"

#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmfindEasy::TfrmfindEasy(QWidget *parent)
    : PickerCall(parent)
    , m_field(new QComboBox(this))
    , m_value(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("简单查询"));
    setWithoutCloseButton(this);
    m_field->setObjectName(QStringLiteral("ComboBox1"));
    m_field->setEditable(false);
    m_field->addItems({QStringLiteral("编号"), QStringLiteral("姓名")});
    m_field->setCurrentIndex(-1);
    // An apostrophe may be typed: the callers quote the value.
    m_value->setObjectName(QStringLiteral("Edit1"));

    auto *find = new QPushButton(QStringLiteral("查询"), this);
    find->setObjectName(QStringLiteral("BitBtn1"));
    find->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("查询字段："), m_field);
    form->addRow(QStringLiteral("查询内容："), m_value);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(find);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    resize(300, 130);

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
        prompt().message(QStringLiteral("请选择查询字段！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
        m_field->setFocus();
        return;
    }
    if (m_value->text().trimmed().isEmpty()) {
        prompt().message(QStringLiteral("请输入查询内容！"), QStringLiteral("提示"), Prompt::Icon::Exclamation);
        m_value->setFocus();
        return;
    }
    if (const auto problem = easyFindProblem(field(), m_value->text())) {
        prompt().message(*problem, QStringLiteral("提示"), Prompt::Icon::Exclamation);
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
    isOk = false;
    PickerCall::reject();
}
