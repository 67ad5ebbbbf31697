// The HTML payment receipt: number, file place, language, money form and
// escaping of everything stored.
#include "core/receipt_documents.h"
#include "database/clock.h"
#include "database/settings.h"
#include "languages/language.h"
#include "support/fixtures.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

namespace {

// Checks the HTML payment receipt by building it from stored rows and searching the written file
// for expected fragments. The fixture stops the clock at 25/07/2026 09:05 and stores a property, a
// tenant and a contract, the first two with characters that HTML must escape. A test then adds its
// payment with payment(), has build_receipt_html write the file and return its path, and loads it
// back with read_text. An unreadable file comes back as an empty string, so a search for wanted
// text fails on it, but a check that something is absent would pass.
QString read_text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class PaymentReceipt : public DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        set_clock(QDateTime(QDate(2026, 7, 25), QTime(9, 5)));
        property_ = insert_property("A&1", {{"address", "Οδός \"Ερμού\" <10>"}});
        tenant_ = insert_tenant("Μαρία 'Μ' Παππά");
        contract_ = insert_contract(property_, tenant_);
    }
    // The language and the clock are shared by the whole process, so they are put back even when a
    // test stops early; otherwise the English of one test would reach the next.
    void TearDown() override {
        set_language("el");
        reset_clock();
        DataStoreTest::TearDown();
    }
    qint64 payment(const QVariantMap& extra = {}) {
        QVariantMap values{{"contract_id", contract_}, {"payment_date", "25/07/2026"}, {"amount", 1234.5},
                           {"payment_month", "07/2026"}, {"payment_method", "bank_transfer"}};
        // insert() replaces the value of a key already present, so a test's own fields win over
        // the defaults above.
        for (auto it = extra.begin(); it != extra.end(); ++it) values.insert(it.key(), it.value());
        return insert_row("payments", values);
    }
    qint64 property_ = 0, tenant_ = 0, contract_ = 0;
};

TEST(ReceiptTexts, NumberMoneyAndEscaping) {
    // The id is padded to six digits but never cut: 1234567 has seven and is kept whole.
    EXPECT_EQ(payment_receipt_number(7), "PM-000007");
    EXPECT_EQ(payment_receipt_number(42), "PM-000042");
    EXPECT_EQ(payment_receipt_number(1234567), "PM-1234567");
    EXPECT_EQ(receipt_money(1234.5, "€"), "1,234.50 €");
    EXPECT_EQ(receipt_money(1234567.891, "£"), "1,234,567.89 £");
    EXPECT_EQ(receipt_money(0.0, "€"), "0.00 €");
    // The ampersand has to be escaped before the other characters, or the & of a fresh &lt; would
    // become &amp;lt;.
    EXPECT_EQ(html_escaped("<script>alert('x') & \"y\"</script>"),
              "&lt;script&gt;alert(&#x27;x&#x27;) &amp; &quot;y&quot;&lt;/script&gt;");
}

TEST_F(PaymentReceipt, WrittenToTheTemporaryFolderAndOverwritten) {
    // Ids are set by hand so that the receipt number and the file name are known beforehand.
    insert_row("payments", {{"id", 41}, {"contract_id", contract_}, {"payment_date", "01/07/2026"}, {"amount", 1}});
    const qint64 id = payment({{"id", 42}});
    ASSERT_EQ(id, 42);
    const QString path = build_receipt_html(id);
    EXPECT_EQ(path, QDir(receipt_temp_folder()).filePath("receipt_PM-000042.html"));
    const QString first = read_text(path);
    EXPECT_TRUE(first.contains("PM-000042"));
    EXPECT_TRUE(first.contains("25/07/2026 09:05"));

    // The payment stays dated 25/07/2026, so the new stamp can only come from the clock at the
    // second build.
    set_clock(QDateTime(QDate(2026, 7, 26), QTime(18, 30)));
    EXPECT_EQ(build_receipt_html(id), path);
    EXPECT_TRUE(read_text(path).contains("26/07/2026 18:30"));  // the same file, written again

    const QString own = QDir(data_dir()).filePath("mine.html");
    EXPECT_EQ(build_receipt_html(id, own), own);
    EXPECT_TRUE(QFile::exists(own));

    // A link planted under the receipt's name is replaced, not followed.
    const QString victim = QDir(data_dir()).filePath("victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // QFile::link does not overwrite, so the receipt must go before a link can take its name.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(victim, path));
    EXPECT_EQ(build_receipt_html(id), path);
    EXPECT_EQ(read_text(victim), "keep me");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_TRUE(read_text(path).contains("PM-000042"));
    QFile::remove(path);
}

TEST_F(PaymentReceipt, EveryStoredTextIsEscaped) {
    const qint64 id = payment({{"notes", "<script>alert(1)</script> & co"}, {"reference_number", "R\"1'"}});
    const QString html = read_text(build_receipt_html(id, QDir(data_dir()).filePath("r.html")));
    // This would also hold for an empty text; the positive checks below prove that the file was
    // really read.
    EXPECT_FALSE(html.contains("<script>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(1)&lt;/script&gt; &amp; co"));
    EXPECT_TRUE(html.contains("R&quot;1&#x27;"));
    EXPECT_TRUE(html.contains("A&amp;1 · Οδός &quot;Ερμού&quot; &lt;10&gt;"));
    EXPECT_TRUE(html.contains("Μαρία &#x27;Μ&#x27; Παππά"));
}

TEST_F(PaymentReceipt, LanguageMethodTenantFallbackAndDashes) {
    // With no full name the receipt falls back to the company name. The payment below has no
    // reference or notes, which gives the dashes.
    exec("UPDATE tenants SET full_name = '', company_name = 'Εταιρεία ΑΕ'");
    const qint64 id = payment();
    const QString path = QDir(data_dir()).filePath("r.html");

    QString html = read_text(build_receipt_html(id, path));
    EXPECT_TRUE(html.contains("ΑΠΟΔΕΙΞΗ ΠΛΗΡΩΜΗΣ"));
    EXPECT_TRUE(html.contains("Ποσό είσπραξης: 1,234.50 €"));
    EXPECT_TRUE(html.contains("Έμβασμα"));
    EXPECT_TRUE(html.contains("<td>Εταιρεία ΑΕ</td>"));
    EXPECT_TRUE(html.contains("<th>Αναφορά</th><td>—</td>"));
    EXPECT_TRUE(html.contains("<th>Σημειώσεις</th><td>—</td>"));

    // The language is read while building, so the receipt is built again; the amount keeps its
    // form in both languages.
    set_language("en");
    html = read_text(build_receipt_html(id, path));
    EXPECT_TRUE(html.contains("<title>PAYMENT RECEIPT</title>"));
    EXPECT_TRUE(html.contains("Amount received: 1,234.50 €"));
    EXPECT_TRUE(html.contains("Bank transfer"));
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
}

TEST_F(PaymentReceipt, MissingPaymentAndUnwritableFile) {
    try {
        build_receipt_html(999);
        FAIL() << "no error for a missing payment";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Η πληρωμή δεν βρέθηκε.");
    }
    const qint64 id = payment();
    // The payment exists, so the error comes from the path: missing folders are not created.
    EXPECT_THROW(build_receipt_html(id, QDir(data_dir()).filePath("no/such/folder/r.html")), std::runtime_error);
}

}  // namespace
