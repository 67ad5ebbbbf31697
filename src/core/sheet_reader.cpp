/*
 * Turns file bytes into sheets of typed cells along one of three routes, picked by the file's
 * extension. The two workbook routes unpack named XML entries from a zip held in memory and walk
 * them with a forward-moving reader, so a helper that is handed the reader must leave it at the
 * end of the element it was called on. The CSV route settles the encoding first, then the
 * separator, then the records. Empty cells and rows that lie before filled ones are kept so that
 * positions hold. A failure travels back as a SheetFile with ok false and an error text.
 */
#include "core/sheet_reader.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <minizip/unzip.h>

namespace {

// ---- zip entries from a file held in memory -------------------------------
// minizip reads through these callbacks, so the file is opened by Qt (which
// knows the platform's file names) and minizip only ever sees bytes.
struct MemoryFile {
    // Borrowed, not owned: it points at the archive's own byte array, which must outlive the
    // stream.
    const QByteArray* bytes;
    qint64 position = 0;
};

// The opaque pointer is the byte array that ZipArchive registers with the callbacks; the file name
// is ignored. Opening for writing is refused because the bytes are read-only here. The stream
// allocated here is freed in memory_close.
voidpf ZCALLBACK memory_open(voidpf opaque, const void*, int mode) {
    if (mode & ZLIB_FILEFUNC_MODE_WRITE) return nullptr;
    return new MemoryFile{static_cast<const QByteArray*>(opaque)};
}
uLong ZCALLBACK memory_read(voidpf, voidpf stream, void* buf, uLong size) {
    auto* f = static_cast<MemoryFile*>(stream);
    const qint64 left = f->bytes->size() - f->position;
    // Near the end fewer bytes are copied than asked for: with 10 bytes left and a request for 64,
    // n is 10 and the caller learns it from the return value. At the end n is 0.
    const qint64 n = std::clamp<qint64>(static_cast<qint64>(size), 0, std::max<qint64>(left, 0));
    std::memcpy(buf, f->bytes->constData() + f->position, static_cast<size_t>(n));
    f->position += n;
    return static_cast<uLong>(n);
}
uLong ZCALLBACK memory_write(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK memory_tell(voidpf, voidpf stream) {
    return static_cast<ZPOS64_T>(static_cast<MemoryFile*>(stream)->position);
}
// Returns 0 on success and -1 on failure, and a refused seek leaves the position as it was. The
// position just past the last byte is allowed, since minizip seeks to the end to learn the file's
// size.
long ZCALLBACK memory_seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* f = static_cast<MemoryFile*>(stream);
    qint64 base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) base = f->position;
    else if (origin == ZLIB_FILEFUNC_SEEK_END) base = f->bytes->size();
    const qint64 target = base + static_cast<qint64>(offset);
    if (target < 0 || target > f->bytes->size()) return -1;
    f->position = target;
    return 0;
}
int ZCALLBACK memory_close(voidpf, voidpf stream) {
    delete static_cast<MemoryFile*>(stream);
    return 0;
}
int ZCALLBACK memory_error(voidpf, voidpf) { return 0; }

