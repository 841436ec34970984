#pragma once

#include "attendanceformula.h"

#include <QDialog>

class Db;
class QPlainTextEdit;
class QTreeWidget;

// The attendance formula editor TfrmkaoqinGs ("考勤计算公式"): the formula
// as typed (Memo1), the items it may name (ListView1, a double-click appends
// a name), a keypad, and 校验 / 保存, which translate the names into sheet
// columns (the hidden Memo2) and try the result on the database. isOk() says
// whether 保存 accepted the formula; the caller then takes both texts.
class KaoqinGsDialog : public QDialog {
    Q_OBJECT
public:
    explicit KaoqinGsDialog(Db &db, QWidget *parent = nullptr);
    ~KaoqinGsDialog() override;

    // The texts the editor starts from (kept until the caller sets them
    // again), and the item the formula belongs to, named in the messages.
    void setTexts(const QString &formula, const QString &translated);
    void setItemName(const QString &name) { m_itemName = name; }
    QString formula() const;
    QString translated() const;
    bool isOk() const { return m_ok; }
    // The items listed at the last showing, by 序号.
    const QList<AttendanceFormula::Item> &items() const { return m_items; }

public Q_SLOTS:
    // Appends to the end of the formula (the list's double-click, the keypad).
    void appendText(const QString &text);
    void clearTexts();
    // 校验: says whether the formula is right, and why not.
    void check();
    // 保存: closes with isOk() when the formula is right.
    void save();
    void cancelEdit();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Translates Memo1 into Memo2, tries it and says how it went (as 保存
    // or as 校验 says it); true when the formula is right.
    bool validate(bool saving);
    void loadItems();

    Db &m_db;
    QPlainTextEdit *m_memo1;
    QPlainTextEdit *m_memo2;
    QTreeWidget *m_list;
    QList<AttendanceFormula::Item> m_items;
    QString m_itemName;
    bool m_ok = false;
};
