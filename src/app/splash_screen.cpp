/*
 * Builds and places the borderless window that covers the time in which start-up makes the main
 * window. The constructor stacks picture, name, subtitle and edition badge in one column;
 * show_centred() then measures the result, places it and paints it. start_zelvanor() shows it
 * before building the main window and closes it after a wait.
 */
#include "app/splash_screen.h"

#include "app/main_window.h"
#include "app/page_look.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    // The style sheet below selects by this name, which keeps the border on the window and off the
    // labels inside it.
    setObjectName("splash");
    // Qt paints a style sheet background on a QWidget subclass only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#splash { background: %1; border: 1px solid %2; }"
                                 "QLabel { background: transparent; font-family: '%3'; }")
                      .arg(SPLASH_BG, SPLASH_BORDER, font_family_name(FontFamily::Page)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(70, 50, 70, 50);
    layout->setSpacing(0);

    const QString name = APP_TITLE;
    const QPixmap icon(resource_path("assets/app_icon.png"));
    if (!icon.isNull()) {
        auto* image = new QLabel(this);
        // An eighth of the picture's size: 512 px is shown as 64.
        image->setPixmap(icon.scaled(icon.width() / 8, icon.height() / 8, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image, 0, Qt::AlignHCenter);
        auto* word = new QLabel(this);
        word->setObjectName("splash_name");
        word->setTextFormat(Qt::RichText);
        // Both parts go in as rich text, so each is escaped first; the last three characters take
        // the accent colour.
        word->setText(
            QStringLiteral("<span style='color:%1'>%2</span><span style='color:%3'>%4</span>")
                .arg(WHITE, name.left(name.size() - 3).toHtmlEscaped(), BRAND_ACCENT, name.right(3).toHtmlEscaped()));
        word->setStyleSheet("font-size: 26pt; font-weight: bold;");
        word->setAlignment(Qt::AlignCenter);
        layout->addWidget(word, 0, Qt::AlignHCenter);
    } else {
        auto* word = new QLabel(name, this);
        word->setObjectName("splash_name");
        word->setStyleSheet(QStringLiteral("color: %1; font-size: 28pt; font-weight: bold;").arg(WHITE));
        word->setAlignment(Qt::AlignCenter);
        layout->addWidget(word, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(6);
    auto* subtitle = new QLabel("PROPERTY MANAGEMENT SOFTWARE", this);
    subtitle->setStyleSheet(QStringLiteral("color: %1; font-size: 11pt; font-weight: bold;").arg(WHITE));
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    layout->addSpacing(22);
    QLabel* badge = make_badge(QString(EDITION_NAME).toUpper(), EDITION_BADGE_COLOR, 14, 28, 8, this);
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    adjustSize();
}

void SplashScreen::show_centred() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920 px wide screen a 500 px splash starts at (1920 - 500) / 2 = 710. One larger
        // than the screen starts at 0, so its top left corner stays in view.
        move(std::max(0, (area.width() - width()) / 2), std::max(0, (area.height() - height()) / 2));
    }
    show();
    raise();
    // Paints now instead of waiting for the event loop, which stands still while the caller builds
    // the main window.
    repaint();
}
