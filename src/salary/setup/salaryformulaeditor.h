#pragma once

#include "salaryformula.h"

#include <QDialog>
#include <QList>

class Db;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTreeWidget;
class RecordSet;

// The salary formula editor TfrmGongZigs ("工资计算公式"): the formula and
// its condition on two pages, each with the set's salary items, the
// attendance items and the personnel fields (a double-click appends a name)
// and a keypad. 校验 and 保存 translate the names and prove both texts on the
// database (SalaryFormula::Checker); 保存 writes them into the caller's
// formula row and posts it, 取消 cancels that row.
class SalaryFormulaEditor : public QDialog {
    Q_OBJECT
public:
    explicit SalaryFormulaEditor(Db &db, QWidget *parent = nullptr);
    ~SalaryFormulaEditor() override;

    // Takes the caller's formula row, already in insert or edit, the set and
    // the item it belongs to, and the row's texts; then the caller shows the
    // editor.
    void setRow(RecordSet &row, const QString &set, const QString &item);
    QString set() const;

    QPlainTextEdit *formulaText() const { return m_formula; }
    QPlainTextEdit *conditionText() const { return m_condition; }
    QTabWidget *pages() const { return m_pages; }

public Q_SLOTS:
    // Empties the six lists and fills them again from the three sources.
    void ShowList();
    void check();
    void save();
    void cancelEdit();
    void clearTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makePage(QPlainTextEdit *text, bool condition, int firstList);
    void say(const SalaryFormula::Outcome &outcome);

    Db &m_db;
    RecordSet *m_row = nullptr;
    QLabel *m_setLabel;
    QLabel *m_itemLabel;
    QTabWidget *m_pages;
    QPlainTextEdit *m_formula;
    QPlainTextEdit *m_condition;
    QPlainTextEdit *m_translatedFormula;
    QPlainTextEdit *m_translatedCondition;
    QList<QTreeWidget *> m_lists; // per page: salary items, attendance items, personnel fields
    SalaryFormula::Names m_names;
};
