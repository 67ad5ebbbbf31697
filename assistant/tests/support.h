#pragma once
// A main program's folder in a temporary place: the data folder with its
// database and the Assistant's sub-folder, which the tests make the
// Assistant's own folder.
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

// Texts in failure messages as UTF-8 rather than as arrays of code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

class MainFolder {
public:
    MainFolder();
    ~MainFolder();
    QString root() const { return dir_.path(); }
    QString assistant() const;
    QString database() const;  // MyData.db
    QString legacy_database() const;
    QString path(const QString& name) const;

private:
    QTemporaryDir dir_;
};

// The tables that the Assistant reads, as the main program makes them.
extern const char* const MAIN_SCHEMA;

// Runs SQL on a database file with an ordinary read-write connection (the
// main program's side); creates the file when needed. Fails the test on error.
void run_sql(const QString& database, const QString& sql);
// A database with the schema and one contract (id 7) of every value kind.
void make_fixture_database(const QString& database);

struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stamp_of(const QString& path);

// The user's data home (XDG_DATA_HOME) pointed at a temporary folder for the
// life of the object, so that the per-user folders lie in it.
class ScopedDataHome {
public:
    ScopedDataHome();
    ~ScopedDataHome();
    ScopedDataHome(const ScopedDataHome&) = delete;
    ScopedDataHome& operator=(const ScopedDataHome&) = delete;
    QString path() const { return home_.path(); }
    // Where the main program keeps its data when installed.
    QString main_program_folder() const;

private:
    QTemporaryDir home_;
    bool had_home_;
    QByteArray saved_home_;
};
