#pragma once

#include <QDialog>

class ClickableLabel;
struct ShellContext;

// The about box (caption "关于我们......"): a dialog of 501 x 350 filled by one
// picture, Image1; a click on the picture closes it.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    void dismiss();

protected:
    // The picture names the version the login read.
    void showEvent(QShowEvent *event) override;

private:
    ShellContext &m_ctx;
    ClickableLabel *m_picture;
};

// The picture of the about box, drawn for this program: its name, the
// version of the company information and the maker's addresses.
QPixmap aboutPicture(const QString &version);
