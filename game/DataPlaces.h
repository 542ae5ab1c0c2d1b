#pragma once

// Where the game finds its files.
//
// The library vorlo.dat and the help are read where the game is installed:
// beside the program where it holds the library (a build tree, a game
// folder of its own), else in the installed data folder, share/vorlo beside
// bin/ in a standard install. They are never written.
//
// The progress file vorlo.usr is the player's own. Where the program's
// folder holds one that the player may write, it is used there, as it always
// was. Everywhere else it lives in the player's data folder,
// $XDG_DATA_HOME/vorlo (~/.local/share/vorlo by default), where the first
// start makes it; it is never replaced afterwards. Where both places hold one,
// the program's writable file wins and the other is left alone. Either folder
// is refused where it is not the player's to keep files in: where another
// user owns it, or others may write it (base/PlayerFiles.h).

#include <string>

namespace vorlo {

// The fresh progress file that an install puts beside the library, the one a
// new player starts from.
inline constexpr char FreshProgressName[] = "fresh.usr";
// The game folder of earlier installs, relative to the program's folder: the
// progress file there is an upgrading player's own.
inline constexpr char EarlierGameFolder[] = "../lib/vorlo/";

// The folder of the library: programDir when it holds the library, else
// programDir + dataFromProgram (relative, with its final '/') when that
// does, or may where the player cannot look into it (so that the refusal is
// reported there); else programDir, so that a missing library is reported
// there.
std::string LibraryDirectory(const std::string& programDir, const std::string& dataFromProgram);

// The player's folder for the game's data, with its final '/':
// xdgDataHome + "/vorlo/" where xdgDataHome is an absolute path, else
// home + "/.local/share/vorlo/" where home is; empty where neither is.
std::string PlayerDataDirectory(const std::string& xdgDataHome, const std::string& home);

// The folder of the player's progress file, as the header says. On the
// first start in playerDir the file is made there, byte for byte from the
// first of these that is a whole progress file: the one in programDir (which
// the player may not write), an earlier install's, the fresh one beside the
// library. It is written under a temporary name and only then given its own,
// so that a start killed at any moment leaves no file or a whole one. Throws
// EInOutError with the folder or file concerned: ProgressFolderUnknown where
// playerDir is empty; FolderOfAnotherUser or FolderOthersMayWrite for a folder
// that is not the player's; where none of those files is a whole one, the
// failure of the one that should be there, which is the program's own
// vorlo.usr beside a library in its folder and else the fresh one, and
// nothing is made; the host's code where the folder cannot be made.
std::string ProgressDirectory(const std::string& programDir, const std::string& libraryDir,
                              const std::string& playerDir);

// The same for this process: XDG_DATA_HOME, HOME and else the user database.
std::string PlayerProgressDirectory(const std::string& programDir, const std::string& libraryDir);

} // namespace vorlo
