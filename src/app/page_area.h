#pragma once
// What the pages and the shell share about the page area: emptying it before
// a page is built, and the caption a page goes by in the sidebar. Pages reach
// these here, never through the main window; the shell's page registry
// (app/pages.h) stays the one place that knows every page.
#include <QString>

class QWidget;

// Empties the page area: every child widget and the layout.
void clear_page_area(QWidget* content_area);

// The caption of a page's sidebar row in the current language.
QString page_caption(const QString& page);
