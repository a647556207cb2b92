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

// Lowers the calling thread, one that works beside the window's (a read of
// the planner, a print job's layout or compression), below the window's own
// threads, so that the event loop and the drawing threads get a processor
// first and the window answers as quickly as with no work beside it. Having
// lowered itself, the thread gives its processor back at once: started at the
// usual priority, it may have taken that of the thread that started it, and
// would keep it for the rest of its time slice.
//
// Not the lowest priority: the thread shares the program's memory, and the
// window waits for the locks of it the thread holds (the system's map of that
// memory while its heap grows or shrinks). At the lowest, on a busy machine,
// such a thread was kept off its processor for seconds while the window
// waited.
void LowerBesideWindow();

}  // namespace waits
