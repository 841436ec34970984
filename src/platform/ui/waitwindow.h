#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QProgressBar;

// The borderless "please wait" box shown around long operations: a message
// (`Label1`) and a progress bar along the bottom edge (`pb`).
class TfrmDaoChu : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDaoChu(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QProgressBar *progressBar() const { return m_progress; }
    // The message and the bar as a new window shows them.
    void restart();
    // Hidden, lets its window system window go (showing it makes a new one).
    void releaseWindowHandle();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QProgressBar *m_progress;
};

// One long operation's wait window. Constructing it shows a TfrmDaoChu and
// paints it at once; the caller's work then runs on the same thread, driving
// the progress bar. The destructor hides the window, so it is closed however
// the operation ends, also by an exception; the hidden window is kept for
// the next operation of the same parent, which shows it as new.
//
//   WaitWindow wait;
//   wait.setMaximum(rows.size());
//   for (int i = 0; i < rows.size(); ++i) { wait.step(i); ... }
class WaitWindow {
public:
    explicit WaitWindow(QWidget *parent = nullptr);
    ~WaitWindow();
    WaitWindow(const WaitWindow &) = delete;
    WaitWindow &operator=(const WaitWindow &) = delete;

    void setText(const QString &text);
    void setMaximum(int maximum);
    void setPosition(int position);
    // The position before row `index` of a loop over `maximum` rows.
    void step(int index) { setPosition(index); }

    QString text() const;
    int maximum() const;
    int position() const;
    TfrmDaoChu *window() const { return m_window; }

    // The innermost wait window still open (nullptr when none) and how many are open.
    static WaitWindow *current();
    static int openCount();

private:
    // The least time between two redraws of the progress bar, in ms.
    static constexpr qint64 kRedrawInterval = 100;

    QPointer<TfrmDaoChu> m_window;
    WaitWindow *m_outer;
    QElapsedTimer m_drawn; // since the bar was last drawn
};
