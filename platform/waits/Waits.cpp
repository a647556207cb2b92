/*
 * Keeps a per-thread list of wait names: each Waiting appends its name and, when it is destroyed,
 * cuts the list back to the length it had when the wait began.
 */
#include "platform/waits/Waits.h"

#include <utility>

namespace waits {

namespace {
QStringList &running() {
    thread_local QStringList marks;
    return marks;
}
}  // namespace

Waiting::Waiting(QString what) : depth_(std::size_t(running().size())) {
    running().append(std::move(what));
}

Waiting::~Waiting() {
    if (running().size() > qsizetype(depth_)) running().resize(qsizetype(depth_));
}

QStringList Running() {
    return running();
}

}  // namespace waits
