#include "gongsi.h"

#include "tixing.h"

#include "frame/dm.h"
#include "frame/shell/shellcontext.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kSelect = QStringLiteral("select * from [公司信息] order by [sid]");

// The date that stands for "no date" in the picker, shown as an empty box.
const QDate kNoDate(1752, 9, 14);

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
    info.name = text(rs, QStringLiteral("公司名称"));
    info.legal = text(rs, QStringLiteral("法人姓名"));
    if (const auto date = DateText::parseDate(text(rs, QStringLiteral("成立日期"))))
        info.founded = *date;
    info.capital = text(rs, QStringLiteral("注册资金"));
    info.phone = text(rs, QStringLiteral("联系电话"));
    info.fax = text(rs, QStringLiteral("传真号码"));
    info.email = text(rs, QStringLiteral("电子邮件"));
    info.address = text(rs, QStringLiteral("详细地址"));
    info.profile = text(rs, QStringLiteral("公司简介"));
    return info;
}

bool companyNameMissing(const QString &name)
{
    return name.trimmed().isEmpty();
}

void saveCompany(Db &db, const CompanyInfo &info)
{
    RecordSet rs(db);
    rs.open(kSelect);
    if (rs.isEmpty()) {
        rs.append();
    } else {
        rs.first();
        rs.edit();
    }
    rs.setValue(QStringLiteral("公司名称"), info.name.trimmed());
    rs.setValue(QStringLiteral("法人姓名"), info.legal.trimmed());
    rs.setValue(QStringLiteral("成立日期"), info.founded.isValid() ? QVariant(DateText::date(info.founded)) : QVariant());
    rs.setValue(QStringLiteral("注册资金"), info.capital);
    rs.setValue(QStringLiteral("传真号码"), info.fax);
    rs.setValue(QStringLiteral("联系电话"), info.phone);
    rs.setValue(QStringLiteral("电子邮件"), info.email);
    rs.setValue(QStringLiteral("详细地址"), info.address);
    rs.setValue(QStringLiteral("公司简介"), info.profile);
    rs.post();
}

NullableDateEdit::NullableDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
    setMinimumDate(kNoDate);
    // The minimum shows as this text; an empty text would switch it off.
    setSpecialValueText(QStringLiteral(" "));
    setDate(kNoDate);
    calendarWidget()->installEventFilter(this);
}

void NullableDateEdit::setNullableDate(const QDate &d)
{
    setDate(d.isValid() && d > kNoDate ? d : kNoDate);
}

QDate NullableDateEdit::nullableDate() const
{
    return date() == kNoDate ? QDate() : date();
}

bool NullableDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    // An empty box opens its calendar on today's month, not on the stand-in date.
    if (watched == calendarWidget() && event->type() == QEvent::Show && date() == kNoDate) {
        const QDate today = Clock::today();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
    return QDateEdit::eventFilter(watched, event);
}

