#pragma once
// The export command: asks for the file, whether both books go, and the
// separator, then writes the export file (see rules/ExportWriter.h).
namespace exchange {
class ExchangeHost;
}

namespace DATAIMP {

void ExportAddressBook(exchange::ExchangeHost &host);

}  // namespace DATAIMP
