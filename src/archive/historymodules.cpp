/*
 * Describes five employee record windows as data: social relations, work history, education,
 * rewards and penalties, and title evaluations. Each module function starts from historyModule(),
 * four of them through summarisedModule(), and then adds its grid columns, query fields and edit
 * fields. RecordListForm receives the finished RecordModule when registerHistoryModules()'s
 * factory is called. Column names are plain strings repeated in the grid, query, edit and period
 * lists, so a renamed column must be changed in each of them.
 */
#include "historymodules.h"

#include "historysummary.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"

#include <QPalette>

using namespace Qt::StringLiterals;

namespace {

using A = ToolButton::Action;
using K = EditField::Kind;

// The literals are read as UTF-8, which the Chinese column names and hints need.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

GridColumn column(const QString &field, int width)
{
    return moduleColumn(field, width);
}

// Number (footer "合计"), name (footer: the row count) and department, then
// the module's columns with their widths.
QList<GridColumn> gridColumns(std::initializer_list<std::pair<const char *, int>> moduleColumns)
{
    QList<GridColumn> out = employeeColumns();
    out.append(column(u"所属部门"_s, 200));
    for (const auto &[field, width] : moduleColumns)
        out.append(column(QString::fromUtf8(field), width));
    return out;
}

EditField field(const char *column, const char *label, K kind, const char *objectName)
{
    return editField(QString::fromUtf8(column), QString::fromUtf8(label), kind, QString::fromUtf8(objectName));
}

// Takes the field by value and returns the changed copy, as do withItems() and fromDictionary(),
// so the calls can be nested: field() makes the box, withItems() adds its choices and required()
// the message for leaving it empty.
EditField required(EditField f, const QString &message)
{
    f.requiredMessage = message;
    return f;
}

EditField withItems(EditField f, const QStringList &items)
{
    f.items = items;
    return f;
}

// Names a dictionary to take the choices from, in contrast to withItems(), which fixes them in the
// code. Fields with the same dictionary name share one set of choices.
EditField fromDictionary(EditField f, const QString &dictionary)
{
    f.dictionary = dictionary;
    return f;
}

EditField remarks()
{
    return field("备注", "备注信息：", K::Memo, "DBMemo1");
}

// Captions of one module's windows and toolbar.
struct Texts {
    // The module functions fill this struct by position, and nearly all members are strings. A
    // text inserted or swapped in one of those lists still compiles and ends up under the wrong
    // caption, so member order and lists must change together.
    QString table;
    QString listWindow;   // "TfrmShgx"
    QString editWindow;   // "TfrmAddShgx"
    QString addButton;    // "添加关系"
    QString editButton;   // "修改关系"
    QString queryButton;  // "关系查询"
    QStringList hints;    // of buttons 1 to 4, or none
    QString addCaption;   // "添加社会关系"
    QString editCaption;  // "修改社会关系"
    QString recordName;   // "是否确定删除当前<recordName>？"
    QString report;       // "shgx"
    QString continueHint; // "保存并继续录入下一个社会关系"
};

// What the five modules share: the department tree alone, the grid's find
// dialog, one employee per add, the edit window of the continue variant
// showing the row's identity.
RecordModule historyModule(const Texts &t, bool simpleQuery, bool showAll)
{
    RecordModule m;
    m.table = t.table;
    m.recordName = t.recordName;
    // The leading space matters when the text is appended to a select.
    m.keyOrder = u" order by [员工编号]"_s;
    m.listOrder = u" order by [员工编号]"_s;
    m.frozenColumns = 0;
    m.easyQuery = simpleQuery;
    m.queryTitle = t.table + u"_高级查询"_s;
    // Two pairs with similar names: addCaption and queryCaption receive button texts such as
    // "添加关系", while addEditCaption and editCaption receive edit window captions such as "添加社会关系".
    m.addCaption = t.addButton;
    m.queryCaption = t.queryButton;
    m.addEditCaption = t.addCaption;
    m.editCaption = t.editCaption;
    m.importCaption = u"导入数据_"_s + t.table;
    m.reportTemplate = t.report;
    m.singleEmployeeAdd = true;
    m.gridFind = true;
    // An index past the end gives an empty hint, so a module may pass no hints at all. With the
    // four hints of the work history, hint(3) is "工作经历查询".
    auto hint = [&](int i) { return i < t.hints.size() ? t.hints.at(i) : QString(); };
    // The hint numbers skip the batch delete, which has none: the query button is fifth in the
    // toolbar but takes the fourth hint.
    m.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = t.addButton, .hint = hint(0)},
                 {.action = A::Edit, .objectName = u"SpeedButton2"_s, .caption = t.editButton, .hint = hint(1)},
                 {.action = A::DeleteOne, .objectName = u"SpeedButton3"_s, .caption = u"单个删除"_s, .hint = hint(2)},
                 {.action = A::DeleteMarked, .objectName = u"SpeedButton16"_s, .caption = u"批量删除"_s, .hint = {}},
                 {.action = A::Query, .objectName = u"SpeedButton4"_s, .caption = t.queryButton, .hint = hint(3)}};
    // Appended at this point so that the button follows the query button and precedes the print
    // and data buttons.
    if (showAll)
        m.toolbar.append({.action = A::ShowAll, .objectName = u"SpeedButton14"_s, .caption = u"全部记录"_s,
                          .hint = {}});
    m.toolbar << ToolButton{.action = A::Print, .objectName = u"SpeedButton10"_s, .caption = u"报表打印"_s, .hint = {}}
              << ToolButton{.action = A::Design, .objectName = u"SpeedButton6"_s, .caption = u"报表设计"_s, .hint = {}}
              << ToolButton{.action = A::Export, .objectName = u"SpeedButton7"_s, .caption = u"导出数据"_s, .hint = {}}
              << ToolButton{.action = A::Import, .objectName = u"SpeedButton9"_s, .caption = u"导入数据"_s, .hint = {}}
              << ToolButton{.action = A::ToggleTree, .objectName = u"SpeedButton11"_s, .caption = u"隐藏部门"_s,
                            .hint = {}}
              << ToolButton{.action = A::Close, .objectName = u"SpeedButton8"_s, .caption = u"关闭窗口"_s, .hint = {}};

    m.edit.formName = t.editWindow;
    m.edit.windowCaption = t.addCaption;
    m.edit.continueVariant = true;
    m.edit.cancelCaption = u"取消关闭"_s;
    m.edit.continueHint = t.continueHint;
    m.edit.jobColumns = false;
    // These three boxes show the employee's identity, which is why the modules' own DBEdit names
    // start at DBEdit4.
    m.edit.identityNames = names({"DBEdit1", "DBEdit2", "DBEdit3"});
    return m;
}

