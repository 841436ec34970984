/*
 * Checks an operator's name and password against [管理员] and loads his rights, scope and the company
 * values. logIn collects everything in local copies and stores it in the data module only after
 * the last query, so a DbError on the way leaves the earlier state whole. The helpers turn loosely
 * typed columns into flags and texts and also work on rows that other callers have read.
 */
#include "login.h"

#include "cipher.h"
#include "deptree.h"
#include "dm.h"
#include "rightcolumns.h"

#include "platform/db/db.h"
#include "platform/text/clock.h"
#include "platform/text/datetext.h"
#include "platform/text/textutil.h"

using namespace Qt::StringLiterals;

namespace {

const QString kNone = u"无"_s;

QString firstRowText(const Rows &rows, const QString &column)
{
    if (rows.isEmpty() || !rows.hasColumn(column))
        return {};
    const QVariant v = rows.value(0, column);
    return v.isNull() ? QString() : v.toString();
}

} // namespace

QStringList loginUserNames(Db &db)
{
    const Rows rows = db.query(u"select [用户名] from [管理员] order by [sid]"_s, {},
                               u"list the operators"_s);
    QStringList names;
    // A Null name stays in the list as an empty entry; choosing it ends in NoUser.
    for (const QVariantList &r : rows.data)
        names.append(r.at(0).isNull() ? QString() : r.at(0).toString());
    return names;
}

// Enciphers the typed text and compares the two cipher texts; the stored one is never deciphered.
bool passwordMatches(const QVariant &stored, const QString &typedPassword)
{
    const QString storedText = stored.isNull() ? QString() : stored.toString();
    return storedText == encryptStr(typedPassword);
}

bool rightValue(const QVariant &value)
{
    if (value.isNull())
        return false;
    // The column may arrive as a boolean, a number or text, and each has its own rule. Text " True
    // " is trimmed and lowered and gives the right; the number 2 gives it too, being non-zero, but
    // the text "2" does not.
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString t = value.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("-1");
    }
    default:
        bool ok = false;
        const double d = value.toDouble(&ok);
        return ok && d != 0.0;
    }
}

void loadRights(const Rows &rows, qsizetype row, OperatorState &op)
{
    for (const RightColumn *c : rightsInLoadOrder()) {
        const int index = rows.columnIndex(c->name());
        // Writes through a member pointer, and writes false for a missing column, so no flag
        // survives from an earlier operator. The row must exist in rows.
        op.*(c->flag) = index >= 0 && rightValue(rows.data.at(row).at(index));
    }
}

QString scopeText(const Rows &rows, qsizetype row, const QString &column)
{
    const int index = rows.columnIndex(column);
    if (index < 0)
        return kNone;
    const QVariant v = rows.data.at(row).at(index);
    const QString text = v.isNull() ? QString() : v.toString();
    return text.isEmpty() ? kNone : text;
}

QString loginStatusLine(const QString &listedName, const QString &depRight, const QDateTime &at)
{
    const QString gap(6, QLatin1Char(' '));
    return u"操作员：【"_s + listedName + u"】"_s + gap + u"部门权限：【"_s + depRight
        + u"】"_s + gap + u"登录时间：【"_s + DateText::minute(at) + u"】"_s;
}

LoginVerdict logIn(TDataModule1 &dm, const QString &listedName, const QString &typedPassword)
{
    const QString user = trimText(listedName);
    if (user.isEmpty())
        return LoginVerdict::NoUser;

    Db &db = dm.db();
    // Names compare without surrounding blanks: a name stored with blanks is
    // listed as stored and still logs in.
    const Rows rows = db.query(u"select * from [管理员] where trim([用户名])=? order by [sid]"_s, {user},
                               u"read the operator"_s);
    // The empty test has to come first: rows.value(0, ...) is only reached when there is a row 0.
    if (rows.isEmpty() || !passwordMatches(rows.value(0, u"密码"_s), typedPassword))
        return LoginVerdict::WrongPassword;

    // Starts from the present state, not a blank one, so fields a login does not set, such as
    // dateQuote, keep their values.
    OperatorState op = dm.op;
    loadRights(rows, 0, op);
    op.oprName = user;
    op.operatorKey = rows.value(0, u"sid"_s);
    op.depRight = scopeText(rows, 0, u"部门权限"_s);
    op.firstDep = scopeText(rows, 0, u"一级部门"_s);
    op.statusLine = loginStatusLine(listedName, op.depRight, Clock::now());
    op.loginOk = true;

    const Rows company = db.query(u"select * from [公司信息] order by [sid]"_s, {},
                                  u"read the company information"_s);
    const QString rootDep = readRootDep(db);

    // From here on no query runs, so the operator state and the company values change together.
    dm.op = op;
    dm.companyName = firstRowText(company, u"公司名称"_s);
    dm.verStr = firstRowText(company, u"版本"_s);
    dm.rootDep = rootDep;
    return LoginVerdict::Ok;
}
