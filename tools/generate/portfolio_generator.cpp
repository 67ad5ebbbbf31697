/*
 * Builds a made-up rental portfolio from a seed and writes it as a SQLite database. Planner first
 * decides properties, tenants and chains of successive contracts in memory; Writer then inserts
 * them and adds terms, payments, expenses, bank links and the owner's settings. Both draw from one
 * Random, so the order of the draws is part of the result and a changed order gives another
 * portfolio for the same seed. generate_portfolio checks the options, fills a temporary file
 * inside one transaction and renames it to the target. run_generate wraps this for the command
 * line and turns failures into exit codes.
 */
#include "generate/portfolio_generator.h"

#include "database/charges.h"
#include "database/connection.h"
#include "database/contract_months.h"
#include "database/dates.h"
#include "database/money.h"
#include "database/paths.h"
#include "database/schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Random choices. std::uniform_int_distribution may give other numbers on
// another standard library; rejection sampling on the raw engine output does
// not, so a seed means the same portfolio everywhere.
class Random {
public:
    // The C++ standard fixes the output sequence of mt19937_64 for a given seed, which is what
    // makes the results repeatable across libraries.
    explicit Random(quint64 seed) : engine_(seed) {}

    // A whole number in [low, high], every value equally likely.
    qint64 range(qint64 low, qint64 high) {
        // An empty or single-value range returns low without drawing, so it does not advance the
        // engine.
        if (high <= low) return low;
        const quint64 span = static_cast<quint64>(high - low) + 1;
        // The largest multiple of span that fits. Draws at or above it are repeated, because x %
        // span would otherwise favour the low remainders. For a span of 100 the engine's maximum
        // ends in 615 and the limit in 600, so just the top 16 values are rejected.
        const quint64 limit = std::mt19937_64::max() - (std::mt19937_64::max() % span);
        quint64 x = engine_();
        while (x >= limit) x = engine_();
        return low + static_cast<qint64>(x % span);
    }
    // The draw is 0 to 99, so 30 is true for 0 to 29. A draw is used up whatever the percentage.
    bool chance(int percent) { return range(0, 99) < percent; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        // The list must not be empty: range(0, -1) would return 0, which is already past the end
        // of an empty vector.
        return items[static_cast<size_t>(range(0, static_cast<qint64>(items.size()) - 1))];
    }
    // An index chosen by whole-number weights.
    int weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int w : weights) total += w;
        // The roll is reduced by each weight it passes. With weights 55, 30 and 15 a roll of 60 is
        // not below 55, becomes 5, is below 30 and gives index 1. The weights need not add up to
        // 100.
        qint64 roll = range(0, total - 1);
        for (size_t i = 0; i < weights.size(); ++i) {
            if (roll < weights[i]) return static_cast<int>(i);
            roll -= weights[i];
        }
        // With positive weights the loop returns before this. A total of zero ends here and gives
        // the last index.
        return static_cast<int>(weights.size()) - 1;
    }
    // Built as text and not as a number, so leading zeros are kept and the length is exactly
    // count.
    QString digits(int count) {
        QString text;
        for (int i = 0; i < count; ++i) text += QChar('0' + static_cast<int>(range(0, 9)));
        return text;
    }

private:
    // The single source of randomness for the plan and for the writing. Adding, removing or moving
    // one draw shifts every later one, and so changes the database that a seed stands for.
    std::mt19937_64 engine_;
};

// A value with its relative weight, so that a table of odds can be read and edited pair by pair.
template <class T>
struct Choice {
    T value;
    int weight;
};

// Splits off the weights, draws an index from them and returns a copy of the value at that index.
// The list must not be empty.
template <class T>
T choose(Random& random, const std::vector<Choice<T>>& choices) {
    std::vector<int> weights;
    for (const auto& c : choices) weights.push_back(c.weight);
    return choices[static_cast<size_t>(random.weighted(weights))].value;
}

// ---------------------------------------------------------------------------
// Names, places and texts: Greek mostly, Latin now and then, as a Greek
// landlord's records are.

struct Surname {
    // Both forms are kept because a Greek surname can change with gender; greek_person picks the
    // form that fits the first name. Where the two are equal the name has one form for both.
    const char* male;
    const char* female;
};

const std::vector<Surname> GREEK_SURNAMES = {
    {"Παπαδόπουλος", "Παπαδοπούλου"}, {"Νικολάου", "Νικολάου"},     {"Γεωργίου", "Γεωργίου"},
    {"Κωνσταντίνου", "Κωνσταντίνου"}, {"Δημητρίου", "Δημητρίου"},   {"Ιωάννου", "Ιωάννου"},
    {"Παπαδάκης", "Παπαδάκη"},        {"Βασιλείου", "Βασιλείου"},   {"Οικονόμου", "Οικονόμου"},
    {"Μακρής", "Μακρή"},              {"Αντωνίου", "Αντωνίου"},     {"Καραγιάννης", "Καραγιάννη"},
    {"Αθανασίου", "Αθανασίου"},       {"Πετρόπουλος", "Πετροπούλου"}, {"Σταματόπουλος", "Σταματοπούλου"},
    {"Χριστοδούλου", "Χριστοδούλου"}, {"Λαμπρόπουλος", "Λαμπροπούλου"}, {"Ζαχαρίου", "Ζαχαρίου"},
    {"Κατσαρός", "Κατσαρού"},         {"Μαυρίδης", "Μαυρίδου"},     {"Τσακίρης", "Τσακίρη"},
    {"Αλεξίου", "Αλεξίου"},           {"Φραγκιαδάκης", "Φραγκιαδάκη"}, {"Ψαρράς", "Ψαρρά"},
};
const std::vector<const char*> GREEK_MALE = {"Γιώργος", "Νίκος", "Κώστας", "Δημήτρης", "Γιάννης", "Παναγιώτης",
                                              "Βασίλης", "Χρήστος", "Αντώνης", "Σπύρος", "Μιχάλης", "Θανάσης",
                                              "Ευάγγελος", "Στέλιος", "Άγγελος"};
const std::vector<const char*> GREEK_FEMALE = {"Μαρία", "Ελένη", "Κατερίνα", "Βασιλική", "Σοφία", "Αγγελική",
                                                "Γεωργία", "Δήμητρα", "Ευτυχία", "Χριστίνα", "Ιωάννα", "Φωτεινή",
                                                "Αναστασία", "Ζωή", "Ειρήνη"};
// Greek names as some tenants write them in Latin letters, and foreign tenants.
const std::vector<const char*> LATIN_NAMES = {
    "Georgios Papadopoulos", "Maria Nikolaou",  "Konstantinos Dimitriou", "Eleni Georgiou",
    "Nikolaos Ioannou",      "Sofia Makri",     "John Miller",            "Anna Schmidt",
    "Luca Bianchi",          "Marta Kowalska",  "Pierre Dubois",          "Olga Ivanova",
    "Ahmed Hassan",          "Emma Johansson",  "Carlos Fernández",       "Ioanna Petrou",
};
const std::vector<const char*> COMPANY_STEMS = {"Αιγαίο", "Ολυμπος", "Ερμής", "Πήγασος", "Αρκάδι", "Ilios",
                                                 "Nostos", "Kyma", "Delta Trade", "Meltemi", "Λευκός Πύργος",
                                                 "Astra Software", "Καφέ Πλάτανος", "Φαρμακείο Υγεία"};
const std::vector<const char*> COMPANY_FORMS = {"Α.Ε.", "Ε.Π.Ε.", "Ι.Κ.Ε.", "Ο.Ε.", "& Σια Ε.Ε.", "S.A.", "Ltd",
                                                 "IKE"};

const std::vector<const char*> GREEK_STREETS = {
    "Ερμού", "Πατησίων", "Σταδίου", "Ακαδημίας", "Τσιμισκή", "Εγνατίας", "Κηφισίας", "Αγίου Δημητρίου",
    "Μαιζώνος", "Κορίνθου", "25ης Μαρτίου", "Ελευθερίου Βενιζέλου", "Ομήρου", "Αριστοτέλους",
    "Λεωφ. Συγγρού", "Αγίας Σοφίας", "Παπαναστασίου", "Ηρώων Πολυτεχνείου", "Καραϊσκάκη", "Θησέως"};
