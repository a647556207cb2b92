// The least a Qt program does to show a window: one label in a window of its
// own, shown. The floor the program's whole-process start is set against.
#include <QApplication>
#include <QLabel>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Bare Qt window"));
    label.setWindowTitle(QStringLiteral("Bare Qt window"));
    label.resize(320, 120);
    label.show();
    return app.exec();
}
