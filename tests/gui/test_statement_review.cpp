// The bank statement review window: a hand-written camt statement loaded
// over a small portfolio, the certain lines accepted from the start, a line
// given another contract and split over months, one skipped, the accepted
// ones recorded together; loaded again, they show as recorded. Also the CSV
// column mapping window and the English interface.
#include "app/table_view.h"
#include "core/statement_recording.h"
#include "core/translation.h"
#include "database/clock.h"
#include "database/connection.h"
#include "languages/language.h"
#include "screens/statement_review.h"
#include "support/fixtures.h"
#include "support/greek_letters.h"
#include "support/page_test.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString fixture(const char* name) {
    return QDir(QStringLiteral(ZELVANOR_SOURCE_DIR "/tests/data/statements")).filePath(QLatin1String(name));
}

class StatementReviewTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        set_clock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
        const QVariantMap terms{{"start_date", "01/12/2026"}, {"end_date", "30/11/2027"}};
        auto contract = [&](const QString& code, const QString& name, double rent, const QVariantMap& extra = {}) {
            QVariantMap fields = terms;
            fields["monthly_rent"] = rent;
            return insert_contract(insert_property(code), insert_tenant(name, extra), fields);
        };
        papadopoulos_ = contract("APT1", "Γιώργος Παπαδόπουλος", 500);
        konstantinou_ = contract("APT2", "Μαρία Κωνσταντίνου", 450);
        alexiou_ = contract("SH3", "Δημήτρης Αλεξίου", 600);
        contract("OF4", "Ελένη Ιωαννίδου", 800, {{"company_name", "Ερμής Α.Ε."}});
        makris_ = contract("P5", "Νίκος Μακρής", 700);
        contract("P6", "Κώστας Ζαφειρίου", 700);
        contract("APT7", "Χρήστος Οικονόμου", 350);
        insert_payment(papadopoulos_, "12/2026", 500);
        dialog_ = new StatementReviewDialog(area_.get(), [this] { ++refreshed_; });
        dialog_->show();
    }
    void TearDown() override {
        delete dialog_;
        reset_clock();
        PageTest::TearDown();
    }
    int payments() { return db_value("SELECT COUNT(*) FROM payments").toInt(); }
    QString cell(int row, int column) {
        return tr_text(dialog_->table()->table_model()->index(row, column).data().toString());
    }
    StatementReviewDialog* dialog_ = nullptr;
    qint64 papadopoulos_ = 0, konstantinou_ = 0, alexiou_ = 0, makris_ = 0;
    int refreshed_ = 0;
};

using Decision = StatementReviewDialog::Decision;

TEST_F(StatementReviewTest, AcceptChangeSkipAndRecordInOneGo) {
    ASSERT_TRUE(dialog_->load_file(fixture("january_camt053.xml")));
    ASSERT_EQ(dialog_->table()->row_count(), 8);
    const auto& states = dialog_->states();
    // The four certain lines stand accepted; the debit and the dollars are out.
    EXPECT_EQ(states[0].decision, Decision::Accepted);
    EXPECT_EQ(states[2].decision, Decision::Open);  // partial payment
    EXPECT_EQ(states[4].decision, Decision::Open);  // the shared 700
    EXPECT_EQ(states[6].decision, Decision::Skipped);
    EXPECT_EQ(states[7].decision, Decision::Skipped);

    // The user skips Konstantinou's two months (she said it was a mistake).
    dialog_->select_line(1);
    dialog_->skip_selected();
    // The 700 line goes to Makris, split over December and January.
    dialog_->select_line(4);
    QComboBox* contracts = dialog_->contract_combo();
    contracts->setCurrentIndex(contracts->findData(makris_));
    dialog_->months_edit()->setText("12/2026=400,00; 01/2027");
    dialog_->apply_change();
    EXPECT_EQ(states[4].decision, Decision::Accepted);
    ASSERT_EQ(states[4].months.size(), 2u);
    EXPECT_EQ(states[4].months[1].amount, 300.0);
    // Months that do not add up to the line are refused, the line unchanged.
    dialog_->select_line(2);
    contracts->setCurrentIndex(contracts->findData(alexiou_));
    dialog_->months_edit()->setText("12/2026=150");
    new_messages();
    dialog_->apply_change();
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].text, "Τα ποσά των μηνών πρέπει να δίνουν ακριβώς το ποσό της κίνησης.");
    EXPECT_EQ(states[2].decision, Decision::Open);
    // The line's own proposal, accepted as it is.
    dialog_->accept_selected();
    EXPECT_EQ(states[2].decision, Decision::Accepted);

    const int before = payments();
    new_messages();
    DialogScript::push_yes();
    dialog_->record_accepted();
    // Papadopoulos, Alexiou, Ermis, Oikonomou: one payment each; Makris two.
    EXPECT_EQ(payments(), before + 6);
    EXPECT_EQ(refreshed_, 1);
    EXPECT_EQ(db_value(QString("SELECT group_concat(payment_month || '=' || amount, ' ') FROM "
                               "(SELECT * FROM payments WHERE contract_id = %1 ORDER BY payment_month DESC)")
                           .arg(makris_))
                  .toString(),
              "12/2026=400.0 01/2027=300.0");
    EXPECT_EQ(db_value(QString("SELECT payment_method || '|' || payment_date FROM payments WHERE contract_id = %1")
                           .arg(alexiou_))
                  .toString(),
              "bank_transfer|04/01/2027");
    EXPECT_EQ(db_value(QString("SELECT COUNT(*) FROM payments WHERE contract_id = %1").arg(konstantinou_)).toInt(), 0);

    // After recording, the window shows those lines as recorded; the
    // skipped one is still there to accept later.
    EXPECT_EQ(states[0].decision, Decision::Recorded);
    EXPECT_EQ(states[4].decision, Decision::Recorded);
    EXPECT_EQ(states[1].decision, Decision::Skipped);
    EXPECT_EQ(cell(0, 4), "Ήδη καταχωρημένη");

    // A second window on the same file: nothing is offered twice.
    StatementReviewDialog again(area_.get(), {});
    ASSERT_TRUE(again.load_file(fixture("january_camt053.xml")));
    int recorded = 0;
    for (const auto& s : again.states()) recorded += s.decision == Decision::Recorded;
    EXPECT_EQ(recorded, 5);
    new_messages();
    DialogScript::push_yes();
    again.record_accepted();  // only Konstantinou's line, certain again
    EXPECT_EQ(payments(), before + 8);
}