const std::vector<const char*> GREEK_CITIES = {"Αθήνα", "Θεσσαλονίκη", "Πάτρα", "Ηράκλειο", "Λάρισα", "Βόλος",
                                                "Ιωάννινα", "Χαλάνδρι", "Μαρούσι", "Πειραιάς", "Καλαμάτα",
                                                "Γλυφάδα", "Καλαμαριά", "Χανιά"};
const std::vector<const char*> LATIN_STREETS = {"Ermou", "Patision", "Tsimiski", "Egnatias", "Kifisias",
                                                 "Maizonos", "Omirou", "Thiseos"};
const std::vector<const char*> LATIN_CITIES = {"Athens", "Thessaloniki", "Patras", "Heraklion", "Larissa",
                                                "Volos", "Chania"};

// The position in this list is the type_index of plan_property. The two prefix lists, the areas,
// the rents and the weights there all run in this order, so a new type needs an entry in each of
// them.
const std::vector<const char*> PROPERTY_TYPES = {"apartment", "house",   "office", "shop",
                                                  "warehouse", "parking", "plot",   "other"};
// Same order as the weights 60, 15, 15 and 10 in settle_property_statuses.
const std::vector<const char*> IDLE_STATUSES = {"available", "renovation", "maintenance", "unavailable"};
// Nine classes, matched by position with the nine weights in plan_property.
const std::vector<const char*> ENERGY_CLASSES = {"A+", "A", "B+", "B", "C", "D", "E", "F", "G"};
const std::vector<const char*> FLOORS = {"Ισόγειο", "1ος", "2ος", "3ος", "4ος", "5ος", "Υπόγειο", "-1",
                                          "1",       "2",   "3",   "Ημιώροφος", "Ground floor", "Ρετιρέ"};

// The position selects the amount range in write_expenses, which also draws its index from 0 to 6,
// so the length is fixed in three places.
const std::vector<const char*> EXPENSE_CATEGORIES = {
    "Επισκευές / Συντήρηση", "Ασφάλιστρα", "Αμοιβές διαχείρισης / μεσιτικά", "Τόκοι δανείου",
    "Ενεργειακό Πιστοποιητικό / Έλεγχοι", "Κοινόχρηστα", "Λοιπά"};
// The empty entries are there for their odds: 3 of the 13 texts leave an expense without a note.
const std::vector<const char*> EXPENSE_NOTES = {
    "", "", "", "Αλλαγή θερμοσίφωνα", "Βάψιμο σαλονιού", "Ετήσιο ασφαλιστήριο", "Μεσιτικά νέου μισθωτή",
    "Service λέβητα", "Επισκευή κουφωμάτων", "Plumber - kitchen leak", "Κοινόχρηστα τριμήνου",
    "Νέο πιστοποιητικό ΠΕΑ", "Αλλαγή κλειδαριάς"};

// write_payments gives these six methods weights by position and also draws an index from 0 to 5.
// add_payment compares some of the names as text to decide about a reference number.
const std::vector<const char*> PAYMENT_METHODS = {"bank_deposit", "cash", "card", "standing_order",
                                                   "bank_transfer", "other"};
const std::vector<const char*> PAYMENT_NOTES = {"Μέσω e-banking", "Πλήρωσε ο σύζυγος", "Paid in advance",
                                                 "Υπόλοιπο με την επόμενη δόση", "Με καθυστέρηση",
                                                 "Κατάθεση στο ταμείο", "Transfer from abroad"};
const std::vector<const char*> CONTRACT_NOTES = {
    "Ανανέωση με τους ίδιους όρους", "Ο μισθωτής αναλαμβάνει τα κοινόχρηστα", "Επιτρέπονται κατοικίδια",
    "Includes storage room", "Επίπλωση: πλήρης", "Θέρμανση με ατομικό λέβητα",
    "Εγγύηση σε δύο δόσεις", "Company lease - invoices monthly"};
const std::vector<const char*> FREE_TEXT_ENDS = {"Αορίστου χρόνου", "έως την πώληση", "until further notice",
                                                  "31 Δεκεμβρίου 2027"};

// ---------------------------------------------------------------------------
// The plan: every record decided in memory first (the property's status
// depends on its contracts), then written in one pass.

enum class Pin {
    // No fixed date: the contract's dates are left to chance.
    None,
    EndsToday,
    EndsYesterday,
    EndsIn30,
    EndsIn31,
    EndsIn60,
    EndsIn61,
    StartsToday,
    StartsNextWeek,
    StartsIn90
};
// Chain number i takes entry i, so these boundary dates appear from the first chains onwards. A
// portfolio with fewer current chains than entries shows only the front of the list.
const std::vector<Pin> PINNED = {Pin::EndsToday,   Pin::EndsYesterday, Pin::EndsIn30,
                                 Pin::EndsIn31,    Pin::EndsIn60,      Pin::EndsIn61,
                                 Pin::StartsToday, Pin::StartsNextWeek, Pin::StartsIn90};

// How a tenant pays the months before the current one. plan_chains casts a weighted index straight
// to this type, so the order must match its six weights.
enum class Habit { Exact, Split, Partial, Overpaid, CentsShort, Missing };

// A text left null is stored as NULL, while an empty one would be stored as "". That is why
// plan_property assigns just the fields that have a value.
struct PlannedProperty {
    QString code, type, address, floor, status, notes, atak, kaek, cert_issue, cert_expiry, cert_class;
    std::optional<double> square_meters;
    QDate created;
    double rent_level = 0.0;  // a typical monthly rent for the unit
};

// is_company is not written to the database. It only steers which tenants are likely to rent a
// second unit.
struct PlannedTenant {
    QString full_name, company, tax_number, phone, email, address, notes;
    bool is_company = false;
};

// The code plans and computes with the two dates; the texts are what goes into the contract's row,
// and may be empty or unreadable on purpose.
struct PlannedContract {
    QDate start, end;  // the real dates; the stored texts may be older forms
    QString start_text, end_text;
    Pin pin = Pin::None;
};

// Successive contracts of one tenant in one property. Both numbers are positions in the planner's
// vectors, not database ids; the writer translates them when it inserts.
struct Chain {
    int property = 0;
    int tenant = 0;
    Habit habit = Habit::Exact;
    std::vector<PlannedContract> contracts;  // oldest first
};

// Gives the time stamp text of the created_at columns, padded to fixed width: 5 March 2024 with
// hour 9 and minute 7 becomes "2024-03-05 09:07:00".
QString stamp(const QDate& date, int hour, int minute = 0) {
    return QStringLiteral("%1 %2:%3:00")
        .arg(date.toString("yyyy-MM-dd"))
        .arg(hour, 2, 10, QChar('0'))
        .arg(minute, 2, 10, QChar('0'));
}

// Holds the whole plan before anything is stored. plan() must run once before the three public
// vectors are read.
class Planner {
public:
    explicit Planner(const GenerateOptions& options) : random_(options.seed), today_(options.today), k_(options.contracts) {}

    void plan() {
        // Fewer units and tenants than contracts, so some are used more than once. For 10
        // contracts 7.5 rounds to 8 properties; the lower bound of 1 keeps the later index
        // arithmetic from dividing by zero.
        const int property_count = std::max(1, static_cast<int>(std::lround(0.75 * k_)));
        const int tenant_count = std::max(1, static_cast<int>(std::lround(0.65 * k_)));
        for (int i = 0; i < property_count; ++i) properties.push_back(plan_property(i));
        for (int i = 0; i < tenant_count; ++i) tenants.push_back(plan_tenant());
        // Needs the finished tenants, as it looks at is_company when it shares out further units.
        plan_chains(property_count, tenant_count);
        // Comes last because a status depends on all the contracts of the unit.
        settle_property_statuses(property_count);
    }

    // Hands out the generator itself, not a copy, so the writer carries on where the plan stopped.
    Random& random() { return random_; }

    std::vector<PlannedProperty> properties;
    std::vector<PlannedTenant> tenants;
    std::vector<Chain> chains;

private:
    QString greek_person() {
        const Surname& s = random_.pick(GREEK_SURNAMES);
        if (random_.chance(50)) return QString::fromUtf8(random_.pick(GREEK_MALE)) + " " + QString::fromUtf8(s.male);
        return QString::fromUtf8(random_.pick(GREEK_FEMALE)) + " " + QString::fromUtf8(s.female);
    }

