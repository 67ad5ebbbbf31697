// The country packs as data: registry, content rules and language fallback.
#include "packs.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Every language a pack's texts must carry: its buttons, English, and Greek
// for the Philippines (shown while the interface is Greek).
QStringList required_languages(const CountryPack& pack) {
    // The order is kept and repeats are dropped later, so appending a language the pack already
    // offers is harmless: GR stays el, en, while PH grows from en, tl to en, tl, el.
    QStringList languages = pack.languages;
    languages << "en";
    if (pack.code == "PH") languages << "el";
    languages.removeDuplicates();
    return languages;
}

// Reads the text's own entry instead of going through pick_lang, whose English fallback would hide
// a missing translation. A text of blanks counts as missing. The checks don't stop at the first
// gap, so one run reports each language that is lacking.
void expect_languages(const MultiText& text, const QStringList& languages, const QString& where) {
    for (const QString& language : languages)
        EXPECT_FALSE(text.value(language).trimmed().isEmpty()) << qPrintable(where) << " lacks " << qPrintable(language);
}

}  // namespace

// Compares the registry with a table written out by hand. Adding, removing or reordering a pack,
// or changing its buttons, means changing the table too.
TEST(AssistantPacks, RegistryOrderFlagsNamesAndLanguages) {
    struct Case {
        const char* code;
        const char* flag;
        const char* own_name;  // in the pack's first language
        const char* english;
        QStringList languages;
    };
    const QVector<Case> cases{
        {"GR", "🇬🇷", "Ελλάδα", "Greece", {"el", "en"}},
        {"PH", "🇵🇭", "Philippines", "Philippines", {"en", "tl"}},
        {"CH-ZH", "🇨🇭", "Zürich (Schweiz)", "Zurich (Switzerland)", {"de", "en"}},
        {"CH-GE", "🇨🇭", "Genève (Suisse)", "Geneva (Switzerland)", {"fr", "en"}},
        {"CH-TI", "🇨🇭", "Ticino (Svizzera)", "Ticino (Switzerland)", {"it", "en"}},
        {"ES", "🇪🇸", "España", "Spain", {"es", "en"}},
        {"PT", "🇵🇹", "Portugal", "Portugal", {"pt", "en"}},
        {"FR", "🇫🇷", "France", "France", {"fr", "en"}},
        {"IT", "🇮🇹", "Italia", "Italy", {"it", "en"}},
    };
    // The expected order is taken from the table's rows, so their sequence is part of the test and
    // not just a layout choice.
    QStringList order;
    for (const Case& c : cases) order << c.code;
    EXPECT_EQ(country_order(), order);
    // The order list and the packs are fetched by separate calls; comparing the sizes catches a
    // pack that was added to one but not the other.
    EXPECT_EQ(country_packs().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CountryPack& pack = pack_for(c.code);
        // Must be checked because pack_for answers an unknown code with the GR pack: without this
        // line a missing pack would show up only as puzzling mismatches in the fields below.
        EXPECT_EQ(pack.code, c.code);
        EXPECT_EQ(pack.flag, QString::fromUtf8(c.flag));
        EXPECT_EQ(pack.languages, c.languages);
        // The first entry of languages decides which name is the pack's own: for CH-GE that is fr,
        // giving "Genève (Suisse)", and the next line asks the same text for English.
        EXPECT_EQ(pick_lang(pack.name, pack.languages.first()), QString::fromUtf8(c.own_name));
        EXPECT_EQ(pick_lang(pack.name, "en"), QString::fromUtf8(c.english));
        for (const QString& language : pack.languages) EXPECT_TRUE(language_labels().contains(language));
    }
    // The Philippine name has more versions than the table's two columns cover. Greek isn't among
    // that pack's buttons, so the loop above never asks for it.
    EXPECT_EQ(pick_lang(pack_for("PH").name, "tl"), "Pilipinas");
    EXPECT_EQ(pick_lang(pack_for("PH").name, "el"), "Φιλιππίνες");
    EXPECT_EQ(content_last_updated(), "2026-08-04");
    EXPECT_EQ(language_labels().value("tl"), "Tagalog");
    EXPECT_EQ(language_labels().value("pt"), "Português");
    // An unknown code falls back to the first pack of the list.
    EXPECT_EQ(pack_for("XX").code, "GR");
}

