#pragma once

#include "recordmodule.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class FieldBindings;
class NavigationStrip;
class QLabel;
class QLineEdit;
class WindowRegistry;
struct ShellContext;

namespace SheetCard {

struct Item {
    int number = 0; // 序号: the item owns column <itemPrefix><number>
    QString name;
};

// The items of a monthly sheet that own a column: the rows of
// "select * from [<itemTable>] order by [序号]" (of the group `group` in a
// sheet of several groups) numbered 1..itemCount, in that order, whether
// shown in the grid or not. Throws DbError.
QList<Item> items(Db &db, const MonthlySheet &sheet, const QString &group = {});

} // namespace SheetCard

// The card of a monthly sheet's current row, TfrmKaoqinEdit for the
// attendance sheet (caption "修改考勤信息") and TfrmGongziEdit for the salary
// sheet ("修改工资信息"); the sheet's table, item list, column prefix and
// lock column come from its MonthlySheet, so every sheet makes its own card
// with its own name and caption.
//
// Panel1 at the top: the navigation strip (firstButton 第一个, priorButton
// 上一个(&d), nextButton 下一个(&c), lastButton 最后一个), saveButton
// 保存信息, closeButton 关闭窗口, and the read-only boxes numberEdit
// "员工编号：", nameEdit "员工姓名：", departmentEdit "所属部门：". Panel2: the
// item n's label Label<n> and number edit DBEdit<n> bound to column
// <itemPrefix><n>, in three columns of twenty (1-20, 21-40, 41-60); every
// showing hides them all and shows those of the sheet's items, the label
// reading "<name>:". Everything follows the current row of the sheet's
// record set, which the strip moves; Panel2 is disabled while that row is
// locked. 保存信息 posts a pending row (a refusal is shown, the row stays
// pending); 关闭窗口 closes and posts nothing.
class SheetCardForm : public QDialog {
    Q_OBJECT
public:
    SheetCardForm(ShellContext &ctx, MonthlySheet sheet, const QString &name, const QString &caption,
                  QWidget *parent = nullptr);
    ~SheetCardForm() override;

    // Binds the card to `rows` (the sheet's record set, its current row the
    // one to edit; `group` the group a sheet of several groups shows) and
    // shows it modally.
    void edit(RecordSet &rows, const QString &group = {});
    // Binds without showing.
    void setRecordSet(RecordSet *rows);
    RecordSet *recordSet() const { return m_rows; }

    const MonthlySheet &sheet() const { return m_sheet; }
    NavigationStrip *strip() const { return m_strip; }
    QWidget *valuePanel() const { return m_values; }
    // Item n's label and edit (1..itemCount).
    QLabel *itemLabel(int n) const { return m_labels.value(n - 1); }
    QLineEdit *itemEdit(int n) const { return m_edits.value(n - 1); }

public Q_SLOTS:
    // 保存信息.
    void saveRow();
    // Hides every label and edit, then shows those of the sheet's items.
    void showItems();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildTopPanel();
    QWidget *buildValuePanel();
    void unbind();
    // Panel2 enabled by the current row's lock, read while a row is shown
    // and not being typed (the sheet's own rule).
    void followLock();

    ShellContext &m_ctx;
    MonthlySheet m_sheet;
    QString m_group;
    QPointer<RecordSet> m_rows;
    FieldBindings *m_bindings = nullptr;
    NavigationStrip *m_strip = nullptr;
    QLineEdit *m_number = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_department = nullptr;
    QWidget *m_values = nullptr;
    QList<QLabel *> m_labels;
    QList<QLineEdit *> m_edits;
    // The record set's titles before the card showed its own labels: the
    // names the sheet's grid shows, given back when the card closes.
    QHash<QString, QString> m_listTitles;
};

// Registers the card of `sheet` as `name` with its caption.
void registerSheetCard(WindowRegistry &windows, const QString &name, const QString &caption, const MonthlySheet &sheet);

// Shows the card `window` modally over the current row of `rows` (of the
// group `group` in a sheet of several groups); the caller has checked that
// there is an unlocked row to edit.
void editSheetCard(ShellContext &ctx, RecordSet &rows, const QString &window, const QString &group = {});
