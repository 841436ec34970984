#pragma once

// The machine the three condition builders share: the text, number and
// date condition rows, the condition list ListView1, the sort list, and the
// accept and cancel buttons. Tfrmfind adds the editable condition text and
// saved conditions; TfrmFindElse and TfrmfindZp differ in their field lists,
// value lists, department columns and result.

#include "conditionlist.h"
#include "fieldlists.h"

#include "frame/pickercall.h"

#include <QDate>

#include <functional>
#include <optional>

class QComboBox;
class DateBox;
class QBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TDataModule1;

class QueryBuilderWindow : public PickerCall {
    Q_OBJECT
public:
    // The department picker TfrmDepart: its accepted path
    // (selDep), or nullopt when it was cancelled. Wired by the program;
    // unset behaves as a cancel.
    std::function<std::optional<QString>()> pickDepartment;
    // The date dialog TfrmInputDate prepared with the picker's
    // date: the accepted date (selDate), or nullopt when cancelled. Unset:
    // a click on the date picker does nothing more.
    std::function<std::optional<QDate>(const QDate &current)> pickDate;

    // The column of the field last picked in any of the four field lists.
    QString selField;

    // Clears the four field lists and fills them (the caller's preparation).
    void setFieldLists(const FieldLists &lists);
    const FieldLists &fieldLists() const { return m_lists; }
    const ConditionList &conditions() const { return m_conditions; }

public Q_SLOTS:
    // A field picked in the text, number, date or sort list.
    void chooseTextField();
    void chooseNumberField();
    void chooseDateField();
    void chooseSortField();
    // An operator picked: focus the value box / Edit2.
    void focusTextValue();
    void focusNumberValue();
    // The three 添加条件 buttons.
    void addTextCondition();
    void addNumberCondition();
    void addDateCondition();
    // 删除条件 (also a double-click on the list) and 删除全部.
    void deleteCondition();
    void deleteAllConditions();
    // 添加排序 and 删除排序.
    void addSort();
    void deleteSort();
    // A click on the date picker: the date dialog, then the date condition.
    void chooseDate();
    // 查询【F3】 / 确定【F3】 (also F3) and 取消返回 (also Esc).
    void confirm();
    void cancel();

protected:
    // Object names of the add and delete buttons, which differ between
    // Tfrmfind (Button1 ...) and the module builders (SpeedButton1 ...).
    struct ButtonNames {
        const char *addText;
        const char *addNumber;
        const char *addDate;
        const char *deleteOne;
        const char *deleteAll;
    };

    QueryBuilderWindow(TDataModule1 &dm, BuilderKind kind, const ButtonNames &names, const QString &acceptCaption,
                       QWidget *parent);

    // The column of a picked field, or nullopt after a refusal (shown here).
    virtual std::optional<QString> columnOfPick(QComboBox *list, const QString &picked);
    // After a row was added or deleted (Tfrmfind rebuilds its text).
    virtual void rowsChanged() {}
    // The accept button's work.
    virtual void acceptQuery() = 0;
    // The show handler's reset; Tfrmfind also clears selField and its text.
    virtual void formShow();

    void showEvent(QShowEvent *event) override;
    void reject() override;

    // A refusal with caption "提示" and the exclamation icon.
    void refuse(const QString &message, QWidget *focus);
    void refuse(const Refusal &refusal, FieldKind kind);

    TDataModule1 &m_dm;
    BuilderKind m_kind;
    ConditionList m_conditions;
    FieldLists m_lists;

    // Where Tfrmfind puts its condition text, and the row of the buttons.
    QBoxLayout *m_extra;
    QBoxLayout *m_buttonRow;
    QComboBox *m_textField;
    QComboBox *m_textOp;
    QComboBox *m_valueBox;
    QComboBox *m_textJoin;
    QComboBox *m_numberField;
    QComboBox *m_numberOp;
    QLineEdit *m_numberValue;
    QComboBox *m_numberJoin;
    QComboBox *m_dateField;
    QComboBox *m_dateOp;
    DateBox *m_datePicker;
    QComboBox *m_dateJoin;
    QTreeWidget *m_list;
    QComboBox *m_sortField;
    QComboBox *m_sortDir;
    QListWidget *m_sortList;
    QPushButton *m_accept;
    QPushButton *m_cancel;

private:
    void chooseField(QComboBox *list);
    void fillValueBox(const QString &column);
    void add(FieldKind kind);
    void showRows();
};
