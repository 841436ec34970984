/*
 * Describes three record windows as RecordModule values: plain settings for columns, queries,
 * toolbars and edit fields, plus a few callbacks. The helpers turn UTF-8 literals into columns and
 * fields. The bare transfer description is the base that the ticked one copies and extends, while
 * the certificates start from an empty module. In the ticked description the tick names, the row's
 * columns and the names asked for in the callbacks are the same strings, so renaming a field means
 * changing the check, the derived department and the after-write step together.
 */
#include "modules.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

namespace {

// The field name doubles as the column's title; a caller wanting another heading overwrites title
// afterwards, as the picked columns do.
GridColumn col(const char *field, int width, const QString &format = {}, GridColumn::Footer footer = GridColumn::Footer::None,
               const QString &footerText = {})
{
    return GridColumn{QString::fromUtf8(field), QString::fromUtf8(field), width, format, true, footer, footerText};
}

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

} // namespace

// Holds settings only, no callbacks. The query fields are sorted by value type and go beyond the
// grid: 新职务 can be searched though no column shows it.
RecordModule bareTransferModule()
{
    RecordModule m;
    m.table = u"员工调动"_s;
    m.recordName = u"调动记录"_s;
    m.listOrder = u" order by [员工编号]"_s;
    m.columns = {col("员工编号", 80), col("员工姓名", 70), col("原部门", 150), col("新部门", 150), col("调动时间", 80)};
    m.queryFields.text = names({"员工编号", "员工姓名", "新部门", "新职务", "原部门", "原职务", "调动类型", "备注"});
    m.queryFields.number = names({"新基本工资", "原基本工资"});
    m.queryFields.date = names({"调动时间"});
    m.queryTitle = u"员工调动_高级查询"_s;
    m.easyQuery = true;
    m.queryCaption = u"调动查询"_s;
    m.edit.jobColumns = false;
    m.edit.recordWord = u"记录"_s;
    return m;
}

namespace {

GridColumn styled(GridColumn c, const QColor &text, bool bold)
{
    return styledColumn(std::move(c), text, bold);
}

// The caption is passed apart from the field, whose own caption stays empty, so it may differ from
// the column: 新基本工资 is ticked as 新工资.
EditField ticked(EditField f, const char *caption, const char *name)
{
    return tickedField(std::move(f), QString::fromUtf8(caption), QString::fromUtf8(name));
}

// Builds the caption from the field name and a full-width colon, so 原部门 is labelled 原部门：.
EditField readOnlyBox(const char *field, const char *name, EditField::Kind kind = EditField::Kind::Text)
{
    return readOnlyField(editField(QString::fromUtf8(field), QString::fromUtf8(field) + u"："_s, kind,
                                   QString::fromUtf8(name)));
}

// Returns the first refusal found, or nullopt when the input passes. An unticked box is not
// examined, so its leftover text cannot block the save. Apart from the first refusal, which
// concerns no single box, the second member names the field at fault.
std::optional<EditRefusal> checkTransfer(const EditState &s)
{
    const QString dep = u"新部门"_s, job = u"新职务"_s, pay = u"新基本工资"_s;
    if (s.ticked.isEmpty())
        return EditRefusal{u"请至少选择一项变动！"_s, {}};
    if (s.isTicked(dep) && s.text(dep).trimmed().isEmpty())
        return EditRefusal{u"新部门必须填写！"_s, dep};
    if (s.isTicked(job) && s.text(job).trimmed().isEmpty())
        return EditRefusal{u"新职务必须填写！"_s, job};
    if (s.isTicked(pay) && s.text(pay).trimmed().isEmpty())
        return EditRefusal{u"新工资必须填写！"_s, pay};
    bool number = true;
    if (s.isTicked(pay))
        s.text(pay).trimmed().toDouble(&number);
    if (!number)
        return EditRefusal{u"【新基本工资】必须输入数字！"_s, pay};
    // Required whichever boxes are ticked, since the type belongs to the transfer as a whole.
    if (s.text(u"调动类型"_s).trimmed().isEmpty())
        return EditRefusal{u"调动类型必须填写！"_s, u"调动类型"_s};
    return std::nullopt;
}

} // namespace

