/*
 * Loads the country packs and interface texts from JSON resources built into the program and
 * answers lookups from them. Everything hangs on registry(), which reads all files at its first
 * call and keeps the result unchanged until the program ends. Along the way read_pack merges in
 * what a pack borrows from a shared file, so later users see complete packs. Data that cannot be
 * read, or that contradicts itself in the ways checked here, ends the program at load. Texts stay
 * maps from language to string until pick_lang chooses one.
 */
#include "packs.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

// A resource of a static library must be registered by hand.
static void register_pack_resource() {
    // The static makes the registration run once, however often it is called. The function stands
    // outside the unnamed namespace because Q_INIT_RESOURCE does not work inside one.
    static const bool registered = [] {
        Q_INIT_RESOURCE(packs);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

// qFatal ends the program, so a caller that gets an answer has a parsed JSON object and needs no
// check of its own. A file whose top level is an array is refused as well.
QJsonObject read_json(const QString& name) {
    register_pack_resource();
    QFile file(QStringLiteral(":/packs/") + name);
    if (!file.open(QIODevice::ReadOnly)) qFatal("Assistant pack data missing: %s", qPrintable(name));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        qFatal("Assistant pack data broken: %s: %s", qPrintable(name), qPrintable(error.errorString()));
    return document.object();
}

// A missing or non-object value gives an empty map, so optional texts need no test before the
// call.
MultiText multi_text(const QJsonValue& value) {
    MultiText text;
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) text.insert(it.key(), it.value().toString());
    return text;
}

QJsonObject multi_text_json(const MultiText& text) {
    QJsonObject object;
    for (auto it = text.begin(); it != text.end(); ++it) object.insert(it.key(), it.value());
    return object;
}

// An item that is not a string becomes an empty string and keeps its place in the list.
QStringList string_list(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray()) list << item.toString();
    return list;
}

PackLink read_link(const QJsonObject& object) {
    return PackLink{object.value("id").toString(), multi_text(object.value("title")), object.value("url").toString(),
                    multi_text(object.value("description"))};
}

QVector<CopyFieldLabel> read_copy_labels(const QJsonValue& value) {
    QVector<CopyFieldLabel> labels;
    for (const QJsonValue& item : value.toArray())
        labels.push_back({item.toObject().value("key").toString(), multi_text(item.toObject().value("labels"))});
    return labels;
}

// `packs` is sorted by code, so the order in which countries are to be listed is kept apart in
// `order`.
struct Registry {
    QStringList order;
    QMap<QString, QString> language_labels;
    QString content_last_updated;
    QMap<QString, CountryPack> packs;
    QHash<QString, MultiText> texts;
};

// Expects the shared file named by the pack to be in `shared_files` already; registry() sees to
// that. A pack that names none works with an empty object, and then every link must be written out
// in full.
CountryPack read_pack(const QJsonObject& object, const QHash<QString, QJsonObject>& shared_files) {
    CountryPack pack;
    pack.code = object.value("code").toString();
    pack.flag = object.value("flag").toString();
    pack.name = multi_text(object.value("name"));
    pack.languages = string_list(object.value("languages"));
    pack.value_builder = object.value("value_builder").toString();
    const QJsonObject shared = shared_files.value(object.value("shared").toString());
    QHash<QString, PackLink> shared_links;
    for (const QJsonValue& link : shared.value("links").toArray())
        shared_links.insert(link.toObject().value("id").toString(), read_link(link.toObject()));

    for (const QJsonValue& category_value : object.value("link_categories").toArray()) {
        const QJsonObject category_object = category_value.toObject();
        LinkCategory category{multi_text(category_object.value("category")), {}};
        for (const QJsonValue& link : category_object.value("links").toArray()) {
            // A bare id names a link of the shared file.
            if (link.isString()) {
                // Stops at load, since the lookup below would otherwise put a blank link into the
                // category.
                if (!shared_links.contains(link.toString()))
                    qFatal("Assistant pack %s names an unknown shared link %s", qPrintable(pack.code),
                           qPrintable(link.toString()));
                // The link is copied into the pack, so the pack does not depend on the shared
                // file's data after loading.
                category.links.push_back(shared_links.value(link.toString()));
            } else {
                category.links.push_back(read_link(link.toObject()));
            }
        }
        pack.link_categories.push_back(category);
    }
    // Links of a scenario stay id strings, while those of a category are turned into full PackLink
    // values above.
    for (const QJsonValue& value : object.value("scenarios").toArray()) {
        const QJsonObject scenario = value.toObject();
        pack.scenarios.push_back(
            {multi_text(scenario.value("title")), multi_text(scenario.value("reminder")), string_list(scenario.value("links"))});
    }
    for (const QJsonValue& value : object.value("checklist").toArray()) pack.checklist.push_back(multi_text(value));
    // The pack's own list replaces the shared one as a whole; the two are not merged. Because
    // contains() decides, even an empty list in the pack overrides the shared labels. The footer
    // note follows the same rule.
    pack.copy_field_labels =
        read_copy_labels(object.contains("copy_field_labels") ? object.value("copy_field_labels") : shared.value("copy_field_labels"));
    pack.footer_note = multi_text(object.contains("footer_note") ? object.value("footer_note") : shared.value("footer_note"));
    return pack;
}

