#pragma once

// Keeps the record services (the shared dialogs a list window calls) as a test
// found them and gives them back when it ends, skipped or not; a test replaces
// single calls through RecordServices::current() meanwhile.
#include "frame/records/recordservices.h"

class ScopedRecordServices {
public:
    ScopedRecordServices() : m_saved(RecordServices::current()) {}
    ~ScopedRecordServices() { RecordServices::current() = m_saved; }
    ScopedRecordServices(const ScopedRecordServices &) = delete;
    ScopedRecordServices &operator=(const ScopedRecordServices &) = delete;

    // The services as they were when the test began.
    const RecordServices &saved() const { return m_saved; }

private:
    RecordServices m_saved;
};
