#include "recruit/talents.h"

#include "recruit/plans.h"
#include "recruit/talentdetail.h"

#include "frame/dialogs/zhaoxiangDlg.h"
#include "frame/records/codetableeditor.h"
#include "frame/records/recordeditform.h"
#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"

#include <QLabel>
#include <QLineEdit>

namespace TalentPool {

namespace {

using S = QString;
using A = ToolButton::Action;
using K = EditField::Kind;

const QString kWaiting = QStringLiteral("待聘");

EditField box(const char *field, const char *label, K kind = K::Text, const char *dictionary = nullptr)
{
    EditField f = editField(S::fromUtf8(field), S::fromUtf8(label), kind);
    if (dictionary)
        f.dictionary = S::fromUtf8(dictionary);
    return f;
}

EditField onPage(EditField f, const QString &page)
{
    f.group = S("人才信息");
    f.page = page;
    return f;
}

// The camera for the talent being shown: its name from the 姓名 box, the
// shot into the photo box and the row's [Image].
void openCamera(ShellContext &ctx, RecordEditForm &form)
{
    auto *camera = ctx.windows.as<TfrmZhaoxiang>(S("TfrmZhaoxiang"));
    if (!camera)
        return;
    CameraTarget target;
    target.name = [&form] {
        const auto *name = qobject_cast<QLineEdit *>(form.fieldWidget(S("姓名")));
        return name ? name->text() : QString();
    };
    target.photo = form.pictureBox(S("Image"));
    target.rows = &form.rows();
    target.blobField = S("Image");
    camera->prepare(TfrmZhaoxiang::Use::Talent, target);
    camera->move(0, 0);
    camera->show();
}

void closeCamera(ShellContext &ctx)
{
    if (!ctx.windows.isCreated(S("TfrmZhaoxiang")))
        return;
    auto *camera = ctx.windows.as<TfrmZhaoxiang>(S("TfrmZhaoxiang"));
    if (camera && camera->isVisible())
        camera->close();
}

} // namespace

QList<EditField> pages(bool withStatus)
{
    const S basic = S("基本资料");
    EditField sex = box("性别", "性别：", K::Combo);
    sex.items = {S("男"), S("女")};
    EditField photo = box("Image", "", K::Picture);
    photo.objectName = S("Image1");
    photo.pictureEmptyText = S("此处为照片");
    photo.pictureCaptions = {S("选择照片"), S("放大照片"), S("取消照片"), QString()};
    photo.pictureButtons = {S("choosePhotoButton"), S("zoomPhotoButton"), S("clearPhotoButton")};
    photo.pictureJpegOnly = true;
    photo.pictureFilter = S("JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)");
    QList<EditField> basicBoxes = {
        requiredField(box("姓名", "姓名："), S("姓名必须填写！")),
        sex,
        box("出生日期", "出生日期：", K::TypedDate),
        box("身份证号", "身份证号："),
        box("政治面貌", "政治面貌：", K::Combo, "政治面貌"),
        box("年龄", "年龄：", K::Number),
        box("民族", "民族：", K::Combo, "民族"),
        box("婚否", "婚姻状况：", K::Combo, "婚否"),
        box("健康状况", "健康状况：", K::Combo, "健康状况"),
        box("籍贯", "籍贯："),
        box("人才类型", "人才类型：", K::Combo, "人才类型"),
        box("期待工资", "期待工资：", K::Number),
        box("文化程度", "文化程度：", K::Combo, "学历"),
        box("毕业院校", "毕业院校：", K::Combo),
        box("所学专业", "所学专业："),
        box("毕业时间", "毕业时间：", K::TypedDate),
        box("外语水平", "外语水平：", K::Combo, "外语水平"),
        box("电脑水平", "电脑水平：", K::Combo, "电脑水平"),
        box("所获证书", "所获证书：", K::Memo),
        box("特长", "特长：", K::Memo),
        box("爱好", "爱好：", K::Memo),
        box("要求", "要求：", K::Memo),
        box("联系电话", "联系电话："),
        box("手机号码", "手机号码："),
        box("电子邮件", "电子邮件："),
        box("联系地址", "联系地址："),
    };
    if (withStatus) {
        EditField status = box("状态", "人才状态：", K::Combo);
        status.items = {kWaiting, S("录用")};
        basicBoxes << status;
    }
    basicBoxes << photo;
    QList<EditField> fields;
    for (const EditField &f : std::as_const(basicBoxes))
        fields << onPage(f, basic);
    fields << onPage(box("个人简历", "", K::Memo), S("个人简历")) << onPage(box("备注", "", K::Memo), S("备注信息"));
    return fields;
}

RecordModule module(ShellContext &ctx)
{
    RecordModule m;
    m.table = S("人才储备");
    m.noEmployee = true;
    m.unscoped = true;
    // The engine's order made explicit: the order the talents were registered in.
    m.listOrder = S(" order by [id]");
    m.recordName = S("人才");
    m.categories = {CategoryNode{S("人才类型"), {}, true}, CategoryNode{S("应聘岗位"), {}, true}};
    m.categories[1].dictionary = S("职务");
    m.frozenColumns = 3;
    QList<GridColumn> columns = {moduleColumn(S("状态"), 40), totalLabelColumn(S("姓名"), 60),
                                 rowCountColumn(S("性别"), 40)};
    for (const char *field : {"应聘岗位", "出生日期", "身份证号", "政治面貌", "年龄", "民族", "籍贯", "婚否", "健康状况",
                              "人才类型", "期待工资", "学位", "文化程度", "所学专业", "毕业院校", "毕业时间", "电脑水平",
                              "外语水平", "所获证书", "特长", "爱好", "要求", "联系地址", "联系电话", "手机号码",
                              "电子邮件", "登记日期", "招聘计划", "信息来源"})
        columns << moduleColumn(S::fromUtf8(field), 80);
    m.columns = columns;
    m.queryFields = {{S("应聘岗位"), S("招聘计划"), S("人才类型"), S("状态"), S("姓名"), S("性别"), S("文化程度"),
                      S("身份证号"), S("政治面貌"), S("民族"), S("籍贯"), S("婚否"), S("健康状况"), S("联系电话"),
                      S("手机号码"), S("学位"), S("所学专业"), S("毕业院校"), S("电脑水平"), S("外语水平")},
                     {S("期待工资"), S("年龄")},
                     {S("登记日期"), S("出生日期")}};
    m.queryTitle = S("人才储备_高级查询");
    m.importCaption = S("导入数据_人才储备");
    m.prints = {{S("报表打印"), S("zhaopinRc"), S("printTalentsItem"), S("报表设计"), S("designTalentsItem")},
                {S("打印人才"), S("zhaopinRcDq"), S("printTalentItem"), {}, {}}};
    // Printing from the talent window prints what it shows.
    m.printKeepsEdit = true;
    m.toolbar = {toolButton(A::Add, S("addButton"), S("添加人才")),
                 toolButton(A::Edit, S("editButton"), S("修改资料")),
                 toolButton(A::DeleteOne, S("deleteButton"), S("单个删除")),
                 toolButton(A::DeleteMarked, S("deleteMarkedButton"), S("批量删除")),
                 toolButton(A::AdvancedQuery, S("queryButton"), S("人才查询")),
                 toolButton(A::ShowAll, S("showAllButton"), S("全部记录")),
                 toolButton(A::Print, S("printButton"), S("报表打印")),
                 toolButton(A::Design, S("designButton"), S("报表设计")),
                 standardToolbar(m).at(8), // 导出数据
                 standardToolbar(m).at(9), // 导入数据
                 toolButton(A::Close, S("closeButton"), S("关闭窗口"))};
    m.addEditCaption = S("添加人才信息");
    m.editCaption = S("修改人才信息");
    m.newRowDefaults = [](RecordSet &row) {
        row.setValue(S("登记日期"), DateText::date(Clock::today()));
        row.setValue(S("状态"), kWaiting);
    };
    m.detailPages = {
        {S("初选历史"), S("select 初选结果,招聘岗位,考核内容,初选意见,初选日期 from [招聘初选] where rcid=? order by [id]"),
         S("id"),
         {rowCountColumn(S("初选结果"), 80), moduleColumn(S("招聘岗位"), 80), moduleColumn(S("考核内容"), 150),
          moduleColumn(S("初选意见"), 150), moduleColumn(S("初选日期"), 80)}},
        {S("筛选历史"), S("select 筛选结果,招聘岗位,考核内容,筛选意见,筛选日期 from [招聘筛选] where rcid=? order by [id]"),
         S("id"),
         {rowCountColumn(S("筛选结果"), 80), moduleColumn(S("招聘岗位"), 80), moduleColumn(S("考核内容"), 150),
          moduleColumn(S("筛选意见"), 150), moduleColumn(S("筛选日期"), 80)}}};
    m.pictureColumn = S("Image");
    m.pictureBesideDetails = true;
    m.pictureEmptyText = S("没有照片");
    m.pictureNameColumn = S("姓名");

    EditSpec &e = m.edit;
    e.formName = S("TfrmAddzpRc");
    e.windowCaption = S("添加人才信息");
    e.employeeArea = false;
    e.fields = pages(true);
    for (const auto &[field, label] : {std::pair{"应聘岗位", "应聘岗位："}, std::pair{"招聘计划", "招聘计划："},
                                       std::pair{"信息来源", "信息来源："}}) {
        EditField f = box(field, label, K::Combo);
        f.group = S("应聘信息");
        e.fields << f;
    }
    e.fields[e.fields.size() - 3].dictionary = S("职务");
    e.fields[e.fields.size() - 2].dictionary = S("招聘计划");
    EditField registered = box("登记日期", "登记日期：", K::TypedDate);
    registered.group = S("应聘信息");
    e.fields << registered;
    e.pageColumns = 2;
    e.continueVariant = true;
    e.continueCaption = S("保存并继续(&S)");
    e.continueHint.clear();
    e.exitButton = false;
    e.stayCaption = S("保存(&S)");
    e.cancelCaption = S("关闭(&C)");
    e.cancelHint.clear();
    e.carriedColumns = {};
    e.navigation = true;
    e.check = [](const EditState &state) -> std::optional<EditRefusal> {
        for (const char *number : {"年龄", "期待工资"}) {
            if (auto refusal = numberRefusal(state, S::fromUtf8(number)))
                return refusal;
        }
        for (const char *date : {"出生日期", "毕业时间", "登记日期"}) {
            if (auto refusal = dateRefusal(state, S::fromUtf8(date)))
                return refusal;
        }
        return std::nullopt;
    };
    ShellContext *context = &ctx;
    e.buttons = {EditButton{S("视频照相"), S("cameraButton"), [context](RecordEditForm &form) { openCamera(*context, form); },
                            {}, S("Image")},
                 EditButton{S("打印人才(&D)"), S("printTalentButton"), [](RecordEditForm &form) { form.list().printItem(1); },
                            [](const RecordEditForm &form) { return form.rows().state() != RecordSet::State::Insert; }}};
    e.onClose = [context] { closeCamera(*context); };
    return m;
}

} // namespace TalentPool

void registerTalentPool(WindowRegistry &windows)
{
    windows.add(QStringLiteral("TfrmZhaopinRc"), [](ShellContext &ctx) {
        return new RecordListForm(ctx, TalentPool::module(ctx), QStringLiteral("TfrmZhaopinRc"));
    });
    windows.add(QStringLiteral("TfrmRenCai"), [](ShellContext &ctx) { return new TfrmRenCai(ctx); });
    windows.add(QStringLiteral("TfrmSetZp"), [](ShellContext &ctx) {
        return new CodeTableEditor(ctx, CodeTableSpec::settingsTree(QStringLiteral("TfrmSetZp"), QStringLiteral("招聘设置"),
                                                                    {QStringLiteral("人才类型"), QStringLiteral("招聘方式"),
                                                                     QStringLiteral("面试步骤")}));
    });
}
