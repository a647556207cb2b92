#pragma once
// Help pages: the program's own HTML pages in place of a compiled help file.
// A backend shows them; tests install a recorder.
#include <QString>
#include <memory>
#include <vector>

namespace help {

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the help at `file` (an HTML page) in a window of its own and returns
    // at once. Failures are the viewer's to show.
    virtual void showContents(const QString &file) = 0;
};

// Installs a backend and returns the previous one; nullptr restores the real one.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

void ShowHelpContents(const QString &helpFile);

// A backend that records every request and shows nothing.
class Recorder : public Backend {
public:
    void showContents(const QString &file) override { opened.push_back(file); }
    std::vector<QString> opened;
};

}  // namespace help