RecordModule tickedTransferModule(ListHandler moduleButton)
{
    using A = ToolButton::Action;
    using K = EditField::Kind;
    // Table, order, query fields and the simple find come from the bare description; only what is
    // assigned below replaces them.
    RecordModule m = bareTransferModule();
    m.frozenColumns = 3;
    m.columns = {col("员工编号", 80), col("员工姓名", 70), col("原部门", 150), styled(col("新部门", 150), Qt::blue, true),
                 col("原职务", 80), styled(col("新职务", 80), Qt::blue, true), col("原基本工资", 80),
                 styled(col("新基本工资", 80), Qt::red, true), col("调动类型", 80), col("调动时间", 80), col("备注", 200)};
    m.addEditCaption = u"添加员工调动"_s;
    m.editCaption = u"单个修改员工调动"_s;
    m.batchEditCaption = u"批量修改员工调动"_s;
    m.prints = {{u"打印报表"_s, u"diaodong"_s, u"printReportItem"_s,
                 u"设计调动报表"_s, u"designReportItem"_s},
                {u"打印调动单"_s, u"diaodongDan"_s, u"printNoticeItem"_s,
                 u"设计调动单"_s, u"designNoticeItem"_s}};
    m.printKeepsEdit = true;
    ToolButton notice{A::Print, u"noticeButton"_s, u"打印调动单"_s, {}};
    // Counts from zero into prints, so 1 is the second entry, 打印调动单, matching the button's
    // caption.
    notice.item = 1;
    ToolButton own{A::Module, u"moduleButton"_s, u"模块按钮"_s, {}};
    own.handler = moduleButton;
    m.toolbar = {{A::Add, u"addButton"_s, u"添加调动"_s, {}},
                 {A::Edit, u"editButton"_s, u"单个修改"_s, {}},
                 {A::DeleteOne, u"deleteButton"_s, u"单个删除"_s, {}},
                 {A::DesignMenu, u"designButton"_s, u"报表设计"_s, {}},
                 {A::Print, u"printButton"_s, u"报表打印"_s, {}},
                 notice,
                 own,
                 {A::BatchEdit, u"batchEditButton"_s, u"批量修改"_s, {}},
                 {A::Close, u"closeButton"_s, u"关闭窗口"_s, {}}};
    // Takes the button by value and returns the changed copy, so the flag stays off the button
    // passed in.
    const auto guarded = [](ToolButton b) {
        b.guarded = true;
        return b;
    };
    // Copied after item and handler are set, so the second toolbar's button acts like the first
    // and differs in name, with the guard added below.
    ToolButton notice2 = notice;
    notice2.objectName = u"noticeButton2"_s;
    ToolButton own2 = own;
    own2.objectName = u"moduleButton2"_s;
    m.reducedToolbar = {{A::ToggleTree, u"toggleTreeButton2"_s, u"隐藏部门"_s, {}},
                        {A::AdvancedQuery, u"queryButton2"_s, u"调动查询"_s, {}},
                        {A::ShowAll, u"showAllButton2"_s, u"全部记录"_s, {}},
                        guarded({A::Print, u"printButton2"_s, u"报表打印"_s, {}}),
                        guarded(notice2),
                        guarded({A::Export, u"exportButton2"_s, u"导出数据"_s, {}}),
                        guarded(own2),
                        {A::Close, u"closeButton2"_s, u"关闭窗口"_s, {}}};
    ToolButton noticeItem{A::Print, u"N5"_s, u"打印调动单"_s, {}};
    noticeItem.item = 1;
    m.gridMenu = {{A::Add, u"N1"_s, u"添加调动"_s, {}},
                  {A::Edit, u"N2"_s, u"修改调动"_s, {}},
                  {A::DeleteOne, u"N3"_s, u"删除调动"_s, {}},
                  {A::Print, u"N4"_s, u"打印报表"_s, {}},
                  noticeItem};
    // A new row starts with pay 0 and the date from Clock, so the date follows whatever day Clock
    // reports.
    m.newRowDefaults = [](RecordSet &rs) {
        rs.setValue(u"新基本工资"_s, 0);
        rs.setValue(u"调动时间"_s, DateText::date(Clock::today()));
    };

    // Caption left empty here because ticked supplies it in the field list below.
    EditField dep{u"新部门"_s, {}, K::Department, {}, {}, {}, u"DBEdit7"_s, {}};
    dep.buttonName = u"SpeedButton1"_s;
    dep.buttonHint = u"选择部门"_s;
    m.edit.formName = u"TfrmAddDiaoDong"_s;
    m.edit.identityBoxes = false;
    m.edit.fields = {
        readOnlyBox("员工编号", "DBEdit1"),
        readOnlyBox("员工姓名", "DBEdit2"),
        readOnlyBox("原部门", "DBEdit3"),
        readOnlyBox("原职务", "DBEdit4"),
        readOnlyBox("原基本工资", "DBEdit8", K::Number),
        ticked(dep, "新部门", "CheckBox3"),
        ticked({u"新职务"_s, {}, K::Combo, u"职务"_s, {}, {}, u"DBComboBox1"_s, {}}, "新职务", "CheckBox1"),
        ticked({u"新基本工资"_s, {}, K::Number, {}, {}, {}, u"DBEdit6"_s, {}}, "新工资", "CheckBox2"),
        {u"调动类型"_s, u"调动类型："_s, K::Combo, u"调动类型"_s, {}, {}, u"DBComboBox2"_s, {}},
        {u"调动时间"_s, u"调动时间："_s, K::Date, {}, {}, {}, u"DBDateTimeEditEh1"_s, {}},
        {u"备注"_s, u"备注："_s, K::Memo, {}, {}, {}, u"DBMemo1"_s, {}},
    };
    m.edit.successMessage = u"员工调动成功！"_s;
    m.edit.check = checkTransfer;
    m.edit.question = u"是否确定进行当前操作？"_s;
    // These columns carry the employee's own field names, not the transfer's; the first two also
    // hold the footer label 合计 and the count.
    m.edit.pickedColumns = {col("员工编号", 70, {}, GridColumn::Footer::Text, u"合计"_s),
                            col("员工姓名", 70, {}, GridColumn::Footer::Count), col("所属部门", 120), col("职务", 70),
                            col("基本工资", 70)};
    // The titles are set by position, so reordering the list above would put headings on the wrong
    // columns.
    m.edit.pickedColumns[0].title = u"编号"_s;
    m.edit.pickedColumns[1].title = u"姓名"_s;
    m.edit.pickedColumns[2].title = u"原部门"_s;
    m.edit.pickedColumns[3].title = u"原职务"_s;
    // Pairs run from picked column to row column: an employee whose 职务 is 焊工 gets 原职务 焊工 in the
    // transfer row.
    m.edit.pickedToRow = {{u"所属部门"_s, u"原部门"_s},
                          {u"职务"_s, u"原职务"_s},
                          {u"基本工资"_s, u"原基本工资"_s}};
    // The row's department: the new one when it is ticked, else the one it had.
    m.edit.rowDerive = [](RecordSet &rs, const EditState &state) {
        // Unticked, a department already in the row is kept; 原部门 is copied in only when 所属部门 is
        // empty.
        if (state.isTicked(u"新部门"_s))
            rs.setValue(u"所属部门"_s, rs.value(u"新部门"_s));
        else if (rs.value(u"所属部门"_s).toString().isEmpty())
            rs.setValue(u"所属部门"_s, rs.value(u"原部门"_s));
    };
    m.edit.batchEveryRow = true;
    // Carries the transfer over to the employee's record, found by matching the row's 员工编号 with
    // [编号]. Fields left unticked keep their stored values there.
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        const QVariant employee = row.value(u"员工编号"_s);
        const std::pair<const char *, const char *> moves[] = {{"新部门", "所属部门"}, {"新职务", "职务"}, {"新基本工资", "基本工资"}};
        for (const auto &[from, to] : moves) {
            // One update per ticked field: with only 新职务 ticked, a single statement sets [职务]. The
            // column name comes from the fixed list above because a placeholder cannot stand for a
            // column; the value and the employee number are bound.
            if (row.isTicked(QString::fromUtf8(from)))
                db.exec(u"update [人事档案] set [%1]=? where [编号]=?"_s.arg(QString::fromUtf8(to)),
                        {row.value(QString::fromUtf8(from)), employee});
        }
    };
    return m;
}

