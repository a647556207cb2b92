#pragma once
// What the windows of the subsystems need of the main window. The main window
// implements it and registers itself with SetMainWindowHost while it exists;
// tests register a fake.
namespace Vesk {

class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    // Flips the main window's request box ("Don't Delete -- Required") so that it
    // ends checked: its handler carries out BookRequest and LetterRequest. From
    // unchecked that is one change, from checked two (off, then on again).
    virtual void flipRequestBox() = 0;
};

// The registered main window; none (nullptr) while there is no main window.
void SetMainWindowHost(MainWindowHost *host);
MainWindowHost *CurrentMainWindowHost();

}  // namespace Vesk
