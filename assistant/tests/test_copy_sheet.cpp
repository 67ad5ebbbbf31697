// The copy sheet: reading the database, the value builders and their formats.
#include "copy_sheet.h"
#include "database.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own folder with a freshly made fixture database, and one connection opened
// before the test body runs. Tests change the data with run_sql on the file and read it back
// through rows() or a fetch function. The currency symbol is not part of the fixture: it is shared
// by the whole process, so it is set before each test and put back after it.
class CopySheet : public ::testing::Test {
protected:
    // The order matters: open_database() takes no path, so the database has to be in place first,
    // and the symbol is read through the connection it returns. When the connection is null, the
    // assertion leaves SetUp before the dereference, and GoogleTest then skips the test body.
    void SetUp() override {
        make_fixture_database(folder.database());
        connection = open_database();
        ASSERT_TRUE(connection);
        set_current_currency_symbol(fetch_currency_symbol(*connection));
    }
    // Other tests in this process expect amounts in euro, so the symbol read from a test's
    // database must not outlive it. GoogleTest calls this even after a fatal failure in SetUp.
    void TearDown() override { set_current_currency_symbol("€"); }

    // Fetches the contract again on each call, so a run_sql between two calls shows in the second
    // one. Amounts use the symbol set at the time of the call, not the one stored in the database
    // at that moment.
    QVector<CopyRow> rows(qint64 contract_id, const QString& country, const QString& language) {
        return build_copy_rows(pack_for(country), fetch_contract_export_data(*connection, contract_id), language);
    }

    // Declared before the connection: members are destroyed in reverse order, so the fixture lets
    // go of its connection before the folder goes away.
    MainFolder folder;
    Connection connection;
};

// Drops the labels, so that one list of expected values can be compared with a sheet in whatever
// language its labels are.
QStringList values_of(const QVector<CopyRow>& rows) {
    QStringList values;
    for (const CopyRow& row : rows) values << row.second;
    return values;
}

}  // namespace

TEST_F(CopySheet, GreekSheetInGreekHasEveryRowInOrder) {
    // Comparing the whole text catches a missing, added or moved row as well as a changed
    // separator. Rows are joined by a line break with none after the last. The rent has a decimal
    // comma (1.234,50 €), while area and duty rate keep a decimal point (75.0, 3.6%).
    EXPECT_EQ(copy_all_text(rows(7, "GR", "el")),
              "Ακίνητο — ΑΤΑΚ: 01234567890\n"
              "Ακίνητο — ΚΑΕΚ: 050123456789\n"
              "Ακίνητο — Διεύθυνση: Οδός Ερμού 10\n"
              "Ακίνητο — Όροφος: 2ος\n"
              "Ακίνητο — Τετραγωνικά: 75.0\n"
              "Ακίνητο — Ενεργειακή Κλάση (ΠΕΑ): B\n"
              "Ακίνητο — Λήξη ΠΕΑ: 31/12/2030\n"
              "Ενοικιαστής — ΑΦΜ: 123456789\n"
              "Ενοικιαστής — Ονοματεπώνυμο/Επωνυμία: Μαρία Παππά\n"
              "Ενοικιαστής — Εταιρεία: Παππά Ο.Ε.\n"
              "Συμφωνητικό — Ημερομηνία έναρξης: 01/03/2024\n"
              "Συμφωνητικό — Ημερομηνία λήξης: 28/02/2027\n"
              "Συμφωνητικό — Μηνιαίο ενοίκιο: 1.234,50 €\n"
              "Ψηφιακό Τέλος — Ποσοστό: 3.6%\n"
              "Ιδιοκτήτης — Ονοματεπώνυμο/Επωνυμία: Γιώργος Οικονόμου\n"
              "Ιδιοκτήτης — ΑΦΜ: 987654321\n"
              "Ιδιοκτήτης — Διεύθυνση: Πατησίων 1, Αθήνα\n"
              "Ακίνητο — Κωδικός (εσωτερικός, όχι πεδίο του gov.gr): A1");
}

