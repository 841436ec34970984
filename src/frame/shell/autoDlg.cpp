#include "autoDlg.h"

#include "navigatorpanel.h"
#include "shellcontext.h"

#include "frame/dm.h"
#include "platform/db/db.h"
#include "platform/text/datetext.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kLogin = QStringLiteral("登录软件");

// Light yellow, as the first grid column.
const QColor kBackground(0xF8, 0xFC, 0xC7);

} // namespace

LoginRecord readLoginRecord(Db &db, const QString &operatorName, const QString &scope)
{
    const QVariantList binds{operatorName, scope, kLogin};
    const QString where = QStringLiteral(" from [历史记录] where [操作员]=? and [所属部门]=? and [操作内容]=?");
    LoginRecord record;
    record.count = db.scalar(QStringLiteral("select count(*)") + where, binds, QStringLiteral("count the logins")).toInt();
    if (record.count < 2)
        return record;
    // Newest first; lines of one second keep the order they were written in.
    RowReader rows = db.read(QStringLiteral("select [时间]") + where + QStringLiteral(" order by [时间] desc,[sid] desc"),
                             binds, QStringLiteral("read the previous login"));
    if (rows.next() && rows.next())
        record.previous = DateText::fromVariant(rows.value(0)).toString();
    return record;
}

QString loginCountText(int count)
{
    return QStringLiteral("这是您第【%1】次登录本系统！").arg(count);
}

QString previousLoginText(const QString &previous)
{
    return QStringLiteral("上次登录时间:") + previous;
}

QPoint noticePosition(const QRect &mainFrame, const QSize &noticeSize)
{
    return QPoint(mainFrame.width() - noticeSize.width() - 8,
                  mainFrame.top() + mainFrame.height() - noticeSize.height() - 4);
}

TfrmAuto::TfrmAuto(ShellContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmAuto"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(240, 137);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(9);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    setPalette(colours);
    setAutoFillBackground(true);

    addLabel("Label1", 16, 16)->setText(QStringLiteral("您好！"));
    m_name = addLabel("Label2", 56, 16);
    m_name->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    m_count = addLabel("Label3", 16, 40);
    m_previous = addLabel("Label4", 16, 64);
    m_seconds = addLabel("Label6", 16, 88);
    m_seconds->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    addLabel("Label5", 32, 88)->setText(QStringLiteral("秒后自动关闭"));

    m_history = new QToolButton(this);
    m_history->setObjectName(QStringLiteral("SpeedButton1"));
    m_history->setText(QStringLiteral("查看历史操作记录"));
    m_history->setIcon(QIcon(entryPicture(QStringLiteral("历史"), 16)));
    m_history->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_history->setAutoRaise(true);
    m_history->setGeometry(96, 104, 137, 22);
    connect(m_history, &QToolButton::clicked, this, &TfrmAuto::openHistory);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TfrmAuto::countdownTick);
}

QLabel *TfrmAuto::addLabel(const char *name, int x, int y)
{
    auto *label = new QLabel(this);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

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
    if (m_ctx.windows.isCreated(QStringLiteral("TfrmMain")))
        move(noticePosition(m_ctx.windows.window(QStringLiteral("TfrmMain"))->frameGeometry(), frameGeometry().size()));
    QDialog::showEvent(event);
    loadUnlessPreloaded();
    m_seconds->setText(QString::number(kSeconds));
    m_seconds->adjustSize();
    m_timer->start();
}

void TfrmAuto::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QDialog::hideEvent(event);
}

void TfrmAuto::setTickInterval(int ms)
{
    m_timer->setInterval(ms);
}

int TfrmAuto::secondsLeft() const
{
    return m_seconds->text().toInt();
}

void TfrmAuto::countdownTick()
{
    const int left = secondsLeft() - 1;
    m_seconds->setText(QString::number(left));
    m_seconds->adjustSize();
    if (left <= 0) {
        m_timer->stop();
        close();
    }
}

void TfrmAuto::openHistory()
{
    // The viewer's own entry: the right 历史记录 first, then the viewer.
    if (auto *page = qobject_cast<NavigatorPanel *>(m_ctx.windows.window(QStringLiteral("TfrmSunwh"))))
        page->clickEntry(QStringLiteral("Image3"));
    else
        sayModuleNotAvailable();
}

void registerStartNotice(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmAuto"), [](ShellContext &ctx) { return new TfrmAuto(ctx); });
}
