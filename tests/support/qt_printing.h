#pragma once
// Readable Qt values in GoogleTest's failure messages. One definition for
// every test file that wants them: two files of a unity batch may not each
// define the same printer.
#include <QString>
#include <QStringList>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& s, std::ostream* os) { *os << '[' << s.join(", ").toStdString() << ']'; }
QT_END_NAMESPACE
