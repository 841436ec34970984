#include "salarymonthwindows.h"

#include "frame/shell/shellcontext.h"

void registerSalaryMonthWindows(WindowRegistry &)
{
}