// Owns the open zip handle and the bytes behind it. The handle's callbacks hold the address of
// bytes_, so an instance must stay where it was built, and copying is deleted for that reason as
// well as to prevent a double close.
class ZipArchive {
public:
    explicit ZipArchive(const QByteArray& bytes) : bytes_(bytes) {
        zlib_filefunc64_def functions{memory_open, memory_read, memory_write, memory_tell,
                                      memory_seek, memory_close, memory_error,
                                      const_cast<QByteArray*>(&bytes_)};
        // The name is a placeholder that memory_open ignores. The callback table may be a local
        // because minizip copies it. On bytes that are no zip the handle stays null, which ok()
        // reports.
        zip_ = unzOpen2_64("memory", &functions);
    }
    ~ZipArchive() {
        if (zip_) unzClose(zip_);
    }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    bool ok() const { return zip_ != nullptr; }
    // The entry's bytes, or nothing when it is missing or damaged.
    std::optional<QByteArray> entry(const QString& name) {
        if (!zip_) return std::nullopt;
        // The 1 asks for a case-sensitive match, so an entry name must be spelled as it is in the
        // archive.
        if (unzLocateFile(zip_, name.toUtf8().constData(), 1) != UNZ_OK) return std::nullopt;
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return std::nullopt;
        // A sheet of a million rows stays well under this; a larger entry is
        // a damaged or hostile file, not a landlord's records.
        if (info.uncompressed_size > (ZPOS64_T(1) << 30)) return std::nullopt;
        if (unzOpenCurrentFile(zip_) != UNZ_OK) return std::nullopt;
        QByteArray out;
        out.reserve(static_cast<qsizetype>(info.uncompressed_size));
        char buffer[1 << 16];
        int n = 0;
        while ((n = unzReadCurrentFile(zip_, buffer, sizeof buffer)) > 0) {
            out.append(buffer, n);
            if (out.size() > (qsizetype(1) << 30)) break;
        }
        // Closing is where minizip compares the checksum of a fully read entry, so this result has
        // to be checked too: damaged data can unpack without a read error and fail here.
        const int closed = unzCloseCurrentFile(zip_);
        if (n < 0 || closed != UNZ_OK) return std::nullopt;
        return out;
    }

private:
    QByteArray bytes_;
    unzFile zip_ = nullptr;
};

SheetFile failure(const QString& reason) {
    SheetFile f;
    f.error = reason;
    return f;
}

// Cells are trimmed before rows, because a row holding nothing but nulls counts as empty only once
// its nulls are gone. Empty rows between filled ones stay, so the index of a later row does not
// shift.
void trim_sheet(Sheet& sheet) {
    for (QVariantList& row : sheet.rows)
        while (!row.isEmpty() && row.last().isNull()) row.removeLast();
    while (!sheet.rows.empty() && sheet.rows.back().isEmpty()) sheet.rows.pop_back();
}

// Pads the row with nulls up to the column, so writing column 3 into a row of one cell adds nulls
// at 1 and 2 first. Columns past 16383, the last of an xlsx sheet (XFD), are dropped, which bounds
// the padding.
void put_cell(QVariantList& row, qsizetype column, const QVariant& value) {
    if (column < 0 || column > 16383) return;
    while (row.size() <= column) row.append(QVariant());
    row[column] = value;
}

// ---- xlsx -----------------------------------------------------------------

// "BC12" -> column 54 (0-based), or -1.
qsizetype column_of_reference(QStringView ref) {
    // Letters are digits of a base-26 number that run from 1 to 26, with no zero. For "BC12", B
    // gives 2, C gives 2 * 26 + 3 = 55, the digit 1 ends the loop, and 55 - 1 = 54.
    qsizetype column = 0;
    qsizetype letters = 0;
    for (const QChar c : ref) {
        if (c >= u'A' && c <= u'Z') column = column * 26 + (c.unicode() - u'A' + 1);
        else if (c >= u'a' && c <= u'z') column = column * 26 + (c.unicode() - u'a' + 1);
        else break;
        // Three letters reach beyond the last xlsx column, so a longer run is no valid reference;
        // stopping here also keeps the number from overflowing.
        if (++letters > 3) return -1;
    }
    return letters ? column - 1 : -1;
}

// The text of a shared string or inline string element (<si>/<is>): its
// <t> runs, leaving out phonetic hints (<rPh>).
QString rich_text(QXmlStreamReader& xml) {
    // The reader must stand on the start tag of the element. Its name is remembered so that the
    // loop stops at the matching end tag, which leaves the caller's loop to go on with the next
    // sibling.
    QString text;
    const QString element = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") ++phonetic;
            else if (xml.name() == u"t" && !phonetic) text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == u"rPh") --phonetic;
            else if (xml.name() == element) break;
        }
    }
    return text;
}