RecordModule pictureModule()
{
    using K = EditField::Kind;
    RecordModule m;
    m.table = u"证照管理"_s;
    m.recordName = u"证照"_s;
    m.listOrder = u" order by [员工编号]"_s;
    m.columns = {col("员工编号", 70), col("员工姓名", 70), col("所属部门", 150), col("证照编号", 100), col("证照名称", 100)};
    m.queryFields.text = names({"员工编号", "员工姓名", "所属部门", "证照编号", "证照名称"});
    m.queryTitle = u"证照管理_高级查询"_s;
    m.addCaption = u"添加证照"_s;
    m.addEditCaption = u"添加证照"_s;
    m.editCaption = u"修改证照信息"_s;
    m.batchEditCaption = u"批量修改信息"_s;
    // The same column name is used by the picture field below, so both must change together.
    m.pictureColumn = u"image"_s;
    m.edit.recordWord = u"证照"_s;
    m.edit.findCaption = u"查找记录"_s;
    EditField picture = editField(u"image"_s, u"图片："_s, K::Picture, u"Image1"_s);
    picture.pictureButtons = names({"SpeedButton2", "SpeedButton8", "SpeedButton7", "SpeedButton4"});
    m.edit.fields = {editField(u"证照编号"_s, u"证照编号："_s, K::Text, u"DBEdit9"_s), picture};
    return m;
}
