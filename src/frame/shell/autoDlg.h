#pragma once

#include "modules.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>

class Db;
class QLabel;
class QTimer;
class QToolButton;
class WindowRegistry;
struct ShellContext;

// How often this operator logged in under this department scope (lines
// "登录软件" of [历史记录]) and when the login before the current one was.
struct LoginRecord {
    int count = 0;
    // [时间] of the previous login as 'yyyy-MM-dd HH:mm:ss'; empty when the
    // current login is the first.
    QString previous;
};
// Reads the record; the current login's line is already written, so it is
// counted. Values are bound. Throws DbError.
LoginRecord readLoginRecord(Db &db, const QString &operatorName, const QString &scope);

// "这是您第【n】次登录本系统！"
QString loginCountText(int count);
// "上次登录时间:" followed by the previous login's date and time, if any.
QString previousLoginText(const QString &previous);

// The notice's place: its bottom 4 pixels above the main window's bottom,
// its right edge 8 pixels inside the main window's width counted from the
// screen's left (the main window's own left edge is not added).
QPoint noticePosition(const QRect &mainFrame, const QSize &noticeSize);

// The start notice (caption "提示"): greets the operator after the main
// window shows, with the login count and the previous login time, and closes
// itself after a countdown of 30 ticks (one a second). Its button opens the
// history viewer through the maintenance page's 历史操作记录 entry, which tests
// the right 历史记录. Created at start-up; closing only hides it.
class TfrmAuto : public QDialog, public LoadedWindow {
    Q_OBJECT
public:
    static constexpr int kSeconds = 30;

    explicit TfrmAuto(ShellContext &ctx, QWidget *parent = nullptr);

    // Reads the operator's login lines into Label2..Label4. Throws DbError.
    void loadWindowData() override;

    // The countdown's tick interval in milliseconds (1000 unless changed).
    void setTickInterval(int ms);
    // One tick: the seconds left go down by one; at 0 the countdown stops
    // and the notice closes.
    void countdownTick();
    int secondsLeft() const;

public Q_SLOTS:
    // 查看历史操作记录.
    void openHistory();

protected:
    // Places the notice, reads the logins unless the launch just did, and
    // starts the countdown at 30.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *addLabel(const char *name, int x, int y);

    ShellContext &m_ctx;
    QLabel *m_name;
    QLabel *m_count;
    QLabel *m_previous;
    QLabel *m_seconds;
    QToolButton *m_history;
    QTimer *m_timer;
};

// Registers "TfrmAuto", which the main window's Timer3 opens once after the
// main window shows.
void registerStartNotice(WindowRegistry &windows);
