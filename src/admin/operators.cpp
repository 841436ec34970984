/*
 * Holds the rules for reading, creating and saving operators, apart from the form that shows them.
 * The caller starts a row, sets its values and passes the typed texts to saveOperator, which
 * returns an outcome for expected refusals and throws for unstorable texts and database errors.
 */
#include "operators.h"

#include "frame/cipher.h"
#include "frame/rightcolumns.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"

using namespace Qt::StringLiterals;

namespace {

const QString kPassword = u"密码"_s;
const QString kKey = u"sid"_s;

} // namespace

QString operatorListSql()
{
    return u"select * from [管理员] order by [sid]"_s;
}

// Leaves out 人事录入, so setAllRights does not change that right in either direction.
QStringList selectableRightColumns()
{
    QStringList columns;
    for (const RightColumn &c : rightColumns()) {
        if (c.name() != u"人事录入"_s)
            columns.append(c.name());
    }
    return columns;
}

// Sets every right, including 人事录入, to false, so that a new row holds no Null rights.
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

// Spaces at the ends do not make a name different: " wang " collides with "wang". A null ownKey,
// as for a new row, compares with all operators; otherwise the row's own sid is excluded, so that
// it can keep its name.
bool operatorNameTaken(Db &db, const QString &name, const QVariant &ownKey)
{
    QString sql = u"select count(*) from [管理员] where trim([用户名])=?"_s;
    QVariantList binds{name.trimmed()};
    if (!ownKey.isNull()) {
        sql += u" and [sid]<>?"_s;
        binds.append(ownKey);
    }
    return db.scalar(sql, binds, u"look for the user name among the operators"_s).toLongLong() > 0;
}

// The checks go from empty texts to storable texts to the name query, and the row is changed only
// after all have passed.
OperatorSave saveOperator(RecordSet &rs, const OperatorInput &input)
{
    if (!rs.isEditing())
        return OperatorSave::NotPending;
    if (input.name.trimmed().isEmpty() || input.password.trimmed().isEmpty())
        return OperatorSave::NameOrPassword;
    if (input.scope.trimmed().isEmpty())
        return OperatorSave::ScopeMissing;
    const bool inserting = rs.state() == RecordSet::State::Insert;
    requireStorableText(u"管理员"_s, u"用户名"_s, u"用户名"_s, input.name);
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
        // An edited row already holds the stored password; encrypting it here would encrypt it a
        // second time.
        if (inserting)
            rs.setValue(kPassword, encryptStr(input.password));
        rs.post();
    } catch (const DbError &) {
        before.restore();
        throw;
    }
    return OperatorSave::Saved;
}
