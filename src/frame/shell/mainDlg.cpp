/*
 * Builds the main window, runs its start-up steps and swaps navigator pages in its client area.
 * The constructor lays out the menu, banner, button column, page host and status line and starts
 * two timers. The first show event fills in the title, pictures and status text and writes the
 * login line to the history. After that the timers act, one for the reminder centre and one for
 * the start notice, which counts that login line. Module buttons and the help picture go through
 * dockPanel, which remembers the page in m_docked.
 */
#include "mainDlg.h"

#include "mainmenu.h"
#include "navigatorpanel.h"
#include "pictures.h"
#include "shellcontext.h"

#include "frame/dm.h"
#include "platform/ui/clickablelabel.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A picture of the banner that acts as a button.
ClickableLabel *bannerPicture(const QString &name, const QString &hint, QSize size, std::function<void()> onClick,
                              QWidget *parent)
{
    auto *picture = new ClickableLabel(parent);
    picture->setObjectName(name);
    picture->setToolTip(hint);
    picture->setFixedSize(size);
    // The picture is the context object, so the connection ends with it. The callbacks capture the
    // main window, which owns the pictures through the banner and so outlives them.
    QObject::connect(picture, &ClickableLabel::clicked, picture, std::move(onClick));
    return picture;
}

// The reminder centre, opened by the banner picture and at start.
ModuleEntry reminderEntry()
{
    ModuleEntry e;
    e.caption = u"系统提醒"_s;
    e.window = u"TfrmTixing"_s;
    return e;
}

} // namespace

// One table feeds both the button column and dockedPages, so a new row gets a button and its page
// is hidden by closeWin too. Captions are decoded as UTF-8, the two names as Latin-1.
const QList<TfrmMain::ModuleButton> &TfrmMain::moduleButtons()
{
    static const QList<ModuleButton> buttons = {
        {"SpeedButton1", "  【系统设置】", "TfrmSunSz"},   {"SpeedButton2", "  【人事管理】", "TfrmRenShi"},
        {"SpeedButton3", "  【人事调动】", "TfrmSundd"},   {"SpeedButton7", "  【合同管理】", "TfrmSunht"},
        {"SpeedButton8", "  【保险管理】", "TfrmSunBx"},   {"SpeedButton5", "  【培训管理】", "TfrmSunpx"},
        {"SpeedButton6", "  【奖惩管理】", "TfrmSunjc"},   {"SpeedButton9", "  【证照管理】", "TfrmSunzz"},
        {"SpeedButton11", "  【物品管理】", "TfrmSunWp"},  {"SpeedButton4", "  【考核管理】", "Tfrmsunkh"},
        {"SpeedButton12", "  【考勤管理】", "TfrmSunKq"},  {"SpeedButton13", "  【工资管理】", "TfrmSunGz"},
        {"SpeedButton10", "  【招聘管理】", "TfrmSunZp"},  {"SpeedButton39", "  【办公助手】", "TfrmSunzs"},
        {"SpeedButton40", "  【系统维护】", "TfrmSunwh"},  {"SpeedButton41", "  【帮助中心】", "TfrmSunbz"},
    };
    return buttons;
}

QStringList TfrmMain::dockedPages()
{
    QStringList pages;
    for (const ModuleButton &b : moduleButtons())
        pages.append(QString::fromLatin1(b.page));
    return pages;
}

