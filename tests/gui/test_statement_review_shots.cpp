// Screenshots of the bank statement review window in both languages and
// both screen sizes, over a small portfolio and the hand-written camt
// statement of the tests (every kind of proposal shows), with one line
// being changed in the editor:
//   zelvanor_gui_shots --gtest_also_run_disabled_tests --gtest_filter='*StatementReviewShots*'
// The PNG files land in the shots folder of the source tree.
#include "database/clock.h"
#include "languages/language.h"
#include "screens/statement_review.h"
#include "support/fixtures.h"
#include "support/page_test.h"
#include "shots_folder.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>

namespace {

class StatementReviewShots : public PageTest {};

TEST_F(StatementReviewShots, DISABLED_StatementReviewShots) {
    set_clock(QDateTime(QDate(2027, 1, 15), QTime(10, 0)));
    const QVariantMap terms{{"start_date", "01/12/2026"}, {"end_date", "30/11/2027"}};
    auto contract = [&](const QString& code, const QString& name, double rent, const QVariantMap& extra = {}) {
        QVariantMap fields = terms;
        fields["monthly_rent"] = rent;
        return insert_contract(insert_property(code, {{"address", "Οδός Ερμού " + code}}), insert_tenant(name, extra), fields);
    };
    const qint64 first = contract("APT1", "Γιώργος Παπαδόπουλος", 500);
    contract("APT2", "Μαρία Κωνσταντίνου", 450);
    contract("SH3", "Δημήτρης Αλεξίου", 600);
    contract("OF4", "Ελένη Ιωαννίδου", 800, {{"company_name", "Ερμής Α.Ε."}});
    const qint64 makris = contract("P5", "Νίκος Μακρής", 700);
    contract("P6", "Κώστας Ζαφειρίου", 700);
    contract("APT7", "Χρήστος Οικονόμου", 350);
    insert_payment(first, "12/2026", 500);

    const QString folder = shots_folder();
    const QString statement = QStringLiteral(ZELVANOR_SOURCE_DIR "/tests/data/statements/january_camt053.xml");
    for (const QString language : {"el", "en"}) {
        set_language(language);
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            StatementReviewDialog dialog(nullptr, {});
            dialog.resize(size);
            dialog.show();
            ASSERT_TRUE(dialog.load_file(statement));
            dialog.select_line(4);
            dialog.contract_combo()->setCurrentIndex(dialog.contract_combo()->findData(makris));
            dialog.months_edit()->setText("12/2026=400,00; 01/2027");
            QCoreApplication::processEvents();
            const QString name = QStringLiteral("statement_review_%1_%2x%3.png").arg(language).arg(size.width()).arg(size.height());
            EXPECT_TRUE(dialog.grab().toImage().save(QDir(folder).filePath(name)));
        }
        StatementMappingDialog mapping(nullptr, std::nullopt);
        mapping.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(mapping.grab().toImage().save(QDir(folder).filePath("statement_mapping_" + language + ".png")));
    }
    reset_clock();
}

}  // namespace
