#pragma once
// What holds the window's thread in a loop of the program's own. A loop that
// lets the events run while it waits (a dial's pause for the modem, a print
// job and its stage, a window waited for) marks itself for as long as it runs,
// so that what watches the program from outside can tell what it waits for.
#include <QString>
#include <QStringList>
#include <cstddef>

namespace waits {

// Marks a wait on the thread that made it for the mark's lifetime. Marks end
// in the reverse order they began, as the loops they name return.
class Waiting {
public:
    explicit Waiting(QString what);
    ~Waiting();
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

private:
    std::size_t depth_;
};

// The waits running now on this thread, outermost first.
QStringList Running();

}  // namespace waits
