// Copies of attached files: their names, and deletion only inside their folder.
#include "core/stored_files.h"
#include "database/paths.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Covers the life of an attached file's copy: the name it gets, the copying into a folder under
// the data folder, and its deletion. The name cases need no disk, while StoredFilesTest writes
// real files and checks what exists afterwards. Paths are stored relative to the data folder, and
// resolve_stored_path turns them back into usable ones.
TEST(StoredFileNames, SafeNamesAndExtensions) {
    struct Case {
        const char* source;
        const char* prefix;
        const char* empty_name;
        const char* pattern;  // the ten hex digits as HEX
    };
    // Each character that is not kept becomes one underscore, so the six characters of "..\..\"
    // turn into six. Only the last extension survives, in small letters, and a leading dot does
    // not start one: ".pdf" has the base name _pdf. The empty name stands in when nothing is left
    // to use.
    const Case cases[] = {
        {"Σαλόνι 1.JPG", "photo", "photo", "photo_Σαλόνι_1_HEX.jpg"},
        {"Μίσθωση 2025.PDF", "", "contract", "Μίσθωση_2025_HEX.pdf"},
        {".hidden", "", "contract", "_hidden_HEX"},
        {"(1).pdf", "", "contract", "_1__HEX.pdf"},
        {"##.txt", "", "contract", "___HEX.txt"},
        {".pdf", "energy", "energy", "energy__pdf_HEX"},
        {"a.b.tar.GZ", "", "contract", "a_b_tar_HEX.gz"},
        {"", "energy", "energy", "energy_energy_HEX"},
        {"..\\..\\evil.pdf", "", "contract", "______evil_HEX.pdf"},
    };
    for (const Case& c : cases) {
        const QString name = stored_copy_name(QString::fromUtf8(c.source), c.prefix, c.empty_name);
        // Escaping comes before HEX is replaced. The other way round, the brackets and braces of
        // the digit pattern would be escaped too and match only themselves.
        QString pattern = QRegularExpression::escape(QString::fromUtf8(c.pattern));
        pattern.replace("HEX", "[0-9a-f]{10}");
        EXPECT_TRUE(QRegularExpression("^" + pattern + "$").match(name).hasMatch())
            << c.source << " -> " << name.toStdString();
    }
}

class StoredFilesTest : public DataStoreTest {
protected:
    // Creates missing folders first. The file is closed when f goes out of scope, so the data is
    // on disk before the caller uses the path.
    QString write(const QString& path, const QByteArray& data = "x") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
};

TEST_F(StoredFilesTest, CopyKeepsContentAndTimeAndStoresARelativePath) {
    const QString source = write(QDir(data_dir()).filePath("outside/Σχέδιο.PDF"), "plan");
    QFile(source).open(QIODevice::ReadWrite);
    const QString stored = copy_into_data_folder(source, "contracts_files", "", "contract");
    EXPECT_FALSE(QDir::isAbsolutePath(stored));
    const QString copy = resolve_stored_path(stored);
    EXPECT_TRUE(copy.startsWith(QDir(data_dir()).filePath("contracts_files/")));
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("plan"));
    EXPECT_EQ(QFileInfo(copy).lastModified(), QFileInfo(source).lastModified());
    // An empty source means nothing to attach and gives an empty path, whereas a named file that
    // does not exist is an error.
    EXPECT_TRUE(copy_into_data_folder("", "contracts_files", "", "contract").isEmpty());
    EXPECT_THROW(copy_into_data_folder(QDir(data_dir()).filePath("missing.pdf"), "contracts_files", "", "c"),
                 FileCopyError);
}

TEST_F(StoredFilesTest, DeletesOnlyRegularFilesInsideTheirFolder) {
    const QDir data(data_dir());
    const QString inside = write(data.filePath("properties_files/a.pdf"));
    const QString outside = write(data.filePath("elsewhere/b.pdf"));
    const QString other_folder = write(data.filePath("contracts_files/c.pdf"));
    // This path begins with the permitted folder's name, so comparing the raw text would let it
    // through. The .. has to be resolved before the folder is checked.
    const QString sneaky = "properties_files/../elsewhere/b.pdf";

    delete_stored_file(outside, "properties_files");  // absolute, outside
    delete_stored_file(sneaky, "properties_files");   // escapes with ..
    delete_stored_file("contracts_files/c.pdf", "properties_files");
    delete_stored_file("properties_files", "properties_files");  // the folder itself
    delete_stored_file("", "properties_files");
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(other_folder));
    EXPECT_TRUE(QDir(data.filePath("properties_files")).exists());

    // The same folder argument now does delete, which shows that the calls above were refused for
    // their paths.
    delete_stored_file("properties_files/a.pdf", "properties_files");
    EXPECT_FALSE(QFileInfo::exists(inside));
    delete_stored_file("properties_files/a.pdf", "properties_files");  // already gone: silent
}

}  // namespace
