#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class TDataModule1;
class TfrmLogin;
class WindowRegistry;

// The splash window shown while start-up creates the windows: a picture and
// a progress bar that records the positions it was given.
class Tfrmqidong : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmqidong(QWidget *parent = nullptr);

    void setPosition(int position);
    const QList<int> &positions() const { return m_positions; }

private:
    QProgressBar *m_pb;
    QList<int> m_positions;
};

// The start of the program up to its event loop: the splash, the data module
// (the connection), every window of the program in its order with the
// splash's progress, then the login. Windows no subsystem provides are
// skipped; their progress steps are still taken.
class StartUp {
public:
    struct Step {
        QString window;
        int progress; // splash position after this window, -1 for none
    };
    static const QList<Step> &creationOrder();

    StartUp(TDataModule1 &dm, WindowRegistry &windows);

    // True when the operator logged in; false after a failed connection or a
    // cancelled login. `login` shows the login window (exec() by default).
    bool run(const std::function<bool(TfrmLogin &)> &login = {});

    const QList<int> &splashPositions() const { return m_positions; }

private:
    TDataModule1 &m_dm;
    WindowRegistry &m_windows;
    QList<int> m_positions;
};
