#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class WindowRegistry;
struct ShellContext;

// The data initialisation dialog (caption "数据初始化"): a warning, the
// consent box CheckBox1 and the buttons 确定初始化 (BitBtn1), enabled exactly
// while the box is ticked, and 取消 (BitBtn2, also Esc). Every showing starts
// unticked.
class TfrmInit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInit(ShellContext &ctx, QWidget *parent = nullptr);

public Q_SLOTS:
    // 确定初始化: asks, then empties the business data (DataInit::run).
    void runInit();
    // 取消.
    void cancel();
    void enableRun();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ShellContext &m_ctx;
    QCheckBox *m_consent;
    QPushButton *m_run;
    QPushButton *m_cancel;
};

// Registers "TfrmInit".
void registerDataInit(WindowRegistry &windows);
