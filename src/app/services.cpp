/*
 * Fills the hooks of the current RecordServices with lambdas that run a shared dialog or a report
 * call. The dialogs are looked up by name at the time of the call, through a registry captured by
 * reference, which must therefore outlive the hooks. A cancelled or absent dialog comes back as
 * nullopt, or as false from pickEmployees.
 */
#include "services.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/query/findEasyDlg.h"
#include "frame/query/findElseDlg.h"
#include "frame/query/selYgDlg.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/report/previewcall.h"
#include "platform/report/reportdesigner.h"
#include "platform/text/datetext.h"

using namespace Qt::StringLiterals;

void wireRecordServices(WindowRegistry &windows)
{
    // Held by reference, so that the assignments below reach the shared object and not a copy.
    RecordServices &s = RecordServices::current();
    s.pickDate = [&windows](const QVariant &current) -> std::optional<QString> {
        auto *dialog = windows.as<TfrmInputDate>(u"TfrmInputDate"_s);
        if (!dialog)
            return std::nullopt;
        // This is the free function that runs the dialog, not the hook being set.
        const auto date = pickDate(*dialog, current);
        if (!date)
            return std::nullopt;
        return DateText::date(*date);
    };
    s.pickEmployees = [&windows] {
        auto *picker = windows.as<TfrmSelYg>(u"TfrmSelYg"_s);
        // A missing window counts as a cancel. The employees count as picked just when the dialog
        // was accepted and also set isOk.
        return picker && picker->exec() == QDialog::Accepted && picker->isOk;
    };
    s.advancedQuery = [&windows](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        auto *builder = windows.as<TfrmFindElse>(u"TfrmFindElse"_s);
        if (!builder)
            return std::nullopt;
        builder->prepare(title, fields.text, fields.number, fields.date, fields.sort);
        builder->exec();
        return builder->isOk ? std::optional<QString>(builder->whereStr) : std::nullopt;
    };
    s.fieldQuery = [&windows](const QueryFields &fields, const QString &title) -> std::optional<QString> {
        auto *builder = windows.as<TfrmfindZp>(u"TfrmfindZp"_s);
        if (!builder)
            return std::nullopt;
        builder->prepare(title, fields.text, fields.number, fields.date, fields.sort);
        builder->exec();
        // condStr gets "where " put before it, while advancedQuery hands whereStr back as it
        // stands; the callers receive the two in the same way.
        return builder->isOk ? std::optional<QString>(u"where "_s + builder->condStr) : std::nullopt;
    };
    s.easyFind = [&windows]() -> std::optional<std::pair<QString, QString>> {
        auto *find = windows.as<TfrmfindEasy>(u"TfrmfindEasy"_s);
        if (!find)
            return std::nullopt;
        find->exec();
        return find->isOk ? std::optional(std::make_pair(find->field(), find->value())) : std::nullopt;
    };
    s.printReport = [](RecordSet &rows, const QString &name, const DataGrid *grid, const QString &title) {
        PreviewCall::templateReport(name, rows, grid, title);
    };
    // The nullptr fills the parameter before the detail set, which is passed by address.
    s.printWithDetail = [](RecordSet &rows, RecordSet &detail, const QString &name, const DataGrid *grid,
                           const QString &title) { PreviewCall::templateReport(name, rows, grid, title, nullptr, &detail); };
    s.designReport = [](RecordSet &rows, const QString &name, const DataGrid *grid, const QString &title) {
        designReport(name, rows, grid, title);
    };
    s.pickDepartment = [&windows]() -> std::optional<QString> {
        auto *picker = windows.as<TfrmDepart>(u"TfrmDepart"_s);
        return picker ? picker->choose() : std::nullopt;
    };
}