// The position in this list is the index that cells of type "s" refer to, so an entry without text
// must still add an empty string; skipping it would shift all later texts.
QStringList shared_strings(const QByteArray& bytes) {
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si") strings << rich_text(xml);
    }
    return strings;
}

// Rows and cells are placed by their "r" references because the file may leave out empty ones. A
// row element makes sure its index exists in sheet.rows, and the cells that follow are put into
// that row.
Sheet xlsx_sheet(const QByteArray& bytes, const QStringList& strings, const QString& name) {
    Sheet sheet;
    sheet.name = name;
    QXmlStreamReader xml(bytes);
    qsizetype row_index = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"row") {
            bool ok = false;
            const qsizetype r = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
            // References count from 1, so r="5" gives index 4 and the loop below adds the skipped
            // rows as empty ones. A row without a usable number follows the previous one; starting
            // from -1 makes the first such row 0.
            row_index = ok && r >= 1 ? r - 1 : row_index + 1;
            // A huge row number would otherwise make the padding loop below allocate that many
            // rows.
            if (row_index > 2000000) break;
            while (static_cast<qsizetype>(sheet.rows.size()) <= row_index) sheet.rows.emplace_back();
            continue;
        }
        if (xml.name() != u"c" || row_index < 0) continue;
        QVariantList& row = sheet.rows[static_cast<size_t>(row_index)];
        const auto attributes = xml.attributes();
        const QString type = attributes.value(QLatin1String("t")).toString();
        qsizetype column = column_of_reference(attributes.value(QLatin1String("r")));
        // Without a usable reference the cell goes right after the last one stored in this row.
        if (column < 0) column = row.size();
        QString value;
        bool has_value = false;
        QString inline_text;
        // Reads up to the cell's end tag and collects the value on the way. Other children, such
        // as a formula, are passed over, so a formula cell yields the result saved with it.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"v") {
                    value = xml.readElementText();
                    has_value = true;
                } else if (xml.name() == u"is") {
                    inline_text = rich_text(xml);
                    has_value = true;
                }
            } else if (xml.isEndElement() && xml.name() == u"c") {
                break;
            }
        }
        if (!has_value) continue;
        QVariant cell;
        if (type == u"s") {
            bool ok = false;
            const qsizetype i = value.toLongLong(&ok);
            // The value is an index into the shared strings. One that is out of range or not a
            // number leaves the cell null.
            if (ok && i >= 0 && i < strings.size()) cell = strings.at(i);
        } else if (type == u"inlineStr") {
            cell = inline_text;
        } else if (type == u"str" || type == u"e") {
            cell = value;
        } else if (type == u"b") {
            cell = value.trimmed() == u"1";
        } else {
            bool ok = false;
            const double number = value.toDouble(&ok);
            cell = ok && std::isfinite(number) ? QVariant(number) : QVariant(value);
        }
        // An empty string is not stored, so an empty cell is a null and trim_sheet can remove it
        // at the end of a row.
        if (cell.typeId() == QMetaType::QString && cell.toString().isEmpty()) continue;
        put_cell(row, column, cell);
    }
    trim_sheet(sheet);
    return sheet;
}

// Targets are relative to the xl folder unless they start with a slash: "worksheets/sheet1.xml"
// and "/xl/worksheets/sheet1.xml" both give "xl/worksheets/sheet1.xml". Zip entry names carry no
// leading slash.
QString resolve_target(const QString& target) {
    if (target.startsWith(u'/')) return target.mid(1);
    QString path = QStringLiteral("xl/") + target;
    path.replace(QLatin1String("/./"), QLatin1String("/"));
    return path;
}

// ---- ods ------------------------------------------------------------------