    // The postal code is added to Greek addresses only, and to one in five of them.
    QString address() {
        if (random_.chance(12))
            return QStringLiteral("%1 %2, %3")
                .arg(QString::fromUtf8(random_.pick(LATIN_STREETS)))
                .arg(random_.range(1, 180))
                .arg(QString::fromUtf8(random_.pick(LATIN_CITIES)));
        QString text = QStringLiteral("%1 %2, %3")
                           .arg(QString::fromUtf8(random_.pick(GREEK_STREETS)))
                           .arg(random_.range(1, 220))
                           .arg(QString::fromUtf8(random_.pick(GREEK_CITIES)));
        if (random_.chance(20)) text += QStringLiteral(", ΤΚ %1").arg(random_.range(10431, 85100));
        return text;
    }

    PlannedProperty plan_property(int index) {
        PlannedProperty p;
        // The first units cover every type, so even a small portfolio shows all.
        const int type_index = index < static_cast<int>(PROPERTY_TYPES.size())
                                   ? index
                                   : random_.weighted({50, 10, 10, 10, 5, 8, 3, 4});
        p.type = PROPERTY_TYPES[static_cast<size_t>(type_index)];
        static const std::vector<const char*> greek_prefix = {"Α", "Μ", "ΓΡ", "ΚΑΤ", "ΑΠ", "Θ", "ΟΙΚ", "Χ"};
        static const std::vector<const char*> latin_prefix = {"APT", "H", "OF", "SH", "W", "P", "PL", "X"};
        // The number differs for every unit and no prefix holds a digit, so two codes can't be
        // equal whichever form is drawn. The fifth unit, a warehouse, may be "ΑΠ5", "ΑΠ-005",
        // "W-0005" or "W5".
        const int number = index + 1;
        switch (random_.range(0, 3)) {
        case 0: p.code = QStringLiteral("%1%2").arg(QString::fromUtf8(greek_prefix[type_index])).arg(number); break;
        case 1: p.code = QStringLiteral("%1-%2").arg(QString::fromUtf8(greek_prefix[type_index])).arg(number, 3, 10, QChar('0')); break;
        case 2: p.code = QStringLiteral("%1-%2").arg(QString::fromUtf8(latin_prefix[type_index])).arg(number, 4, 10, QChar('0')); break;
        default: p.code = QStringLiteral("%1%2").arg(QString::fromUtf8(latin_prefix[type_index])).arg(number); break;
        }
        p.address = address();
        if (p.type != "plot" && random_.chance(85)) p.floor = QString::fromUtf8(random_.pick(FLOORS));
        // Smallest and largest area in whole square metres, by type_index.
        static const std::vector<std::pair<int, int>> areas = {{35, 140}, {70, 260}, {25, 400}, {20, 350},
                                                               {10, 600}, {10, 18},  {200, 4000}, {5, 80}};
        // One unit in ten has no area at all. Of the others three in ten get one decimal, drawn in
        // tenths: a parking space uses 100 to 180 and may come out as 13.7.
        if (random_.chance(90)) {
            const auto [low, high] = areas[static_cast<size_t>(type_index)];
            p.square_meters = random_.chance(30) ? random_.range(low * 10, high * 10) / 10.0
                                                 : static_cast<double>(random_.range(low, high));
        }
        static const std::vector<std::pair<int, int>> rents = {{280, 1100}, {500, 1800}, {400, 2500}, {600, 4000},
                                                               {120, 600},  {40, 150},   {150, 1200}, {100, 800}};
        const auto [low, high] = rents[static_cast<size_t>(type_index)];
        // Drawn in steps of five so that rents look agreed and not computed: an apartment draws 56
        // to 220, which gives 280 to 1100.
        p.rent_level = static_cast<double>(random_.range(low / 5, high / 5) * 5);
        if (random_.chance(20)) p.notes = random_.chance(50) ? "Με αποθήκη" : "Renovated kitchen";
        // ATAK and KAEK on some; the energy certificate on most buildings,
        // with expiry dates spread around today so the notices have work.
        if (random_.chance(60)) p.atak = random_.digits(random_.chance(80) ? 9 : 8);
        if (random_.chance(45)) p.kaek = random_.digits(12);
        if (p.type != "plot" && p.type != "parking" && (index < 2 || random_.chance(70))) {
            // The first unit's certificate expires within the notice period
            // and the second's has just expired, whatever the size; the rest
            // are spread, a quarter of them within three months of today.
            QDate expiry = random_.chance(25) ? today_.addDays(random_.range(-90, 90))
                                              : today_.addDays(random_.range(-400, 3650));
            // Units 0 and 1 are sure to get here, since their types are apartment and house and
            // index < 2 skips the chance above.
            if (index == 0) expiry = today_.addDays(20);
            if (index == 1) expiry = today_.addDays(-10);
            p.cert_expiry = date_text(expiry);
            // The issue date is derived from the expiry, ten years back, so the pair agrees even
            // where the expiry was overridden.
            p.cert_issue = date_text(add_years(expiry, -10));
            p.cert_class = ENERGY_CLASSES[static_cast<size_t>(random_.weighted({3, 5, 8, 12, 15, 18, 15, 12, 12}))];
        }
        p.created = today_.addDays(-random_.range(0, 9 * 365));
        return p;
    }

    PlannedTenant plan_tenant() {
        PlannedTenant t;
        const int kind = random_.weighted({70, 12, 12, 6});  // Greek, Latin, company, company without a name
        // A kind matches one way of naming the tenant. For a company without a contact the name
        // stays null here, and write_tenants stores it as an empty text.
        if (kind == 0) t.full_name = greek_person();
        if (kind == 1) t.full_name = QString::fromUtf8(random_.pick(LATIN_NAMES));
        if (kind >= 2) {
            t.is_company = true;
            t.company = QString::fromUtf8(random_.pick(COMPANY_STEMS)) + " " +
                        QString::fromUtf8(random_.pick(COMPANY_FORMS));
            // A company's contact person, or nothing in the name field.
            t.full_name = kind == 2 ? greek_person() : QString();
        }
        if (random_.chance(85)) t.tax_number = random_.digits(9);
        // Both forms have ten digits: "69" with eight more, or "2" with nine.
        if (random_.chance(90))
            t.phone = random_.chance(70) ? "69" + random_.digits(8) : "2" + random_.digits(9);
        // The domains are ones reserved for examples, so no generated address reaches a real
        // mailbox. The numbers are not checked for repeats.
        if (random_.chance(55)) {
            static const std::vector<const char*> domains = {"example.gr", "mail.example.com", "example.net"};
            t.email = QStringLiteral("tenant%1@%2").arg(random_.range(100, 99999)).arg(QString::fromUtf8(random_.pick(domains)));
        }
        if (random_.chance(50)) t.address = address();
        if (random_.chance(10)) t.notes = random_.chance(50) ? "Πληρώνει με πάγια εντολή" : "Prefers email";
        return t;
    }

    // Returns the length of one contract in months. It is drawn anew for each contract, so
    // renewals in a chain may differ in length.
    int contract_months() {
        // Three years is the legal minimum for a home; shops and offices sign
        // for longer; short lets are rare.
        return choose<int>(random_, {{36, 40}, {60, 15}, {48, 8}, {72, 6}, {108, 6}, {144, 10}, {24, 7},
                                     {12, 5}, {6, 3}});
    }

    // The day stays at 28 or below so that it exists in every month; latest_contract puts it into
    // a QDate without checking further.
    int start_day() {
        if (random_.chance(70)) return 1;
        return static_cast<int>(random_.range(2, 28));
    }

