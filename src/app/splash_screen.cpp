#include "app/splash_screen.h"

#include "app/main_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

SplashScreen::SplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("splash");
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("QWidget#splash { background: %1; border: 1px solid #1f2937; }"
                                 "QLabel { background: transparent; font-family: 'Segoe UI'; }")
                      .arg(SPLASH_BG));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(70, 50, 70, 50);
    layout->setSpacing(0);

    const QString name = APP_TITLE;
    const QPixmap icon(resource_path("assets/app_icon.png"));
    if (!icon.isNull()) {
        auto* image = new QLabel(this);
        image->setPixmap(icon.scaled(icon.width() / 8, icon.height() / 8, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        image->setAlignment(Qt::AlignCenter);
        layout->addWidget(image, 0, Qt::AlignHCenter);
        auto* word = new QLabel(this);
        word->setObjectName("splash_name");
        word->setTextFormat(Qt::RichText);
        word->setText(QStringLiteral("<span style='color:white'>%1</span><span style='color:#3b82f6'>%2</span>")
                          .arg(name.left(name.size() - 3).toHtmlEscaped(), name.right(3).toHtmlEscaped()));
        word->setStyleSheet("font-size: 26pt; font-weight: bold;");
        word->setAlignment(Qt::AlignCenter);
        layout->addWidget(word, 0, Qt::AlignHCenter);
    } else {
        auto* word = new QLabel(name, this);
        word->setObjectName("splash_name");
        word->setStyleSheet("color: white; font-size: 28pt; font-weight: bold;");
        word->setAlignment(Qt::AlignCenter);
        layout->addWidget(word, 0, Qt::AlignHCenter);
    }
    layout->addSpacing(6);
    auto* subtitle = new QLabel("PROPERTY MANAGEMENT SOFTWARE", this);
    subtitle->setStyleSheet("color: white; font-size: 11pt; font-weight: bold;");
    subtitle->setAlignment(Qt::AlignCenter);
    layout->addWidget(subtitle, 0, Qt::AlignHCenter);
    layout->addSpacing(22);
    auto* badge = new QLabel(QString(EDITION_NAME).toUpper(), this);
    badge->setStyleSheet(QStringLiteral("color: white; background: %1; font-size: 14pt; font-weight: bold; "
                                        "padding: 8px 28px;")
                             .arg(EDITION_BADGE_COLOR));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    adjustSize();
}

void SplashScreen::show_centred() {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(std::max(0, (area.width() - width()) / 2), std::max(0, (area.height() - height()) / 2));
    }
    show();
    raise();
    repaint();
}
