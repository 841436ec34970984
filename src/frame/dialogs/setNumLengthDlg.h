#pragma once

#include "frame/pickercall.h"
#include "platform/ui/columnboxes.h"

class QLineEdit;
class QPushButton;
class TDataModule1;

// The employee number format settings (caption "设置编号宽度"):
// width (Edit1), prefix (Edit2), suffix (Edit3) and counter (Edit4) of the
// single row of [系统信息], read again at every showing. 保存 checks and
// stores them and closes; 关闭 (Esc) closes without saving. Prefix and
// suffix take the length of their columns. It saves by
// itself and returns nothing: isOk is never set.
class TfrmSetNumLength : public PickerCall {
    Q_OBJECT
public:
    explicit TfrmSetNumLength(TDataModule1 &dm, QWidget *parent = nullptr);

public Q_SLOTS:
    // 保存 (default button, Enter).
    void save();
    // 关闭 (cancel button, Esc).
    void closeWindow();
    // 举例.
    void showExample();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();
    // The prefix and suffix boxes and their columns of [系统信息].
    QList<ColumnBox> affixBoxes() const;

    TDataModule1 &m_dm;
    QLineEdit *m_width;
    QLineEdit *m_prefix;
    QLineEdit *m_suffix;
    QLineEdit *m_counter;
    // The counter as the dialog read it: saved again only when changed.
    QString m_shownCounter;
    QPushButton *m_save;
    QPushButton *m_close;
    QPushButton *m_example;
};
