#pragma once

#include <QDialog>
#include <QString>

class Db;
class QLineEdit;
struct ShellContext;

// The tax threshold [系统信息].[起征额] as the threshold dialog shows it: its
// value as text, "0" when it is Null or no number. Throws DbError.
QString taxThresholdText(Db &db);

// Stores `text` as the threshold of the settings row, converted by the
// column and bound. A text that is no number ("1.2.3") is refused with
// "【起征额】必须输入数字！" and nothing is saved. Throws DbError.
void saveTaxThreshold(Db &db, const QString &text);

// The threshold dialog TfrmSetSdsQ ("所得税起征额设置"): the threshold read
// at every showing into one edit that takes only digits, '.', Backspace, Tab
// and Enter; 保存 refuses an empty text ("请输入起征额！"), stores the
// threshold, says "保存成功！" and closes; 取消 closes.
class TaxThresholdDialog : public QDialog {
    Q_OBJECT
public:
    explicit TaxThresholdDialog(ShellContext &ctx, QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }

public Q_SLOTS:
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ShellContext &m_ctx;
    QLineEdit *m_edit;
};
