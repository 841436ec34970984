#pragma once

#include "frame/shell/modules.h"
#include "platform/ui/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class Db;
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
        TypedDate,  // 'yyyy-mm-dd', typed only: a click opens no dialog
        PickedDate, // a date set only through the date dialog
        Combo,      // a combo box offering items, typed text allowed
        List,       // a combo box offering fixed items only
        Memo,       // several lines
        Department, // a department path chosen with the department picker
    };

    QString field;
    QString label;
    Kind kind = Kind::Text;
    // Combo: the items are a dictionary's (initZd, cached) ...
    QString dictionary;
    // ... or fixed ones (List and Combo) ...
    QStringList items;
    // Shown when the trimmed text is empty on save; empty: not required.
    QString requiredMessage;
    QString objectName;
    // Combo: the first column of this statement, read again at every show.
    QString itemsSql;
};

// How a module's edit window looks and saves.
struct EditSpec {
    QString windowCaption;  // before the list sets one, e.g. "添加培训"
    QString recordWord;     // "培训": "查找要修改的培训", "全部培训"
    QList<EditField> fields;
    QString successMessage = QStringLiteral("保存成功！");
    // Columns the module derives from others before a save ([所属月份] ...).
    std::function<void(RecordSet &)> derive;
    // The variant with "保存继续", "保存退出" and the cancel button; 保存继续
    // starts the next row with the carried columns of the saved one.
    bool continueVariant = false;
    QString cancelCaption = QStringLiteral("取消退出");
    QString continueHint; // "保存并继续录入下一个社会关系"
    QStringList carriedColumns = {QStringLiteral("员工编号"), QStringLiteral("员工姓名"), QStringLiteral("所属部门")};
    // The edit window's objectName ("TfrmAddShgx") and the objectNames of
    // its identity boxes in order (DBEdit1 ...); empty: named by column.
    QString formName;
    QStringList identityNames;
    // Whether the rows carry the job columns besides number, name and department.
    bool jobColumns = true;
};

// One button of a list window's toolbar.
struct ToolButton {
    enum class Action {
        Add,          // addRecord at once
        AddMenu,      // pops a menu whose item is addRecord
        Edit,
        BatchEdit,
        DeleteOne,
        DeleteMarked,
        Query,        // pops 简单查询 / 高级查询 when the module has the simple find, else 高级查询 at once
        ShowAll,
        PrintMenu,    // pops the print and design items
        Print,        // printReport at once
        Design,       // designReport at once
        Export,       // pops the four export items
        Import,
        ToggleTree,   // 隐藏部门 / 显示部门
        Close,
    };
    Action action;
    QString objectName;
    QString caption;
    QString hint;
};

// A row a save or a delete wrote or removed: its columns and values as they
// are (deleted rows: as they were).
struct WrittenRow {
    QStringList fields;
    QVariantList values;
    QVariant value(const QString &field) const
    {
        const qsizetype i = fields.indexOf(field);
        return i < 0 ? QVariant() : values.at(i);
    }
};

// Run for every row a save or delete writes or removes, inside its
// transaction: what derives from the row changes with it, or nothing does.
using AfterWrite = std::function<void(Db &db, const WrittenRow &row)>;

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

    // The toolbar, left to right; empty: the full toolbar of the captions above.
    QList<ToolButton> toolbar;
    // 添加 takes only the first picked employee and opens the edit window on
    // that one row (no batch add).
    bool singleEmployeeAdd = false;
    // The grid's find dialog (Ctrl+F).
    bool gridFind = false;

    // Values of a new row (training: cost and hours 0, both dates today).
    std::function<void(RecordSet &)> newRowDefaults;
    AfterWrite afterWrite;
    EditSpec edit;
};

// The toolbar a module shows when it describes none.
QList<ToolButton> standardToolbar(const RecordModule &module);