TEST_F(StatementReviewTest, CsvNeedsAMappingMadeInItsWindow) {
    // A first file with a choice on its first line, then the CSV is asked for.
    ASSERT_TRUE(dialog_->load_file(fixture("january_camt053.xml")));
    dialog_->select_line(0);
    dialog_->skip_selected();
    new_messages();
    EXPECT_FALSE(dialog_->load_file(fixture("january.csv")));
    ASSERT_EQ(DialogScript::messages().size(), 1);
    EXPECT_EQ(DialogScript::messages()[0].kind, DialogKind::Warning);

    StatementMappingDialog mapping(dialog_, std::nullopt);
    new_messages();
    mapping.save();  // no name: refused
    EXPECT_EQ(DialogScript::messages().size(), 1);
    mapping.field("name")->setText("Τράπεζα Δοκιμών");
    mapping.field("date")->setText("Ημερομηνία");
    mapping.field("description")->setText("Περιγραφή");
    mapping.field("amount")->setText("Ποσό");
    mapping.field("currency")->setText("Νόμισμα");
    mapping.field("reference")->setText("Αιτιολογία");
    mapping.save();
    EXPECT_EQ(mapping.result(), QDialog::Accepted);
    dialog_->reload_mapping_names();
    dialog_->mapping_combo()->setCurrentIndex(dialog_->mapping_combo()->findText("Τράπεζα Δοκιμών"));
    ASSERT_TRUE(dialog_->load_file(fixture("january.csv")));
    EXPECT_EQ(dialog_->table()->row_count(), 8);
    EXPECT_EQ(dialog_->proposals()[1].outcome, MatchOutcome::Certain);
    // The other file's choices did not come along.
    EXPECT_EQ(dialog_->states()[0].decision, Decision::Accepted);
}

TEST_F(StatementReviewTest, EnglishInterfaceShowsNoGreekLetters) {
    set_language("en");
    StatementReviewDialog english(area_.get(), {});
    english.show();
    ASSERT_TRUE(english.load_file(fixture("january_camt053.xml")));
    english.select_line(2);
    EXPECT_EQ(greek_interface_texts(&english, {"statement_contract_combo"}), QStringList());
    for (int row = 0; row < english.table()->row_count(); ++row)
        for (int column : {4, 7, 8}) {
            const QString text = tr_text(english.table()->table_model()->index(row, column).data().toString());
            EXPECT_FALSE(has_greek_letters(text)) << text.toStdString();
        }
    StatementMappingDialog mapping(&english, std::nullopt);
    EXPECT_EQ(greek_interface_texts(&mapping), QStringList());
}

}  // namespace