// The text of a cell: its paragraphs joined by line breaks, with the
// spaces, tabs and breaks that ods writes as elements.
QString ods_cell_text(QXmlStreamReader& xml) {
    QStringList paragraphs;
    // Counts open elements, starting with the cell the reader already stands on. It reaches 0 at
    // the cell's own end tag, so the reader is left there.
    int depth = 1;
    QString current;
    bool in_paragraph = false;
    while (!xml.atEnd() && depth > 0) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const auto n = xml.name();
            if (n == u"p" || n == u"h") {
                in_paragraph = true;
                current.clear();
            } else if (n == u"s") {
                bool ok = false;
                const int count = xml.attributes().value(QLatin1String("text:c")).toInt(&ok);
                // A missing count means one space. The cap of 1000 keeps a damaged count from
                // building a huge string.
                current += QString(ok && count > 0 ? std::min(count, 1000) : 1, u' ');
            } else if (n == u"tab") {
                current += u'\t';
            } else if (n == u"line-break") {
                current += u'\n';
            } else if (n == u"annotation") {
                // A comment attached to the cell has paragraphs of its own, which must not mix
                // with the cell's text. Skipping consumes its end tag, so the depth added for its
                // start tag is taken back by hand.
                xml.skipCurrentElement();
                --depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == u"p" || xml.name() == u"h") {
                paragraphs << current;
                in_paragraph = false;
            }
        } else if (xml.isCharacters() && in_paragraph) {
            current += xml.text();
        }
    }
    return paragraphs.join(u'\n');
}

// Walks all tables of the document in one pass, collecting a row at a time and storing it at its
// end tag. Repeat counts are expanded within limits, since ods writes long empty stretches as a
// single element with a large count.
std::vector<Sheet> ods_sheets(const QByteArray& bytes, QString* error) {
    std::vector<Sheet> sheets;
    QXmlStreamReader xml(bytes);
    Sheet* sheet = nullptr;
    QVariantList row;
    qsizetype pending_rows = 0;  // empty rows not yet known to lie before a filled one
    int row_repeat = 1;
    bool in_row = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto n = xml.name();
            if (n == u"table" && xml.namespaceUri().endsWith(u"table:1.0")) {
                sheets.emplace_back();
                // Adding a sheet may move the vector's contents, so the pointer is taken afresh
                // after each one and cleared at the table's end.
                sheet = &sheets.back();
                sheet->name = xml.attributes().value(QLatin1String("table:name")).toString();
                pending_rows = 0;
            } else if (n == u"table-row" && sheet) {
                in_row = true;
                row.clear();
                bool ok = false;
                row_repeat = xml.attributes().value(QLatin1String("table:number-rows-repeated")).toInt(&ok);
                if (!ok || row_repeat < 1) row_repeat = 1;
            } else if ((n == u"table-cell" || n == u"covered-table-cell") && in_row) {
                const auto a = xml.attributes();
                bool ok = false;
                int repeat = a.value(QLatin1String("table:number-columns-repeated")).toInt(&ok);
                if (!ok || repeat < 1) repeat = 1;
                const QString type = a.value(QLatin1String("office:value-type")).toString();
                QVariant cell;
                if (type == u"float" || type == u"currency" || type == u"percentage") {
                    bool number_ok = false;
                    const double v = a.value(QLatin1String("office:value")).toDouble(&number_ok);
                    if (number_ok && std::isfinite(v)) cell = v;
                } else if (type == u"date") {
                    const QString text = a.value(QLatin1String("office:date-value")).toString();
                    // The value may carry a time, as in "2024-03-05T10:00:00"; the first ten
                    // characters are the date, and the time is dropped.
                    const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
                    if (d.isValid()) cell = d;
                } else if (type == u"boolean") {
                    cell = a.value(QLatin1String("office:boolean-value")) == u"true";
                }
                // Must run for typed cells too, because it moves the reader past the cell. The
                // text is used when no typed value was found, so a number whose attribute does not
                // parse still keeps what the sheet displayed.
                const QString text = ods_cell_text(xml);
                if (cell.isNull() && !text.isEmpty()) cell = text;
                if (cell.isNull()) {
                    // Empty cells are filled in only when a value follows.
                    for (int i = 0; i < repeat && row.size() < 16384; ++i) row.append(QVariant());
                    if (row.size() >= 16384) row.resize(16384);
                } else {
                    // A filled cell is copied for each column it stands for, up to 1024 copies.
                    for (int i = 0; i < std::min(repeat, 1024); ++i) row.append(cell);
                }
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"table-row" && in_row && sheet) {
                in_row = false;
                while (!row.isEmpty() && row.last().isNull()) row.removeLast();
                if (row.isEmpty()) {
                    // Only counted, not stored. A filled row, three empty ones and another filled
                    // row give pending_rows 3, and the second filled row lands at index 4. An
                    // empty stretch at the sheet's end is never written out.
                    pending_rows += row_repeat;
                } else {
                    // Leaves the loop over the whole document when the empty rows would take the
                    // sheet past 2,000,000; what was collected so far is returned.
                    if (static_cast<qsizetype>(sheet->rows.size()) + pending_rows > 2000000) break;
                    for (qsizetype i = 0; i < pending_rows; ++i) sheet->rows.emplace_back();
                    pending_rows = 0;
                    for (int i = 0; i < std::min(row_repeat, 10000); ++i) sheet->rows.push_back(row);
                }
            } else if (xml.name() == u"table") {
                sheet = nullptr;
            }
        }
    }
    if (xml.hasError() && error) *error = xml.errorString();
    return sheets;
}

