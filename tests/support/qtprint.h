#pragma once

// Readable test output for Qt and project values; included into every test source.
#include "platform/db/dberror.h"

#include <QString>
#include <QVariant>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << "QVariant(" << v.typeName() << ", \"" << v.toString().toStdString() << "\")";
}

inline void PrintTo(Engine e, std::ostream *os)
{
    *os << (e == Engine::Sqlite ? "sqlite" : "postgres");
}
