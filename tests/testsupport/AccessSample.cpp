/*
 * Builds three sample tables in code, Customers, Products and Employees, and turns them into the
 * bytes of an Access database through AccessFile, or writes those bytes to a file. Each table
 * mixes rows written out by hand with rows made by rule, chosen to exercise Null values, currency
 * given as text, inline and long memo values, and property blobs of different sizes.
 * SampleAccessTables fixes the order of the tables, which AccessFile keeps in the file's page
 * layout.
 */
#include "tests/testsupport/AccessSample.h"

#include <QDate>
#include <QFile>
#include <QVariant>

namespace testsupport {

namespace accesssample {

// A default QVariant is invalid, which AccessFile stores as Null.
const QVariant kNull;

// Eleven text columns, so every row must hold eleven values; four columns carry descriptions for
// the table's property blob.
AccessTable Customers() {
    AccessTable t{QStringLiteral("Customers"),
                  {{"CustomerID", AccessType::Text, 5, "Five letters made from the company's name."},
                   {"CompanyName", AccessType::Text, 40, "The name the company trades under."},
                   {"ContactName", AccessType::Text, 30},
                   {"ContactTitle", AccessType::Text, 30},
                   {"Address", AccessType::Text, 60, "Street or post-office box."},
                   {"City", AccessType::Text, 15},
                   {"Region", AccessType::Text, 15},
                   {"PostalCode", AccessType::Text, 10},
                   {"Country", AccessType::Text, 15},
                   {"Phone", AccessType::Text, 24, "With the area code; no country code."},
                   {"Fax", AccessType::Text, 24}},
                  {}};
    // Five hand-written rows whose accented letters all lie within Windows-1252, as the text
    // columns require.
    t.rows = {
        {"ALBAT", "Albatros Kontor", "Ines Albrecht", "Sales Representative", "Lindenweg 4", "Bremen", kNull, "28195",
         "Germany", "0421-556120", kNull},
        {"BRISA", "Brisa Marítima", "Tomás Ferreira", "Owner", "Rua das Gaivotas 12", "Porto", kNull, "4050-231",
         "Portugal", "(22) 555-0147", "(22) 555-0148"},
        {"TAQEF", "Taquería El Faro", "Lucía Navarro", "Owner", "Calle del Puerto 33", "Veracruz", "Ver.", "91700",
         "Mexico", "(229) 555-0193", kNull},
        {"HOLMS", "Holmsund Trä", "Erik Lindqvist", "Order Administrator", "Strandvägen 9", "Umeå", kNull, "S-913 31",
         "Sweden", "090-55 01 22", "090-55 01 23"},
        {"NORRB", "Norrbottens Fisk", "Åsa Berglund", "Accounting Manager", "Hamngatan 17", "Luleå", kNull, "S-971 03",
         "Sweden", "0920-55 03 40", kNull},
    };
    // The rest by rule: a company and a contact each named from two lists, a
    // town with its country, every third in a region, every fourth without a fax.
    const char *const first[] = {"Amber", "Cedar",   "Harbour", "Lantern",   "Meadow",
                                 "North", "Orchard", "Silver",  "Tidewater", "Willow"};
    const char *const second[] = {"Traders", "Provisions", "Goods",  "Market", "Stores",
                                  "Supply",  "Pantry",     "Larder", "Deli",   "Grocers"};
    const char *const given[] = {"Ada", "Bruno", "Chloé", "Dmitri", "Elif", "Finn", "Grace", "Hugo", "Iris", "Jonas"};
    const char *const family[] = {"Kerr",  "Sala",  "Martin", "Orlov", "Kaya",
                                  "Olsen", "Mbeki", "Brandt", "Novak", "Weber"};
    const char *const titles[] = {"Owner", "Sales Manager", "Marketing Assistant", "Order Administrator",
                                  "Accounting Manager"};
    struct Town {
        const char *city, *region, *country, *code;
    };
    const Town towns[] = {{"Graz", "Steiermark", "Austria", "8010"},    {"Cork", "Co. Cork", "Ireland", "T12 X70"},
                          {"Lyon", "Rhône", "France", "69002"},         {"Tromsø", "Troms", "Norway", "9008"},
                          {"Aarhus", "Jylland", "Denmark", "8000"},     {"Bergamo", "BG", "Italy", "24121"},
                          {"Halifax", "NS", "Canada", "B3H 1A1"},       {"Boise", "ID", "USA", "83702"},
                          {"Kraków", "Malopolska", "Poland", "31-001"}, {"Gent", "Oost-Vl.", "Belgium", "9000"}};
    // Starts after the hand-written rows. For example, i = 5 gives "North Traders", Bergamo, ID
    // "NOR05", phone 555-1185, a Null region (5 % 3 ≠ 0) and fax 555-1186. Pairing i % 10 with (i
    // / 10) % 10 keeps company names distinct below 100.
    for (int i = static_cast<int>(t.rows.size()); i < kSampleCustomers; ++i) {
        const QString company = QString::fromUtf8(first[i % 10]) + ' ' + QString::fromUtf8(second[(i / 10) % 10]);
        // Because 7 and 10 share no factor, any ten consecutive customers visit all ten towns.
        const Town &town = towns[(i * 7) % 10];
        // Two-digit padding keeps the ID at the CustomerID column's five characters only while i
        // stays below 100.
        const QString id = company.left(3).toUpper() + QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
        const QString phone = QStringLiteral("555-%1").arg(1000 + 37 * i);
        t.rows.push_back({id, company,
                          QString::fromUtf8(given[i % 10]) + ' ' + QString::fromUtf8(family[(i / 10) % 10]),
                          QString::fromUtf8(titles[i % 5]), QStringLiteral("%1 Quay Street").arg(i),
                          QString::fromUtf8(town.city), i % 3 == 0 ? QVariant(QString::fromUtf8(town.region)) : kNull,
                          QString::fromUtf8(town.code), QString::fromUtf8(town.country), phone,
                          i % 4 == 0 ? kNull : QVariant(QStringLiteral("555-%1").arg(1001 + 37 * i))});
    }
    return t;
}

// Seven columns covering the numeric types and Boolean.
AccessTable Products() {
    AccessTable t{QStringLiteral("Products"),
                  {{"ProductID", AccessType::Long},
                   {"ProductName", AccessType::Text, 40},
                   {"SupplierID", AccessType::Long},
                   {"QuantityPerUnit", AccessType::Text, 20},
                   {"UnitPrice", AccessType::Currency},
                   {"UnitsInStock", AccessType::Integer},
                   {"Discontinued", AccessType::Boolean}},
                  {}};
    // Prices come as text and are stored as ten-thousandths, so "21.35" becomes 213500. Row 9 has
    // a Null price, and row 10 has a negative stock that the signed 16-bit Integer column must
    // hold.
    t.rows = {
        {1, "Rosehip Tea", 1, "20 bags", "18", 39, false},
        {2, "Birch Syrup", 1, "12 - 250 ml bottles", "19.5", 17, false},
        {3, "Smoked Paprika", 2, "24 - 100 g tins", "10", 13, false},
        {4, "Fennel Mustard", 2, "12 - 190 g jars", "22", 53, false},
        {5, "Pickled Samphire", 2, "36 jars", "21.35", 0, true},
        {6, "Sea Buckthorn Jam", 3, "12 - 200 g jars", "25", 120, false},
        {7, "Dried Porcini", 3, "12 - 50 g bags", "30.25", 15, false},
        {8, "Crème de Cassis", 4, "6 - 500 ml bottles", "40", 6, false},
        {9, "Lingonberry Sauce", 4, "24 - 250 g jars", kNull, 29, false},
        {10, "Oat Crackers", 5, "16 - 2 kg boxes", "12.5", -3, true},
    };
    return t;
}

// Twelve columns, every one described. The Notes memo is kept in the row when short and put on
// long-value pages when longer than kInlineLong.
AccessTable Employees() {
    // The descriptions are long enough that the table's property blob takes a
    // chain of two long-value pages.
    const QString kept = QStringLiteral(
        " Kept as the personnel office writes it on the employee's record card, and changed only by "
        "that office, which signs and dates each change in the card's margin.");
    AccessTable t{QStringLiteral("Employees"),
                  {{"EmployeeID", AccessType::Long, 0, "The number given with the employee's first contract." + kept},
                   {"LastName", AccessType::Text, 20, "The family name, as on the passport or identity card." + kept},
                   {"FirstName", AccessType::Text, 10, "The given name the employee is addressed by." + kept},
                   {"Title", AccessType::Text, 30, "The employee's title in the firm, not a form of address." + kept},
                   {"BirthDate", AccessType::DateTime, 0, "The day of birth, for the pension fund." + kept},
                   {"HireDate", AccessType::DateTime, 0, "The first day of the first contract." + kept},
                   {"City", AccessType::Text, 15, "The town of the employee's home address." + kept},
                   {"Country", AccessType::Text, 15, "The country of the employee's home address." + kept},
                   {"Notes", AccessType::Memo, 0, "Training, languages and what the employee is known for." + kept},
                   {"Extension", AccessType::Text, 4, "The telephone extension at the desk." + kept},
                   {"Education", AccessType::Text, 255, "Schools and courses, the latest last." + kept},
                   {"Languages", AccessType::Text, 255, "Languages spoken, the best first." + kept}},
                  {}};
    // Twelve sentences of 54 or 55 characters give 651 characters, past kInlineLong yet small
    // enough for one long-value page.
    QString long1;
    for (int i = 1; i <= 12; ++i)
        long1 += QStringLiteral("Year %1: led the spring catalogue and the autumn fair. ").arg(i);
    // Ninety sentences of 74 or 75 characters give 6,741 characters, more than one 2048-byte page,
    // so this value needs a chain of pages. Ø is one byte in Windows-1252.
    QString long2;
    for (int i = 1; i <= 90; ++i)
        long2 += QStringLiteral("Visit %1 to the Øresund stores went well; orders followed within the week. ").arg(i);
    // These rows hold ten values each; the two missing Education and Languages values are added
    // below.
    t.rows = {
        {1, "Okafor", "Adaeze", "Sales Representative", QDate(1961, 3, 27), QDate(1992, 5, 1), "Leeds", "UK",
         "Speaks Igbo, English and French.", "5467"},
        {2, "Brandt", "Jonas", "Vice President, Sales", QDate(1955, 11, 2), QDate(1992, 8, 14), "Hamburg", "Germany",
         long1, "3457"},
        {3, "Moreau", "Céline", "Sales Representative", QDate(1968, 1, 9), QDate(1993, 4, 1), "Lille", "France", long2,
         "3355"},
        {4, "Sørensen", "Mette", "Sales Manager", QDate(1958, 7, 30), QDate(1993, 10, 17), "Odense", "Denmark", kNull,
         "5176"},
        {5, "Quispe", "Rosa", "Inside Sales Coordinator", QDate(1963, 12, 5), QDate(1994, 1, 2), "Cusco", "Peru",
         "Keeps the order book.", kNull},
    };
    // Pads the hand-written rows to twelve values with Nulls. This must run before the trainees
    // are added, since their rows already have twelve.
    for (auto &row : t.rows) row.insert(row.end(), {kNull, kNull});
    // Trainees by rule, their rows from about 200 to 600 bytes long, so that
    // rows end on either side of each 256 bytes their offsets count past.
    const QString school =
        QStringLiteral("Commerce school, evening classes in bookkeeping and shorthand; ").repeated(5);
    // 52 characters six times gives 312, enough for any cut below. The school text is 63
    // characters five times, or 315.
    const QString tongues = QStringLiteral("English, Spanish, Portuguese, Catalan, some Basque; ").repeated(6);
    // Seventy-eight trainees with IDs 100 to 177 and Extensions 7000 to 7077, which fit the
    // four-character column.
    for (int n = 0; n < 78; ++n) {
        // Education is cut to 100 + 2n characters, at most 254. Every third trainee gets 249 to
        // 255 characters of Languages. Both stay within the 255-character columns.
        t.rows.push_back({100 + n, QStringLiteral("Trainee %1").arg(n), "Pat", "Trainee",
                          QDate(1970, 1, 1).addDays(97 * n), QDate(1995, 9, 1), "Leeds", "UK", kNull,
                          QStringLiteral("%1").arg(7000 + n), school.left(100 + 2 * n),
                          n % 3 == 0 ? QVariant(tongues.left(255 - n % 7)) : kNull});
    }
    return t;
}

}  // namespace accesssample

// The order matters to the layout: definition and data pages follow it, and the last table's
// property blob, Employees' two-page chain, ends the file.
std::vector<AccessTable> SampleAccessTables() {
    return {accesssample::Customers(), accesssample::Products(), accesssample::Employees()};
}

// Rebuilds the tables and the bytes on every call.
QByteArray SampleAccessDatabase() {
    return AccessFile(SampleAccessTables());
}

// Returns false when the file cannot be opened, when fewer bytes are written than built, or when
// the flush fails.
bool WriteSampleAccessDatabase(const QString &path) {
    QFile file(path);
    const QByteArray bytes = SampleAccessDatabase();
    // Truncate drops any earlier contents, and the && chain skips writing after a failed open.
    // QFile closes the file when it goes out of scope.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace testsupport
