#pragma once
// The export command: asks for the file, whether both books go, and the
// separator, then writes the export file (see rules/ExportWriter.h). One book
// is `currentBook`, the one the main window shows: 1 "Yellow Pages", 2 "White
// Pages".
namespace exchange {
class ExchangeHost;
}

namespace DATAIMP {

void ExportAddressBook(exchange::ExchangeHost &host, int currentBook);

}  // namespace DATAIMP
