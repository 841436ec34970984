#pragma once

#include <QDialog>

class Db;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;

// 设置公式 (TfrmfenxiLdGs): the editor of a turnover rate's formula. The
// count names a formula may use (ListView1, a double-click appends one),
// the rate's name before "=", the formula (Memo1), a keypad, and 校验 (the
// formula tried as the rate would run it), 确定 and 清空 (also Esc). The
// caller stores the text however the editor was closed.
class TfrmfenxiLdGs : public QDialog {
    Q_OBJECT
public:
    explicit TfrmfenxiLdGs(Db &db, QWidget *parent = nullptr);
    ~TfrmfenxiLdGs() override;

    // The rate edited and the formula the editor starts from.
    void setRate(const QString &rate, const QString &formula);
    QString rate() const { return m_rate; }
    QString formula() const;

public Q_SLOTS:
    // Appends to the end of the formula (the list, the keypad).
    void appendText(const QString &text);
    // 校验: "请输入公式！", "公式正确！" or "公式错误：原因为" and the reason.
    void check();
    // 确定: asks before closing.
    void confirm();
    // 清空, also Esc.
    void clearText();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Db &m_db;
    QString m_rate;
    QLabel *m_rateLabel;
    QPlainTextEdit *m_memo;
    QTreeWidget *m_list;
};
