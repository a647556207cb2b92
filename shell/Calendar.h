#pragma once
// The main window.
#include <QMainWindow>

class Calendar : public QMainWindow {
    Q_OBJECT
public:
    explicit Calendar(QWidget *parent = nullptr);
};
