#pragma once
// Where the screenshot tests write their pictures: the folder named by
// ZELVANOR_SHOTS_DIR, else the source tree's shots folder (git ignores it).
// Made when missing.
#include <QDir>
#include <QString>

inline QString shots_folder() {
    QString path = qEnvironmentVariable("ZELVANOR_SHOTS_DIR");
    if (path.isEmpty()) path = QDir(ZELVANOR_SOURCE_DIR).filePath("shots");
    QDir().mkpath(path);
    return path;
}
