#pragma once
// The main window: the sidebar with its menu rows and actions, and the page
// area where one page at a time is built.
#include "app/product.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <functional>
#include <vector>

class SidebarRow;
class QPushButton;
class QLabel;


// A resource shipped beside the program ("assets/logo.png").
QString resource_path(const QString& relative_path);

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    QWidget* content_area() const { return content_area_; }
    void clear_main_area();
    void set_active_menu(const QString& page_name);
    void open_page(const QString& page_name, const std::function<void()>& command);
    // Opens a page by its name through the sidebar's row (dashboard buttons).
    void open_named_page(const QString& page);
    void show_dashboard();
    void apply_runtime_settings();
    // Backs up when auto_backup is on (failures are silent), then closes.
    void on_close();
    void open_zelvanor_folder();
    void open_bureaucracy_helper();
    void open_zelvanor_website();

    QString active_menu_name() const { return active_menu_name_; }
    // The menu rows in registry order (nine menu rows, then settings).
    const std::vector<SidebarRow*>& menu_rows() const { return rows_; }
    SidebarRow* menu_row(const QString& caption) const { return menu_buttons_.value(caption); }
    SidebarRow* folder_row() const { return folder_row_; }
    SidebarRow* assistant_row() const { return assistant_row_; }
    QPushButton* exit_button() const { return exit_button_; }
    QString page_name_of(const QString& page) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct PageRow {
        QString page;
        QString icon;
    };
    QWidget* build_sidebar();
    QWidget* build_logo_area();
    SidebarRow* create_menu_row(QWidget* parent, const QString& page, const QString& icon);
    void relabel_sidebar();
    void open_row(const QString& page);

    QWidget* content_area_ = nullptr;
    QMap<QString, SidebarRow*> menu_buttons_;
    std::vector<SidebarRow*> rows_;
    std::vector<PageRow> row_pages_;
    QString active_menu_name_;
    SidebarRow* folder_row_ = nullptr;
    SidebarRow* assistant_row_ = nullptr;
    QPushButton* exit_button_ = nullptr;
    bool closing_ = false;
};
