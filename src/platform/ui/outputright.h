#pragma once

#include <functional>

// Whether what the program holds may leave it now: a print, a report shown in
// the preview (whose 打印 and 保存 send it to a printer or a file), a grid
// exported to a file, a picture saved. The report and export layers ask it
// before anything is printed or written, so every window's print and export
// is bound by the same test, whatever button or menu reached it. The program
// ties the test to the signed-in operator's print/export right (the window
// registry installs it for the life of the program's windows); the test says
// why when it refuses. With no test installed nothing is refused (tools and
// layers used without an operator).
namespace OutputRight {

using Test = std::function<bool()>;

// Installs `test` for its lifetime and puts back the one it replaced.
class Scope {
public:
    explicit Scope(Test test);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    Test m_previous;
};

// Asks the installed test; true when none is installed.
bool granted();

} // namespace OutputRight
