/*
 * Shows and stores the company's data, kept in the first row of [公司信息] by [sid]. Every show loads
 * that row into the boxes; saving checks the name, the column limits and the date in that order,
 * gathers the boxes into a CompanyInfo and writes it back. readCompany and saveCompany work
 * without the dialog and use the same select, so they meet the same row. The end of the code
 * registers this dialog and the one from tixing.h by name.
 */
#include "gongsi.h"

#include "tixing.h"

#include "frame/dm.h"
#include "frame/rowidentity.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/datetext.h"
#include "platform/ui/actionicons.h"
#include "platform/ui/datebox.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;
const QString kSelect = u"select * from [公司信息] order by [sid]"_s;

QString text(const RecordSet &rs, const QString &field)
{
    const QVariant v = rs.value(field);
    return v.isNull() ? QString() : v.toString();
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

CompanyInfo readCompany(Db &db)
{
    RecordSet rs(db);
    rs.open(kSelect);
    CompanyInfo info;
    if (rs.isEmpty())
        return info;
    rs.first();
    info.name = text(rs, u"公司名称"_s);
    info.legal = text(rs, u"法人姓名"_s);
    if (const auto date = DateText::parseDate(text(rs, u"成立日期"_s)))
        info.founded = *date;
    info.capital = text(rs, u"注册资金"_s);
    info.phone = text(rs, u"联系电话"_s);
    info.fax = text(rs, u"传真号码"_s);
    info.email = text(rs, u"电子邮件"_s);
    info.address = text(rs, u"详细地址"_s);
    info.profile = text(rs, u"公司简介"_s);
    return info;
}

// saveCompany trims the name but does not check it, so a caller must ask this first; a name of
// blanks counts as missing.
bool companyNameMissing(const QString &name)
{
    return name.trimmed().isEmpty();
}

void saveCompany(Db &db, const CompanyInfo &info)
{
    RecordSet rs(db);
    rs.open(kSelect);
    // The first save appends the row and later ones edit it, so saving again does not add a
    // second.
    if (rs.isEmpty()) {
        rs.append();
    } else {
        rs.first();
        rs.edit();
    }
    // Only this field and the next are trimmed; the other texts are stored as typed.
    rs.setValue(u"公司名称"_s, info.name.trimmed());
    rs.setValue(u"法人姓名"_s, info.legal.trimmed());
    // The date goes in as text in the form DateText::date gives, and a missing one as Null rather
    // than as an empty text.
    rs.setValue(u"成立日期"_s, info.founded.isValid() ? QVariant(DateText::date(info.founded)) : QVariant());
    rs.setValue(u"注册资金"_s, info.capital);
    rs.setValue(u"传真号码"_s, info.fax);
    rs.setValue(u"联系电话"_s, info.phone);
    rs.setValue(u"电子邮件"_s, info.email);
    rs.setValue(u"详细地址"_s, info.address);
    rs.setValue(u"公司简介"_s, info.profile);
    rs.post();
}

// Three outcomes: a date; an invalid QDate for an empty box, meaning no date is wanted; nullopt
// for text that is no date. Callers test the optional first, since a box of blanks gives a value
// whose isValid() is false.
std::optional<QDate> typedFoundingDate(const QString &text)
{
    const QString typed = text.trimmed();
    if (typed.isEmpty())
        return QDate();
    return DateText::parseDate(typed);
}

TfrmGongSi::TfrmGongSi(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_name(lineEdit("Edit1", this))
    , m_legal(lineEdit("Edit2", this))
    , m_founded(new DateBox(pickDateInto, this))
    , m_capital(lineEdit("Edit5", this))
    , m_phone(lineEdit("Edit3", this))
    , m_fax(lineEdit("Edit4", this))
    , m_email(lineEdit("Edit6", this))
    , m_address(lineEdit("Edit7", this))
    , m_profile(new QPlainTextEdit(this))
    , m_save(new QPushButton(u"保存退出"_s, this))
    , m_cancel(new QPushButton(u"取消关闭"_s, this))
{
    setObjectName(u"frmGongSi"_s);
    setWindowTitle(u"公司信息"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(502, 416);

    m_founded->setObjectName(u"DateTimePicker1"_s);
    m_profile->setObjectName(u"Memo1"_s);
    m_profile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_name->setFixedWidth(409);

    m_save->setObjectName(u"BitBtn2"_s);
    m_save->setToolTip(u"保存并关闭窗口"_s);
    m_save->setDefault(true);
    setActionIcon(m_save, ActionKind::Save);
    m_cancel->setObjectName(u"BitBtn3"_s);
    m_cancel->setToolTip(u"不保存直接关闭窗口"_s);
    // Keeps Enter on the saving button even when this one has the focus.
    m_cancel->setAutoDefault(false);
    setActionIcon(m_cancel, ActionKind::Cancel);

    auto *grid = new QGridLayout;
    const auto label = [this](const QString &text) { return new QLabel(text, this); };
    grid->addWidget(label(u"单位名称："_s), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(label(u"法人姓名："_s), 1, 0);
    grid->addWidget(m_legal, 1, 1);
    grid->addWidget(label(u"成立日期："_s), 1, 2);
    grid->addWidget(m_founded, 1, 3);
    grid->addWidget(label(u"注册资金："_s), 2, 0);
    grid->addWidget(m_capital, 2, 1);
    grid->addWidget(label(u"传真号码："_s), 2, 2);
    grid->addWidget(m_fax, 2, 3);
    grid->addWidget(label(u"联系电话："_s), 3, 0);
    grid->addWidget(m_phone, 3, 1);
    grid->addWidget(label(u"电子邮件："_s), 3, 2);
    grid->addWidget(m_email, 3, 3);
    grid->addWidget(label(u"详细地址："_s), 4, 0);
    grid->addWidget(m_address, 4, 1, 1, 3);
    grid->addWidget(label(u"单位简介："_s), 5, 0, Qt::AlignTop);
    grid->addWidget(m_profile, 5, 1, 1, 3);
    grid->setRowStretch(5, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);

    limitToColumns(columnBoxes());

    connect(m_save, &QPushButton::clicked, this, &TfrmGongSi::save);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmGongSi::cancel);
}

// Ties each text box to its label and the column that stores it. The constructor limits typing by
// this list and save checks against it, so a new text box needs an entry here. Label and column
// can differ, as 单位名称 and 公司名称 do. The founding date is absent because typedFoundingDate judges
// it.
QList<ColumnBox> TfrmGongSi::columnBoxes() const
{
    const QString table = u"公司信息"_s;
    return {{m_name, u"单位名称"_s, table, u"公司名称"_s},
            {m_legal, u"法人姓名"_s, table, u"法人姓名"_s},
            {m_capital, u"注册资金"_s, table, u"注册资金"_s},
            {m_fax, u"传真号码"_s, table, u"传真号码"_s},
            {m_phone, u"联系电话"_s, table, u"联系电话"_s},
            {m_email, u"电子邮件"_s, table, u"电子邮件"_s},
            {m_address, u"详细地址"_s, table, u"详细地址"_s},
            {m_profile, u"单位简介"_s, table, u"公司简介"_s}};
}

void TfrmGongSi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmGongSi::formShow()
{
    // Declared before the try, so after a failed read the assignments below still run and empty
    // boxes filled by an earlier show.
    CompanyInfo info;
    try {
        info = readCompany(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【公司信息】失败，窗口中的各项是空的。"_s);
    }
    m_name->setText(info.name);
    m_legal->setText(info.legal);
    m_founded->setText(info.founded.isValid() ? DateText::date(info.founded) : QString());
    m_capital->setText(info.capital);
    m_phone->setText(info.phone);
    m_fax->setText(info.fax);
    m_email->setText(info.email);
    m_address->setText(info.address);
    m_profile->setPlainText(info.profile);
}

void TfrmGongSi::save()
{
    // Each refused check returns with the dialog open and the typed texts kept, and nothing is
    // written until all have passed.
    if (companyNameMissing(m_name->text())) {
        prompt().message(u"公司名称必须填写！"_s, kCaption, Prompt::Icon::Exclamation);
        m_name->setFocus();
        return;
    }
    if (!columnBoxesStorable(columnBoxes()))
        return;
    const std::optional<QDate> founded = typedFoundingDate(m_founded->text());
    // Asks whether the text could be read, not whether a date was given: an empty box passes and
    // is stored as Null.
    if (!founded) {
        prompt().message(u"【成立日期】不是正确的日期！"_s, kCaption, Prompt::Icon::Exclamation);
        m_founded->setFocus();
        return;
    }
    // Designated initialisers must follow the order in which CompanyInfo declares its fields.
    const CompanyInfo info{.name = m_name->text(),
                           .legal = m_legal->text(),
                           .founded = *founded,
                           .capital = m_capital->text(),
                           .phone = m_phone->text(),
                           .fax = m_fax->text(),
                           .email = m_email->text(),
                           .address = m_address->text(),
                           .profile = m_profile->toPlainText()};
    try {
        saveCompany(m_ctx.dm.db(), info);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, failedAction(u"保存【公司信息】"_s));
        // The dialog stays open on failure, so the operator can try again without retyping.
        return;
    }
    prompt().message(u"保存成功！"_s, kCaption, Prompt::Icon::Information);
    done(QDialog::Accepted);
}

void TfrmGongSi::cancel()
{
    done(QDialog::Rejected);
}

void registerCompanyWindows(WindowRegistry &windows)
{
    // Each entry is a factory: the dialog is built when the factory is called, not during
    // registration, and is passed no parent here.
    windows.add(u"TfrmGongSi"_s, [](ShellContext &ctx) { return new TfrmGongSi(ctx); });
    windows.add(u"TfrmSetTiXing"_s, [](ShellContext &ctx) { return new TfrmSetTiXing(ctx); });
}
