#pragma once

#include "frame/records/recordmodule.h"

#include <QDate>

class WindowRegistry;

namespace Certificates {

// Whether a certificate is in force on `today`: 有效 is '无期限', or
// '有期限' with [到期日期] after today; 到期 is '有期限' with [到期日期] on or
// before today; any other [有无期限] (Null too) is neither.
enum class Validity { Valid, Expired, Neither };
Validity validity(const QString &term, const QVariant &end, const QDate &today);

// The same two rules as conditions after " and " of a scoped list, today
// written as a quoted 'yyyy-mm-dd' (compared as a date on both engines).
QString validCondition(const QDate &today);
QString expiredCondition(const QDate &today);

} // namespace Certificates

// The certificate list TfrmZhengZhao and its edit window TfrmAddzz.
RecordModule certificateModule();
// A new certificate's starting values: obtained today, no term.
FieldValues newCertificateValues(const QDate &today);

void registerCertificates(WindowRegistry &windows);
