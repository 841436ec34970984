#include "recordservices.h"

RecordServices &RecordServices::current()
{
    static RecordServices services;
    return services;
}
