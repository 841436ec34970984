#include "operators.h"

#include "frame/cipher.h"
#include "frame/rightcolumns.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"

namespace {

const QString kPassword = QStringLiteral("密码");
const QString kKey = QStringLiteral("sid");

} // namespace

QString operatorListSql()
{
    return QStringLiteral("select * from [管理员] order by [sid]");
}

QStringList selectableRightColumns()
{
    QStringList columns;
    for (const RightColumn &c : rightColumns()) {
        if (c.name() != QStringLiteral("人事录入"))
            columns.append(c.name());
    }
    return columns;
}

void appendOperator(RecordSet &rs)
{
    rs.append();
    for (const RightColumn &c : rightColumns())
        rs.setValue(c.name(), false);
}

void setAllRights(RecordSet &rs, bool on)
{
    if (!rs.isEditing())
        return;
    for (const QString &column : selectableRightColumns())
        rs.setValue(column, on);
}

bool operatorNameTaken(Db &db, const QString &name, const QVariant &ownKey)
{
    QString sql = QStringLiteral("select count(*) from [管理员] where trim([用户名])=?");
    QVariantList binds{name.trimmed()};
    if (!ownKey.isNull()) {
        sql += QStringLiteral(" and [sid]<>?");
        binds.append(ownKey);
    }
    return db.scalar(sql, binds, QStringLiteral("look for the user name among the operators")).toLongLong() > 0;
}

OperatorSave saveOperator(RecordSet &rs, const OperatorInput &input)
{
    if (!rs.isEditing())
        return OperatorSave::NotPending;
    if (input.name.trimmed().isEmpty() || input.password.trimmed().isEmpty())
        return OperatorSave::NameOrPassword;
    if (input.scope.trimmed().isEmpty())
        return OperatorSave::ScopeMissing;
    const bool inserting = rs.state() == RecordSet::State::Insert;
    requireStorableText(QStringLiteral("管理员"), QStringLiteral("用户名"), QStringLiteral("用户名"), input.name);
    if (inserting) {
        if (const std::optional<QString> problem = operatorPasswordProblem(kPassword, input.password))
            throw TextRefused(kPassword, *problem);
    }
    const QVariant ownKey = inserting ? QVariant() : rs.value(kKey);
    if (operatorNameTaken(rs.db(), input.name, ownKey))
        return OperatorSave::NameTaken;

    // The cipher text replaces the typed password only in the row being
    // posted; a refused post gets the typed text back.
    const RecordSetSnapshot before(rs);
    try {
        if (inserting)
            rs.setValue(kPassword, encryptStr(input.password));
        rs.post();
    } catch (const DbError &) {
        before.restore();
        throw;
    }
    return OperatorSave::Saved;
}
