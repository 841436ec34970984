#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class Db;
class QLineEdit;
class QPushButton;
class QToolButton;
struct ShellContext;

// The eight lead-day columns of [系统信息]: how many days ahead the reminder
// centre looks for each kind of due date. Column i is edited by Edit<i+1>.
inline const QStringList ReminderDaysColumns = {
    QStringLiteral("合同试用到期"), QStringLiteral("合同到期"), QStringLiteral("生日提醒"),
    QStringLiteral("证照到期"),     QStringLiteral("培训计划"), QStringLiteral("保险到期"),
    QStringLiteral("招聘计划提醒"), QStringLiteral("职称申报提醒"),
};

// The lead days of the first row of [系统信息] as texts in the order of
// ReminderDaysColumns; a Null value (or a missing row) gives an empty text.
QStringList readReminderDays(Db &db);
// Whether one of the texts, trimmed, is empty.
bool reminderDaysMissing(const QStringList &days);
// Writes the eight texts (in the order of ReminderDaysColumns) into the first
// row of [系统信息]: with `shown` (the texts the form showed), only those the
// operator changed, so that a day another workstation saved meanwhile and
// the operator left as shown keeps that workstation's value; without it,
// all eight (and every one into a row it adds). Throws DbError and then
// writes nothing.
void saveReminderDays(Db &db, const QStringList &days, const QStringList &shown = {});

// An up-down arrow pair bound to an edit: each click steps the number in the
// edit by one within [minimum, maximum]; a typed value outside the range is
// brought into it by the next click.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int minimum, int maximum, QWidget *parent = nullptr);

    // The arrows, named "up" and "down".
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

public Q_SLOTS:
    void stepBy(int steps);

private:
    QLineEdit *m_buddy;
    int m_minimum;
    int m_maximum;
    QToolButton *m_up;
    QToolButton *m_down;
};

// The reminder lead days (caption "提醒天数设置"): the eight lead-day columns
// of [系统信息], read again at every showing, each in a digits-only edit with
// arrows stepping within 0 to 100 (a larger value may be typed). 保存
// (BitBtn1) writes the days changed since the showing or, when one is
// empty, none; 关闭 (BitBtn2) closes without writing.
class TfrmSetTiXing : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSetTiXing(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void saveDays();
    void closeWindow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    QStringList typed() const;

    ShellContext &m_ctx;
    // Edit1..Edit8, in the order of ReminderDaysColumns.
    QList<QLineEdit *> m_days;
    // The texts the edits showed as read; empty when the read failed.
    QStringList m_shown;
    QPushButton *m_save;
    QPushButton *m_close;
};
