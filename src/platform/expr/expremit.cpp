// Emitting a parsed expression as SQL text in one canonical form.
#include "expr.h"

#include "platform/db/sqlliteral.h"

#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

namespace expr {

namespace {

QString emitNode(const Node &n, const Options &o);

QString emitArg(const NodePtr &n, const Options &o)
{
    return emitNode(*n, o);
}

// The nodes that chain: a and b and c, a or b, a + b - c * d. The parser
// builds a chain as a run of nodes down the left operand, which may be as
// long as the text allows.
bool chains(Node::Kind kind)
{
    return kind == Node::Kind::And || kind == Node::Kind::Or || kind == Node::Kind::Arith;
}

// One link of a chain: what is written so far, the link's operator and its
// right operand.
QString link(const Node &n, const QString &left, const Options &o)
{
    const QString right = emitArg(n.args[1], o);
    switch (n.kind) {
    case Node::Kind::And:
        return left + u" and "_s + right;
    case Node::Kind::Or:
        return left + u" or "_s + right;
    default:
        if (n.text == QLatin1String("/") && o.emitDivision)
            return o.emitDivision(left, right);
        // Blanks around the operator: "a - -1" never becomes "a--1".
        return left + QLatin1Char(' ') + n.text + QLatin1Char(' ') + right;
    }
}

// A chain is written from its innermost left operand outwards in a loop, so
// its length costs no depth of the stack; only the right operands (bounded
// by the grammar's nesting) recurse.
QString emitChain(const Node &top, const Options &o)
{
    std::vector<const Node *> links;
    const Node *n = &top;
    while (n->kind == top.kind) {
        links.push_back(n);
        n = n->args[0].get();
    }
    QString out = emitNode(*n, o);
    for (auto it = links.rbegin(); it != links.rend(); ++it)
        out = link(**it, out, o);
    return out;
}

QString emitNode(const Node &n, const Options &o)
{
    using K = Node::Kind;
    if (chains(n.kind))
        return emitChain(n, o);
    switch (n.kind) {
    case K::Number:
        // A whole number as a decimal where the caller asks for it (see
        // Options::decimalLiterals); "5." and ".5" have their point.
        if (o.decimalLiterals && !n.text.contains(QLatin1Char('.')))
            return n.text + u".0"_s;
        return n.text;
    case K::String:
        return sqlQuote(n.text);
    case K::Name: {
        if (o.nameSql)
            return o.nameSql(n.text);
        // A qualified name comes back from the resolver as "表.字段"; its
        // table ends at the first ".".
        const qsizetype dot = n.qualified ? n.text.indexOf(QLatin1Char('.')) : -1;
        if (dot < 0)
            return QLatin1Char('[') + n.text + QLatin1Char(']');
        return QLatin1Char('[') + n.text.left(dot) + u"].["_s + n.text.mid(dot + 1) + QLatin1Char(']');
    }
    case K::Call: {
        QStringList args;
        for (const NodePtr &a : n.args)
            args.append(emitArg(a, o));
        // round's digits stay an integer: both engines round to an integer
        // count of digits only.
        if (n.text == QLatin1String("round") && n.args.size() == 2)
            args[1] = n.args[1]->text;
        return n.text + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    case K::Negate: {
        // "-" before a text that starts with "-" would open a comment.
        const QString operand = emitArg(n.args[0], o);
        if (operand.startsWith(QLatin1Char('-')))
            return u"-("_s + operand + QLatin1Char(')');
        return QLatin1Char('-') + operand;
    }
    case K::Compare:
        return emitArg(n.args[0], o) + n.text + emitArg(n.args[1], o);
    case K::Like:
        return emitArg(n.args[0], o) + (n.negated ? u" not like "_s : u" like "_s)
            + emitArg(n.args[1], o);
    case K::In: {
        QStringList items;
        for (size_t i = 1; i < n.args.size(); ++i)
            items.append(emitArg(n.args[i], o));
        return emitArg(n.args[0], o) + (n.negated ? u" not in ("_s : u" in ("_s)
            + items.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    case K::IsNull:
        return emitArg(n.args[0], o) + (n.negated ? u" is not null"_s : u" is null"_s);
    case K::Not:
        return u"not "_s + emitArg(n.args[0], o);
    case K::Group:
        return QLatin1Char('(') + emitArg(n.args[0], o) + QLatin1Char(')');
    case K::Arith:
    case K::And:
    case K::Or:
        break;
    }
    return {};
}

// Names in order of first appearance, walked with a stack of its own.
void collectColumns(const Node &root, QStringList &out)
{
    std::vector<const Node *> pending{&root};
    while (!pending.empty()) {
        const Node *n = pending.back();
        pending.pop_back();
        if (n->kind == Node::Kind::Name && !out.contains(n->text))
            out.append(n->text);
        for (auto it = n->args.rbegin(); it != n->args.rend(); ++it)
            pending.push_back(it->get());
    }
}

} // namespace

Node::~Node()
{
    // Children whose last owner is this node are taken apart here, one at a
    // time, instead of each destroying its own children in turn: a long
    // chain would otherwise be destroyed as deep as it is long.
    std::vector<NodePtr> pending = std::move(args);
    while (!pending.empty()) {
        NodePtr n = std::move(pending.back());
        pending.pop_back();
        if (n.use_count() == 1) {
            // The only owner: every node is made mutable and shared as const.
            std::vector<NodePtr> &children = const_cast<Node &>(*n).args;
            std::move(children.begin(), children.end(), std::back_inserter(pending));
            children.clear();
        }
    }
}

Expression::Expression(NodePtr root, Options options)
    : m_root(std::move(root))
    , m_options(std::move(options))
{
}

QString Expression::sql() const
{
    return emitNode(*m_root, m_options);
}

QString Expression::sql(const std::function<QString(const QString &column)> &nameSql) const
{
    Options renaming = m_options;
    renaming.nameSql = nameSql;
    return emitNode(*m_root, renaming);
}

QStringList Expression::columns() const
{
    QStringList out;
    collectColumns(*m_root, out);
    return out;
}

} // namespace expr
