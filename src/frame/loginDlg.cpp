/*
 * Shows the login window and takes attempts until one succeeds or the operator cancels. Each
 * showing first drops the login flag and the rights and refills the user list, so opening the
 * window already ends the previous login. The OK area and the hidden default button lead to one
 * slot, which passes the inputs to the free function logIn and turns its verdict into a message or
 * an accept. Cancel asks for the program's end and closes the dialog itself, because reject() is
 * overridden to do nothing.
 */
#include "loginDlg.h"

#include "dm.h"
#include "login.h"

#include "platform/media/jpeg.h"
#include "platform/text/apppaths.h"
#include "platform/ui/prompt.h"
#include "platform/ui/korvanapplication.h"

#include <QBitmap>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"提示"_s;

// The visible part of the window: a rectangle from (20, 20) to (480, 330)
// with corner ellipses of 70 x 70.
QRegion roundedRegion()
{
    QBitmap bits(TfrmLogin::kWidth, TfrmLogin::kHeight);
    // color0 pixels fall outside the region and color1 pixels inside, so only the rounded
    // rectangle drawn below remains visible. Its radii of 35 are half the 70 x 70 corner ellipses.
    bits.fill(Qt::color0);
    QPainter p(&bits);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::color1);
    p.drawRoundedRect(QRect(20, 20, 460, 310), 35, 35);
    // The painter must finish before the bitmap is read for the region.
    p.end();
    return QRegion(bits);
}

// The 64 x 64 decoration beside the user list: an operator's head and shoulders.
QPixmap operatorPicture()
{
    QPixmap pix(64, 64);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2f, 0x6f, 0xc0));
    p.drawEllipse(QRectF(2, 2, 60, 60));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(22, 12, 20, 20));
    // Pie angles count in sixteenths of a degree: 180 * 16 is a half turn from three o'clock,
    // which leaves the upper half of the ellipse as shoulders.
    p.drawPie(QRectF(12, 34, 40, 36), 0, 180 * 16);
    return pix;
}

void styleInput(QWidget *w)
{
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, Qt::blue);
    pal.setColor(QPalette::ButtonText, Qt::blue);
    pal.setColor(QPalette::WindowText, Qt::blue);
    w->setPalette(pal);
}

} // namespace

void PictureButtonArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it; the
    // rect test lets the operator drag off the area to call the click off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

// The banner is created first and therefore lies beneath the later siblings, which keeps the click
// areas and inputs above it.
TfrmLogin::TfrmLogin(TDataModule1 &dm, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_dm(dm)
    , m_banner(new QLabel(this))
    , m_okArea(new PictureButtonArea(this))
    , m_cancelArea(new PictureButtonArea(this))
    , m_decoration(new QLabel(this))
    , m_users(new QComboBox(this))
    , m_password(new QLineEdit(this))
    , m_enter(new QPushButton(this))
{
    setObjectName(u"frmLogin"_s);
    setWindowTitle(u"管理员登录"_s);
    setFixedSize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    m_banner->setObjectName(u"Image1"_s);
    m_banner->setGeometry(2, 2, 500, 350);
    m_banner->setAttribute(Qt::WA_TranslucentBackground);

    m_okArea->setObjectName(u"Image2"_s);
    m_okArea->setGeometry(287, 220, 70, 28);
    m_cancelArea->setObjectName(u"Image3"_s);
    m_cancelArea->setGeometry(366, 220, 70, 28);
    for (PictureButtonArea *area : {m_okArea, m_cancelArea})
        area->setCursor(Qt::PointingHandCursor);

    m_decoration->setObjectName(u"Image6"_s);
    m_decoration->setGeometry(160, 146, 64, 64);
    m_decoration->setPixmap(operatorPicture());

    m_users->setObjectName(u"ComboBox1"_s);
    m_users->setEditable(false);
    m_users->setGeometry(304, 156, 145, 22);
    styleInput(m_users);

    m_password->setObjectName(u"Edit1"_s);
    m_password->setGeometry(304, 182, 145, 22);
    m_password->setEchoMode(QLineEdit::Password);
    styleInput(m_password);

    // Zero-sized: it exists only so that Enter logs in.
    m_enter->setObjectName(u"BitBtn1"_s);
    m_enter->setGeometry(0, 0, 0, 0);
    m_enter->setDefault(true);
    // Keeps Tab from landing on a button nobody can see.
    m_enter->setFocusPolicy(Qt::NoFocus);

    connect(m_okArea, &PictureButtonArea::clicked, this, &TfrmLogin::logIn);
    connect(m_enter, &QPushButton::clicked, this, &TfrmLogin::logIn);
    connect(m_cancelArea, &PictureButtonArea::clicked, this, &TfrmLogin::cancelLogin);

    loadBanner();
    setMask(roundedRegion());
}

bool TfrmLogin::loginOk() const
{
    return m_dm.op.loginOk;
}

void TfrmLogin::loadBanner()
{
    const QString file = AppPaths::file(u"report/rl_login.jpg"_s);
    const QPixmap banner = QPixmap::fromImage(Jpeg::readImage(file));
    // A missing banner is reported but does not stop the login: the inputs and click areas have
    // fixed places of their own.
    if (banner.isNull()) {
        prompt().message(u"无法读取图片文件："_s + file, u"错误"_s, Prompt::Icon::Error);
        return;
    }
    m_banner->setPixmap(banner);
}

void TfrmLogin::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QDialog::showEvent(event);
    formShow();
}

void TfrmLogin::formShow()
{
    // Dropped before the database is touched, so a failed read of the list still leaves nobody
    // logged in.
    m_dm.op.loginOk = false;
    m_dm.op.clearRights();

    m_users->clear();
    try {
        m_users->addItems(loginUserNames(m_dm.db()));
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"读取【操作员】失败，列表是空的。"_s);
    }
    m_password->clear();
    // With an empty list the index is -1 and currentText() is empty, so an attempt ends in NoUser.
    m_users->setCurrentIndex(m_users->count() > 0 ? 0 : -1);
    m_password->setReadOnly(false);
    m_password->setFocus();
}

void TfrmLogin::logIn()
{
    LoginVerdict verdict;
    try {
        // The leading :: is needed: inside the class, plain logIn would name this slot.
        verdict = ::logIn(m_dm, m_users->currentText(), m_password->text());
    } catch (const DbError &e) {
        KorvanApplication::showFailure(e, u"登录失败，没有登录。"_s);
        return;
    }
    switch (verdict) {
    case LoginVerdict::NoUser:
        prompt().message(u"请选择用户名！"_s, kCaption, Prompt::Icon::Exclamation);
        m_users->setFocus();
        return;
    case LoginVerdict::WrongPassword:
        prompt().message(u"密码输入错误！"_s, kCaption, Prompt::Icon::Exclamation);
        // Selected text is replaced by the next key typed, so the operator need not delete the
        // wrong password.
        m_password->selectAll();
        m_password->setFocus();
        return;
    case LoginVerdict::Ok:
        // The data module is already filled at this point, so whoever waits on the dialog can read
        // it at once.
        accept();
        return;
    }
}

void TfrmLogin::cancelLogin()
{
    m_dm.op.loginOk = false;
    Q_EMIT terminateRequested();
    // done() closes the window directly; going through reject() would leave it open.
    done(QDialog::Rejected);
}

// QDialog routes both Escape and a close request here, so the empty body keeps the window on
// screen.
void TfrmLogin::reject()
{
}
