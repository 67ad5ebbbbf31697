// The cost of tr_text in English, where a text without an exact row is
// searched for every key of both tables: one 40-character text, and the
// 5,000 cells of a large table. The plain form (every key tried in turn) is
// measured beside it for comparison.
#include "core/translation.h"
#include "languages/language.h"

#include <QStringList>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// 40 characters, no exact row, many different Greek letters.
const QString LONG_TEXT = QStringLiteral("Σύμβαση ψύξης: ζητήθηκε έλεγχος φθοράς Β");

QStringList table_cells() {
    const QStringList streets = {"Ερμού", "Πατησίων", "Αθηνάς", "Σταδίου", "Ακαδημίας", "Βουλής", "Μητροπόλεως"};
    const QStringList names = {"Ιωάννης Παπαδόπουλος", "Μαρία Κωνσταντίνου", "Γεώργιος Νικολάου",
                               "Ελένη Δημητρίου", "Νίκος Αντωνίου", "Σοφία Γεωργίου"};
    const QStringList states = {"Πληρωμένο", "Μερικό", "Απλήρωτο", "Μελλοντικό", "Ενεργό", "Ληγμένο"};
    const QStringList codes = {"apartment", "shop", "rented", "available", "cash", "bank_deposit"};
    QStringList cells;
    cells.reserve(5000);
    for (int row = 0; cells.size() < 5000; ++row) {
        cells << QString("%1/2025").arg(row % 12 + 1, 2, 10, QChar('0'))
              << QString("Α%1 - %2 %3").arg(row % 97).arg(streets.at(row % streets.size())).arg(row % 150 + 1)
              << names.at(row % names.size()) + (row % 3 ? QString() : QString(" - Εταιρεία %1").arg(row))
              << QString("%1,%2 €").arg(400 + row % 900).arg(row % 100, 2, 10, QChar('0'))
              << states.at(row % states.size()) << codes.at(row % codes.size())
              << QString("Σημείωση %1: καθυστέρηση πληρωμής λόγω διακοπών").arg(row);
    }
    cells = cells.mid(0, 5000);
    return cells;
}

QString plain_tr_text(const QString& text) {
    static const QList<TextEntry> steps = [] {
        auto by_length = [](QList<TextEntry> entries) {
            std::stable_sort(entries.begin(), entries.end(), [](const TextEntry& a, const TextEntry& b) {
                return a.greek.toUcs4().size() > b.greek.toUcs4().size();
            });
            return entries;
        };
        return by_length(EXACT + PHRASES);  // stable: EXACT first at equal length
    }();
    QString result = text;
    for (const auto& entry : steps)
        if (result.contains(entry.greek)) result.replace(entry.greek, entry.english);
    return result;
}

void BM_TrTextEnglishNoExactRow(benchmark::State& state) {
    set_language("en");
    for (auto _ : state) benchmark::DoNotOptimize(tr_text(LONG_TEXT));
    set_language("el");
}
BENCHMARK(BM_TrTextEnglishNoExactRow);

void BM_PlainReplacementNoExactRow(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plain_tr_text(LONG_TEXT));
}
BENCHMARK(BM_PlainReplacementNoExactRow);

// A note of 120 characters using nearly every Greek letter: the character
// test rules out few keys, so most are searched.
const QString LONG_NOTE = QStringLiteral(
    "Ξεσκεπάζω την ψυχοφθόρα βδελυγμία, ζήτησε έλεγχο ύδρευσης στο διαμέρισμα του τρίτου ορόφου "
    "και αλλαγή κλειδαριάς στην είσοδο");

void BM_TrTextEnglishLongNote(benchmark::State& state) {
    set_language("en");
    for (auto _ : state) benchmark::DoNotOptimize(tr_text(LONG_NOTE));
    set_language("el");
}
BENCHMARK(BM_TrTextEnglishLongNote);

void BM_PlainReplacementLongNote(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(plain_tr_text(LONG_NOTE));
}
BENCHMARK(BM_PlainReplacementLongNote);

void BM_TrTextEnglishTable5000Cells(benchmark::State& state) {
    const QStringList cells = table_cells();
    set_language("en");
    for (auto _ : state)
        for (const QString& cell : cells) benchmark::DoNotOptimize(tr_text(cell));
    set_language("el");
}
BENCHMARK(BM_TrTextEnglishTable5000Cells)->Unit(benchmark::kMillisecond);

void BM_PlainReplacementTable5000Cells(benchmark::State& state) {
    const QStringList cells = table_cells();
    for (auto _ : state)
        for (const QString& cell : cells) benchmark::DoNotOptimize(plain_tr_text(cell));
}
BENCHMARK(BM_PlainReplacementTable5000Cells)->Unit(benchmark::kMillisecond);

void BM_TrTextGreekTable5000Cells(benchmark::State& state) {
    const QStringList cells = table_cells();
    set_language("el");
    for (auto _ : state)
        for (const QString& cell : cells) benchmark::DoNotOptimize(tr_text(cell));
}
BENCHMARK(BM_TrTextGreekTable5000Cells)->Unit(benchmark::kMillisecond);

}  // namespace
