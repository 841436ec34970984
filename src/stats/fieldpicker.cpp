/*
 * Lets the user build an ordered list of fields and hands it to the caller both as one
 * comma-joined text and as separate names. The caller sets the candidates, runs the dialog and
 * reads the results only if isOk is set. Entries collect in the list widget, which is emptied at
 * each showing, while the result members change only in confirm.
 */
#include "fieldpicker.h"

#include "platform/ui/prompt.h"
#include "platform/ui/windowflags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// An entry of ListBox1 without its leading ",".
QString bare(const QString &entry)
{
    return entry.startsWith(QLatin1Char(',')) ? entry.mid(1) : entry;
}

} // namespace

TfrmfenxiJczdy::TfrmfenxiJczdy(QWidget *parent)
    : PickerCall(parent)
    , m_combo(new QComboBox(this))
    , m_list(new QListWidget(this))
{
    setObjectName(u"frmfenxiJczdy"_s);
    setWindowTitle(u"选择自定义统计字段"_s);
    setWithoutCloseButton(this);
    m_combo->setObjectName(u"ComboBox11"_s);
    m_list->setObjectName(u"ListBox1"_s);
    QFont bold = m_list->font();
    bold.setBold(true);
    m_list->setFont(bold);
    m_list->setStyleSheet(u"color: blue"_s);

    const auto tool = [this](const char *name, const QString &caption) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        return b;
    };
    QToolButton *add = tool("SpeedButton6", u"添加"_s);
    QToolButton *clear = tool("SpeedButton7", u"删除"_s);
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"BitBtn1"_s);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then press
    // it.
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"BitBtn2"_s);
    cancel->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"统计字段："_s, this), 0, 0);
    layout->addWidget(m_combo, 0, 1);
    layout->addWidget(add, 0, 2);
    layout->addWidget(clear, 0, 3);
    layout->addWidget(m_list, 1, 0, 1, 4);
    layout->addWidget(ok, 2, 2);
    layout->addWidget(cancel, 2, 3);

    // activated comes only from the user's choice, so the setCurrentIndex(-1) calls elsewhere add
    // nothing.
    connect(m_combo, &QComboBox::activated, this, [this] { addField(); });
    connect(add, &QToolButton::clicked, this, &TfrmfenxiJczdy::addField);
    connect(clear, &QToolButton::clicked, this, &TfrmfenxiJczdy::clearFields);
    connect(ok, &QPushButton::clicked, this, &TfrmfenxiJczdy::confirm);
    connect(cancel, &QPushButton::clicked, this, &TfrmfenxiJczdy::reject);
    resize(360, 280);
}

void TfrmfenxiJczdy::setCandidates(const QStringList &fields)
{
    m_combo->clear();
    m_combo->addItems(fields);
    // Filling an empty combo selects its first entry; -1 undoes that, so a field counts as chosen
    // only once the user picks it.
    m_combo->setCurrentIndex(-1);
}

void TfrmfenxiJczdy::showEvent(QShowEvent *event)
{
    m_combo->setCurrentIndex(-1);
    m_list->clear();
    PickerCall::showEvent(event);
}

void TfrmfenxiJczdy::addField()
{
    const QString field = m_combo->currentText().trimmed();
    if (m_combo->currentIndex() < 0 || field.isEmpty()) {
        prompt().message(u"请选择要统计的字段！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        m_combo->setFocus();
        return;
    }
    // The comma is part of the entry's text: 员工编号 and then 所属部门 are listed as "员工编号" and ",所属部门",
    // which confirm can join without a separator.
    m_list->addItem(m_list->count() == 0 ? field : QLatin1Char(',') + field);
}

void TfrmfenxiJczdy::clearFields()
{
    m_list->clear();
    m_combo->setCurrentIndex(-1);
}

void TfrmfenxiJczdy::confirm()
{
    // Cleared before the check, so a refused 确定 leaves no result of an earlier run behind.
    m_fieldList.clear();
    m_firstField.clear();
    m_fields.clear();
    if (m_list->count() == 0) {
        prompt().message(u"请先添加要统计的字段！"_s, u"提示"_s, Prompt::Icon::Exclamation);
        return;
    }
    for (int i = 0; i < m_list->count(); ++i) {
        const QString entry = m_list->item(i)->text();
        m_fieldList += entry;
        m_fields << bare(entry);
    }
    m_firstField = m_fields.first();
    acceptWithResult();
}

void TfrmfenxiJczdy::reject()
{
    // The dialog object is reused, and isOk may still be true from an earlier run.
    isOk = false;
    PickerCall::reject();
}
