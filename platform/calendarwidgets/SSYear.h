#pragma once
// Year view. (Placeholder shape; the full widget fills this out.)
#include <QWidget>

class SSYear : public QWidget {
    Q_OBJECT
public:
    explicit SSYear(QWidget *parent = nullptr) : QWidget(parent) {}
};
