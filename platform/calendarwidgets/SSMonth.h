#pragma once
// Month view. (Placeholder shape; the full widget fills this out.)
#include <QWidget>

class SSMonth : public QWidget {
    Q_OBJECT
public:
    explicit SSMonth(QWidget *parent = nullptr) : QWidget(parent) {}
};