TEST_F(CopySheet, EachCountryShowsItsRowsAndOnlyItsTaxNumbers) {
    const QString address = "Οδός Ερμού 10", rent = "1.234,50 €";
    struct Case {
        const char* country;
        const char* language;
        const char* first_label;
        QStringList values;
    };
    // All cases read the same contract 7, so the differences come from the country's pack. The two
    // Swiss sheets and the French one lack both tax numbers, 123456789 and 987654321. The
    // Philippine and Swiss sheets lack the energy class and its expiry date, and the Philippine
    // one alone adds the 90,00 € estimate.
    const QVector<Case> cases{
        {"PH", "tl", "Property — Address",
         {address, "2ος", "75.0", "123456789", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024", "28/02/2027", rent,
          // 14,814 a year: 60 units of 250, 1.50 each.
          "90,00 €", "Γιώργος Οικονόμου", "987654321", "Πατησίων 1, Αθήνα", "A1"}},
        {"CH-GE", "fr", "Bien — Adresse",
         {address, "2ος", "75.0", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024", "28/02/2027", rent, "Γιώργος Οικονόμου",
          "Πατησίων 1, Αθήνα", "A1"}},
        {"CH-ZH", "de", "Liegenschaft — Adresse",
         {address, "2ος", "75.0", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024", "28/02/2027", rent, "Γιώργος Οικονόμου",
          "Πατησίων 1, Αθήνα", "A1"}},
        {"FR", "fr", "Bien — Adresse",
         {address, "2ος", "75.0", "B", "31/12/2030", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024", "28/02/2027", rent,
          "Γιώργος Οικονόμου", "Πατησίων 1, Αθήνα", "A1"}},
        {"ES", "es", "Inmueble — Dirección",
         {address, "2ος", "75.0", "B", "31/12/2030", "123456789", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024",
          "28/02/2027", rent, "Γιώργος Οικονόμου", "987654321", "Πατησίων 1, Αθήνα", "A1"}},
        {"PT", "pt", "Imóvel — Morada",
         {address, "2ος", "75.0", "B", "31/12/2030", "123456789", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024",
          "28/02/2027", rent, "Γιώργος Οικονόμου", "987654321", "Πατησίων 1, Αθήνα", "A1"}},
        {"IT", "it", "Immobile — Indirizzo",
         {address, "2ος", "75.0", "B", "31/12/2030", "123456789", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024",
          "28/02/2027", rent, "Γιώργος Οικονόμου", "987654321", "Πατησίων 1, Αθήνα", "A1"}},
        // Labels in a language the pack lacks fall back to English; values
        // are never translated.
        {"ES", "el", "Property — Address",
         {address, "2ος", "75.0", "B", "31/12/2030", "123456789", "Μαρία Παππά", "Παππά Ο.Ε.", "01/03/2024",
          "28/02/2027", rent, "Γιώργος Οικονόμου", "987654321", "Πατησίων 1, Αθήνα", "A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        const QVector<CopyRow> sheet = rows(7, c.country, c.language);
        // first() must not be called on an empty list, so an empty sheet ends the test here. The
        // trace above names the country, as all cases fail on the same lines.
        ASSERT_FALSE(sheet.isEmpty());
        EXPECT_EQ(sheet.first().first, QString::fromUtf8(c.first_label));
        EXPECT_EQ(values_of(sheet), c.values);
    }
}

TEST_F(CopySheet, MissingValuesLeaveTheirRowsOut) {
    // Contract 8: no floor, no area, a tenant with only a company, no tenant
    // tax number, a rent of 0, the duty rate 3 (switched on) .
    run_sql(folder.database(), "DELETE FROM app_settings WHERE setting_key = 'owner_tax_number'");
    // Contract 8 combines several gaps, and the deleted setting adds a missing owner tax number.
    // The full list of labels is compared, so a row that appears with an empty value fails as
    // surely as one that is wrongly dropped.
    const QVector<CopyRow> greek = rows(8, "GR", "en");
    QStringList labels;
    for (const CopyRow& row : greek) labels << row.first;
    EXPECT_EQ(labels, QStringList({"Property — Address", "Tenant — Company", "Contract — Start Date",
                                   "Contract — End Date", "Contract — Monthly Rent", "Digital Transaction Duty — Rate",
                                   "Owner — Full Name / Company", "Owner — Address",
                                   "Property — Code (internal, not a gov.gr field)"}));
    // Positions 4 and 5 are the monthly rent and the duty rate in the list above. A rent of 0 is a
    // value and keeps its row, unlike a missing floor or area.
    EXPECT_EQ(values_of(greek).mid(4, 2), QStringList({"0,00 €", "3.0%"}));
    // No estimate on a rent of 0, while the rent row still shows 0,00.
    const QVector<CopyRow> philippine = rows(8, "PH", "en");
    // The label is matched by its beginning, which is enough to find the estimate row. An empty
    // sheet would pass this check too; the next one, which needs the 0,00 € row, rules that out.
    EXPECT_TRUE(std::none_of(philippine.begin(), philippine.end(),
                             [](const CopyRow& row) { return row.first.startsWith("Documentary"); }));
    EXPECT_TRUE(values_of(philippine).contains("0,00 €"));
    // No record, no rows.
    EXPECT_TRUE(rows(999, "GR", "el").isEmpty());
    // Hands the builder an empty record directly, so this case does not depend on what the fetch
    // returns for an unknown id.
    EXPECT_TRUE(build_copy_rows(pack_for("GR"), std::nullopt, "el").isEmpty());
}

TEST_F(CopySheet, ContractListJoinsOrdersAndFoldsItsSearchText) {
    // A contract whose tenant row is gone is not listed.
    run_sql(folder.database(), "INSERT INTO contracts (id, property_id, tenant_id, start_date, end_date, monthly_rent) "
                               "VALUES (9, 1, 99, '01/01/2026', '31/12/2026', 100)");
    // Contract 9 points to tenant 99, which does not exist, so the list still has two entries. The
    // size is asserted first because the entries are then read by index.
    const QVector<ContractListEntry> list = fetch_contracts_list(*connection);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id, 8);
    // This tenant has no personal name, so the company stands in for it. Contract 7 has both and
    // shows the name.
    EXPECT_EQ(list[0].tenant, "Acme Ltd");
    EXPECT_EQ(list[1].property, "A1 · Οδός Ερμού 10");
    EXPECT_EQ(list[1].tenant, "Μαρία Παππά");
    EXPECT_EQ(list[1].period, "01/03/2024 — 28/02/2027");
    // The search text holds more than the list shows: the company is in it although the tenant
    // column gives the personal name. The dot between code and address is left out, and letters
    // are lower case with their accents kept.
    EXPECT_EQ(list[1].search_text, "a1 οδός ερμού 10 μαρία παππά παππά ο.ε.");

    struct Case {
        const char* typed;
        QVector<qint64> ids;
    };
    // Typed text is folded like the search text and stripped of outer blanks, then looked for
    // anywhere in it. An empty text keeps every entry in list order. "ΠΑΠΠΆ Ο.Ε" finds contract 7
    // through its company.
    const QVector<Case> cases{
        {"", {8, 7}},
        // Case is ignored, accents are not: ΟΔΟΣ finds "οδος", not "Οδός".
        {"ΟΔΟΣ", {8}},
        {"  οδός  ", {7}},
        {"ACME", {8}},
        {"ΠΑΠΠΆ Ο.Ε", {7}},
        {"nothing like it", {}},
    };
    for (const Case& c : cases) {
        QVector<qint64> ids;
        for (const ContractListEntry& entry : filter_contracts(list, QString::fromUtf8(c.typed))) ids << entry.id;
        EXPECT_EQ(ids, c.ids) << c.typed;
    }
    // A capital sigma becomes ς at the end of a word and σ elsewhere, so ΣΑΣ gives σας. Lowering
    // letter by letter would give "οδοσ", and a typed ΟΔΟΣ would then miss a stored "οδος".
    EXPECT_EQ(fold_case("ΟΔΟΣ ΕΡΜΟΥ"), "οδος ερμου");
    EXPECT_EQ(fold_case("ΣΑΣ"), "σας");
}

TEST(CopySheetFormats, MoneyTexts) {
    struct Case {
        std::optional<double> value;
        const char* symbol;
        const char* expected;
    };
    // A missing amount reads as 0,00. For the rounding rows: 0.125 and 0.375 are stored exactly,
    // so they are true halves and go to the even digits 12 and 38. 2.675 is stored slightly below
    // its written value, so it is no half and goes down to 2,67.
    const QVector<Case> cases{
        {1234.5, "€", "1.234,50 €"},
        {0.0, "€", "0,00 €"},
        {-1234.5, "€", "-1.234,50 €"},
        {std::nullopt, "€", "0,00 €"},
        {1234567.891, "€", "1.234.567,89 €"},
        {999.5, "€", "999,50 €"},
        // The nearest hundredth of the stored value; exact halves go to even.
        {0.125, "€", "0,12 €"},
        {0.375, "€", "0,38 €"},
        {2.675, "€", "2,67 €"},
        {1500, "Fr.", "1.500,00 Fr."},
        {72, "₱", "72,00 ₱"},
    };
    for (const Case& c : cases) {
        set_current_currency_symbol(QString::fromUtf8(c.symbol));
        EXPECT_EQ(format_money(c.value), QString::fromUtf8(c.expected));
    }
    // A plain TEST has no TearDown, so the euro is put back by hand after the last case leaves ₱
    // set.
    set_current_currency_symbol("€");
}

TEST(CopySheetFormats, WorkedOutValues) {
    ContractRecord record;
    record.square_meters = 82.5;
    struct Case {
        std::optional<double> rent;
        const char* dst;
    };
    // The year's rent is divided by 250, rounded up to whole units and multiplied by 1.50. For
    // 1000.5 that is 12,006 / 250 = 48.024, so 49 units and 73,50. A rent of 0 or none gives an
    // empty text rather than 0,00, which keeps the row off the sheet.
    const QVector<Case> cases{
        {1000, "72,00 €"},    // 12,000 a year: 48 units
        {1000.5, "73,50 €"},  // 12,006: 49 units
        {20.5, "1,50 €"},     // 246: part of one unit
        {0, ""},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        record.monthly_rent = c.rent;
        EXPECT_EQ(ph_build_values(record).value("dst_estimate"), QString::fromUtf8(c.dst));
    }
    EXPECT_EQ(ph_build_values(record).value("property_sqm"), "82.5");
    // The first element names std::pair and fixes the type of the list, which lets the others be
    // bare braces. A rate of 0 is a real rate and shows as 0.0%.
    for (const auto& [rate, text] : {std::pair{3.6, "3.6%"}, {3.0, "3.0%"}, {0.0, "0.0%"}, {24.0, "24.0%"}}) {
        record.digital_duty_rate = rate;
        EXPECT_EQ(gr_build_values(record).value("digital_duty_rate"), text);
    }
    // The fewest digits that give back the same double, always with a decimal part: 0.1 stays 0.1,
    // and 1e16 is written out instead of using an exponent.
    for (const auto& [area, text] : {std::pair{75.0, "75.0"}, {0.1, "0.1"}, {1e16, "10000000000000000.0"}})
        EXPECT_EQ(shortest_decimal(area), text);
    record.square_meters = 0.0;
    // An area of 0 counts as not filled in, unlike a duty rate of 0 above.
    EXPECT_EQ(es_build_values(record).value("property_sqm"), "");
    // The Swiss and French sheets never carry tax numbers.
    record.owner["tax_number"] = "1";
    record.tenant["tax_number"] = "2";
    // The key itself must be absent: an empty text under it would fail here.
    for (const CopyValues& values : {ch_build_values(record), fr_build_values(record)}) {
        EXPECT_FALSE(values.contains("owner_tax_number"));
        EXPECT_FALSE(values.contains("tenant_tax_number"));
    }
    for (const CopyValues& values : {gr_build_values(record), ph_build_values(record), es_build_values(record),
                                     pt_build_values(record), it_build_values(record)})
        EXPECT_EQ(values.value("owner_tax_number"), "1");
}

TEST(CopySheetFormats, NumbersInPlainDecimalForm) {
    struct Case {
        double value;
        QString expected;
    };
    // The ends of the double range check the placing of zeros. 5e-324 has its digit at the 324th
    // decimal place, after 323 zeros. The largest double has 17 significant digits and 309 in all,
    // so 292 zeros follow.
    const QVector<Case> decimals{
        {100000, "100000.0"},
        {1e5 + 0.5, "100000.5"},
        {123456.789, "123456.789"},
        {1e21, "1000000000000000000000.0"},
        {1e-7, "0.0000001"},
        {-2.5, "-2.5"},
        {0.0, "0.0"},
        {5e-324, "0." + QString(323, '0') + "5"},
        {1.7976931348623157e308, "17976931348623157" + QString(292, '0') + ".0"},
    };
    for (const Case& c : decimals) EXPECT_EQ(shortest_decimal(c.value), c.expected) << c.value;

    // Money texts: grouped with two decimals up to 10^12; anything larger is
    // no real amount and shows as the plain number that the file holds,
    // without grouping and without invented digits.
    const QVector<Case> amounts{
        {999999999999.99, "999.999.999.999,99 €"},
        {1e12, "1.000.000.000.000,00 €"},
        {-1e12, "-1.000.000.000.000,00 €"},
        {1e12 + 0.5, "1000000000000,5 €"},
        {2e12, "2000000000000 €"},
        {-3.5e15, "-3500000000000000 €"},
        {1e23, "100000000000000000000000 €"},
        {1e70, "1" + QString(70, '0') + " €"},
        {1.7976931348623157e308, "17976931348623157" + QString(292, '0') + " €"},
    };
    // The limit of 10^12 is inclusive for both signs. Just above it 1e12 + 0.5 keeps its single
    // decimal, still with a comma, and whole amounts show no decimals at all.
    for (const Case& c : amounts) EXPECT_EQ(format_money(c.value), c.expected) << c.value;
}

TEST_F(CopySheet, LargeAreasAndAmountsOnTheSheet) {
    run_sql(folder.database(), "UPDATE properties SET square_meters = 100000 WHERE id = 1;"
                               "UPDATE contracts SET monthly_rent = 1e23 WHERE id = 7");
    const QVector<CopyRow> greek = rows(7, "GR", "en");
    EXPECT_TRUE(greek.contains(CopyRow("Property — Square Metres", "100000.0")));
    EXPECT_TRUE(greek.contains(CopyRow("Contract — Monthly Rent", "100000000000000000000000 €")));
    // The stamp tax estimate of a rent that large is no real amount either.
    run_sql(folder.database(), "UPDATE contracts SET monthly_rent = 1e70 WHERE id = 7");
    const QVector<CopyRow> philippine = rows(7, "PH", "en");
    // Worked out: 1e70 × 12 / 250 × 1.50 = 7.2e68, which is 72 followed by 67 zeros. It is past
    // the 10^12 limit, so it shows without grouping or decimals.
    EXPECT_TRUE(philippine.contains(CopyRow("Documentary Stamp Tax (DST) — estimate", "72" + QString(67, '0') + " €")));
    // An area or rate too large for a double (stored as infinity) is no
    // number: its row is left out rather than shown as "inf".
    run_sql(folder.database(), "UPDATE properties SET square_meters = 1e999 WHERE id = 1;"
                               "UPDATE contracts SET digital_duty_rate = 1e999 WHERE id = 7");
    for (const CopyRow& row : rows(7, "GR", "en")) {
        EXPECT_NE(row.first, "Property — Square Metres");
        EXPECT_NE(row.first, "Digital Transaction Duty — Rate");
    }
}

TEST_F(CopySheet, CurrencySymbolFromTheSettings) {
    struct Case {
        const char* sql;
        const char* symbol;
    };
    // An unknown code, an empty one and a missing row all fall back to the euro. The statements
    // run in turn on one database, so the DELETE has to be last: after it, an UPDATE would find no
    // row to change.
    const QVector<Case> cases{
        {"UPDATE app_settings SET setting_value = 'CHF' WHERE setting_key = 'currency'", "Fr."},
        {"UPDATE app_settings SET setting_value = 'PHP' WHERE setting_key = 'currency'", "₱"},
        {"UPDATE app_settings SET setting_value = 'XYZ' WHERE setting_key = 'currency'", "€"},
        {"UPDATE app_settings SET setting_value = '' WHERE setting_key = 'currency'", "€"},
        {"DELETE FROM app_settings WHERE setting_key = 'currency'", "€"},
    };
    for (const Case& c : cases) {
        run_sql(folder.database(), c.sql);
        EXPECT_EQ(fetch_currency_symbol(*open_database()), QString::fromUtf8(c.symbol)) << c.sql;
    }
    // With CHF every amount ends in a blank and "Fr.".
    run_sql(folder.database(), "INSERT OR REPLACE INTO app_settings (setting_key, setting_value) VALUES ('currency', 'CHF')");
    // Building a sheet does not look up the currency, so the new setting has no effect on the
    // texts until the symbol is set again. Amounts are not converted: the same 90,00 and 1.234,50
    // get another symbol.
    set_current_currency_symbol(fetch_currency_symbol(*open_database()));
    EXPECT_TRUE(values_of(rows(7, "PH", "en")).contains("90,00 Fr."));
    EXPECT_TRUE(values_of(rows(7, "PH", "en")).contains("1.234,50 Fr."));
}

TEST_F(CopySheet, QueryFailuresOnAnOpenedFileCarrySQLiteText) {
    run_sql(folder.database(), "ALTER TABLE properties RENAME COLUMN kaek_code TO kaek_old");
    Connection fresh = open_database();
    // Opening succeeds although a column the query needs is gone; the mismatch shows up when the
    // query is prepared.
    ASSERT_TRUE(fresh);
    try {
        fetch_contract_export_data(*fresh, 7);
        FAIL() << "a missing column must fail";
    } catch (const QueryError& error) {
        // Looks for the column name alone, so the test does not depend on the rest of SQLite's
        // wording.
        EXPECT_NE(std::string(error.what()).find("kaek_code"), std::string::npos) << error.what();
    }
    // A file that is no database opens but cannot be read.
    QFile garbage(folder.path("garbage.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    // Closing writes out what QFile still buffers, so SQLite finds all 4096 bytes. It does not
    // read the header on opening, which is why the connection is valid and the first query throws.
    garbage.close();
    Connection broken = open_database_file(folder.path("garbage.db"));
    ASSERT_TRUE(broken);
    EXPECT_THROW(fetch_contracts_list(*broken), QueryError);
}
