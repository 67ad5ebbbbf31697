#pragma once
// The one colour palette of the shell and the pages. Pages take their
// colours from here by key so that a change of shade is made in one place.
#include <QColor>
#include <QHash>
#include <QString>

inline const QHash<QString, QString> COLORS = {
    {"sidebar", "#111827"},        {"green_dark", "#047857"},
    {"sidebar_hover", "#1f2937"},  {"orange", "#d97706"},
    {"sidebar_active", "#2563eb"}, {"orange_dark", "#b45309"},
    {"sidebar_text", "#d1d5db"},   {"purple", "#7c3aed"},
    {"background", "#f1f5f9"},     {"cyan", "#0891b2"},
    {"card", "#ffffff"},           {"red", "#dc2626"},
    {"border", "#e2e8f0"},         {"red_dark", "#b91c1c"},
    {"title", "#0f172a"},          {"yellow_bg", "#fffbeb"},
    {"text", "#334155"},           {"green_bg", "#ecfdf5"},
    {"muted", "#64748b"},          {"red_bg", "#fef2f2"},
    {"blue", "#2563eb"},           {"blue_bg", "#eff6ff"},
    {"blue_dark", "#1d4ed8"},      {"green", "#059669"},
};

// The palette colour of a key; an unknown key gives an invalid colour, which
// Qt treats as "no colour set" rather than silently painting black.
inline QColor color(const QString& key) {
    const auto it = COLORS.constFind(key);
    return it == COLORS.constEnd() ? QColor() : QColor(*it);
}