    // The latest contract of a chain, by its category; earlier renewals are
    // laid out before it, each ending the day before the next one starts.
    PlannedContract latest_contract(Pin pin, std::optional<QDate> ends_before) {
        // The first rule that applies decides the dates: a pin, then ends_before for an older
        // tenancy, then a weighted category. The length is drawn before that in all cases.
        PlannedContract c;
        c.pin = pin;
        const int months = contract_months();
        // Works back from the last day. A contract of 36 months ending on 31/12/2025 takes
        // 01/01/2026, goes back 36 months and starts on 01/01/2023.
        auto ending = [&](const QDate& end) {
            c.end = end;
            c.start = end.addDays(1).addMonths(-months);
        };
        // Works forward from the first day. Twelve months from 15/03/2024 reach 15/03/2025, and
        // the last day is the one before, 14/03/2025.
        auto starting = [&](const QDate& start) {
            c.start = start;
            c.end = start.addMonths(months).addDays(-1);
        };
        switch (pin) {
        case Pin::EndsToday: ending(today_); return c;
        case Pin::EndsYesterday: ending(today_.addDays(-1)); return c;
        case Pin::EndsIn30: ending(today_.addDays(30)); return c;
        case Pin::EndsIn31: ending(today_.addDays(31)); return c;
        case Pin::EndsIn60: ending(today_.addDays(60)); return c;
        case Pin::EndsIn61: ending(today_.addDays(61)); return c;
        case Pin::StartsToday: starting(today_); return c;
        case Pin::StartsNextWeek: starting(today_.addDays(7)); return c;
        case Pin::StartsIn90: starting(today_.addDays(90)); return c;
        case Pin::None: break;
        }
        // ends_before is the earliest start planned so far in the unit. Ending 1 to 150 days
        // before it leaves a gap between the tenancies and rules out an overlap.
        if (ends_before) {
            ending(ends_before->addDays(-random_.range(1, 150)));
            return c;
        }
        const int category = random_.weighted({68, 26, 6});  // running, ended, starting later
        if (category == 0) {
            // At most months - 1 have passed, so the contract still covers today.
            const int elapsed = static_cast<int>(random_.range(0, months - 1));
            QDate start = add_months(today_, -elapsed);
            start = QDate(start.year(), start.month(), start_day());
            // Needed when elapsed is 0 and the drawn day lies ahead. With today 10/06/2025 and day
            // 20 the start would be 20/06/2025; one month back makes it 20/05/2025, and the
            // contract is running.
            if (start > today_) start = start.addMonths(-1);
            starting(start);
        } else if (category == 1) {
            // At least ten days back, so a random end does not crowd the pinned ones around today.
            ending(today_.addDays(-random_.range(10, 8 * 365)));
        } else {
            // One to five months ahead, so even the first day of the drawn month lies after today.
            const QDate start = add_months(today_, static_cast<int>(random_.range(1, 5)));
            starting(QDate(start.year(), start.month(), start_day()));
        }
        return c;
    }

    // Deals out the contracts as chains over units and tenants. Chains are planned from the newest
    // tenancy of a unit to its older ones, because an older one must end before what is already
    // there.
    void plan_chains(int property_count, int tenant_count) {
        std::vector<int> lengths;
        // Cuts the number of contracts into chains of one to three. Capping at what is left makes
        // the lengths add up exactly: for 10, draws of 2, 1, 3, 3 and 3 become 2, 1, 3, 3 and 1.
        for (int left = k_; left > 0;) {
            const int length = std::min(left, 1 + random_.weighted({55, 30, 15}));
            lengths.push_back(length);
            left -= length;
        }
        const int chain_count = static_cast<int>(lengths.size());
        // Most units hold one tenancy; the chains beyond them are the older
        // tenancies of the first units, ended before the later tenant came.
        const int occupied = std::min(chain_count, std::max(1, static_cast<int>(std::lround(property_count * 0.7))));
        // About 8 per cent of the tenants are held back and keep no contract, so the data has such
        // tenants too. For 13 tenants 11.96 rounds to 12.
        const int first_tenants = std::min(chain_count, std::max(1, static_cast<int>(std::lround(tenant_count * 0.92))));
        // Start of the oldest contract so far in each occupied unit. The first round of chains
        // fills every entry before an older chain reads one.
        std::vector<QDate> earliest_start(static_cast<size_t>(occupied));
        for (int i = 0; i < chain_count; ++i) {
            Chain chain;
            // With 6 occupied units chains 0 to 5 are the latest tenancies, and chains 6 to 8 the
            // older ones of units 0 to 2.
            chain.property = i % occupied;
            const bool older = i >= occupied;
            if (i < first_tenants) {
                chain.tenant = i;
            } else {
                // A tenant renting a second unit: mostly companies.
                chain.tenant = static_cast<int>(random_.range(0, first_tenants - 1));
                // Up to four new draws while the tenant is a person, which favours companies
                // without demanding one, so the loop ends even if there are none.
                for (int tries = 0; tries < 4 && !tenants[static_cast<size_t>(chain.tenant)].is_company; ++tries)
                    chain.tenant = static_cast<int>(random_.range(0, first_tenants - 1));
            }
            chain.habit = static_cast<Habit>(random_.weighted({36, 26, 8, 6, 9, 15}));
            // Older tenancies get no pin, as their end is bound by the tenancy that follows.
            const Pin pin = (!older && i < static_cast<int>(PINNED.size())) ? PINNED[static_cast<size_t>(i)] : Pin::None;
            const std::optional<QDate> before =
                older ? std::optional<QDate>(earliest_start[static_cast<size_t>(chain.property)]) : std::nullopt;
            // Collected from the newest contract to the oldest, since each renewal's date fixes
            // the end of the one before it.
            std::vector<PlannedContract> backwards = {latest_contract(pin, before)};
            for (int n = 1; n < lengths[static_cast<size_t>(i)]; ++n) {
                PlannedContract earlier;
                // The earlier contract ends the day before the next one starts, so a chain has
                // neither gaps nor overlaps.
                earlier.end = backwards.back().start.addDays(-1);
                earlier.start = earlier.end.addDays(1).addMonths(-contract_months());
                backwards.push_back(earlier);
            }
            // Turned round here, because the writer derives each renewal's rent and deposit from
            // the contract before it and needs the oldest first.
            chain.contracts.assign(backwards.rbegin(), backwards.rend());
            // After the reversal the front is the earliest contract, the bound for the next older
            // tenancy in this unit.
            earliest_start[static_cast<size_t>(chain.property)] = chain.contracts.front().start;
            // Runs after all the dates are fixed, so an odd text has no influence on how the
            // contracts are laid out.
            for (PlannedContract& c : chain.contracts) stored_dates(c);
            chains.push_back(std::move(chain));
        }
    }

    // The stored date texts: DD/MM/YYYY, except for a few per cent in the
    // forms that older databases hold. The pinned cases stay readable.
    void stored_dates(PlannedContract& c) {
        c.start_text = date_text(c.start);
        c.end_text = date_text(c.end);
        if (c.pin != Pin::None) return;
        if (random_.chance(5)) {
            // The counter goes through the five forms in turn instead of drawing one, so five odd
            // starts are enough to show them all.
            switch (odd_start_++ % 5) {
            case 0: c.start_text = ""; break;
            case 1: c.start_text = "31/02/2024"; break;
            case 2: c.start_text = c.start.toString("yyyy-MM-dd"); break;
            case 3: c.start_text = c.start.toString("dd.MM.yyyy"); break;
            default: c.start_text = c.start.toString("d/M/yyyy"); break;
            }
        }
        if (random_.chance(3)) {
            // Counts separately from the odd starts. The first, fourth and seventh odd end are
            // empty, the ones between them are free text.
            if (odd_end_++ % 3 == 0) c.end_text = "";
            else c.end_text = QString::fromUtf8(random_.pick(FREE_TEXT_ENDS));
        }
    }

    // Marks the units that a contract covers today, first and last day included, and gives every
    // unit its status from that.
    void settle_property_statuses(int property_count) {
        std::vector<bool> let(static_cast<size_t>(property_count), false);
        for (const Chain& chain : chains)
            for (const PlannedContract& c : chain.contracts)
                if (c.start <= today_ && c.end >= today_) let[static_cast<size_t>(chain.property)] = true;
        int idle = 0;
        for (int i = 0; i < property_count; ++i) {
            PlannedProperty& p = properties[static_cast<size_t>(i)];
            // Six in a hundred let units still get an idle status, so the data also holds units
            // whose status disagrees with their contracts. A unit that is not let makes no draw
            // here.
            if (let[static_cast<size_t>(i)] && random_.chance(94)) {
                p.status = "rented";
            } else {
                // Every idle status shows up in turn before chance takes over.
                p.status = idle < static_cast<int>(IDLE_STATUSES.size())
                               ? IDLE_STATUSES[static_cast<size_t>(idle)]
                               : IDLE_STATUSES[static_cast<size_t>(random_.weighted({60, 15, 15, 10}))];
                ++idle;
            }
        }
    }

    // Must keep its state for the writer too, which goes on drawing from it after plan() is done.
    Random random_;
    QDate today_;
    int k_;
    int odd_start_ = 0;
    int odd_end_ = 0;
};

// ---------------------------------------------------------------------------
// Writing.

