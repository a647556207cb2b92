#pragma once
// The Access table import: every row of the chosen table made into an entry by
// the wizard's column choices (names, "None" for no column) and stored.
#include "exchange/rules/AccessSource.h"
#include "exchange/rules/TextImport.h"

namespace exchange {

// Not importable when the table cannot be opened at all.
ImportResult ImportAccessTable(AccessSource &source, const QString &table, const ImportAnswers &answers,
                               const QString &bookPath, const ImportProgress &progress = {});

}  // namespace exchange
