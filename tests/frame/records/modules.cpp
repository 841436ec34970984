#include "modules.h"

#include "platform/db/db.h"
#include "platform/db/recordset.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

namespace {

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

RecordModule bareTransferModule()
{
    RecordModule m;
    m.table = QStringLiteral("员工调动");
    m.recordName = QStringLiteral("调动记录");
    m.listOrder = QStringLiteral(" order by [员工编号]");
    m.columns = {col("员工编号", 80), col("员工姓名", 70), col("原部门", 150), col("新部门", 150), col("调动时间", 80)};
    m.queryFields.text = names({"员工编号", "员工姓名", "新部门", "新职务", "原部门", "原职务", "调动类型", "备注"});
    m.queryFields.number = names({"新基本工资", "原基本工资"});
    m.queryFields.date = names({"调动时间"});
    m.queryTitle = QStringLiteral("员工调动_高级查询");
    m.easyQuery = true;
    m.queryCaption = QStringLiteral("调动查询");
    m.edit.jobColumns = false;
    m.edit.recordWord = QStringLiteral("记录");
    return m;
}

namespace {

GridColumn styled(GridColumn c, const QColor &text, bool bold)
{
    return styledColumn(std::move(c), text, bold);
}

EditField ticked(EditField f, const char *caption, const char *name)
{
    return tickedField(std::move(f), QString::fromUtf8(caption), QString::fromUtf8(name));
}

EditField readOnlyBox(const char *field, const char *name, EditField::Kind kind = EditField::Kind::Text)
{
    return readOnlyField(editField(QString::fromUtf8(field), QString::fromUtf8(field) + QStringLiteral("："), kind,
                                   QString::fromUtf8(name)));
}

std::optional<EditRefusal> checkTransfer(const EditState &s)
{
    const QString dep = QStringLiteral("新部门"), job = QStringLiteral("新职务"), pay = QStringLiteral("新基本工资");
    if (s.ticked.isEmpty())
        return EditRefusal{QStringLiteral("请至少选择一项变动！"), {}};
    if (s.isTicked(dep) && s.text(dep).trimmed().isEmpty())
        return EditRefusal{QStringLiteral("新部门必须填写！"), dep};
    if (s.isTicked(job) && s.text(job).trimmed().isEmpty())
        return EditRefusal{QStringLiteral("新职务必须填写！"), job};
    if (s.isTicked(pay) && s.text(pay).trimmed().isEmpty())
        return EditRefusal{QStringLiteral("新工资必须填写！"), pay};
    bool number = true;
    if (s.isTicked(pay))
        s.text(pay).trimmed().toDouble(&number);
    if (!number)
        return EditRefusal{QStringLiteral("【新基本工资】必须输入数字！"), pay};
    if (s.text(QStringLiteral("调动类型")).trimmed().isEmpty())
        return EditRefusal{QStringLiteral("调动类型必须填写！"), QStringLiteral("调动类型")};
    return std::nullopt;
}

} // namespace

RecordModule tickedTransferModule(ListHandler moduleButton)
{
    using A = ToolButton::Action;
    using K = EditField::Kind;
    RecordModule m = bareTransferModule();
    m.frozenColumns = 3;
    m.columns = {col("员工编号", 80), col("员工姓名", 70), col("原部门", 150), styled(col("新部门", 150), Qt::blue, true),
                 col("原职务", 80), styled(col("新职务", 80), Qt::blue, true), col("原基本工资", 80),
                 styled(col("新基本工资", 80), Qt::red, true), col("调动类型", 80), col("调动时间", 80), col("备注", 200)};
    m.addEditCaption = QStringLiteral("添加员工调动");
    m.editCaption = QStringLiteral("单个修改员工调动");
    m.batchEditCaption = QStringLiteral("批量修改员工调动");
    m.prints = {{QStringLiteral("打印报表"), QStringLiteral("diaodong"), QStringLiteral("printReportItem"),
                 QStringLiteral("设计调动报表"), QStringLiteral("designReportItem")},
                {QStringLiteral("打印调动单"), QStringLiteral("diaodongDan"), QStringLiteral("printNoticeItem"),
                 QStringLiteral("设计调动单"), QStringLiteral("designNoticeItem")}};
    m.printKeepsEdit = true;
    ToolButton notice{A::Print, QStringLiteral("noticeButton"), QStringLiteral("打印调动单"), {}};
    notice.item = 1;
    ToolButton own{A::Module, QStringLiteral("moduleButton"), QStringLiteral("模块按钮"), {}};
    own.handler = moduleButton;
    m.toolbar = {{A::Add, QStringLiteral("addButton"), QStringLiteral("添加调动"), {}},
                 {A::Edit, QStringLiteral("editButton"), QStringLiteral("单个修改"), {}},
                 {A::DeleteOne, QStringLiteral("deleteButton"), QStringLiteral("单个删除"), {}},
                 {A::DesignMenu, QStringLiteral("designButton"), QStringLiteral("报表设计"), {}},
                 {A::Print, QStringLiteral("printButton"), QStringLiteral("报表打印"), {}},
                 notice,
                 own,
                 {A::BatchEdit, QStringLiteral("batchEditButton"), QStringLiteral("批量修改"), {}},
                 {A::Close, QStringLiteral("closeButton"), QStringLiteral("关闭窗口"), {}}};
    const auto guarded = [](ToolButton b) {
        b.guarded = true;
        return b;
    };
    ToolButton notice2 = notice;
    notice2.objectName = QStringLiteral("noticeButton2");
    ToolButton own2 = own;
    own2.objectName = QStringLiteral("moduleButton2");
    m.reducedToolbar = {{A::ToggleTree, QStringLiteral("toggleTreeButton2"), QStringLiteral("隐藏部门"), {}},
                        {A::AdvancedQuery, QStringLiteral("queryButton2"), QStringLiteral("调动查询"), {}},
                        {A::ShowAll, QStringLiteral("showAllButton2"), QStringLiteral("全部记录"), {}},
                        guarded({A::Print, QStringLiteral("printButton2"), QStringLiteral("报表打印"), {}}),
                        guarded(notice2),
                        guarded({A::Export, QStringLiteral("exportButton2"), QStringLiteral("导出数据"), {}}),
                        guarded(own2),
                        {A::Close, QStringLiteral("closeButton2"), QStringLiteral("关闭窗口"), {}}};
    ToolButton noticeItem{A::Print, QStringLiteral("N5"), QStringLiteral("打印调动单"), {}};
    noticeItem.item = 1;
    m.gridMenu = {{A::Add, QStringLiteral("N1"), QStringLiteral("添加调动"), {}},
                  {A::Edit, QStringLiteral("N2"), QStringLiteral("修改调动"), {}},
                  {A::DeleteOne, QStringLiteral("N3"), QStringLiteral("删除调动"), {}},
                  {A::Print, QStringLiteral("N4"), QStringLiteral("打印报表"), {}},
                  noticeItem};
    m.newRowDefaults = [](RecordSet &rs) {
        rs.setValue(QStringLiteral("新基本工资"), 0);
        rs.setValue(QStringLiteral("调动时间"), DateText::date(Clock::today()));
    };

    EditField dep{QStringLiteral("新部门"), {}, K::Department, {}, {}, {}, QStringLiteral("DBEdit7"), {}};
    dep.buttonName = QStringLiteral("SpeedButton1");
    dep.buttonHint = QStringLiteral("选择部门");
    m.edit.formName = QStringLiteral("TfrmAddDiaoDong");
    m.edit.identityBoxes = false;
    m.edit.fields = {
        readOnlyBox("员工编号", "DBEdit1"),
        readOnlyBox("员工姓名", "DBEdit2"),
        readOnlyBox("原部门", "DBEdit3"),
        readOnlyBox("原职务", "DBEdit4"),
        readOnlyBox("原基本工资", "DBEdit8", K::Number),
        ticked(dep, "新部门", "CheckBox3"),
        ticked({QStringLiteral("新职务"), {}, K::Combo, QStringLiteral("职务"), {}, {}, QStringLiteral("DBComboBox1"), {}}, "新职务", "CheckBox1"),
        ticked({QStringLiteral("新基本工资"), {}, K::Number, {}, {}, {}, QStringLiteral("DBEdit6"), {}}, "新工资", "CheckBox2"),
        {QStringLiteral("调动类型"), QStringLiteral("调动类型："), K::Combo, QStringLiteral("调动类型"), {}, {}, QStringLiteral("DBComboBox2"), {}},
        {QStringLiteral("调动时间"), QStringLiteral("调动时间："), K::Date, {}, {}, {}, QStringLiteral("DBDateTimeEditEh1"), {}},
        {QStringLiteral("备注"), QStringLiteral("备注："), K::Memo, {}, {}, {}, QStringLiteral("DBMemo1"), {}},
    };
    m.edit.successMessage = QStringLiteral("员工调动成功！");
    m.edit.check = checkTransfer;
    m.edit.question = QStringLiteral("是否确定进行当前操作？");
    m.edit.pickedColumns = {col("员工编号", 70, {}, GridColumn::Footer::Text, QStringLiteral("合计")),
                            col("员工姓名", 70, {}, GridColumn::Footer::Count), col("所属部门", 120), col("职务", 70),
                            col("基本工资", 70)};
    m.edit.pickedColumns[0].title = QStringLiteral("编号");
    m.edit.pickedColumns[1].title = QStringLiteral("姓名");
    m.edit.pickedColumns[2].title = QStringLiteral("原部门");
    m.edit.pickedColumns[3].title = QStringLiteral("原职务");
    m.edit.pickedToRow = {{QStringLiteral("所属部门"), QStringLiteral("原部门")},
                          {QStringLiteral("职务"), QStringLiteral("原职务")},
                          {QStringLiteral("基本工资"), QStringLiteral("原基本工资")}};
    // The row's department: the new one when it is ticked, else the one it had.
    m.edit.rowDerive = [](RecordSet &rs, const EditState &state) {
        if (state.isTicked(QStringLiteral("新部门")))
            rs.setValue(QStringLiteral("所属部门"), rs.value(QStringLiteral("新部门")));
        else if (rs.value(QStringLiteral("所属部门")).toString().isEmpty())
            rs.setValue(QStringLiteral("所属部门"), rs.value(QStringLiteral("原部门")));
    };
    m.edit.batchEveryRow = true;
    m.afterWrite = [](Db &db, const WrittenRow &row) {
        const QVariant employee = row.value(QStringLiteral("员工编号"));
        const std::pair<const char *, const char *> moves[] = {{"新部门", "所属部门"}, {"新职务", "职务"}, {"新基本工资", "基本工资"}};
        for (const auto &[from, to] : moves) {
            if (row.isTicked(QString::fromUtf8(from)))
                db.exec(QStringLiteral("update [人事档案] set [%1]=? where [编号]=?").arg(QString::fromUtf8(to)),
                        {row.value(QString::fromUtf8(from)), employee});
        }
    };
    return m;
}

RecordModule pictureModule()
{
    using K = EditField::Kind;
    RecordModule m;
    m.table = QStringLiteral("证照管理");
    m.recordName = QStringLiteral("证照");
    m.listOrder = QStringLiteral(" order by [员工编号]");
    m.columns = {col("员工编号", 70), col("员工姓名", 70), col("所属部门", 150), col("证照编号", 100), col("证照名称", 100)};
    m.queryFields.text = names({"员工编号", "员工姓名", "所属部门", "证照编号", "证照名称"});
    m.queryTitle = QStringLiteral("证照管理_高级查询");
    m.addCaption = QStringLiteral("添加证照");
    m.addEditCaption = QStringLiteral("添加证照");
    m.editCaption = QStringLiteral("修改证照信息");
    m.batchEditCaption = QStringLiteral("批量修改信息");
    m.pictureColumn = QStringLiteral("image");
    m.edit.recordWord = QStringLiteral("证照");
    m.edit.findCaption = QStringLiteral("查找记录");
    EditField picture = editField(QStringLiteral("image"), QStringLiteral("图片："), K::Picture, QStringLiteral("Image1"));
    picture.pictureButtons = names({"SpeedButton2", "SpeedButton8", "SpeedButton7", "SpeedButton4"});
    m.edit.fields = {editField(QStringLiteral("证照编号"), QStringLiteral("证照编号："), K::Text, QStringLiteral("DBEdit9")), picture};
    return m;
}
