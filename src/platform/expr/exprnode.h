#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace expr {

// What a piece of an expression gives: a value (number, text, date) or a
// condition (true or false).
enum class Type { Value, Condition };

// What kind of value a value gives, where it is known: a field's kind comes
// from the caller (Options::kindOf), a literal's from how it is written.
// Any: not known (a field of a caller that gives no kinds); it goes with
// every kind.
enum class ValueKind { Any, Number, Text, Date };

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// One node of a parsed expression.
struct Node {
    enum class Kind {
        Number,  // text: the number as written
        String,  // text: the value, quotes removed and '' undone
        Name,    // text: the column the name stands for ("表.字段" when qualified)
        Call,    // text: the function name, lower case; args: its arguments
        Negate,  // args[0]
        Arith,   // text: + - * /; args: the two operands
        Compare, // text: = <> < <= > >=; args: the two operands
        Like,    // negated: not like; args: value, pattern
        In,      // negated: not in; args: value, then the literals
        IsNull,  // negated: is not null; args[0]
        Not,     // args[0]
        And,     // args: the two operands
        Or,      // args: the two operands
        Group,   // parentheses the operator wrote; args[0]
    };

    Kind kind;
    Type type = Type::Value;
    ValueKind value = ValueKind::Any;
    QString text;
    // Name: the name as the operator wrote it (人事档案.职务, 职务), for messages.
    QString written;
    bool negated = false;
    // Name: written with its table (人事档案.职务), emitted as [表].[字段].
    bool qualified = false;
    std::vector<NodePtr> args;
    // 0-based character offset in the text where the node starts.
    int position = 0;
    // Made of number literals alone (no name, no iif): the value the parser
    // computed for it to judge its range.
    bool constant = false;
    long double constantValue = 0;

    Node() = default;
    Node(const Node &) = default;
    Node &operator=(const Node &) = default;
    // Takes the subtree apart without recursing, however deep it is.
    ~Node();
};

} // namespace expr
