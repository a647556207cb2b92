#pragma once
// What the program says to a modem and how it reads the telephony options:
// the dial command of the dialling type, the port number of a port name, the
// local-area-code rule, which characters may reach the modem, and the texts sent.
#include <QString>

namespace telephony {

inline constexpr const char *HangUpText = "ATH0";
inline constexpr const char *CallerIdOnText = "AT#CID=1\r\n";
// The status text after a dial, following "Dialing: ", the number and ".   ".
inline constexpr const char *PickUpHint = "When a RING is heard, pick up your phone and click Hangup.";
inline constexpr const char *NoNumberMessage = "No Phone Number was Entered. Do try again.";

// "ATDT" for "Tone" and for "", "ATDP" for "Pulse", "" for anything else (case counts).
QString DialCommand(const QString &comType);

// The port number of a port name such as "COM3": its last character read as a
// digit after blanks are trimmed; 0 (no port) when that is no digit or the name is
// empty, so "COM10" gives 0.
int PortNumber(const QString &comPort);

// The number without the local area code. When the trimmed code occurs within the
// first four characters of the number, everything up to the end of that
// occurrence goes, and with it the ")", "-" and blanks that follow it, so
// "(abc) def-ghij" and "1abcdefghij" both keep only what follows the code. An
// empty code removes nothing.
QString StripLocalAreaCode(const QString &number, const QString &localAreaCode);

// Digits, blanks and * # , - ( ) . + and the modem's dial modifiers W P T ! (in
// either case): the only characters a number may hand to the modem.
bool IsDialCharacter(QChar c);
bool IsDialable(const QString &number);

// True when an option holds a character that would end or split a modem command
// (CR, LF or any other control character).
bool HoldsControlCharacter(const QString &text);

// The number as it may be shown or logged: every control character becomes a blank.
QString PrintableNumber(const QString &number);

// "ComInit" trimmed, then CR.
QString InitText(const QString &comInit);
// The dial command, the prefix as stored, the number, CR and LF.
QString DialText(const QString &dialCommand, const QString &comPrefix, const QString &number);

// A modem's answer to a command is accepted when it holds "OK" in any case.
bool ModemAnswerOk(const QString &answer);

// The keypad's characters, key 0 (Command8, "1") to key 11 (Command19, ","), and the
// key of a typed character (-1 for none).
QChar KeypadCharacter(int key);
int KeypadKeyOf(QChar c);

}  // namespace telephony