class Writer {
public:
    // Keeps references to the connection, the plan and its generator, so all three must outlive
    // the writer, and plan() must have been called before.
    Writer(SQLite::Database& db, Planner& plan, const QDate& today)
        : db_(db), plan_(plan), random_(plan.random()), today_(today) {}

    // Properties and tenants go first because contracts need their ids, and expenses need the
    // property ids. The order also fixes the sequence of draws.
    GenerateSummary write() {
        write_properties();
        write_tenants();
        write_contracts();
        write_expenses();
        write_bank_links_and_owner();
        return summary_;
    }

private:
    void write_properties() {
        SQLite::Statement q(db_,
            "INSERT INTO properties (code, property_type, address, floor, square_meters, status, notes, "
            "energy_certificate_path, atak_code, kaek_code, energy_certificate_issue_date, "
            "energy_certificate_expiry_date, energy_certificate_class, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?)");
        for (const PlannedProperty& p : plan_.properties) {
            // The one prepared statement serves all rows. In SQLite a reset keeps the old
            // bindings, so every column is bound each time, NULL included; a skipped one would
            // repeat the value of the row before.
            q.reset();
            q.bind(1, p.code.toStdString());
            q.bind(2, p.type.toStdString());
            q.bind(3, p.address.toStdString());
            bind_text_or_null(q, 4, p.floor);
            if (p.square_meters) q.bind(5, *p.square_meters); else q.bind(5);
            q.bind(6, p.status.toStdString());
            bind_text_or_null(q, 7, p.notes);
            // The certificate path is a literal NULL in the statement and takes no placeholder, so
            // the numbering goes from notes at 7 straight to the ATAK code at 8.
            bind_text_or_null(q, 8, p.atak);
            bind_text_or_null(q, 9, p.kaek);
            bind_text_or_null(q, 10, p.cert_issue);
            bind_text_or_null(q, 11, p.cert_expiry);
            bind_text_or_null(q, 12, p.cert_class);
            q.bind(13, stamp(p.created, 10).toStdString());
            q.exec();
            // Added in plan order, so position i holds the id of planned property i. The chains
            // rely on this.
            property_ids_.push_back(db_.getLastInsertRowid());
        }
        summary_.properties = static_cast<int>(plan_.properties.size());
    }

    void write_tenants() {
        SQLite::Statement q(db_,
            "INSERT INTO tenants (full_name, company_name, tax_number, phone, email, address, notes, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        for (const PlannedTenant& t : plan_.tenants) {
            q.reset();
            // Bound as text even when null, so a company without a contact person gets an empty
            // name and not NULL.
            q.bind(1, t.full_name.toStdString());
            bind_text_or_null(q, 2, t.company);
            bind_text_or_null(q, 3, t.tax_number);
            bind_text_or_null(q, 4, t.phone);
            bind_text_or_null(q, 5, t.email);
            bind_text_or_null(q, 6, t.address);
            bind_text_or_null(q, 7, t.notes);
            q.bind(8, stamp(today_.addDays(-random_.range(0, 9 * 365)), 11).toStdString());
            q.exec();
            tenant_ids_.push_back(db_.getLastInsertRowid());
        }
        summary_.tenants = static_cast<int>(plan_.tenants.size());
    }

    // Keeps the difference between no value and an empty text: a null QString becomes NULL, while
    // "" is stored as "".
    static void bind_text_or_null(SQLite::Statement& q, int index, const QString& text) {
        if (text.isNull()) q.bind(index);
        else q.bind(index, text.toStdString());
    }

    // The stored terms of one contract, as the contracts page (or an older
    // version of the program) would have written them.
    struct Terms {
        // Kept after the insert, since a renewal takes its rent and deposit from the terms before
        // it. A QVariant that is left unset stands for a value the record does not have.
        double rent = 0.0;
        QString increase_type;
        QVariant increase_value, frequency, first_increase;
        int duty_enabled = 0;
        double duty_rate = 3.6;
        double deposit = 0.0, deposit_months = 0.0, deposit_paid = 0.0;
        int adjusts = 0;
        QString notes;
    };

    // previous is null for the first contract of a chain, which starts from the unit's rent level.
    // A renewal builds on the terms it points to.
    Terms contract_terms(const PlannedProperty& property, const PlannedContract& c, const Terms* previous) {
        Terms t;
        // Raises the last rent by 0 to 8 per cent and rounds to the nearest five: 510 with 4 per
        // cent is 530.4, which becomes 530.
        t.rent = previous ? round_money(std::round(previous->rent * (1.0 + random_.range(0, 8) / 100.0) / 5.0) * 5.0)
                          : property.rent_level;
        // A few rents get 1 to 99 cents, so that sums and rounding are tried with amounts that are
        // not whole.
        if (random_.chance(8)) t.rent = round_money(t.rent + random_.range(1, 99) / 100.0);
        t.increase_type = choose<QString>(random_, {{"none", 20}, {"percentage", 35}, {"fixed", 10},
                                                    {"fixed_amount", 10}, {"fixed_schedule", 13}, {"scheduled", 12}});
        // The stored text may be one of several spellings, so the kind and not the text decides
        // which values are drawn.
        const IncreaseKind kind = increase_kind(t.increase_type);
        if (kind == IncreaseKind::Percentage)
            t.increase_value = choose<double>(random_, {{3, 35}, {2, 20}, {2.5, 15}, {4, 10}, {5, 8}, {0, 7}, {-1, 5}});
        else if (kind == IncreaseKind::FixedAmount)
            t.increase_value = choose<double>(random_, {{20, 30}, {10, 25}, {25, 15}, {50, 15}, {0, 8}, {-10, 7}});
        else
            t.increase_value = random_.chance(80) ? QVariant(0.0) : QVariant();
        // Here -1 is only a marker for no frequency and becomes an unset value below. A drawn 0 is
        // stored as 0, so both cases occur.
        static const std::vector<Choice<int>> frequencies = {{12, 55}, {6, 10}, {3, 6}, {1, 5}, {24, 10}, {0, 6}, {-1, 8}};
        const int frequency = choose(random_, frequencies);
        t.frequency = frequency < 0 ? QVariant() : QVariant(frequency);
        // First increase: empty (NULL or ""), a year after the start, some
        // other month, or written with one-digit day and month.
        switch (random_.weighted({30, 10, 35, 15, 10})) {
        case 0: break;
        case 1: t.first_increase = QString(""); break;
        case 2: t.first_increase = date_text(add_years(c.start, 1)); break;
        case 3: t.first_increase = date_text(c.start.addMonths(static_cast<int>(random_.range(6, 24)))); break;
        default: t.first_increase = add_years(c.start, 1).toString("d/M/yyyy"); break;
        }
        const bool business = property.type == "shop" || property.type == "office";
        t.duty_enabled = random_.chance(business ? 60 : 25) ? 1 : 0;
        // A rate is stored even where the duty is off, so a reader of the row has to look at the
        // switch and not at the rate alone.
        t.duty_rate = choose<double>(random_, t.duty_enabled ? std::vector<Choice<double>>{{3.6, 75}, {5, 15}, {0, 10}}
                                                             : std::vector<Choice<double>>{{3.6, 85}, {0, 8}, {5, 7}});
        // Deposits by months (the page's way) or by an agreed amount. The
        // page writes the paid deposit into `deposit` as well; a renewal
        // usually carries the first deposit over and pays nothing new.
        if (random_.chance(80)) {
            t.deposit_months = choose<double>(random_, {{2, 40}, {1, 30}, {0, 10}, {0.5, 10}, {1.5, 10}});
            t.adjusts = random_.chance(30) ? 1 : 0;
            const double required = round_money(t.deposit_months * t.rent);
            if (previous) {
                // What the higher rent adds to the deposit. Two months at 510 are 1020 and at 530
                // are 1060, so the top-up is 40. One renewal in four pays it; a zero or negative
                // difference pays nothing.
                const double top_up = round_money(required - round_money(previous->deposit_months * previous->rent));
                t.deposit_paid = (random_.chance(25) && top_up > 0) ? top_up : 0.0;
            } else {
                // The first deposit is paid in full, by half or not at all, in 70, 15 and 15 of
                // 100 cases.
                const int paid = random_.weighted({70, 15, 15});
                t.deposit_paid = paid == 0 ? required : paid == 1 ? round_money(required / 2) : 0.0;
            }
            t.deposit = t.deposit_paid;
        } else {
            // One to three rents, rounded to the nearest 50 and at least 50: a rent of 530 gives
            // 550. The months stay 0, which marks the deposit as an agreed amount.
            t.deposit = std::max(50.0, std::round(t.rent * random_.range(1, 3) / 50.0) * 50.0);
            t.deposit_paid = random_.chance(80) ? t.deposit : round_money(t.deposit / 2);
        }
        if (random_.chance(10)) t.notes = QString::fromUtf8(random_.pick(CONTRACT_NOTES));
        return t;
    }

