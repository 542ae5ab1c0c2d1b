#pragma once

// The texts of the error box in the player's language. The menus and the
// game's messages are English, but the file layer's error texts are Japanese
// in the code. A catalogue of Qt's translation system per language,
// vorlo_LANGUAGE.qm beside the library, gives them in another language, and
// the English one under any locale without a catalogue of its own.

#include <QLocale>
#include <QString>
#include <string>

class QTranslator;

namespace vorlo {

class EInOutError;

// The catalogues' name before the language, as in vorlo_en.qm and
// vorlo_pt_BR.qm, which the build writes beside the program.
inline constexpr char CatalogueName[] = "vorlo";

// Loads the catalogue of locale from dir (ending with its separator) into
// translator and installs it, the English one where locale has none, and none
// where locale is Japanese; false where none is loaded, and the texts then
// stay Japanese.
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
