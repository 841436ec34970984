// Emitting a parsed expression as SQL text in one canonical form.
#include "expr.h"

#include "platform/db/sqlliteral.h"

namespace expr {

namespace {

QString emitNode(const Node &n, const Options &o);

QString emitArg(const NodePtr &n, const Options &o)
{
    return emitNode(*n, o);
}

QString emitNode(const Node &n, const Options &o)
{
    using K = Node::Kind;
    switch (n.kind) {
    case K::Number:
        return n.text;
    case K::String:
        return sqlQuote(n.text);
    case K::Name:
        return QLatin1Char('[') + n.text + QLatin1Char(']');
    case K::Call: {
        QStringList args;
        for (const NodePtr &a : n.args)
            args.append(emitArg(a, o));
        return n.text + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    case K::Negate: {
        // "-" before a text that starts with "-" would open a comment.
        const QString operand = emitArg(n.args[0], o);
        if (operand.startsWith(QLatin1Char('-')))
            return QStringLiteral("-(") + operand + QLatin1Char(')');
        return QLatin1Char('-') + operand;
    }
    case K::Arith: {
        const QString a = emitArg(n.args[0], o);
        const QString b = emitArg(n.args[1], o);
        if (n.text == QLatin1String("/") && o.emitDivision)
            return o.emitDivision(a, b);
        // Blanks around the operator: "a - -1" never becomes "a--1".
        return a + QLatin1Char(' ') + n.text + QLatin1Char(' ') + b;
    }
    case K::Compare:
        return emitArg(n.args[0], o) + n.text + emitArg(n.args[1], o);
    case K::Like:
        return emitArg(n.args[0], o) + (n.negated ? QStringLiteral(" not like ") : QStringLiteral(" like "))
            + emitArg(n.args[1], o);
    case K::In: {
        QStringList items;
        for (size_t i = 1; i < n.args.size(); ++i)
            items.append(emitArg(n.args[i], o));
        return emitArg(n.args[0], o) + (n.negated ? QStringLiteral(" not in (") : QStringLiteral(" in ("))
            + items.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    case K::IsNull:
        return emitArg(n.args[0], o) + (n.negated ? QStringLiteral(" is not null") : QStringLiteral(" is null"));
    case K::Not:
        return QStringLiteral("not ") + emitArg(n.args[0], o);
    case K::And:
        return emitArg(n.args[0], o) + QStringLiteral(" and ") + emitArg(n.args[1], o);
    case K::Or:
        return emitArg(n.args[0], o) + QStringLiteral(" or ") + emitArg(n.args[1], o);
    case K::Group:
        return QLatin1Char('(') + emitArg(n.args[0], o) + QLatin1Char(')');
    }
    return {};
}

void collectColumns(const Node &n, QStringList &out)
{
    if (n.kind == Node::Kind::Name && !out.contains(n.text))
        out.append(n.text);
    for (const NodePtr &a : n.args)
        collectColumns(*a, out);
}

} // namespace

Expression::Expression(NodePtr root, Options options)
    : m_root(std::move(root))
    , m_options(std::move(options))
{
}

QString Expression::sql() const
{
    return emitNode(*m_root, m_options);
}

QStringList Expression::columns() const
{
    QStringList out;
    collectColumns(*m_root, out);
    return out;
}

} // namespace expr
