#pragma once

#include <QMainWindow>

class QLabel;
class QTimer;
class QToolButton;
struct ShellContext;

// The main window: a banner with the reminder, lock, help and exit pictures,
// a column of module buttons that dock one navigator page at a time into
// the client area, and the status line with the operator and login time.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // The module buttons from top to bottom: objectName, caption, page.
    struct ModuleButton {
        const char *name;
        const char *caption;
        const char *page;
    };
    static const QList<ModuleButton> &moduleButtons();
    // The navigator pages the main window docks (closeWin hides them all).
    static QStringList dockedPages();

    explicit TfrmMain(ShellContext &ctx, QWidget *parent = nullptr);

    // Docks a navigator page into the client area; a page that is showing
    // already stays as it is.
    void dockPanel(const QString &page);
    // Hides every docked page.
    void closeWin();
    // The page docked now, empty before the first.
    QString dockedPage() const { return m_docked; }

    // Places the four top-right pictures against the right edge of the banner.
    void layoutBannerPictures();

    // The two one-shot timers: each acts on its first tick after the window
    // shows (the reminder centre when [系统信息].[是否显示] is '是', the
    // start notice) and then stops.
    void timer1Tick();
    void timer3Tick();

Q_SIGNALS:
    // The operator confirmed the exit question.
    void exitConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formShow();
    void runPageEntry(const QString &page, const QString &image);
    void loadPictures();

    ShellContext &m_ctx;
    QLabel *m_banner;
    QLabel *m_reminder;
    QLabel *m_lock;
    QLabel *m_help;
    QLabel *m_exit;
    QWidget *m_left;
    QLabel *m_welcome;
    QWidget *m_host;
    QLabel *m_status;
    QTimer *m_timer1;
    QTimer *m_timer3;
    QString m_docked;
    bool m_shown = false;
};