TfrmMain::TfrmMain(ShellContext &ctx, QWidget *parent)
    : QMainWindow(parent)
    , m_ctx(ctx)
{
    setObjectName(u"TfrmMain"_s);
    resize(1022, 736);
    // The menu actions keep a reference to ctx, so the context has to outlive this window.
    buildMainMenu(menuBar(), ctx);
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_banner = new QLabel(central);
    m_banner->setObjectName(u"Image1"_s);
    m_banner->setFixedHeight(90);
    // Only the height is fixed, so the picture is stretched to whatever width the window has.
    m_banner->setScaledContents(true);
    column->addWidget(m_banner);
    // The four pictures are children of the banner outside any layout; layoutBannerPictures gives
    // them their places.
    m_reminder = bannerPicture(u"Image10"_s, u"系统提醒"_s, {40, 40},
                                   [this] { openModule(m_ctx, reminderEntry()); }, m_banner);
    // Runs the same page entry as the menu row N110.
    m_lock = bannerPicture(u"Image5"_s, u"暂时离开"_s, {46, 42},
                               [this] { runPageEntry(u"TfrmSunwh"_s, u"Image7"_s); }, m_banner);
    m_help = bannerPicture(u"Image6"_s, u"使用帮助"_s, {40, 40},
                               [this] { dockPanel(u"TfrmSunbz"_s); }, m_banner);
    m_exit = bannerPicture(u"Image7"_s, u"退出系统"_s, {40, 40}, [this] { close(); }, m_banner);
    m_reminder->setPixmap(bannerIcon(BannerIcon::Reminder, m_reminder->size()));
    m_lock->setPixmap(bannerIcon(BannerIcon::Lock, m_lock->size()));
    m_help->setPixmap(bannerIcon(BannerIcon::Help, m_help->size()));
    m_exit->setPixmap(bannerIcon(BannerIcon::Exit, m_exit->size()));

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    column->addLayout(body, 1);

    m_left = new PictureBackground(u"report/left.jpg"_s, central);
    m_left->setObjectName(u"picRl"_s);
    m_left->setFixedWidth(169);
    // Sixteen buttons of 36 pixels starting at 6 end at 582, inside the initial window height of
    // 736.
    int top = 6;
    for (const ModuleButton &b : moduleButtons()) {
        auto *button = new QToolButton(m_left);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setGeometry(0, top, 169, 36);
        button->setStyleSheet(u"QToolButton { color: navy; text-align: left; font-weight: bold; }"_s);
        top += 36;
        const QString page = QString::fromLatin1(b.page);
        connect(button, &QToolButton::clicked, this, [this, page] { dockPanel(page); });
    }
    body->addWidget(m_left);

    auto *panel3 = new QWidget(central);
    panel3->setObjectName(u"Panel3"_s);
    auto *client = new QVBoxLayout(panel3);
    client->setContentsMargins(0, 0, 0, 0);
    client->setSpacing(0);
    m_welcome = new QLabel(panel3);
    m_welcome->setObjectName(u"Image2"_s);
    m_welcome->setScaledContents(true);
    // Ignored keeps the size of the pixmap from setting a minimum size for the window.
    m_welcome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    client->addWidget(m_welcome, 1);
    m_host = new QWidget(panel3);
    m_host->setObjectName(u"Panel1"_s);
    m_host->setLayout(new QVBoxLayout);
    m_host->layout()->setContentsMargins(0, 0, 0, 0);
    // Welcome picture and page host have the same stretch, and one of them is hidden at a time, so
    // the other fills the client area. dockPanel makes the swap.
    m_host->hide();
    client->addWidget(m_host, 1);
    auto *panel2 = new PictureBackground(QString(), panel3);
    panel2->setObjectName(u"Panel2"_s);
    panel2->setFixedHeight(20);
    m_status = new QLabel(panel2);
    m_status->setObjectName(u"Label1"_s);
    m_status->move(8, 2);
    client->addWidget(panel2);
    body->addWidget(panel3, 1);
    setCentralWidget(central);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TfrmMain::timer1Tick);
    // Started before the window is visible; ticks that come too early return and leave the timer
    // running.
    m_timer1->start();
    m_timer3 = new QTimer(this);
    m_timer3->setObjectName(u"Timer3"_s);
    m_timer3->setInterval(1000);
    connect(m_timer3, &QTimer::timeout, this, &TfrmMain::timer3Tick);
    m_timer3->start();
}

void TfrmMain::loadPictures()
{
    m_banner->setPixmap(programPicture(u"report/rl_top.jpg"_s));
    m_welcome->setPixmap(programPicture(u"report/rl_main.jpg"_s));
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events also arrive when a minimised window is restored. The flag keeps the login line
    // to one per window, so the login count is not raised by them.
    if (!m_shown) {
        m_shown = true;
        formShow();
    }
}

