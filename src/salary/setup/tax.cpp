#include "tax.h"

#include "taxthreshold.h"

#include "frame/shell/shellcontext.h"

namespace {

using S = QString;

const QString kLevel = S("级数");
const QString kRate = S("税率");
const QString kFrom = S("起始金额");
const QString kTo = S("结束金额");
const QString kDeduction = S("速扣");

CodeItemDialogSpec bracketDialog()
{
    CodeItemDialogSpec d;
    d.name = S("TfrmAddSds");
    const QString yuan = S("元");
    d.fields = {{kLevel, S("级数："), S("DBEdit1"), {}, {}, S("请输入级数！")},
                {kRate, S("税率："), S("DBEdit2"), {}, S("% "), S("请输入税率！")},
                {kFrom, S("起始金额："), S("DBEdit3"), {}, yuan},
                {kTo, S("结束金额："), S("DBEdit4"), {}, yuan},
                {kDeduction, S("速扣："), S("DBEdit5"), {}, yuan}};
    // A rate typed as the single character 0 is no rate; "0.0" and "00" are.
    d.checks = {{kRate, [](const CodeItemDialog &dialog) {
                     return dialog.text(kRate) == S("0") ? S("请输入税率！") : QString();
                 }}};
    // Any refusal of the database (the unique 级数 above all) names the 级数.
    d.refusedMessage = S("级数已经存在！");
    d.refusedFocus = kLevel;
    d.refusedSelects = true;
    d.successMessage = S("操作成功！");
    return d;
}

} // namespace

CodeTableSpec taxBracketsSpec(std::function<void(CodeTableEditor &editor)> setThreshold)
{
    CodeTableSpec s = CodeTableSpec::dialogList(S("TfrmSetSds"), S("个人所得税设置"), S("个人所得税"), S("所得税"));
    s.order = S("[级数]");
    s.rowNumbers = false;
    s.nameColumn = kLevel;
    s.deleteQuestion = S("是否确定删除当前记录？");
    const QString money = S("￥,0.00;-￥,0.00");
    GridColumn level = codeColumn(kLevel, 50);
    level.color = winColor(0xC6F7FD);
    s.columns = {level, codeColumn(kFrom, 100, money), codeColumn(kTo, 100, money), codeColumn(kRate, 50, S("0.0,%")),
                 codeColumn(kDeduction, 80, money)};
    s.newRow = {{kFrom, 0}, {kTo, 0}, {kRate, 0}, {kDeduction, 0}};
    using A = CodeTableButton::Action;
    s.toolbar = {{A::Add, S("SpeedButton1"), S("添加")},
                 {A::Edit, S("SpeedButton2"), S("修改")},
                 {A::Delete, S("SpeedButton3"), S("删除")},
                 {A::Member, S("SpeedButton5"), S("设置起征额"), {}, std::move(setThreshold)},
                 {A::Close, S("SpeedButton4"), S("关闭窗口")}};
    s.dialog = bracketDialog();
    s.size = QSize(480, 360);
    return s;
}

void registerTaxSetup(WindowRegistry &windows)
{
    windows.add(S("TfrmSetSds"), [](ShellContext &ctx) {
        WindowRegistry *registry = &ctx.windows;
        return new CodeTableEditor(ctx, taxBracketsSpec([registry](CodeTableEditor &) {
            if (auto *threshold = registry->as<QDialog>(S("TfrmSetSdsQ")))
                threshold->exec();
        }));
    });
    windows.add(S("TfrmSetSdsQ"), [](ShellContext &ctx) { return new TaxThresholdDialog(ctx); });
}