// ---- CSV ------------------------------------------------------------------

// Windows-1253 from 0x80 to 0xFF, for platforms whose Qt has no converter
// for it (Qt without ICU). Unassigned bytes read as the replacement sign.
constexpr char16_t WINDOWS_1253_HIGH[128] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD,
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0xFFFD, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,
    0x03A0, 0x03A1, 0xFFFD, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFD,
};

}  // namespace

QString decode_windows_1253(const QByteArray& bytes) {
    QStringDecoder decoder("windows-1253");
    if (decoder.isValid()) return decoder.decode(bytes);
    QString out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // The first half is ASCII and maps to itself. The table starts at 0x80, so byte 0xC1 reads
        // entry 0x41. The cast to unsigned above is needed because a plain char may be negative.
        out.append(b < 0x80 ? QChar(b) : QChar(WINDOWS_1253_HIGH[b - 0x80]));
    }
    return out;
}

// The fraction is the time of day and is cut off: 45000.75 gives 15/03/2023. Day 1 gives
// 01/01/1900 and day 59 gives 28/02/1900; 60 and 61 both give 01/03/1900.
QDate spreadsheet_serial_date(double serial) {
    if (!std::isfinite(serial) || serial < 1 || serial >= 2958466) return QDate();
    // Day 60 is the 29/02/1900 that the spreadsheet counts and the calendar
    // does not; from 61 on, day 1 is 31/12/1899 + 1 less that day.
    const auto whole = static_cast<qint64>(std::floor(serial));
    if (whole < 61) return QDate(1899, 12, 31).addDays(whole);
    return QDate(1899, 12, 30).addDays(whole);
}

// The order matters. A byte-order mark is decisive, so it is looked for first. Strict UTF-8 comes
// next, because Greek text in a single-byte encoding rarely forms valid UTF-8, while the
// Windows-1253 step reports no errors and so has to be last.
QString decode_csv_text(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (const auto bom = QStringConverter::encodingForData(bytes); bom && *bom != QStringConverter::Utf8) {
        QStringDecoder decoder(*bom);
        return decoder.decode(bytes);
    }
    // Stateless treats the bytes as the complete text, so a character cut off at the end is not
    // held back for a further call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    return decode_windows_1253(bytes);
}

