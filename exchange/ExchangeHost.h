#pragma once
// What the import and export windows need of the main window. The main window
// hands an implementation to the commands it starts; tests pass a fake.
#include "planner/PlannerPane.h"

namespace commondialog {
class CommonDialog;
}

namespace exchange {

class ExchangeHost {
public:
    virtual ~ExchangeHost() = default;
    // Empties the contact list and the entry summary; they fill again when the
    // user picks a letter tab or a book.
    virtual void clearContactList() = 0;
    // The main window's common dialog.
    virtual commondialog::CommonDialog &commonDialog() = 0;
    // The planner pane: its connection and views (for the planner importer); none
    // when there is no planner.
    virtual planner::PlannerPane *plannerPane() = 0;
};

}  // namespace exchange