    void write_contracts() {
        SQLite::Statement insert(db_,
            "INSERT INTO contracts (property_id, tenant_id, start_date, end_date, monthly_rent, deposit, "
            "deposit_months, deposit_paid, deposit_adjusts_with_rent, increase_type, increase_value, "
            "increase_frequency_months, first_increase_date, digital_duty_enabled, digital_duty_rate, notes, "
            "attachment_path, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?)");
        SQLite::Statement period(db_,
            "INSERT INTO contract_rent_periods (contract_id, period_number, start_date, end_date, monthly_rent, "
            "created_at) VALUES (?, ?, ?, ?, ?, ?)");
        // Prepared once as a member, because add_payment is called for each payment and has no
        // statement of its own. It must exist before the first write_payments.
        payment_ = std::make_unique<SQLite::Statement>(db_,
            "INSERT INTO payments (contract_id, payment_date, amount, payment_month, payment_method, "
            "reference_number, notes, created_at, payment_type) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");

        for (const Chain& chain : plan_.chains) {
            const PlannedProperty& property = plan_.properties[static_cast<size_t>(chain.property)];
            // Starts empty for every chain, so a new tenant's rent comes from the unit and not
            // from another tenancy.
            std::optional<Terms> previous;
            for (size_t n = 0; n < chain.contracts.size(); ++n) {
                const PlannedContract& c = chain.contracts[n];
                const Terms t = contract_terms(property, c, previous ? &*previous : nullptr);
                insert.reset();
                insert.bind(1, static_cast<int64_t>(property_ids_[static_cast<size_t>(chain.property)]));
                insert.bind(2, static_cast<int64_t>(tenant_ids_[static_cast<size_t>(chain.tenant)]));
                insert.bind(3, c.start_text.toStdString());
                insert.bind(4, c.end_text.toStdString());
                insert.bind(5, t.rent);
                insert.bind(6, t.deposit);
                insert.bind(7, t.deposit_months);
                insert.bind(8, t.deposit_paid);
                insert.bind(9, t.adjusts);
                insert.bind(10, t.increase_type.toStdString());
                bind_variant(insert, 11, t.increase_value);
                bind_variant(insert, 12, t.frequency);
                bind_variant(insert, 13, t.first_increase);
                insert.bind(14, t.duty_enabled);
                insert.bind(15, t.duty_rate);
                bind_text_or_null(insert, 16, t.notes);
                // No later than today, even for a contract that starts in the future.
                insert.bind(17, stamp(std::min(c.start, today_).addDays(-random_.range(0, 20)), 12).toStdString());
                insert.exec();
                // Has to be read straight after the insert, since the rows written below would
                // change the last row id.
                const qint64 id = db_.getLastInsertRowid();
                ++summary_.contracts;
                // The periods must be stored before the payments are made, because write_payments
                // reads them back to compute the charges.
                if (increase_kind(t.increase_type) == IncreaseKind::Scheduled) write_periods(period, id, c, t.rent);
                const bool last = n + 1 == chain.contracts.size();
                write_payments(id, chain, c, last);
                previous = t;
            }
        }
    }

    // Pre-agreed rents per contract year; now and then a year is missing,
    // as when the user left a row out.
    void write_periods(SQLite::Statement& q, qint64 contract_id, const PlannedContract& c, double base) {
        // Adding 364 makes the division round up. A let from 01/01/2025 to 30/06/2025 spans 180
        // days, and 544 / 365 gives 1.
        const int years = std::max(1, (static_cast<int>(c.start.daysTo(c.end)) + 364) / 365);
        const double step = static_cast<double>(random_.range(1, 10) * 5);
        // The year to leave out, or 0 for none, which matches nothing as the numbers begin at 1.
        // The first year is never dropped.
        const int gap = (years > 1 && random_.chance(15)) ? static_cast<int>(random_.range(2, years)) : 0;
        for (int number = 1; number <= years; ++number) {
            // The later periods keep their own number and dates, so the gap stays visible in the
            // stored rows.
            if (number == gap) continue;
            const QDate from = add_years(c.start, number - 1);
            const QDate to = add_years(c.start, number).addDays(-1);
            // Grows by the same step each year: 500 with a step of 20 gives 540 in the third. A
            // few periods are stored with a rent of 0 instead.
            const double rent = random_.chance(3) ? 0.0 : round_money(base + step * (number - 1));
            q.reset();
            q.bind(1, static_cast<int64_t>(contract_id));
            q.bind(2, number);
            q.bind(3, date_text(from).toStdString());
            q.bind(4, date_text(to).toStdString());
            q.bind(5, rent);
            q.bind(6, stamp(std::min(c.start, today_), 12, 5).toStdString());
            q.exec();
            ++summary_.rent_periods;
        }
    }

    // The one-digit form turns 03/2024 into 3/2024. Only months before October can differ, and
    // just those make a draw.
    QString month_for_storage(const QDate& month) {
        // A few payments keep the one-digit month of older versions.
        if (month.month() < 10 && random_.chance(3)) return QStringLiteral("%1/%2").arg(month.month()).arg(month.year());
        return month_text(month);
    }

    void add_payment(qint64 contract_id, const QDate& month, QDate date, double amount, const char* method,
                     const QString& type = "rent", const QString& note = QString()) {
        // Nothing is paid in the future: a late day or a later instalment that falls after today
        // is moved to today.
        if (date > today_) date = today_;
        // Leaves before anything is bound or drawn, so callers may pass a charge of zero without
        // checking it.
        if (amount <= 0) return;
        SQLite::Statement& q = *payment_;
        q.reset();
        q.bind(1, static_cast<int64_t>(contract_id));
        q.bind(2, date_text(date).toStdString());
        // Rounded here for all callers, which can pass a raw half or percentage of a charge.
        q.bind(3, round_money(amount));
        q.bind(4, month_for_storage(month).toStdString());
        if (method) q.bind(5, method); else q.bind(5);
        const QString m = method ? QString(method) : QString();
        // Only the methods that go through a bank can carry a reference number, and 60 in 100 of
        // those do.
        if ((m == "bank_transfer" || m == "bank_deposit" || m == "standing_order") && random_.chance(60))
            q.bind(6, (random_.chance(70) ? "ΑΡ" : "TRX") + random_.digits(8).toStdString());
        else
            q.bind(6);
        QString notes = note;
        if (notes.isEmpty() && random_.chance(4)) notes = QString::fromUtf8(random_.pick(PAYMENT_NOTES));
        bind_text_or_null(q, 7, notes);
        // Entered on the day of the payment, between 08:00 and 21:59.
        q.bind(8, stamp(date, static_cast<int>(random_.range(8, 21)), static_cast<int>(random_.range(0, 59))).toStdString());
        q.bind(9, type.toStdString());
        q.exec();
        ++summary_.payments;
    }