TfrmGongSi::TfrmGongSi(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_name(lineEdit("Edit1", this))
    , m_legal(lineEdit("Edit2", this))
    , m_founded(new NullableDateEdit(this))
    , m_capital(lineEdit("Edit5", this))
    , m_phone(lineEdit("Edit3", this))
    , m_fax(lineEdit("Edit4", this))
    , m_email(lineEdit("Edit6", this))
    , m_address(lineEdit("Edit7", this))
    , m_profile(new QPlainTextEdit(this))
    , m_save(new QPushButton(QStringLiteral("保存退出"), this))
    , m_cancel(new QPushButton(QStringLiteral("取消关闭"), this))
{
    setObjectName(QStringLiteral("frmGongSi"));
    setWindowTitle(QStringLiteral("公司信息"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(502, 416);

    m_founded->setObjectName(QStringLiteral("DateTimePicker1"));
    m_profile->setObjectName(QStringLiteral("Memo1"));
    m_profile->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_name->setFixedWidth(409);

    m_save->setObjectName(QStringLiteral("BitBtn2"));
    m_save->setToolTip(QStringLiteral("保存并关闭窗口"));
    m_save->setDefault(true);
    m_save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_cancel->setObjectName(QStringLiteral("BitBtn3"));
    m_cancel->setToolTip(QStringLiteral("不保存直接关闭窗口"));
    m_cancel->setAutoDefault(false);
    m_cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));

    auto *grid = new QGridLayout;
    const auto label = [this](const QString &text) { return new QLabel(text, this); };
    grid->addWidget(label(QStringLiteral("单位名称：")), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("法人姓名：")), 1, 0);
    grid->addWidget(m_legal, 1, 1);
    grid->addWidget(label(QStringLiteral("成立日期：")), 1, 2);
    grid->addWidget(m_founded, 1, 3);
    grid->addWidget(label(QStringLiteral("注册资金：")), 2, 0);
    grid->addWidget(m_capital, 2, 1);
    grid->addWidget(label(QStringLiteral("传真号码：")), 2, 2);
    grid->addWidget(m_fax, 2, 3);
    grid->addWidget(label(QStringLiteral("联系电话：")), 3, 0);
    grid->addWidget(m_phone, 3, 1);
    grid->addWidget(label(QStringLiteral("电子邮件：")), 3, 2);
    grid->addWidget(m_email, 3, 3);
    grid->addWidget(label(QStringLiteral("详细地址：")), 4, 0);
    grid->addWidget(m_address, 4, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("单位简介：")), 5, 0, Qt::AlignTop);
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

QList<ColumnBox> TfrmGongSi::columnBoxes() const
{
    const QString table = QStringLiteral("公司信息");
    return {{m_name, QStringLiteral("单位名称"), table, QStringLiteral("公司名称")},
            {m_legal, QStringLiteral("法人姓名"), table, QStringLiteral("法人姓名")},
            {m_capital, QStringLiteral("注册资金"), table, QStringLiteral("注册资金")},
            {m_fax, QStringLiteral("传真号码"), table, QStringLiteral("传真号码")},
            {m_phone, QStringLiteral("联系电话"), table, QStringLiteral("联系电话")},
            {m_email, QStringLiteral("电子邮件"), table, QStringLiteral("电子邮件")},
            {m_address, QStringLiteral("详细地址"), table, QStringLiteral("详细地址")},
            {m_profile, QStringLiteral("单位简介"), table, QStringLiteral("公司简介")}};
}

void TfrmGongSi::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    formShow();
}

void TfrmGongSi::formShow()
{
    CompanyInfo info;
    try {
        info = readCompany(m_ctx.dm.db());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
    }
    m_name->setText(info.name);
    m_legal->setText(info.legal);
    m_founded->setNullableDate(info.founded);
    m_capital->setText(info.capital);
    m_phone->setText(info.phone);
    m_fax->setText(info.fax);
    m_email->setText(info.email);
    m_address->setText(info.address);
    m_profile->setPlainText(info.profile);
}

void TfrmGongSi::save()
{
    if (companyNameMissing(m_name->text())) {
        prompt().message(QStringLiteral("公司名称必须填写！"), kCaption, Prompt::Icon::Exclamation);
        m_name->setFocus();
        return;
    }
    if (!columnBoxesStorable(columnBoxes()))
        return;
    const CompanyInfo info{.name = m_name->text(),
                           .legal = m_legal->text(),
                           .founded = m_founded->nullableDate(),
                           .capital = m_capital->text(),
                           .phone = m_phone->text(),
                           .fax = m_fax->text(),
                           .email = m_email->text(),
                           .address = m_address->text(),
                           .profile = m_profile->toPlainText()};
    try {
        saveCompany(m_ctx.dm.db(), info);
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e);
        return;
    }
    prompt().message(QStringLiteral("保存成功！"), kCaption, Prompt::Icon::Information);
    done(QDialog::Accepted);
}

void TfrmGongSi::cancel()
{
    done(QDialog::Rejected);
}

void registerCompanyWindows(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmGongSi"), [](ShellContext &ctx) { return new TfrmGongSi(ctx); });
    windows.add(QStringLiteral("TfrmSetTiXing"), [](ShellContext &ctx) { return new TfrmSetTiXing(ctx); });
}
