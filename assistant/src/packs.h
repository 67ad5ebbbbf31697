#pragma once
// The country packs: everything the Assistant says about a country is data,
// read from the JSON files compiled in as a resource (":/packs/").
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

// A text in several languages: language code -> text.
using MultiText = QMap<QString, QString>;

struct PackLink {
    QString id;
    MultiText title;
    QString url;
    MultiText description;
};

struct LinkCategory {
    MultiText category;
    QVector<PackLink> links;
};

struct Scenario {
    MultiText title;
    MultiText reminder;
    QStringList links;  // ids of links of the same pack
};

struct CopyFieldLabel {
    QString key;
    MultiText labels;
};

struct CountryPack {
    QString code;
    QString flag;
    MultiText name;
    QStringList languages;
    QVector<LinkCategory> link_categories;
    QVector<Scenario> scenarios;
    QVector<MultiText> checklist;
    QVector<CopyFieldLabel> copy_field_labels;
    QString value_builder;  // "gr", "ph", "ch", "es", "pt", "fr", "it"
    MultiText footer_note;
};

// The text in `language`, else its English text, else empty.
QString pick_lang(const MultiText& field, const QString& language);

// The packs keyed by code, and the order of the country list.
const QMap<QString, CountryPack>& country_packs();
const QStringList& country_order();
// The pack of `code`, or the first pack of the country list.
const CountryPack& pack_for(const QString& code);
// Every link of the pack by id, over all categories.
QHash<QString, PackLink> links_by_id(const CountryPack& pack);

// Language button labels and the date of the packs' content.
const QMap<QString, QString>& language_labels();
QString content_last_updated();

// An interface text in Greek or English: the English text for any other
// language. Unknown keys give an empty text.
QString t(const QString& key, const QString& language);

// The packs as JSON again, after the shared Swiss parts are filled in: what
// the headless --packs prints.
QJsonObject pack_to_json(const CountryPack& pack);
