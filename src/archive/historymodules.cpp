#include "historymodules.h"

#include "historysummary.h"

#include "frame/records/recordlistform.h"
#include "frame/shell/shellcontext.h"

namespace {

RecordModule baseModule(const QString &table)
{
    RecordModule m;
    m.table = table;
    m.edit.jobColumns = false;
    m.edit.continueVariant = true;
    return m;
}

} // namespace

RecordModule socialRelationsModule() { return baseModule(QStringLiteral("社会关系")); }
RecordModule workHistoryModule() { return baseModule(QStringLiteral("工作经历")); }
RecordModule educationModule() { return baseModule(QStringLiteral("学习经历")); }
RecordModule rewardHistoryModule() { return baseModule(QStringLiteral("奖励处分")); }
RecordModule titleEvaluationModule() { return baseModule(QStringLiteral("职称评定")); }

void registerHistoryModules(WindowRegistry &windows)
{
    const std::pair<const char *, RecordModule (*)()> modules[] = {
        {"TfrmShgx", socialRelationsModule}, {"TfrmGzJl", workHistoryModule}, {"TfrmXxjl", educationModule},
        {"TfrmJlcf", rewardHistoryModule},   {"TfrmZcpd", titleEvaluationModule}};
    for (const auto &[name, make] : modules) {
        const QString windowName = QString::fromUtf8(name);
        windows.add(windowName, [windowName, make](ShellContext &ctx) { return new RecordListForm(ctx, make(), windowName); });
    }
}
