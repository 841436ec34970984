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

DbConflict::DbConflict(const QString &purpose, const QString &detail, const QString &sql)
    : DbError(purpose,
              QStringLiteral("其他工作站正在同时修改相同的数据，数据库撤销了本次操作，没有保存任何内容；请重新操作。"),
              sql)
    , m_detail(detail)
{
}

RowRefused::RowRefused(const QString &message)
    : DbError(QStringLiteral("save the row"), message)
{
}

TextRefused::TextRefused(const QString &field, const QString &message)
    : DbError(QStringLiteral("save the row"), message)
    , m_field(field)
{
}
