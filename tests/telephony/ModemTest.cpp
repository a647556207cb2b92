// The modem rules: dial commands, port numbers, the local-area-code rule, which
// characters may reach a modem, and the phone-log line.
#include <gtest/gtest.h>

#include "telephony/rules/Modem.h"
#include "telephony/rules/PhoneLog.h"
#include "tests/testsupport/TestSupport.h"

using namespace telephony;

TEST(ModemRules, DialCommandOfTheDiallingType) {
    EXPECT_EQ(DialCommand(QStringLiteral("Tone")), "ATDT");
    EXPECT_EQ(DialCommand(QString()), "ATDT");
    EXPECT_EQ(DialCommand(QStringLiteral("Pulse")), "ATDP");
    // Case counts: anything else gives no dial command at all.
    EXPECT_EQ(DialCommand(QStringLiteral("tone")), "");
    EXPECT_EQ(DialCommand(QStringLiteral("Tone ")), "");
}

TEST(ModemRules, PortNumberIsTheLastDigitOfThePortName) {
    // Each case is a port name and the number it should give: blanks around the name do not
    // matter, "COM10" gives its last digit 0, and a name without a digit at its end, or an empty
    // one, gives 0.
    const struct {
        const char *name;
        int port;
    } cases[] = {{"COM1", 1}, {" COM8 ", 8}, {"COM10", 0}, {"", 0}, {"COMX", 0}, {"3", 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PortNumber(QString::fromLatin1(c.name)), c.port);
    }
}

TEST(ModemRules, LocalAreaCodeGoesWithWhatFollowsIt) {
    const struct {
        const char *why, *number, *code, *dialled;
    } cases[] = {
        {"code at the front", "2125550100", "212", "5550100"},
        {"long-distance digit before the code", "12125550100", "212", "5550100"},
        {"brackets and blank after the code", "(212) 555-0100", "212", "555-0100"},
        {"dash after the code", "212-555-0100", "212", "555-0100"},
        {"code trimmed before the search", "2125550100", " 212 ", "5550100"},
        {"code beyond the first four characters", "1-2125550100", "212", "1-2125550100"},
        {"another code", "3135550100", "212", "3135550100"},
        {"no code set", "2125550100", "", "2125550100"},
        {"nothing left", "212", "212", ""},
    };
    // A code is stripped, with the bracket, blank or dash after it, only where it lies within the
    // first four characters: "12125550100" and "(212) 555-0100" lose it, while "1-2125550100"
    // keeps it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(StripLocalAreaCode(QString::fromLatin1(c.number), QString::fromLatin1(c.code)),
                  QString::fromLatin1(c.dialled));
    }
}

TEST(ModemRules, OnlyDialCharactersReachTheModem) {
    // Digits, blanks, brackets, dashes, dots, plus, star, hash, comma, W, T, P and ! are accepted,
    // and so is the empty number.
    for (const char *ok : {"555-0100", "(212) 555 0100", "*70,,9W555#", "+1.212.555.0100", "T555P!", ""}) {
        SCOPED_TRACE(ok);
        EXPECT_TRUE(IsDialable(QString::fromLatin1(ok)));
    }
    // A semicolon, any control character, other letters or a trailing word make the whole number
    // refused.
    for (const char *bad : {"555;0100", "555\r0100", "555\n", "555\t0100", "ATH0", "555 0100 ext"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsDialable(QString::fromLatin1(bad)));
    }
    // Only control characters count here: blanks and "&" do not.
    EXPECT_TRUE(HoldsControlCharacter(QStringLiteral("ATZ\rATH")));
    EXPECT_FALSE(HoldsControlCharacter(QStringLiteral("AT&F E0 ")));
    // Each control character becomes one blank, so "\r\n" turns into two blanks.
    EXPECT_EQ(PrintableNumber(QStringLiteral("555\r\n01\t00")), "555  01 00");
}

TEST(ModemRules, TextsSentToTheModem) {
    // The init text is trimmed and ends with a lone CR; an empty option still sends that CR.
    EXPECT_EQ(InitText(QStringLiteral("  ATZ  ")), "ATZ\r");
    EXPECT_EQ(InitText(QString()), "\r");
    // The dial text joins its three parts as given, keeping their blanks, and ends with CR LF.
    EXPECT_EQ(DialText(QStringLiteral("ATDT"), QStringLiteral("9, "), QStringLiteral("555 0100")),
              "ATDT9, 555 0100\r\n");
}

TEST(ModemRules, Answers) {
    // An echoed command before the answer is allowed, and "ok" in lower case still counts.
    EXPECT_TRUE(ModemAnswerOk(QStringLiteral("AT#CID=1\r\r\nok\r\n")));
    EXPECT_FALSE(ModemAnswerOk(QStringLiteral("\r\nERROR\r\n")));
    EXPECT_FALSE(ModemAnswerOk(QString()));
}

TEST(PhoneLog, LineHoldsDateTimeDirectionAndNumber) {
    const QDateTime at(QDate(2026, 12, 13), QTime(21, 5, 40));
    // The line is day-month-year, a 12-hour time without seconds, the direction and the number as
    // given with its trailing blank, each separated by a tab, ending in CR LF.
    EXPECT_EQ(PhoneLogLine(at, at, QStringLiteral("Outgoing"), QStringLiteral("555 0100 ")),
              "13-Dec-26\t09:05 PM\tOutgoing\t555 0100 \r\n");
    // A caller-ID source may deliver anything; the line stays one line.
    EXPECT_EQ(PhoneLogLine(at, at, QStringLiteral("Incoming"), QStringLiteral("555\r\n0100")),
              "13-Dec-26\t09:05 PM\tIncoming\t555  0100\r\n");
}