    // Payments from the contract's start to today's month by the tenant's
    // habit; deposit uses for the last months of some ended tenancies; a few
    // payments outside the contract's months.
    void write_payments(qint64 contract_id, const Chain& chain, const PlannedContract& c, bool last_of_chain) {
        // A contract that has not begun has no payments, not even an advance.
        if (c.start > today_) return;
        // Read back from the rows just inserted, so the payments follow the charges that the
        // stored terms lead to and not the plan's own dates. The connection sees its own rows
        // before the commit.
        const auto terms = load_contract_terms(db_, contract_id);
        const ChargeSchedule schedule(*terms, load_rent_periods(db_, contract_id));
        const QDate first = QDate(c.start.year(), c.start.month(), 1);
        const QDate this_month = QDate(today_.year(), today_.month(), 1);
        // The months the contract owes (its monthly periods), up to this one:
        // a lease from a 15th to a 14th pays nothing for its end's month.
        const QDate last = contract_months(c.start, c.end).last_until(this_month);
        // An invalid date means that no month is owed up to now, and the loop below would have no
        // end to run to.
        if (!last.isValid()) return;
        const char* method = PAYMENT_METHODS[static_cast<size_t>(random_.weighted({30, 20, 5, 15, 25, 5}))];
        // Drawn once per contract, like the method, so a tenant's payments show a steady pattern
        // within it.
        const bool late_payer = random_.chance(25);
        // Only the last contract of a chain, and only once it has ended, can have its final one or
        // two months settled from the deposit.
        const int deposit_months = (last_of_chain && c.end < today_ && random_.chance(30)) ? static_cast<int>(random_.range(1, 2)) : 0;
        // First month covered by the deposit. With two months and a last month of 12/2024 it is
        // 11/2024.
        const QDate deposit_from = add_months(last, 1 - deposit_months);

        for (QDate month = first; month <= last; month = add_months(month, 1)) {
            const double total = schedule.charge(month).total;
            if (total <= 0) continue;
            // Days go up to 25 at most, so the date exists in every month. One in twenty falls a
            // month later while still paying for this one.
            auto day = [&](int low, int high) {
                QDate d(month.year(), month.month(), static_cast<int>(random_.range(low, high)));
                if (random_.chance(5)) d = d.addMonths(1);
                return d;
            };
            const QDate usual = late_payer ? day(5, 25) : day(1, 6);
            const char* how = random_.chance(10) ? PAYMENT_METHODS[static_cast<size_t>(random_.range(0, 5))] : method;
            // Comes before the tenant's habit and settles the full charge, under the payment type
            // "deposit".
            if (deposit_months > 0 && month >= deposit_from) {
                add_payment(contract_id, month, usual, total, random_.chance(50) ? nullptr : "other", "deposit",
                            "Συμψηφισμός με την εγγύηση");
                continue;
            }
            // Stands before the habits, so an unfinished month does not count as a missed one. The
            // third state writes nothing.
            if (month == this_month) {
                // The current month: paid, half paid, or not yet.
                const int state = random_.weighted({55, 30, 15});
                if (state == 0) add_payment(contract_id, month, usual, total, how);
                if (state == 1) add_payment(contract_id, month, usual, total / 2, how);
                continue;
            }
            if (random_.chance(2)) continue;  // anyone forgets a month now and then
            switch (chain.habit) {
            case Habit::Exact: add_payment(contract_id, month, usual, total, how); break;
            case Habit::Split: {
                const int parts = static_cast<int>(random_.range(2, 3));
                double left = total;
                for (int p = 1; p <= parts; ++p) {
                    // The last part takes what is left, so the parts add up to the charge: 500 in
                    // three is 166.67, 166.67 and 166.66. They are nine days apart.
                    const double amount = p == parts ? left : round_money(total / parts);
                    add_payment(contract_id, month, usual.addDays((p - 1) * 9), amount, how);
                    left = round_money(left - amount);
                }
                break;
            }
            // About a third of the months are paid with 50 to 90 per cent of the charge, the rest
            // in full.
            case Habit::Partial:
                add_payment(contract_id, month, usual,
                            random_.chance(35) ? total * random_.range(50, 90) / 100.0 : total, how);
                break;
            // Rounds up to the next ten: 518.40 is paid as 520. A charge that is already a
            // multiple of ten gets ten more, so 520 becomes 530.
            case Habit::Overpaid:
                add_payment(contract_id, month, usual,
                            random_.chance(40) ? std::floor(total / 10.0) * 10.0 + 10.0 : total, how);
                break;
            // Leaves 1 to 5 cents open in most months, small balances for a reader of the data to
            // cope with.
            case Habit::CentsShort:
                add_payment(contract_id, month, usual,
                            random_.chance(60) ? total - random_.range(1, 5) / 100.0 : total, how);
                break;
            // 15 in 100 months have no payment row at all, which is not the same as a row with
            // amount 0.
            case Habit::Missing:
                if (!random_.chance(15)) add_payment(contract_id, month, usual, total, how);
                break;
            }
        }
        // An advance before the start, or a settlement after the end.
        if (random_.chance(3)) {
            // The month before the contract's first. If the schedule charges nothing there,
            // add_payment writes no row.
            const QDate before = add_months(first, -1);
            add_payment(contract_id, before, before.addDays(random_.range(10, 25)), schedule.charge(before).total,
                        method, "rent", "Προκαταβολή");
        }
        if (c.end < today_ && random_.chance(3)) {
            // The month after the one in which the contract ends. It is used only if it has been
            // reached by today.
            const QDate after = add_months(QDate(c.end.year(), c.end.month(), 1), 1);
            if (after <= this_month)
                add_payment(contract_id, after, after.addDays(random_.range(0, 20)), schedule.charge(after).total,
                            method, "rent", "Παραμονή μετά τη λήξη");
        }
    }

    void write_expenses() {
        SQLite::Statement q(db_,
            "INSERT INTO expenses (property_id, expense_date, category, amount, notes, created_at) "
            "VALUES (?, ?, ?, ?, ?, ?)");
        // Lowest and highest amount in whole euros, in the order of EXPENSE_CATEGORIES.
        static const std::vector<std::pair<int, int>> amounts = {{40, 1500}, {80, 600}, {50, 400}, {100, 900},
                                                                 {80, 250},  {20, 300}, {10, 500}};
        // Counts over all properties, so the first seven expenses take the seven categories in
        // turn wherever they fall.
        int written = 0;
        for (size_t i = 0; i < property_ids_.size(); ++i) {
            // Up to four expenses for a unit, and none for some.
            const int count = static_cast<int>(random_.range(0, 4));
            for (int n = 0; n < count; ++n) {
                // Every category in turn first, so a small portfolio has them all.
                const size_t category = written < static_cast<int>(EXPENSE_CATEGORIES.size())
                                            ? static_cast<size_t>(written)
                                            : static_cast<size_t>(random_.range(0, 6));
                const auto [low, high] = amounts[category];
                const QDate date = today_.addDays(-random_.range(0, 5 * 365));
                q.reset();
                q.bind(1, static_cast<int64_t>(property_ids_[i]));
                q.bind(2, date_text(date).toStdString());
                q.bind(3, EXPENSE_CATEGORIES[category]);
                // Drawn in cents, so the amounts have decimals.
                q.bind(4, round_money(random_.range(low * 100, high * 100) / 100.0));
                bind_text_or_null(q, 5, QString::fromUtf8(random_.pick(EXPENSE_NOTES)));
                q.bind(6, stamp(date, 18).toStdString());
                q.exec();
                ++written;
            }
        }
        summary_.expenses = written;
    }

    void write_bank_links_and_owner() {
        static const std::vector<std::pair<const char*, const char*>> banks = {
            {"Τράπεζα Αιγαίου - e-banking", "https://ebanking.aigaio-bank.example.gr"},
            {"Ionian Cooperative Bank", "https://online.ionian-coop.example.com/login"},
            {"Ταχυδρομικό Ταμιευτήριο", "https://www.tt-savings.example.gr"},
        };
        SQLite::Statement link(db_, "INSERT INTO bank_links (name, url, created_at) VALUES (?, ?, ?)");
        // The first two or three of the list. The upper bound must not pass the number of entries
        // above.
        const int count = static_cast<int>(random_.range(2, 3));
        for (int i = 0; i < count; ++i) {
            link.reset();
            link.bind(1, banks[static_cast<size_t>(i)].first);
            link.bind(2, banks[static_cast<size_t>(i)].second);
            link.bind(3, stamp(today_.addDays(-random_.range(30, 900)), 9).toStdString());
            link.exec();
        }
        summary_.bank_links = count;

        const Surname& s = random_.pick(GREEK_SURNAMES);
        const QString owner = QString::fromUtf8(random_.pick(GREEK_MALE)) + " " + QString::fromUtf8(s.male);
        const QString address = QStringLiteral("%1 %2, %3")
                                    .arg(QString::fromUtf8(random_.pick(GREEK_STREETS)))
                                    .arg(random_.range(1, 120))
                                    .arg(QString::fromUtf8(random_.pick(GREEK_CITIES)));
        // These are updates, so the rows must already be in app_settings; a key without a row
        // would change nothing and raise no error.
        SQLite::Statement setting(db_, "UPDATE app_settings SET setting_value = ? WHERE setting_key = ?");
        for (const auto& [key, value] : std::vector<std::pair<const char*, QString>>{
                 {"owner_name", owner}, {"owner_tax_number", random_.digits(9)}, {"owner_address", address}}) {
            setting.reset();
            setting.bind(1, value.toStdString());
            setting.bind(2, key);
            setting.exec();
        }
        // The settings' time stamps come from today, not from the moment
        // the file was made, so the same options give the same bytes.
        SQLite::Statement stamps(db_, "UPDATE app_settings SET updated_at = ?");
        stamps.bind(1, stamp(today_, 8).toStdString());
        stamps.exec();
    }