// Goes through the packs in registry order and needs no expected wording, so a newly registered
// pack is covered without editing this test.
TEST(AssistantPacks, EveryTextIsPresentAndEveryScenarioLinkExists) {
    for (const QString& code : country_order()) {
        SCOPED_TRACE(qPrintable(code));
        const CountryPack& pack = pack_for(code);
        const QStringList languages = required_languages(pack);
        // Gathers the ids of the whole pack, across its categories. It has to be complete before
        // the scenarios are looked at, since a scenario may point to a link of any category.
        QSet<QString> ids;
        for (const LinkCategory& category : pack.link_categories) {
            expect_languages(category.category, languages, "category");
            for (const PackLink& link : category.links) {
                // Ids have to be unique within a pack because scenarios and links_by_id find a
                // link by id alone. Two packs may share one, as the Swiss packs do with ch_estv;
                // the set starts empty for each pack.
                EXPECT_FALSE(ids.contains(link.id)) << "link id used twice: " << qPrintable(link.id);
                ids.insert(link.id);
                expect_languages(link.title, languages, "title of " + link.id);
                expect_languages(link.description, languages, "description of " + link.id);
                EXPECT_TRUE(link.url.startsWith("https://")) << qPrintable(link.id);
            }
        }
        for (const Scenario& scenario : pack.scenarios) {
            expect_languages(scenario.title, languages, "scenario");
            expect_languages(scenario.reminder, languages, "scenario reminder");
            // A scenario without links passes, as this loop then has nothing to check; which
            // scenarios are meant to have none is fixed in the next test's table.
            for (const QString& id : scenario.links) EXPECT_TRUE(ids.contains(id)) << "missing link " << qPrintable(id);
        }
        for (const MultiText& reminder : pack.checklist) expect_languages(reminder, languages, "process reminder");
        for (const CopyFieldLabel& label : pack.copy_field_labels) expect_languages(label.labels, languages, label.key);
        expect_languages(pack.footer_note, languages, "footer note");
    }
}

// Pins the structure of each pack, while the test above looks at its texts. Reminders and copy
// rows are compared by number only, so rewording one doesn't fail here but adding or dropping one
// does.
TEST(AssistantPacks, LinksScenariosRemindersAndRowsPerPack) {
    struct Case {
        QString code;
        QStringList link_ids;
        // One inner list per scenario, in display order, and an empty one where a scenario has no
        // link. ES has four scenarios, the last two without a link: {es_aeat}, {es_renta_web}, {},
        // {}.
        QVector<QStringList> scenario_links;
        int reminders;
        int copy_rows;
    };
    const QVector<Case> cases{
        {"GR",
         {"gov_portal", "myaade", "aade", "lease_declaration", "e1_e2_e3", "enfia_e9", "ktimatologio_my_properties",
          "ktimatologio_main", "buildingcert"},
         {{"lease_declaration"}, {"e1_e2_e3"}, {"enfia_e9"}, {"ktimatologio_my_properties"}, {"buildingcert"}},
         4,
         18},
        {"PH", {"bir_main", "bir_ebirforms", "bir_forms"}, {{"bir_forms"}, {"bir_ebirforms"}, {}, {"bir_forms"}}, 6, 14},
        {"CH-ZH", {"ch_estv", "ch_geak", "zh_steueramt", "zh_amtliches_formular"}, {{"zh_amtliches_formular"}, {"zh_steueramt"}}, 4, 11},
        {"CH-GE", {"ch_estv", "ch_geak", "ge_afc", "ge_formule_officielle"}, {{"ge_formule_officielle"}, {"ge_afc"}}, 3, 11},
        {"CH-TI", {"ch_estv", "ch_geak", "ti_dc"}, {{"ti_dc"}, {"ti_dc"}}, 3, 11},
        {"ES", {"es_aeat", "es_renta_web", "es_catastro"}, {{"es_aeat"}, {"es_renta_web"}, {}, {}}, 5, 15},
        {"PT", {"pt_financas", "pt_recibo_renda", "pt_adene"},
         {{"pt_recibo_renda"}, {"pt_recibo_renda"}, {"pt_financas"}, {"pt_financas"}}, 5, 15},
        {"FR", {"fr_impots", "fr_ademe"}, {{"fr_ademe"}, {"fr_impots"}, {"fr_impots"}}, 5, 13},
        {"IT", {"it_agenzia", "it_rli"}, {{"it_rli"}, {"it_rli"}, {"it_agenzia"}, {}}, 5, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.code));
        const CountryPack& pack = pack_for(c.code);
        // Flattens the categories into one list, so the order of links counts but not where one
        // category ends and the next begins.
        QStringList ids;
        for (const LinkCategory& category : pack.link_categories)
            for (const PackLink& link : category.links) ids << link.id;
        EXPECT_EQ(ids, c.link_ids);
        // links_by_id holds exactly the pack's own links (for a Swiss pack the
        // two federal links and its cantonal ones, none of another canton).
        EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()), QSet<QString>(links_by_id(pack).keyBegin(), links_by_id(pack).keyEnd()));
        QVector<QStringList> scenario_links;
        for (const Scenario& scenario : pack.scenarios) scenario_links << scenario.links;
        EXPECT_EQ(scenario_links, c.scenario_links);
        EXPECT_EQ(pack.checklist.size(), c.reminders);
        EXPECT_EQ(pack.copy_field_labels.size(), c.copy_rows);
    }
}