// The four personal-history modules rebuild the employee's summary with
// every row they store or remove, in the same transaction.
RecordModule summarisedModule(const Texts &t)
{
    // These modules use the easy query and have no "全部记录" button.
    RecordModule m = historyModule(t, true, false);
    const QString table = t.table;
    // The table name is captured as a copy because the callback is called long after the Texts
    // argument is gone. Storing or removing a work history row of employee 1001 rebuilds that
    // employee's summary for 工作经历. The work goes through the `db` handed in, which keeps it in the
    // transaction of the write.
    m.afterWrite = [table](Db &db, const WrittenRow &row) {
        HistorySummary::rebuild(db, table, row.value(u"员工编号"_s).toString());
    };
    return m;
}

// Sorts the searchable columns into text and date. A column missing from both lists is not offered
// through queryFields.
QueryFields queryFields(std::initializer_list<const char *> text, std::initializer_list<const char *> date)
{
    QueryFields q;
    q.text = names(text);
    q.date = names(date);
    return q;
}

} // namespace

// The only module of the five whose choices come from a select of its own: 政治面貌 is read from the
// table of that name in the order of [sid]. The relationships to the employee are fixed in the
// code.
RecordModule socialRelationsModule()
{
    RecordModule m = summarisedModule({u"社会关系"_s, u"TfrmShgx"_s, u"TfrmAddShgx"_s,
                                       u"添加关系"_s, u"修改关系"_s, u"关系查询"_s, {},
                                       u"添加社会关系"_s, u"修改社会关系"_s, u"关系记录"_s,
                                       u"shgx"_s, u"保存并继续录入下一个社会关系"_s});
    m.columns = gridColumns({{"成员姓名", 70}, {"与本人关系", 80}, {"出生日期", 100}, {"政治面貌", 80}, {"工作单位", 200},
                             {"担任职务", 100}, {"联系方式", 200}, {"备注", 300}});
    m.queryFields = queryFields({"员工编号", "员工姓名", "所属部门", "成员姓名", "与本人关系", "政治面貌", "工作单位", "担任职务",
                                 "联系方式", "备注"},
                                {"出生日期"});
    // Both required boxes share the message; the first empty one takes the focus.
    const QString both = u"成员姓名和与本人关系必须填写！"_s;
    // Built apart from the list below because itemsSql is set directly and has no helper like
    // withItems().
    EditField status = field("政治面貌", "政治面貌：", K::Combo, "DBComboBox2");
    status.itemsSql = u"select [政治面貌] from [政治面貌] order by [sid]"_s;
    m.edit.fields = {required(field("成员姓名", "成员姓名：", K::Text, "DBEdit4"), both),
                     required(withItems(field("与本人关系", "与本人关系：", K::Combo, "DBComboBox1"),
                                        names({"父亲", "母亲", "丈夫", "妻子", "兄弟", "姐妹", "儿子", "女儿", "祖父", "祖母", "其他"})),
                              both),
                     field("出生日期", "出生日期：", K::Date, "DBDateTimeEditEh1"),
                     status,
                     field("工作单位", "工作单位：", K::Text, "DBEdit5"),
                     field("担任职务", "担任职务：", K::Text, "DBEdit6"),
                     field("联系方式", "联系方式：", K::Text, "DBEdit7"),
                     remarks()};
    return m;
}