    SQLite::Database& db_;
    Planner& plan_;
    // A reference on purpose. A copy would leave the planner's generator behind and break the
    // single sequence of draws.
    Random& random_;
    QDate today_;
    std::vector<qint64> property_ids_;
    std::vector<qint64> tenant_ids_;
    // A pointer because the statement is first prepared in write_contracts, not when the writer is
    // made.
    std::unique_ptr<SQLite::Statement> payment_;
    GenerateSummary summary_;
};

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// On Windows the path goes through wide characters, so that Greek letters in a file name survive
// the conversion. Elsewhere the UTF-8 bytes are used as they are.
std::filesystem::path fs_path(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(path.toStdString());
#endif
}

}  // namespace

// Every check of the input comes before the first file is made. These problems are thrown as
// GenerateInputError, and a failed rename as a runtime_error, so the caller can tell the two
// apart.
GenerateSummary generate_portfolio(const GenerateOptions& options) {
    if (options.contracts < 1)
        throw GenerateInputError("the number of contracts must be at least 1");
    if (!options.today.isValid()) throw GenerateInputError("unreadable --today date");
    const QFileInfo out(options.out_file);
    // A path that ends in a slash has no file name and is caught here as well.
    if (options.out_file.isEmpty() || out.fileName().isEmpty())
        throw GenerateInputError("no output file given");
    const QFileInfo folder(out.absolutePath());
    if (!folder.isDir())
        throw GenerateInputError(QStringLiteral("the folder %1 does not exist").arg(native(folder.filePath())).toStdString());
    if (out.isDir())
        throw GenerateInputError(QStringLiteral("%1 is a folder").arg(native(out.absoluteFilePath())).toStdString());
    if (out.exists() && !options.force)
        throw GenerateInputError(
            QStringLiteral("%1 already exists (add --force to replace it)").arg(native(out.absoluteFilePath())).toStdString());

    // The portfolio is written to a temporary file beside the target and
    // renamed into place at the end, so a failure never leaves a partial
    // database under the target's name.
    QTemporaryFile temporary(QDir(out.absolutePath()).filePath(out.fileName() + ".XXXXXX.part"));
    if (!temporary.open())
        throw GenerateInputError(
            QStringLiteral("cannot write in the folder %1: %2").arg(native(out.absolutePath()), temporary.errorString()).toStdString());
    // The name is kept and the handle closed because SQLite opens the file by itself. Closing does
    // not delete it; that happens when the object is destroyed.
    const QString temporary_path = temporary.fileName();
    temporary.close();

    GenerateSummary summary;
    try {
        use_database_file(temporary_path, /*read_only=*/false);
        create_database();
        Planner planner(options);
        planner.plan();
        SQLite::Database db = get_connection();
        // The file is thrown away on any failure, so it need not survive a
        // power cut while it is being written.
        db.exec("PRAGMA synchronous = OFF");
        create_contract_side_tables(db);
        // One transaction for all rows: either the whole portfolio is committed or, on an
        // exception, nothing of it.
        WriteTransaction tx(db);
        // The writer, the transaction and the connection all end with this block, so the file is
        // closed before it is renamed. Windows would refuse to rename a file that SQLite still
        // holds open.
        Writer writer(db, planner, options.today);
        summary = writer.write();
        tx.commit();
    } catch (...) {
        // The process was pointed at the temporary file above. Every way out after that sets it to
        // the target, so later connections do not look for a file that is gone.
        use_database_file(out.absoluteFilePath(), false);
        // The temporary file object removes only the file it made, so a journal left by SQLite has
        // to be deleted by name.
        QFile::remove(temporary_path + "-journal");
        throw;  // the temporary file removes itself
    }
    std::error_code error;
    // Replaces an existing target, which --force has allowed by now. Both names are in one folder,
    // so no copy between file systems is needed. The error code form does not throw, which leaves
    // room to reset the database path first.
    std::filesystem::rename(fs_path(temporary_path), fs_path(out.absoluteFilePath()), error);
    if (error) {
        use_database_file(out.absoluteFilePath(), false);
        throw std::runtime_error(QStringLiteral("cannot rename %1 to %2: %3")
                                     .arg(native(temporary_path), native(out.absoluteFilePath()),
                                          QString::fromStdString(error.message()))
                                     .toStdString());
    }
    // The file now lives under the target's name, so the object must no longer try to delete it.
    temporary.setAutoRemove(false);
    // The temporary file was made private; the database gets the usual rights.
    QFile::setPermissions(out.absoluteFilePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
    use_database_file(out.absoluteFilePath(), false);
    return summary;
}

// Returns the text of the first problem, or an empty string when all is well. After a problem the
// options may be partly filled and should not be used.
QString parse_generate_arguments(const QStringList& args, GenerateOptions& options) {
    bool have_seed = false;
    bool have_contracts = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Takes the argument after the option and moves i past it. At the end of the list it
        // returns false and changes nothing.
        auto value = [&](QString& into) {
            if (i + 1 >= args.size()) return false;
            into = args.at(++i);
            return true;
        };
        QString text;
        if (arg == "--force") {
            options.force = true;
        } else if (arg == "--seed") {
            bool ok = false;
            if (!value(text)) return "--seed needs a number";
            // A minus sign makes the conversion fail, so negative seeds are turned down by the
            // check below.
            options.seed = text.toULongLong(&ok);
            if (!ok) return "--seed needs a whole number of 0 or more";
            have_seed = true;
        } else if (arg == "--contracts") {
            bool ok = false;
            if (!value(text)) return "--contracts needs a number";
            options.contracts = text.toInt(&ok);
            if (!ok) return "--contracts needs a whole number";
            have_contracts = true;
        } else if (arg == "--today") {
            if (!value(text)) return "--today needs a date DD/MM/YYYY";
            // Without this option the date that options came with stays in place.
            options.today = parse_stored_date(text);
            if (!options.today.isValid()) return "unreadable --today date (DD/MM/YYYY)";
        } else if (arg.startsWith("--")) {
            return "unknown option " + arg;
        } else if (options.out_file.isEmpty()) {
            options.out_file = arg;
        } else {
            return "more than one output file given";
        }
    }
    if (options.out_file.isEmpty()) return "no output file given";
    // Needs its own flag, since 0 is a valid seed and can't stand for one that was not given.
    if (!have_seed) return "--seed N is required";
    if (!have_contracts) return "--contracts K is required";
    if (options.contracts < 1) return "the number of contracts must be at least 1";
    return QString();
}

// Returns 0 on success, GENERATE_BAD_INPUT_EXIT when the arguments or the target are refused, and
// 1 for other failures. The usage text is shown only for a command line that could not be read.
int run_generate(const QStringList& args) {
    GenerateOptions options;
    const QString problem = parse_generate_arguments(args, options);
    if (!problem.isEmpty()) {
        std::fprintf(stderr,
                     "zelvanor-generate: %s\n"
                     "usage: zelvanor-generate OUT.db --seed N --contracts K [--today DD/MM/YYYY] [--force]\n",
                     qPrintable(problem));
        return GENERATE_BAD_INPUT_EXIT;
    }
    try {
        const GenerateSummary s = generate_portfolio(options);
        std::printf("%s: %d properties, %d tenants, %d contracts, %d rent periods, %d payments, %d expenses, "
                    "%d bank links\n",
                    qPrintable(native(QFileInfo(options.out_file).absoluteFilePath())), s.properties, s.tenants,
                    s.contracts, s.rent_periods, s.payments, s.expenses, s.bank_links);
        return 0;
    } catch (const GenerateInputError& e) {
        // This handler stands before the general one, so bad input keeps its own exit code.
        std::fprintf(stderr, "zelvanor-generate: %s\n", e.what());
        return GENERATE_BAD_INPUT_EXIT;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zelvanor-generate: %s\n", e.what());
        return 1;
    }
}