const Registry& registry() {
    // C++ runs this initialiser once, even if threads arrive together. The references handed out
    // by the accessors below point into this object and stay valid until the program exits.
    static const Registry loaded = [] {
        Registry result;
        const QJsonObject root = read_json("registry.json");
        result.order = string_list(root.value("country_order"));
        const QJsonObject labels = root.value("language_labels").toObject();
        for (auto it = labels.begin(); it != labels.end(); ++it) result.language_labels.insert(it.key(), it.value().toString());
        result.content_last_updated = root.value("content_last_updated").toString();

        const QJsonObject texts = read_json("interface.json").value("texts").toObject();
        for (auto it = texts.begin(); it != texts.end(); ++it) result.texts.insert(it.key(), multi_text(it.value()));

        QHash<QString, QJsonObject> shared_files;
        const QJsonObject files = root.value("packs").toObject();
        // The country order decides what is loaded: a file listed under "packs" whose code is not
        // in the order is never read.
        for (const QString& code : result.order) {
            const QJsonObject object = read_json(files.value(code).toString());
            const QString shared_name = object.value("shared").toString();
            // Countries may name the same shared file, which is then parsed only once. It must be
            // stored before read_pack looks it up.
            if (!shared_name.isEmpty() && !shared_files.contains(shared_name)) {
                const QJsonObject shared = read_json(shared_name);
                shared_files.insert(shared_name, shared);
            }
            CountryPack pack = read_pack(object, shared_files);
            // Catches a file entered under the wrong country, which would otherwise answer lookups
            // for one code with the pack of another.
            if (pack.code != code) qFatal("Assistant pack file %s holds the code %s", qPrintable(code), qPrintable(pack.code));
            result.packs.insert(code, pack);
        }
        return result;
    }();
    return loaded;
}

}  // namespace

// English steps in only when the language has no entry at all. An entry with empty text is
// returned as it is, and with neither entry the result is empty.
QString pick_lang(const MultiText& field, const QString& language) {
    const auto found = field.constFind(language);
    if (found != field.constEnd()) return found.value();
    return field.value(QStringLiteral("en"));
}

const QMap<QString, CountryPack>& country_packs() { return registry().packs; }
const QStringList& country_order() { return registry().order; }

// An unknown code gets the first country of the order, which therefore must not be empty. The
// reference points into the registry, so it need not be copied to be kept.
const CountryPack& pack_for(const QString& code) {
    const auto& packs = country_packs();
    const auto found = packs.constFind(code);
    return found != packs.constEnd() ? found.value() : packs.find(country_order().first()).value();
}

// When an id occurs in more than one category, the later link replaces the earlier one.
QHash<QString, PackLink> links_by_id(const CountryPack& pack) {
    QHash<QString, PackLink> links;
    for (const LinkCategory& category : pack.link_categories)
        for (const PackLink& link : category.links) links.insert(link.id, link);
    return links;
}

const QMap<QString, QString>& language_labels() { return registry().language_labels; }
QString content_last_updated() { return registry().content_last_updated; }

// An unknown key is no error: it finds an empty map, and the result is an empty string.
QString t(const QString& key, const QString& language) {
    const MultiText text = registry().texts.value(key);
    return pick_lang(text, language);
}

// Uses the key names that read_pack reads, but shows the pack after loading: shared links are
// written out in full, and borrowed labels and footer appear as the pack's own. The builder name
// is not included. QJsonObject sorts its keys, so the printed order is not the order written here.
QJsonObject pack_to_json(const CountryPack& pack) {
    QJsonArray categories;
    for (const LinkCategory& category : pack.link_categories) {
        QJsonArray links;
        for (const PackLink& link : category.links)
            links.append(QJsonObject{{"id", link.id},
                                     {"title", multi_text_json(link.title)},
                                     {"url", link.url},
                                     {"description", multi_text_json(link.description)}});
        categories.append(QJsonObject{{"category", multi_text_json(category.category)}, {"links", links}});
    }
    QJsonArray scenarios;
    for (const Scenario& scenario : pack.scenarios)
        scenarios.append(QJsonObject{{"title", multi_text_json(scenario.title)},
                                     {"reminder", multi_text_json(scenario.reminder)},
                                     {"links", QJsonArray::fromStringList(scenario.links)}});
    QJsonArray checklist;
    for (const MultiText& reminder : pack.checklist) checklist.append(multi_text_json(reminder));
    QJsonArray labels;
    for (const CopyFieldLabel& label : pack.copy_field_labels)
        labels.append(QJsonObject{{"key", label.key}, {"labels", multi_text_json(label.labels)}});
    return QJsonObject{{"code", pack.code},
                       {"flag", pack.flag},
                       {"name", multi_text_json(pack.name)},
                       {"languages", QJsonArray::fromStringList(pack.languages)},
                       {"link_categories", categories},
                       {"scenarios", scenarios},
                       {"checklist", checklist},
                       {"copy_field_labels", labels},
                       {"footer_note", multi_text_json(pack.footer_note)}};
}
