/*
 * Describes the income-tax brackets window as data: a CodeTableSpec for the list, with the add and
 * edit dialog from bracketDialog inside it, which a CodeTableEditor then carries out. The button
 * for the threshold is only a callback here, so the spec knows nothing of the threshold dialog.
 * registerTaxSetup joins the two by looking that dialog up in the window registry when the button
 * is used.
 */
#include "tax.h"

#include "taxthreshold.h"

#include "frame/shell/shellcontext.h"

using namespace Qt::StringLiterals;

namespace {

const QString kLevel = u"级数"_s;
const QString kRate = u"税率"_s;
const QString kFrom = u"起始金额"_s;
const QString kTo = u"结束金额"_s;
const QString kDeduction = u"速扣"_s;

CodeItemDialogSpec bracketDialog()
{
    CodeItemDialogSpec d;
    d.name = u"TfrmAddSds"_s;
    const QString yuan = u"元"_s;
    d.fields = {{.column = kLevel, .label = u"级数："_s, .objectName = u"DBEdit1"_s,
                 .requiredMessage = u"请输入级数！"_s},
                {.column = kRate, .label = u"税率："_s, .objectName = u"DBEdit2"_s, .suffix = u"% "_s,
                 .requiredMessage = u"请输入税率！"_s},
                {.column = kFrom, .label = u"起始金额："_s, .objectName = u"DBEdit3"_s, .suffix = yuan},
                {.column = kTo, .label = u"结束金额："_s, .objectName = u"DBEdit4"_s, .suffix = yuan},
                {.column = kDeduction, .label = u"速扣："_s, .objectName = u"DBEdit5"_s, .suffix = yuan}};
    // A rate typed as the single character 0 is no rate; "0.0" and "00" are.
    d.checks = {{.column = kRate, .refusal = [](const CodeItemDialog &dialog) {
                     // Compares the text and not the number. An empty result lets the save go on;
                     // any other text is the message of the refusal.
                     return dialog.text(kRate) == u"0"_s ? u"请输入税率！"_s : QString();
                 }}};
    // Any refusal of the database (the unique 级数 above all) names the 级数.
    d.refusedMessage = u"级数已经存在！"_s;
    d.refusedFocus = kLevel;
    d.refusedSelects = true;
    d.successMessage = u"操作成功！"_s;
    return d;
}

} // namespace

CodeTableSpec taxBracketsSpec(std::function<void(CodeTableEditor &editor)> setThreshold)
{
    // dialogList supplies the basic settings, and the lines below set what this table needs on
    // top, so they have to follow it.
    CodeTableSpec s = CodeTableSpec::dialogList(u"TfrmSetSds"_s, u"个人所得税设置"_s, u"个人所得税"_s, u"所得税"_s);
    s.order = u"[级数]"_s;
    s.rowNumbers = false;
    s.nameColumn = kLevel;
    s.deleteQuestion = u"是否确定删除当前记录？"_s;
    // The part after the semicolon is for negative amounts and puts the minus sign before the ￥.
    const QString money = u"￥,0.00;-￥,0.00"_s;
    GridColumn level = codeColumn(kLevel, 50);
    level.color = winColor(0xC6F7FD);
    s.columns = {level, codeColumn(kFrom, 100, money), codeColumn(kTo, 100, money), codeColumn(kRate, 50, u"0.0,%"_s),
                 codeColumn(kDeduction, 80, money)};
    // 级数 gets no start value, so a new bracket relies on the required message of that field when
    // it is left blank.
    s.newRow = {{kFrom, 0}, {kTo, 0}, {kRate, 0}, {kDeduction, 0}};
    using A = CodeTableButton::Action;
    // setThreshold is moved into the 设置起征额 button, so the parameter must not be used after this
    // statement.
    s.toolbar = {{.action = A::Add, .objectName = u"SpeedButton1"_s, .caption = u"添加"_s},
                 {.action = A::Edit, .objectName = u"SpeedButton2"_s, .caption = u"修改"_s},
                 {.action = A::Delete, .objectName = u"SpeedButton3"_s, .caption = u"删除"_s},
                 {.action = A::Member, .objectName = u"SpeedButton5"_s, .caption = u"设置起征额"_s,
                  .run = std::move(setThreshold)},
                 {.action = A::Close, .objectName = u"SpeedButton4"_s, .caption = u"关闭窗口"_s}};
    s.dialog = bracketDialog();
    s.size = QSize(480, 360);
    return s;
}

void registerTaxSetup(WindowRegistry &windows)
{
    windows.add(u"TfrmSetSds"_s, [](ShellContext &ctx) {
        // The callback runs on a click, after this factory has returned. It keeps a pointer to the
        // registry, which must therefore outlive the window.
        WindowRegistry *registry = &ctx.windows;
        return new CodeTableEditor(ctx, taxBracketsSpec([registry](CodeTableEditor &) {
            // Looked up at each click, so it does not matter that TfrmSetSdsQ is registered only
            // afterwards. When the lookup yields null, the click does nothing.
            if (auto *threshold = registry->as<QDialog>(u"TfrmSetSdsQ"_s))
                threshold->exec();
        }));
    });
    windows.add(u"TfrmSetSdsQ"_s, [](ShellContext &ctx) { return new TaxThresholdDialog(ctx); });
}
