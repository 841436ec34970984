#include "dberror.h"

namespace {
std::string describe(const QString &purpose, const QString &message)
{
    return (purpose.isEmpty() ? message : purpose + QStringLiteral(": ") + message).toStdString();
}
} // namespace

DbError::DbError(const QString &purpose, const QString &message, const QString &sql)
    : std::runtime_error(describe(purpose, message))
    , m_purpose(purpose)
    , m_message(message)
    , m_sql(sql)
{
}

TextRefused::TextRefused(const QString &field, const QString &message)
    : DbError(QStringLiteral("save the row"), message)
    , m_field(field)
{
}
