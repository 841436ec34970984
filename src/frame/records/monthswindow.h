#pragma once

#include "monthtable.h"

#include <QDialog>

#include <optional>

class QTreeWidget;
class QVBoxLayout;
struct ShellContext;

// The texts and buttons of a month window; %1 stands for the month.
struct MonthsWindowSpec {
    enum class Action { Create, Open, Delete, Lock, Unlock, Close };
    struct Button {
        QString objectName; // "BitBtn1"
        QString caption;    // "新建考勤月份"
        Action action;
    };

    QString objectName;
    QString caption;
    QString monthTitle; // the first column: "考勤月份"
    QList<Button> buttons;

    // The refusals without a selected month.
    QString openRefusal;
    QString deleteRefusal;
    QString lockRefusal;
    QString unlockRefusal;
    // The actions on a month do nothing on an empty list (else they refuse).
    bool emptyListDoesNothing = false;

    QString createQuestion;  // "即将新建考勤月份【%1】，是否继续？"
    QString existsMessage;   // "%1考勤月份已经建立！"
    QString createdMessage;  // said after a new month; empty says nothing
    QString deleteQuestion;  // caption "删除确认"
    QString lockQuestion;    // caption "确认"
    QString unlockQuestion;
    QString lockedMessage;   // "【%1】考勤锁定成功！"
    QString unlockedMessage;
};

// A window over the months of a monthly table: the months with their lock
// (ListView1: the month, 状态 "锁定" or "正常"; a month whose rows differ in
// their lock is listed once per value), rebuilt at every showing and after
// every change made here; a new month named with the month picker
// TfrmNewMonth, and the months opened, deleted, locked and unlocked. The
// actions on a month need a selected row and say so otherwise; a database
// error is shown and the window goes on. What a month holds is the
// subclass's.
class MonthsWindow : public QDialog {
    Q_OBJECT
public:
    MonthsWindow(ShellContext &ctx, MonthsWindowSpec spec, QWidget *parent = nullptr);

    // Lists the months again (none while months() has nothing to list).
    void showMonth();

    QTreeWidget *ListView1() const { return m_list; }

public Q_SLOTS:
    void newMonth();
    void openMonth();
    void deleteMonth();
    void lockMonth();
    void unlockMonth();
    void closeWindow() { close(); }

protected:
    void showEvent(QShowEvent *event) override;

    // The table whose months are listed; nullopt lists none (no set chosen).
    virtual std::optional<MonthTable> months() const = 0;
    // Writes the new month; nullopt when it has a row already (nothing
    // written). Throws DbError.
    virtual std::optional<int> createMonth(const QString &month) = 0;
    // Whom the last createMonth passed by, said on lines after createdMessage.
    virtual QString createdPassedBy() const { return {}; }
    // Shows the month in its sheet.
    virtual void showSheet(const QString &month) = 0;
    // Whether the month buttons may act; a refusal is said here.
    virtual bool ready() { return true; }

    // The column of the buttons, for a subclass's own controls above the list.
    QVBoxLayout *topArea() const { return m_top; }
    ShellContext &context() const { return m_ctx; }

private:
    // The month of the selected row, or empty after saying `refusal`.
    QString chosenMonth(const QString &refusal) const;
    void setLock(bool locked);

    ShellContext &m_ctx;
    MonthsWindowSpec m_spec;
    QTreeWidget *m_list;
    QVBoxLayout *m_top;
};