// A candidate's score is the largest number of lines that share one separator count. For "a;1,5",
// "b;2,5" and "c;3" the semicolon scores 3 and the comma 2. At most 40 lines from the first 20000
// characters are looked at.
QChar detect_csv_separator(const QString& text, int skip_lines) {
    QStringList lines = text.left(20000).split(QLatin1Char('\n'));
    lines = lines.mid(std::min<qsizetype>(skip_lines, lines.size()), 40);
    QChar best = QLatin1Char(';');
    int best_score = -1;
    for (const QChar candidate : {QChar(u'\t'), QChar(u';'), QChar(u',')}) {
        QHash<int, int> counts;  // fields on a line -> lines with that many
        for (const QString& line : lines) {
            int n = 0;
            bool quoted = false;
            for (const QChar ch : line) {
                if (ch == QLatin1Char('"'))
                    quoted = !quoted;
                else if (!quoted && ch == candidate)
                    ++n;
            }
            // Lines without the candidate are left out, otherwise a character that never occurs
            // would score as perfectly regular.
            if (n > 0) ++counts[n];
        }
        int score = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) score = std::max(score, it.value());
        // A strict comparison lets the earlier candidate win a tie, so the order of the list above
        // is the order of preference. Text with none of the three gives tab, and each line then
        // becomes one field.
        if (score > best_score) {
            best_score = score;
            best = candidate;
        }
    }
    return best;
}

// A single pass with one state, inside or outside quotes. Separators and line ends count only
// outside. The line counter also moves on inside quotes, so a record after a multi-line field
// still reports the text line it starts on.
std::vector<CsvRecord> parse_csv_records(const QString& text, QChar separator) {
    std::vector<CsvRecord> records;
    CsvRecord current;
    current.line = 1;
    QString field;
    bool quoted = false;
    bool anything = false;  // on the current record: a character, separator or quote
    int line = 1;
    const auto end_record = [&] {
        current.fields << field;
        current.blank = !anything;
        records.push_back(std::move(current));
        current = CsvRecord{};
        field.clear();
        anything = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // A doubled quote stands for one quote character, and the second is skipped:
                // "a""b" in quotes is read as a, one quote, b. A single quote ends the quoted
                // part.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // CRLF must count once, so a CR directly before an LF is passed over here and the
                // LF does the counting.
                if (c == u'\n' || (c == u'\r' && (i + 1 >= n || text[i + 1] != u'\n'))) ++line;
                field += c;
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            quoted = true;
            anything = true;
            field.clear();
        } else if (c == separator) {
            current.fields << field;
            field.clear();
            anything = true;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            end_record();
            // Set after end_record, which replaces current with a fresh record.
            current.line = ++line;
        } else {
            field += c;
            anything = true;
        }
    }
    // Stores a last line that has no line end. After a final line end nothing is pending, so "a;b"
    // gives one record with or without it.
    if (anything || !current.fields.isEmpty()) end_record();
    return records;
}

std::vector<QStringList> parse_csv(const QString& text, QChar separator) {
    std::vector<QStringList> rows;
    for (CsvRecord& record : parse_csv_records(text, separator)) rows.push_back(std::move(record.fields));
    return rows;
}

// Fields stay text, with no attempt at numbers or dates, and empty ones become nulls. A blank line
// between records remains as an empty row. Any bytes decode to something, so this route always
// reports ok.
SheetFile read_csv_bytes(const QByteArray& bytes, const QString& name) {
    const QString text = decode_csv_text(bytes);
    SheetFile file;
    file.ok = true;
    Sheet sheet;
    sheet.name = name;
    for (const QStringList& fields : parse_csv(text, detect_csv_separator(text))) {
        QVariantList row;
        row.reserve(fields.size());
        for (const QString& f : fields) row << (f.isEmpty() ? QVariant() : QVariant(f));
        sheet.rows.push_back(std::move(row));
    }
    trim_sheet(sheet);
    file.sheets.push_back(std::move(sheet));
    return file;
}

