#pragma once

#include "platform/ui/columnboxes.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class Db;
class DateBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class WindowRegistry;
struct ShellContext;

// The particulars of the company: the single row of [公司信息].
struct CompanyInfo {
    QString name;    // 公司名称
    QString legal;   // 法人姓名
    QDate founded;   // 成立日期; invalid when Null
    QString capital; // 注册资金
    QString phone;   // 联系电话
    QString fax;     // 传真号码
    QString email;   // 电子邮件
    QString address; // 详细地址
    QString profile; // 公司简介
};

// The first row of [公司信息] (Null texts empty); an empty CompanyInfo when
// the table has no row.
CompanyInfo readCompany(Db &db);
// Whether a typed company name is missing: empty or blanks only.
bool companyNameMissing(const QString &name);
// Writes `info` into the first row of [公司信息], inserting it into an empty
// table: 公司名称 and 法人姓名 trimmed, 成立日期 as 'yyyy-mm-dd' (Null when
// invalid), the rest as given. Throws DbError (TextRefused for a text its
// column cannot hold) and then writes nothing.
void saveCompany(Db &db, const CompanyInfo &info);

// The founding date as typed into its box: an empty box gives no date (an
// invalid QDate, stored as Null); nullopt when the text is not a calendar date.
std::optional<QDate> typedFoundingDate(const QString &text);

// The company form (caption "公司信息"): the row of [公司信息], read again at
// every showing. 保存退出 (BitBtn2) checks the name, writes the row and
// closes; 取消关闭 (BitBtn3, also Esc) closes without writing. The main
// window shows a new name from the next login on.
class TfrmGongSi : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGongSi(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void save();
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    // The boxes and the columns of [公司信息] they are saved in.
    QList<ColumnBox> columnBoxes() const;

    ShellContext &m_ctx;
    QLineEdit *m_name;
    QLineEdit *m_legal;
    DateBox *m_founded;
    QLineEdit *m_capital;
    QLineEdit *m_phone;
    QLineEdit *m_fax;
    QLineEdit *m_email;
    QLineEdit *m_address;
    QPlainTextEdit *m_profile;
    QPushButton *m_save;
    QPushButton *m_cancel;
};

// Registers "TfrmGongSi" and "TfrmSetTiXing".
void registerCompanyWindows(WindowRegistry &windows);
