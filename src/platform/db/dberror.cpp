/*
 * Builds the database layer's exceptions and words them for the operator. Each constructor passes
 * purpose, message and SQL down to DbError, which joins the first two for what() and keeps all
 * three apart for its accessors. An engine failure is then reworded on its way up: toldAtRow and
 * toldMessage go through EngineError::toldAs, which adds advice chosen by cause and a shortened
 * engine text, and marks the result so that outer callers leave it alone.
 */
#include "dberror.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {
// With an empty purpose the message stands alone, without a leading colon.
std::string describe(const QString &purpose, const QString &message)
{
    return (purpose.isEmpty() ? message : purpose + u": "_s + message).toStdString();
}
} // namespace

DbError::DbError(const QString &purpose, const QString &message, const QString &sql)
    : std::runtime_error(describe(purpose, message))
    , m_purpose(purpose)
    , m_message(message)
    , m_sql(sql)
{
}

EngineError::EngineError(const QString &purpose, const QString &message, const QString &engineText, Cause cause,
                         const QString &sql)
    : DbError(purpose, message, sql)
    , m_engineText(engineText)
    , m_cause(cause)
{
}

const QString kServerAway = u"无法连接数据库服务器，没有保存任何内容；请稍后重试，或请系统管理员检查数据库服务器是否在运行。"_s;
const QString kLockedFile =
    u"数据库文件正被其他用户或程序锁定，等待%1秒后仍未解除；本次操作没有保存任何内容，请稍后重试。"_s.arg(kBusyTimeoutSeconds);

const QString kConnectionLostAdvice = u"与数据库服务器的连接已断开；下一次操作会重新连接，请重试。"_s;
const QString kLockedFileAdvice = u"数据库文件正被其他用户或程序锁定，等待%1秒后仍未解除；请稍后重试。"_s.arg(kBusyTimeoutSeconds);
const QString kServerAwayAdvice = u"无法连接数据库服务器；请稍后重试，或请系统管理员检查数据库服务器是否在运行。"_s;

const QString kCommitUnknown =
    u"提交时与数据库服务器的连接断开，无法确认本次操作是否已经保存；请在服务器恢复后先核对再操作。"_s;
const QString kWriteUnknown =
    u"等待数据库服务器答复时连接断开，无法确认本次操作是否已经保存；请在服务器恢复后先核对再操作。"_s;

EngineError EngineError::toldAs(const QString &sentence) const
{
    if (m_told)
        return *this;
    // The copy keeps its message and is only marked as told, so the engine's text is not appended
    // either.
    if (m_cause == Cause::OutcomeUnknown) {
        EngineError told = *this;
        told.m_told = true;
        return told;
    }
    QString text = sentence;
    switch (m_cause) {
    case Cause::Refused:
    case Cause::OutcomeUnknown:
        break;
    case Cause::ConnectionLost:
        text += u"\n"_s + kConnectionLostAdvice;
        break;
    case Cause::LockedFile:
        text += u"\n"_s + kLockedFileAdvice;
        break;
    case Cause::ServerAway:
        text += u"\n"_s + kServerAwayAdvice;
        break;
    }
    const QString detail = readableDetail(m_engineText);
    if (!detail.isEmpty())
        text += u"\n数据库信息："_s + detail;
    // The message has no setter, so a new object is built. Cause, engine text and SQL carry over,
    // but the result is a plain EngineError: a handler for DuplicateKey or NumberOutOfRange must
    // catch before this call.
    EngineError told(purpose(), text, m_engineText, m_cause, sql());
    told.m_told = true;
    return told;
}

EngineError toldAtRow(const EngineError &failure, const std::function<QString()> &atRow, const QString &whole)
{
    // atRow runs only for a refusal, so other failures never pay for looking up the row's name.
    if (failure.cause() == EngineError::Cause::Refused)
        return failure.toldAs(atRow());
    return whole.isEmpty() ? failure : failure.toldAs(whole);
}

bool outcomeUnknown(const DbError &failure)
{
    const auto *engine = dynamic_cast<const EngineError *>(&failure);
    return engine && engine->cause() == EngineError::Cause::OutcomeUnknown;
}

QString toldMessage(const DbError &failure, const QString &sentence)
{
    if (const auto *engine = dynamic_cast<const EngineError *>(&failure))
        return engine->toldAs(sentence).message();
    return failure.message();
}

QString readableDetail(const QString &engineText)
{
    QString line;
    // When every line is blank, the last trimmed one is left, so the result is empty and toldAs
    // adds no detail.
    for (const QString &l : engineText.split(QLatin1Char('\n'))) {
        line = l.trimmed();
        if (!line.isEmpty())
            break;
    }
    if (line.size() <= kReadableDetailLength)
        return line;
    // Never half of a character outside the BMP.
    qsizetype cut = kReadableDetailLength - 1;
    // For 250 characters cut is 199, and the ellipsis makes 200. If index 198 holds a high
    // surrogate, its other half would be cut off, so 198 are kept.
    if (line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + QChar(0x2026);
}

DbConflict::DbConflict(const QString &purpose, const QString &detail, const QString &sql)
    : DbError(purpose,
              u"其他工作站正在同时修改相同的数据，数据库撤销了本次操作，没有保存任何内容；请重新操作。"_s,
              sql)
    , m_detail(detail)
{
}

RowRefused::RowRefused(const QString &message)
    : DbError(u"save the row"_s, message)
{
}

// The empty purpose makes what() equal the message, whereas TextRefused prefixes it there with its
// purpose.
ValueRefused::ValueRefused(const QString &field, const QString &message)
    : DbError(QString(), message)
    , m_field(field)
{
}

TextRefused::TextRefused(const QString &field, const QString &message)
    : DbError(u"save the row"_s, message)
    , m_field(field)
{
}
