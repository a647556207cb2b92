#pragma once
// Help pages: the program's own HTML pages in place of a compiled help file.
// A backend shows them; tests install a recorder.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace help {

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the help at `file` (an HTML page, optionally followed by "#" and an
    // anchor of the page) in a window of its own and returns at once. Failures
    // are the viewer's to show.
    virtual void showContents(const QString &file) = 0;
};

// Installs a backend and returns the previous one; nullptr restores the real one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// How the help window is placed when it is first made; the program places its
// windows by its own rule. Unset, the window manager places it.
void SetPlacement(std::function<void(QWidget *)> place);

void ShowHelpContents(const QString &helpFile);

// The page and the anchor of a help request ("page.html#anchor"); the anchor is
// empty when the request names a page alone.
struct Location {
    QString page;
    QString anchor;
};
Location SplitLocation(const QString &helpFile);

// A backend that records every request and shows nothing.
class Recorder : public Backend {
public:
    void showContents(const QString &file) override { opened.push_back(file); }
    std::vector<QString> opened;
};

}  // namespace help