// Takes Zurich as the reference and compares the other two cantons with it, so a text edited for
// one canton alone is noticed.
TEST(AssistantPacks, SwissPacksShareLabelsFooterAndFederalLinks) {
    const CountryPack& zurich = pack_for("CH-ZH");
    for (const char* code : {"CH-GE", "CH-TI"}) {
        const CountryPack& other = pack_for(code);
        EXPECT_EQ(other.footer_note, zurich.footer_note);
        EXPECT_EQ(other.value_builder, "ch");
        // Stops the test on a difference in length, because the loop below uses the same index in
        // both lists and would read past the end of the shorter one.
        ASSERT_EQ(other.copy_field_labels.size(), zurich.copy_field_labels.size());
        for (qsizetype i = 0; i < zurich.copy_field_labels.size(); ++i)
            EXPECT_EQ(other.copy_field_labels[i].labels, zurich.copy_field_labels[i].labels);
        EXPECT_EQ(links_by_id(other).value("ch_estv").title, links_by_id(zurich).value("ch_estv").title);
    }
    // The federal links speak all four languages in every Swiss pack.
    for (const char* id : {"ch_estv", "ch_geak"}) {
        // An id that isn't there yields an empty link, which then fails the language checks below
        // instead of crashing.
        const PackLink link = links_by_id(zurich).value(id);
        expect_languages(link.title, {"de", "fr", "it", "en"}, id);
        expect_languages(link.description, {"de", "fr", "it", "en"}, id);
    }
    EXPECT_EQ(pick_lang(links_by_id(pack_for("CH-TI")).value("ch_geak").title, "it"),
              "CECE — Certificato energetico cantonale degli edifici");
    // The footer is there in all four languages too.
    expect_languages(zurich.footer_note, {"de", "fr", "it", "en"}, "Swiss footer");
}

TEST(AssistantPacks, LanguageFallback) {
    const CountryPack& philippines = pack_for("PH");
    const CountryPack& spain = pack_for("ES");
    struct Case {
        // A reference, not a copy: whatever text a row is built from must still exist when the
        // loop below reads it.
        const MultiText& text;
        const char* language;
        const char* expected;
    };
    const QVector<Case> cases{
        {philippines.scenarios[0].title, "tl", "Kakakuha ko lang ng unang nangungupahan"},
        {philippines.scenarios[0].title, "el", "Μόλις απέκτησα πρώτο ενοικιαστή"},
        {spain.scenarios[0].title, "es", "Acabo de conseguir mi primer inquilino"},
        // A language the pack lacks gives the English text, never nothing.
        {spain.scenarios[0].title, "el", "I just got my first tenant"},
        {pack_for("CH-ZH").name, "el", "Zurich (Switzerland)"},
        {pack_for("GR").copy_field_labels[0].labels, "tl", "Property — ATAK"},
    };
    for (const Case& c : cases) EXPECT_EQ(pick_lang(c.text, c.language), QString::fromUtf8(c.expected)) << c.language;

    // Interface texts exist in Greek and English only.
    EXPECT_EQ(t("tab_links", "el"), "Γρήγοροι Σύνδεσμοι");
    // Tagalog and Spanish are button languages of packs, yet interface texts don't follow them: a
    // window showing Spanish content keeps English tab names.
    EXPECT_EQ(t("tab_links", "tl"), "Quick Links");
    EXPECT_EQ(t("tab_links", "es"), "Quick Links");
    EXPECT_EQ(t("not_found_detail", "en"),
              "This folder (Assistant) must be located INSIDE the Zelvanor folder, next to the \"MyData.db\" file. "
              "Make sure you haven't moved it out on its own.");
    // The placeholder comes back unfilled from t; the name of the pack has to be put in
    // afterwards, giving a title such as "Zelvanor Assistant — Genève (Suisse)".
    EXPECT_EQ(t("window_title", "el"), "Zelvanor Assistant — {country}");
}