SheetFile read_xlsx_bytes(const QByteArray& bytes) {
    ZipArchive zip(bytes);
    if (!zip.ok()) return failure(SHEET_NOT_SPREADSHEET_TEXT);
    // A zip without this entry is some other kind of file, hence the same message as for bytes
    // that are no zip.
    const auto workbook = zip.entry(QStringLiteral("xl/workbook.xml"));
    if (!workbook) return failure(SHEET_NOT_SPREADSHEET_TEXT);
    QHash<QString, QString> targets;
    if (const auto rels = zip.entry(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Relationship")
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                               resolve_target(xml.attributes().value(QLatin1String("Target")).toString()));
        }
    }
    QStringList strings;
    // The entry is optional: a workbook without shared texts may not have it.
    if (const auto shared = zip.entry(QStringLiteral("xl/sharedStrings.xml"))) strings = shared_strings(*shared);
    SheetFile file;
    file.ok = true;
    QXmlStreamReader xml(*workbook);
    int index = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"sheet") continue;
        ++index;
        const auto a = xml.attributes();
        QString target;
        // Matched by local name, so the namespace prefix in front of "id" does not matter;
        // "sheetId" is a different name and is not taken for it.
        for (const auto& attribute : a)
            if (attribute.name() == u"id") target = targets.value(attribute.value().toString());
        // With no relationship found, the conventional file name is tried. The index counts sheet
        // elements from 1, so the second sheet looks for sheet2.xml.
        if (target.isEmpty()) target = QStringLiteral("xl/worksheets/sheet%1.xml").arg(index);
        const auto data = zip.entry(target);
        if (!data) return failure(SHEET_NOT_SPREADSHEET_TEXT);
        file.sheets.push_back(xlsx_sheet(*data, strings, a.value(QLatin1String("name")).toString()));
    }
    if (xml.hasError()) return failure(SHEET_UNREADABLE_TEXT + u' ' + xml.errorString());
    return file;
}

SheetFile read_ods_bytes(const QByteArray& bytes) {
    ZipArchive zip(bytes);
    if (!zip.ok()) return failure(SHEET_NOT_SPREADSHEET_TEXT);
    const auto content = zip.entry(QStringLiteral("content.xml"));
    if (!content) return failure(SHEET_NOT_SPREADSHEET_TEXT);
    QString error;
    SheetFile file;
    file.sheets = ods_sheets(*content, &error);
    // ok is set after this check, so a document that breaks off in the middle is refused as a
    // whole and its partial sheets are not handed out.
    if (!error.isEmpty()) return failure(SHEET_UNREADABLE_TEXT + u' ' + error);
    file.ok = true;
    return file;
}

SheetFile read_sheet_file(const QString& path) {
    if (QFileInfo(path).isDir()) {
        // A folder of CSV files, as the export writes them: one sheet each.
        SheetFile all;
        all.ok = true;
        const QFileInfoList files =
            QDir(path).entryInfoList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& info : files) {
            // The list holds files and no folders, so the call goes one level deep. One file that
            // cannot be read fails the whole folder, so an incomplete set is not taken for a full
            // one.
            SheetFile one = read_sheet_file(info.absoluteFilePath());
            if (!one.ok) return one;
            for (Sheet& sheet : one.sheets) all.sheets.push_back(std::move(sheet));
        }
        if (all.sheets.empty()) return failure(SHEET_NOT_SPREADSHEET_TEXT);
        return all;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return failure(SHEET_UNREADABLE_TEXT + u' ' + f.errorString());
    const QByteArray bytes = f.readAll();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx" || suffix == u"xlsm") return read_xlsx_bytes(bytes);
    if (suffix == u"ods") return read_ods_bytes(bytes);
    // The sheet is named after the file without its last extension: "2024.rents.csv" gives
    // "2024.rents".
    return read_csv_bytes(bytes, QFileInfo(path).completeBaseName());
}