// Only 工作单位 is required. The two dates may stay empty as far as this definition goes, but are
// declared as one period.
RecordModule workHistoryModule()
{
    RecordModule m = summarisedModule({u"工作经历"_s, u"TfrmGzJl"_s, u"TfrmAddGzjl"_s,
                                       u"添加经历"_s, u"修改经历"_s, u"经历查询"_s,
                                       names({"添加工作经历", "修改工作经历", "删除工作经历", "工作经历查询"}),
                                       u"添加工作经历"_s, u"修改工作经历"_s, u"工作经历"_s,
                                       u"gzjl"_s, u"保存并继续录入下一个工作经历"_s});
    m.columns = gridColumns({{"工作单位", 120}, {"担任职务", 80}, {"起始时间", 100}, {"结束时间", 100}, {"工作内容", 100},
                             {"离职原因", 100}, {"证明人", 100}, {"备注", 300}});
    m.queryFields = queryFields({"员工编号", "员工姓名", "所属部门", "工作单位", "担任职务", "工作内容", "离职原因", "证明人", "备注"},
                                {"起始时间", "结束时间"});
    m.edit.fields = {required(field("工作单位", "工作单位：", K::Text, "DBEdit4"), u"工作单位必须填写！"_s),
                     field("担任职务", "担任职务：", K::Text, "DBEdit5"),
                     field("起始时间", "起始时间：", K::Date, "DBDateTimeEditEh1"),
                     field("结束时间", "结束时间：", K::Date, "DBDateTimeEditEh2"),
                     field("工作内容", "工作内容：", K::Text, "DBEdit6"),
                     field("离职原因", "离职原因：", K::Text, "DBEdit7"),
                     field("证明人", "证明人：", K::Text, "DBEdit8"),
                     remarks()};
    // Start column first, end column second. Both names must be those of date fields in the list
    // above.
    m.edit.periods = {{u"起始时间"_s, u"结束时间"_s}};
    return m;
}

// The columns are called 起始日期 and 结束日期 here, though the edit labels read "起始时间" and "结束时间". Grid,
// query and period lists must use the column names, which also differ from those of the work
// history.
RecordModule educationModule()
{
    RecordModule m = summarisedModule({u"学习经历"_s, u"TfrmXxjl"_s, u"TfrmAddXxjl"_s,
                                       u"添加经历"_s, u"修改经历"_s, u"经历查询"_s,
                                       names({"添加学习经历", "修改学习经历", "删除学习经历", "学习经历查询"}),
                                       u"添加学习经历"_s, u"修改学习经历"_s, u"学习经历"_s,
                                       u"xxjl"_s, u"保存并继续录入下一个学习经历"_s});
    m.columns = gridColumns({{"起始日期", 80}, {"结束日期", 80}, {"学校名称", 100}, {"学校类型", 100}, {"学校地址", 100},
                             {"所学专业", 80}, {"学习成绩", 80}, {"备注", 300}});
    m.queryFields = queryFields({"员工编号", "员工姓名", "所属部门", "学校名称", "学校类型", "学校地址", "所学专业", "学习成绩", "备注"},
                                {"起始日期", "结束日期"});
    m.edit.fields = {required(field("学校名称", "学校名称：", K::Text, "DBEdit4"), u"学校名称必须填写！"_s),
                     field("学校类型", "学校类型：", K::Text, "DBEdit5"),
                     field("起始日期", "起始时间：", K::Date, "DBDateTimeEditEh1"),
                     field("结束日期", "结束时间：", K::Date, "DBDateTimeEditEh2"),
                     field("学校地址", "学校地址：", K::Text, "DBEdit6"),
                     field("所学专业", "所学专业：", K::Text, "DBEdit7"),
                     field("学习成绩", "学习成绩：", K::Text, "DBEdit8"),
                     remarks()};
    m.edit.periods = {{u"起始日期"_s, u"结束日期"_s}};
    return m;
}

