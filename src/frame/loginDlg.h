#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDataModule1;

// A place on a picture that acts as a button: transparent, hand cursor,
// clicked on a left-button release inside it.
class PictureButtonArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The login window: a borderless rounded window over the banner picture
// report/rl_login.jpg, whose OK and cancel buttons are the click areas
// Image2 and Image3. The operator picks a user (ComboBox1), types the
// password (Edit1) and logs in by OK or Enter (the default button BitBtn1).
// A successful login fills the data module's operator state and company
// values and accepts the dialog.
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 503;
    static constexpr int kHeight = 351;

    explicit TfrmLogin(TDataModule1 &dm, QWidget *parent = nullptr);

    bool loginOk() const;

public Q_SLOTS:
    // OK (Image2) and Enter (BitBtn1).
    void logIn();
    // Cancel (Image3): no login, and the program is asked to end. Escape and
    // the window manager's close do nothing: only Cancel cancels.
    void cancelLogin();

Q_SIGNALS:
    // Cancel ends the program; start-up connects this to the way it exits.
    void terminateRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void loadBanner();
    void formShow();

    TDataModule1 &m_dm;
    QLabel *m_banner;
    PictureButtonArea *m_okArea;
    PictureButtonArea *m_cancelArea;
    QLabel *m_decoration;
    QComboBox *m_users;
    QLineEdit *m_password;
    QPushButton *m_enter;
};
