/*
 * Brings the program from its first window to a finished login. run() shows the splash and walks
 * creationOrder(), connecting the data module at its own entry and asking the registry for the
 * other windows, and moves the bar where a step carries a position. The splash is gone before the
 * login window opens, and that window comes from the same registry the walk filled.
 */
#include "startup.h"

#include "shellcontext.h"

#include "frame/dm.h"
#include "frame/loginDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The splash picture, drawn for this program.
QPixmap splashPicture(QSize size)
{
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x1D, 0x4E, 0x89));
    g.setColorAt(1, QColor(0x3B, 0x8E, 0xD0));
    p.fillRect(pixmap.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    // Six rings with radii from 40 to 190, 30 apart, around a point near the top right corner.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(size.width() * 0.8, size.height() * 0.2), 40.0 + i * 30, 40.0 + i * 30);
    QFont title;
    title.setPixelSize(34);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(40, 110, size.width() - 80, 50), Qt::AlignLeft | Qt::AlignVCenter,
               u"Korvane 人力资源管理系统"_s);
    QFont sub;
    sub.setPixelSize(16);
    p.setFont(sub);
    p.drawText(QRect(42, 170, size.width() - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
               u"人事档案 · 人事事务 · 考勤 · 工资 · 招聘 · 统计分析"_s);
    p.setPen(QColor(255, 255, 255, 180));
    p.drawText(QRect(42, size.height() - 50, size.width() - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
               u"系统正在启动，请稍候……"_s);
    return pixmap;
}

} // namespace

Tfrmqidong::Tfrmqidong(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen)
{
    setObjectName(u"Tfrmqidong"_s);
    setFixedSize(503, 376);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setFixedSize(503, 350);
    image->setPixmap(splashPicture(image->size()));
    layout->addWidget(image);
    m_pb = new QProgressBar(this);
    m_pb->setObjectName(u"pb"_s);
    m_pb->setRange(0, 100);
    m_pb->setTextVisible(false);
    // Takes the 26 pixels of height the picture leaves: 376 - 350.
    layout->addWidget(m_pb, 1);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tfrmqidong::setPosition(int position)
{
    m_pb->setValue(position);
    m_positions.append(position);
    // Paints at once: the creation loop does not return to the event loop between steps, so an
    // ordinary update would wait.
    m_pb->repaint();
}

StartUp::StartUp(TDataModule1 &dm, WindowRegistry &windows)
    : m_dm(dm)
    , m_windows(windows)
{
}

bool StartUp::run(const std::function<bool(TfrmLogin &)> &login)
{
    auto splash = std::make_unique<Tfrmqidong>();
    splash->show();
    splash->setPosition(0);
    // Lets the window system show the splash before the window creation begins.
    QApplication::processEvents();

    for (const Step &step : creationOrder()) {
        if (step.window == QLatin1String("TDataModule1")) {
            // Without a database the program ends here; the data module has
            // said so already.
            if (!m_dm.connected() && !m_dm.DataModuleCreate()) {
                // Copied here because the splash, which holds the list, dies with this return.
                m_positions = splash->positions();
                return false;
            }
        } else {
            m_windows.window(step.window);
        }
        // Steps without a position carry -1 and leave the bar where it is.
        if (step.progress > 0)
            splash->setPosition(step.progress);
    }
    m_positions = splash->positions();
    splash.reset();

    auto *dialog = m_windows.as<TfrmLogin>(u"TfrmLogin"_s);
    if (!dialog)
        return false;
    // A supplied login must both return true and leave loginOk() true; a true return alone is not
    // enough.
    if (login)
        return login(*dialog) && dialog->loginOk();
    dialog->exec();
    return dialog->loginOk();
}
