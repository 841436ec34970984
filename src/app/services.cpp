#include "services.h"

#include "frame/dialogs/departDlg.h"
#include "frame/dialogs/inputDateDlg.h"
#include "frame/records/recordservices.h"
#include "frame/shell/shellcontext.h"
#include "platform/text/datetext.h"

void wireRecordServices(WindowRegistry &windows)
{
    RecordServices &s = RecordServices::current();
    s.pickDate = [&windows](const QVariant &current) -> std::optional<QString> {
        auto *dialog = windows.as<TfrmInputDate>(QStringLiteral("TfrmInputDate"));
        if (!dialog)
            return std::nullopt;
        const auto date = pickDate(*dialog, current);
        if (!date)
            return std::nullopt;
        return DateText::date(*date);
    };
    s.pickDepartment = [&windows]() -> std::optional<QString> {
        auto *picker = windows.as<TfrmDepart>(QStringLiteral("TfrmDepart"));
        return picker ? picker->choose() : std::nullopt;
    };
}