// Shows one event per row with a single date, so it declares no period. The type is chosen from
// two fixed words, and the row colour depends on it.
RecordModule rewardHistoryModule()
{
    RecordModule m = summarisedModule({u"奖励处分"_s, u"TfrmJlcf"_s, u"TfrmAddjlcf"_s,
                                       u"添加奖惩"_s, u"修改奖惩"_s, u"奖惩查询"_s, {},
                                       u"添加奖励处分"_s, u"修改奖励处分"_s, u"记录"_s,
                                       u"jlcf"_s, u"保存并继续录入下一个奖励或处分"_s});
    m.columns = gridColumns({{"奖惩类型", 100}, {"奖惩日期", 100}, {"奖惩原因", 100}, {"奖惩内容", 200}, {"备注", 300}});
    m.queryFields = queryFields({"员工编号", "员工姓名", "所属部门", "奖惩类型", "奖惩原因", "奖惩内容", "备注"}, {"奖惩日期"});
    // Penalties light red, rewards striped, anything else plain.
    m.colorRules = {colourByValue(u"奖惩类型"_s, {{u"惩罚"_s, winColor(13290239)}}, u"奖励"_s)};
    // Named DBEdit4 although it is a combo box; the kind decides what is shown, not the object
    // name.
    m.edit.fields = {required(withItems(field("奖惩类型", "奖惩类型：", K::Combo, "DBEdit4"), names({"奖励", "惩罚"})),
                              u"奖惩类型必须填写！"_s),
                     field("奖惩日期", "奖惩时间：", K::Date, "DBDateTimeEditEh1"),
                     field("奖惩原因", "奖惩原因：", K::Text, "DBEdit6"),
                     field("奖惩内容", "奖惩内容：", K::Text, "DBEdit7"),
                     remarks()};
    return m;
}

// Built on historyModule() directly, so afterWrite is not set and storing a row rebuilds no
// summary. The two flags leave the easy query off and add the "全部记录" button.
RecordModule titleEvaluationModule()
{
    RecordModule m = historyModule({u"职称评定"_s, u"TfrmZcpd"_s, u"TfrmAddzcpd"_s,
                                    u"添加评定"_s, u"修改信息"_s, u"评定查询"_s, {},
                                    u"添加职称评定"_s, u"修改信息"_s, u"记录"_s,
                                    u"zcpd"_s, {}},
                                   false, true);
    m.columns = gridColumns({{"取得职称", 100}, {"取得方式", 80}, {"取得时间", 100}, {"下次申报职称", 100}, {"下次申报时间", 100}});
    m.queryFields = queryFields({"员工编号", "员工姓名", "所属部门", "取得职称", "取得方式", "下次申报职称", "备注"},
                                {"取得时间", "下次申报时间"});
    // The title obtained and the title applied for next draw on the same dictionary 职称, while the
    // way of obtaining has its own. Both dates use the TypedDate kind, where the other modules use
    // Date.
    m.edit.fields = {required(fromDictionary(field("取得职称", "取得职称：", K::Combo, "DBComboBox1"), u"职称"_s),
                              u"取得职称必须填写！"_s),
                     fromDictionary(field("取得方式", "取得方式：", K::Combo, "DBComboBox2"), u"取得方式"_s),
                     field("取得时间", "取得时间：", K::TypedDate, "DBDateTimeEditEh1"),
                     fromDictionary(field("下次申报职称", "下次申报职称：", K::Combo, "DBComboBox3"), u"职称"_s),
                     field("下次申报时间", "下次申报时间：", K::TypedDate, "DBDateTimeEditEh2"),
                     remarks()};
    return m;
}

void registerHistoryModules(WindowRegistry &windows)
{
    // Pairs each window name with the function that makes its module. A new history window needs a
    // line here before it can be opened by name.
    const std::pair<const char *, RecordModule (*)()> modules[] = {
        {"TfrmShgx", socialRelationsModule}, {"TfrmGzJl", workHistoryModule}, {"TfrmXxjl", educationModule},
        {"TfrmJlcf", rewardHistoryModule},   {"TfrmZcpd", titleEvaluationModule}};
    for (const auto &[name, make] : modules) {
        const QString windowName = QString::fromUtf8(name);
        // Name and function pointer are captured by value because the loop variables are gone when
        // the factory runs. make() is called inside the factory, so each form gets a module of its
        // own and nothing is built at registration.
        windows.add(windowName, [windowName, make](ShellContext &ctx) { return new RecordListForm(ctx, make(), windowName); });
    }
}