void TfrmMain::formShow()
{
    TDataModule1 &dm = m_ctx.dm;
    setWindowTitle(dm.companyName + u":人力资源管理系统:"_s + dm.verStr);
    loadPictures();
    // Without a connection there is no dialect to ask, so the single quote stands in and the field
    // is set in both cases.
    dm.op.dateQuote = dm.connected() ? dm.db().dialect().dateQuote() : u"'"_s;
    m_status->setText(dm.op.statusLine);
    m_status->adjustSize();
    // Has to be written before the start notice counts the logins. The order holds because timer
    // ticks come from the event loop after this show event.
    if (dm.connected())
        dm.addHistory(u"登录软件"_s, u"成功"_s);
    layoutBannerPictures();
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    layoutBannerPictures();
}

// At a banner width of 1022 the exit picture stands at x = 974, help at 922, lock at 864 and
// reminder at 812, which leaves gaps of 12 pixels. The lock is 42 high and starts 2 pixels higher,
// so all four end at y = 82. The method runs again on a resize because the places depend on the
// width.
void TfrmMain::layoutBannerPictures()
{
    const int w = m_banner->width();
    const int exitW = m_exit->width();
    const int helpW = m_help->width();
    const int lockW = m_lock->width();
    const int remindW = m_reminder->width();
    m_exit->move(w - exitW - 8, 42);
    m_help->move(w - exitW - helpW - 20, 42);
    m_lock->move(w - exitW - helpW - lockW - 32, 40);
    m_reminder->move(w - exitW - helpW - lockW - remindW - 44, 42);
}

void TfrmMain::closeWin()
{
    for (const QString &page : dockedPages()) {
        // Pages not created yet have nothing to hide. m_docked keeps its value here, which is why
        // dockPanel tests the visibility as well as the name.
        if (m_ctx.windows.isCreated(page))
            m_ctx.windows.window(page)->hide();
    }
}

void TfrmMain::dockPanel(const QString &page)
{
    // Looked up before anything is hidden, so a missing module leaves the current page on screen.
    QWidget *w = m_ctx.windows.window(page);
    if (!w) {
        sayModuleNotAvailable();
        return;
    }
    if (m_docked == page && w->isVisible())
        return;
    // The pages share the one layout of m_host, so the earlier page must be hidden or the two
    // would divide the space.
    closeWin();
    if (m_host->isHidden()) {
        m_host->show();
        m_welcome->hide();
    }
    if (auto *panel = qobject_cast<NavigatorPanel *>(w))
        panel->beforeDock();
    // True at the first docking of a page; later ones find it in the layout already. setParent
    // hides the widget, so the show below is needed even for a window that was visible.
    if (w->parentWidget() != m_host) {
        w->setParent(m_host);
        m_host->layout()->addWidget(w);
    }
    w->show();
    m_docked = page;
}

// Clicks an entry without calling dockPanel, so m_docked stays as it is.
void TfrmMain::runPageEntry(const QString &page, const QString &image)
{
    if (auto *panel = qobject_cast<NavigatorPanel *>(m_ctx.windows.window(page)))
        panel->clickEntry(image);
    else
        sayModuleNotAvailable();
}

void TfrmMain::timer1Tick()
{
    if (!isVisible())
        return;
    // Stopped before the rest, so a dialog with its own event loop cannot let a second tick in.
    m_timer1->stop();
    if (!m_ctx.dm.connected())
        return;
    const QVariant show =
        m_ctx.dm.db().scalar(u"select [是否显示] from [系统信息] order by [sid]"_s, {}, u"read the settings"_s);
    // Values other than 是, a null included, open nothing.
    if (show.toString() == u"是"_s && m_ctx.windows.has(u"TfrmTixing"_s))
        openModule(m_ctx, reminderEntry());
}

void TfrmMain::timer3Tick()
{
    if (!isVisible())
        return;
    m_timer3->stop();
    // A registry without the notice is passed over without a message, unlike a module the user
    // asked for.
    if (m_ctx.windows.has(u"TfrmAuto"_s))
    {
        ModuleEntry notice;
        notice.caption = u"启动提示"_s;
        // Modeless leaves the main window usable while the notice counts down.
        notice.kind = ModuleEntry::Kind::Modeless;
        notice.window = u"TfrmAuto"_s;
        openModule(m_ctx, notice);
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // The exit picture arrives here too, since it calls close(). An answer other than Yes ignores
    // the event and the window stays open.
    if (prompt().ask(u"是否确定退出本系统？"_s, u"退出"_s, Prompt::Buttons::YesNo,
                     Prompt::Icon::Question)
        != Prompt::Answer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT exitConfirmed();
}
