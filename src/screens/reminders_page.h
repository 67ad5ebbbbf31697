#pragma once
// The reminders page: months still owed, deposits to top up, contracts
// ending within 60 days and rent increases within 90 days. It only reads.
class QWidget;

void show_reminders(QWidget* content_area);
