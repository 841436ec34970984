/*
 * Tells an operator at start how often they have logged in and when they last did, then closes
 * itself after a countdown. The free functions read the login lines from the database, word the
 * texts and compute the position; the dialog puts the results into labels built once in its
 * constructor. A showing runs in a fixed order: placement, data, countdown reset, timer start. The
 * label with the seconds is also the store of the countdown, so a tick reads the number back from
 * its text.
 */
#include "autoDlg.h"

#include "navigatorpanel.h"
#include "shellcontext.h"

#include "frame/dm.h"
#include "platform/db/db.h"
#include "platform/text/datetext.h"
#include "platform/ui/dialogplacement.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The same text that TfrmMain::formShow hands to addHistory, so the two have to change together.
const QString kLogin = u"登录软件"_s;

// Light yellow, as the first grid column.
const QColor kBackground(0xF8, 0xFC, 0xC7);

} // namespace

LoginRecord readLoginRecord(Db &db, const QString &operatorName, const QString &scope)
{
    // The order follows the three question marks of the where clause below, and both queries share
    // the list.
    const QVariantList binds{operatorName, scope, kLogin};
    const QString where = u" from [历史记录] where [操作员]=? and [所属部门]=? and [操作内容]=?"_s;
    LoginRecord record;
    record.count = db.scalar(u"select count(*)"_s + where, binds, u"count the logins"_s).toInt();
    // With 0 or 1 lines there is no login before the current one, so the second query is skipped
    // and previous stays empty.
    if (record.count < 2)
        return record;
    // Newest first; lines of one second keep the order they were written in.
    RowReader rows = db.read(u"select [时间]"_s + where + u" order by [时间] desc,[sid] desc"_s,
                             binds, u"read the previous login"_s);
    // The first row is the current login and is stepped over. With logins at 08:00 and 17:30 of
    // one day, the later one being current, the second row gives 08:00.
    if (rows.next() && rows.next())
        record.previous = DateText::fromVariant(rows.value(0)).toString();
    return record;
}

QString loginCountText(int count)
{
    return u"这是您第【%1】次登录本系统！"_s.arg(count);
}

QString previousLoginText(const QString &previous)
{
    return u"上次登录时间:"_s + previous;
}

QPoint noticePosition(const QRect &mainFrame, const QSize &noticeSize)
{
    // A main frame of 1022 by 736 with its top at 50 and a notice of 240 by 137 give x = 774 and y
    // = 645.
    return QPoint(mainFrame.width() - noticeSize.width() - 8,
                  mainFrame.top() + mainFrame.height() - noticeSize.height() - 4);
}

TfrmAuto::TfrmAuto(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(u"frmAuto"_s);
    setWindowTitle(u"提示"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(240, 137);
    QFont font(u"宋体"_s);
    font.setPointSize(9);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);

    addLabel("Label1", 16, 16)->setText(u"您好！"_s);
    m_name = addLabel("Label2", 56, 16);
    m_name->setStyleSheet(u"color: blue; font-weight: bold;"_s);
    m_count = addLabel("Label3", 16, 40);
    m_previous = addLabel("Label4", 16, 64);
    m_seconds = addLabel("Label6", 16, 88);
    m_seconds->setStyleSheet(u"color: red; font-weight: bold;"_s);
    addLabel("Label5", 32, 88)->setText(u"秒后自动关闭"_s);

    m_history = new QToolButton(this);
    m_history->setObjectName(u"SpeedButton1"_s);
    m_history->setText(u"查看历史操作记录"_s);
    m_history->setIcon(QIcon(entryPicture(u"历史"_s, 16)));
    m_history->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_history->setAutoRaise(true);
    m_history->setGeometry(96, 104, 137, 22);
    connect(m_history, &QToolButton::clicked, this, &TfrmAuto::openHistory);

    m_timer = new QTimer(this);
    m_timer->setObjectName(u"Timer1"_s);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmAuto::countdownTick);
}

// Labels stand at fixed coordinates with no layout to size them, so code that changes a text later
// also calls adjustSize.
QLabel *TfrmAuto::addLabel(const char *name, int x, int y)
{
    auto *label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

// The database is read before the first setText, so a DbError leaves the labels as they were.
void TfrmAuto::loadWindowData()
{
    const OperatorState &op = m_ctx.dm.op;
    const LoginRecord record = readLoginRecord(m_ctx.dm.db(), op.oprName, op.depRight);
    m_name->setText(op.oprName);
    m_name->adjustSize();
    m_count->setText(loginCountText(record.count));
    m_count->adjustSize();
    m_previous->setText(previousLoginText(record.previous));
    m_previous->adjustSize();
}

void TfrmAuto::showEvent(QShowEvent *event)
{
    // Placed by its frame, title bar included (known only once it has
    // shown), and never past the screen's edge.
    if (m_ctx.windows.isCreated(u"TfrmMain"_s)) {
        const QPoint at = noticePosition(m_ctx.windows.window(u"TfrmMain"_s)->frameGeometry(), DialogPlacement::frameSize(this));
        move(DialogPlacement::keptOnScreen(this, at));
    }
    QDialog::showEvent(event);
    // Comes before the countdown is set, so time spent on the database uses up none of the
    // seconds.
    loadUnlessPreloaded();
    m_seconds->setText(QString::number(kSeconds));
    m_seconds->adjustSize();
    m_timer->start();
}

void TfrmAuto::hideEvent(QHideEvent *event)
{
    // Covers a notice closed by hand as well, so no tick reaches it while it is hidden.
    m_timer->stop();
    QDialog::hideEvent(event);
}

void TfrmAuto::setTickInterval(int ms)
{
    m_timer->setInterval(ms);
}

int TfrmAuto::secondsLeft() const
{
    // toInt gives 0 for a text that is no number, such as the empty label before the first
    // showing.
    return m_seconds->text().toInt();
}

void TfrmAuto::countdownTick()
{
    // From 30 the label runs 29, 28 and so on; the thirtieth tick gives 0 and closes the notice.
    const int left = secondsLeft() - 1;
    m_seconds->setText(QString::number(left));
    m_seconds->adjustSize();
    if (left <= 0) {
        m_timer->stop();
        close();
    }
}

// The cast gives null for a missing window and for one of another class, so both end in the
// message.
void TfrmAuto::openHistory()
{
    // The viewer's own entry: the right 历史记录 first, then the viewer.
    if (auto *page = qobject_cast<NavigatorPanel *>(m_ctx.windows.window(u"TfrmSunwh"_s)))
        page->clickEntry(u"Image3"_s);
    else
        sayModuleNotAvailable();
}

void registerStartNotice(WindowRegistry &windows)
{
    windows.add(u"TfrmAuto"_s, [](ShellContext &ctx) { return new TfrmAuto(ctx); });
}
