#pragma once

#include "archivequery.h"

#include <QDialog>
#include <QString>

#include <optional>

class QComboBox;
class QPushButton;
class WindowRegistry;

// The birthday dialog (caption "生日查询_输入日期", fixed size, no close
// icon): a year, a month and a day box, typed or chosen from their lists, and
// one button per kind of lookup. The boxes keep their texts between showings;
// the caller reads them, with birthQueryKind, after the dialog closes.
class TfrmIpBirdate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIpBirdate(QWidget *parent = nullptr);

    // "年", "月" or "日" after a query button closed the dialog, "取消" after
    // 取消 or Esc. Set only by the button that closes the dialog.
    QString birthQueryKind;

    QComboBox *ComboBox1() const { return m_year; }
    QComboBox *ComboBox2() const { return m_month; }
    QComboBox *ComboBox3() const { return m_day; }

    // The lookup the dialog was closed for, over `scope` (the operator's
    // depRight); nullopt after 取消.
    std::optional<ArchiveQuery::Statement> query(const QString &scope) const;

public Q_SLOTS:
    // 按年查询.
    void queryByYear();
    // 按月查询.
    void queryByMonth();
    // 按日查询.
    void queryByDay();
    // 取消 (also Esc).
    void cancel();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // Closes with `kind` when the texts pass, else shows why and sends the
    // operator back to the box concerned.
    void tryClose(const QString &kind);

    QComboBox *m_year;
    QComboBox *m_month;
    QComboBox *m_day;
};

// Registers "TfrmIpBirdate".
void registerBirthdayQuery(WindowRegistry &windows);
