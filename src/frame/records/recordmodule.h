#pragma once

#include "frame/shell/modules.h"
#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class RecordSet;

// The column lists a module offers its query dialog.
struct QueryFields {
    QStringList text;
    QStringList number;
    QStringList date;
    // Text, then number, then date columns.
    QStringList all() const { return text + number + date; }
};

// A top node of a list's category tree: it names a column, and its children
// are the values a click filters on.
struct CategoryNode {
    QString column;
    // The values: the rows of a dictionary table named like the column (in
    // table order), or fixed values when given.
    QStringList fixedValues;
    bool fromDictionary = true;
};

// One box of an edit window, bound to a column of the list's current row.
struct EditField {
    enum class Kind {
        Text,       // a line edit
        Number,     // a line edit for a number
        Date,       // 'yyyy-mm-dd', typed or picked with the date dialog
        PickedDate, // a date set only through the date dialog
        Combo,      // a combo box offering a dictionary's items, typed text allowed
        List,       // a combo box offering fixed items only
        Memo,       // several lines
        Department, // a department path chosen with the department picker
    };

    QString field;
    QString label;
    Kind kind = Kind::Text;
    QString dictionary; // Combo: the dictionary table (initZd)
    QStringList items;  // List: the fixed items
    // Shown when the trimmed text is empty on save; empty: not required.
    QString requiredMessage;
    QString objectName;
};

// How a module's edit window looks and saves.
struct EditSpec {
    QString windowCaption;  // before the list sets one, e.g. "添加培训"
    QString recordWord;     // "培训": "查找要修改的培训", "全部培训"
    QList<EditField> fields;
    QString successMessage = QStringLiteral("保存成功！");
    // Columns the module derives from others before a save ([所属月份] ...).
    std::function<void(RecordSet &)> derive;
    // The variant with "保存继续", "保存退出" and "取消退出".
    bool continueVariant = false;
    // Whether the rows carry the job columns besides number, name and department.
    bool jobColumns = true;
};

// Everything a record list window needs to know of its module; each module
// describes itself once and the two windows do the rest.
struct RecordModule {
    QString table;
    QString key = QStringLiteral("编号");
    // Order of the department filter ("[员工编号]"), and of the full list and
    // category filter (empty for none).
    QString keyOrder = QStringLiteral(" order by [员工编号]");
    QString listOrder;
    QString recordName; // "培训记录": "是否确定删除当前培训记录？"
    QList<GridColumn> columns;
    int frozenColumns = 4;

    QString categoryTab = QStringLiteral("属性列表");
    QString departmentTab = QStringLiteral("部门列表");
    QList<CategoryNode> categories;
    // The attribute tree (职务, 职称, 工种, 等级 ...) as category tree.
    bool attributeCategories = false;

    QueryFields queryFields;
    QString queryTitle; // "培训管理_高级查询"
    bool easyQuery = false;
    QList<RowColorRule> colorRules;

    // Toolbar captions of the full toolbar.
    QString addCaption;        // "添加培训"
    QString queryCaption;      // "培训查询"
    QString addEditCaption;    // edit window caption when adding: "添加单个人员培训"
    QString editCaption;       // "修改单个培训记录"
    QString batchEditCaption;  // "批量修改培训记录"
    QString importCaption;     // "导入数据_培训管理"
    QString reportTemplate;    // "peixun"
    QString printCaption;      // "打印培训报表"
    QString designCaption;     // "设计培训报表"

    // Values of a new row (training: cost and hours 0, both dates today).
    std::function<void(RecordSet &)> newRowDefaults;
    EditSpec edit;
};
