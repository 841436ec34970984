#pragma once

#include <QStringList>

// The system calculator the office assistant page starts.
namespace Calculator {

// The calculator programs looked for on the search path, in this order.
QStringList programs();

// Starts the first calculator found, detached (it runs on its own and
// nothing waits for it); none found: "没有找到计算器程序！". Returns whether
// one was started.
bool start();

} // namespace Calculator
