#pragma once
#include <QWidget>

// The borderless splash window shown while the main window is built.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget* parent = nullptr);
    // Centred on the primary screen, raised and drawn at once.
    void show_centred();
};
