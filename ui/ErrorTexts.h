#pragma once

// The texts of the error box in the player's language. The menus and the
// game's messages are English, but the file layer's error texts are Japanese
// in the code; under any other locale a catalogue of Qt's translation system
// gives their English equivalents. The catalogue lies beside the library.

#include <QLocale>
#include <QString>
#include <string>

class QTranslator;

namespace vorlo {

class EInOutError;

// The catalogue's file name, and the one the build writes beside the program.
inline constexpr char ErrorTextsCatalogue[] = "vorlo_en.qm";

// Loads the English catalogue from dir (ending with its separator) into
// translator and installs it, unless locale is Japanese; false where it is
// not needed or cannot be loaded, and the texts then stay Japanese.
bool InstallErrorTexts(QTranslator& translator, const QLocale& locale, const std::string& dir);

// A file failure's message with its full stop, and beneath it, each on a
// line of its own, the file and the folder that it concerns where it names
// them.
QString InOutText(const EInOutError& error);
QString OutOfMemoryText();
QString UnexpectedFailureText();

// The full stop of the game's messages, added where a message has none.
QString WithFullStop(QString text);

} // namespace vorlo
